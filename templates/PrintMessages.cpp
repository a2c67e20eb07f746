/*
 * Builds the clerk's texts for a print run, with lines joined by carriage returns. Failure texts
 * list the printed and unprinted records as record numbers, and the will-not-print and
 * did-not-print texts list missing fields and then problems.
 */
#include "PrintMessages.h"

#include <algorithm>

namespace jianjie::templates {

// Sorts, drops duplicates, then joins runs of consecutive values into ranges: 5, 3, 4, 4, 9
// becomes 3-5、9. An empty list gives an empty text.
QString PrintMessages::numbers(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    QStringList runs;
    for (qsizetype i = 0; i < values.size();) {
        qsizetype end = i;
        while (end + 1 < values.size() && values.at(end + 1) == values.at(end) + 1)
            ++end;
        runs.append(end == i ? QString::number(values.at(i))
                             : QStringLiteral("%1-%2").arg(values.at(i)).arg(values.at(end)));
        i = end + 1;
    }
    return runs.join(u'、');
}

QString PrintMessages::failed(const PrintReport &report, int firstNumber)
{
    // Rows become record numbers by adding firstNumber; with firstNumber 101, row 0 shows as 101.
    const auto toNumbers = [firstNumber](const QList<int> &rows) {
        QList<int> result;
        for (const int row : rows)
            result.append(row + firstNumber);
        return result;
    };
    QString text = QStringLiteral("打印出错：%1").arg(report.error);
    // "无" stands in for an empty list instead of an empty number text.
    text += QStringLiteral("\r已打印记录：%1")
                .arg(report.printed.isEmpty() ? QStringLiteral("无") : numbers(toNumbers(report.printedRows())));
    text += QStringLiteral("\r未打印记录：%1")
                .arg(report.notPrinted.isEmpty() ? QStringLiteral("无") : numbers(toNumbers(report.notPrinted)));
    return text;
}

QString PrintMessages::unprinted(const PrintReport &report)
{
    QStringList lines;
    if (!report.missingRecordFields.isEmpty())
        lines.append(QStringLiteral("记录中没有这些字段：%1").arg(report.missingRecordFields.join(u'、')));
    if (!report.missingSenderFields.isEmpty())
        lines.append(QStringLiteral("发件人资料中没有这些字段：%1").arg(report.missingSenderFields.join(u'、')));
    // The problem texts follow the missing-field lines, one per line.
    lines += report.problems;
    return lines.join(u'\r');
}

QString PrintMessages::willNotPrint(const PrintReport &report)
{
    return QStringLiteral("以下内容不会打印：\r%1").arg(unprinted(report));
}

QString PrintMessages::didNotPrint(const PrintReport &report)
{
    return QStringLiteral("以下内容没有打印：\r%1").arg(unprinted(report));
}

} // namespace jianjie::templates
