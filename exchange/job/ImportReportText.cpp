/*
 * Turns check summaries and import reports into the Chinese lines shown to a clerk. Each function
 * only formats the counts and row lists it is given and keeps no state.
 */
#include "ImportReportText.h"

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

QStringList ImportReportText::checkLines(const DryRunSummary &summary)
{
    // Five count lines come first, then one line per refused row, then one per duplicate order.
    QStringList lines{u"文件共%1条数据"_s.arg(summary.rowsRead), u"可以导入：%1条"_s.arg(summary.toStore),
                      u"不能导入：%1条"_s.arg(summary.refused),
                      u"文件中重复的订单：%1条"_s.arg(summary.duplicatesInFile),
                      u"数据表中已有的订单：%1条"_s.arg(summary.duplicatesInTable)};
    for (const RefusedRow &row : summary.refusedRows)
        lines << u"第%1行：%2"_s.arg(row.line).arg(row.reasons.join(u"；"_s));
    for (const DuplicateRow &row : summary.duplicateRows)
        lines << u"第%1行：订单号%2重复"_s.arg(row.line).arg(row.orderNumber);
    return lines;
}

QString ImportReportText::question(const DryRunSummary &summary)
{
    // Both kinds of duplicate are added into one figure; the \r breaks the question before its
    // last sentence.
    return u"可以导入%1条数据，不能导入%2条，重复%3条。\r开始导入吗？"_s.arg(summary.toStore)
        .arg(summary.refused)
        .arg(summary.duplicatesInFile + summary.duplicatesInTable);
}

QStringList ImportReportText::resultLines(const OrderImport::Report &report)
{
    QStringList lines;
    // Only the first matching case is reported: a storing failure outranks a read error, which
    // outranks cancellation. Each case states how many rows were stored.
    if (!report.failure.isEmpty())
        lines << u"导入数据保存失败！"_s << u"已经保存%1条数据。"_s.arg(report.stored);
    else if (report.readError)
        lines << report.readError.message() << u"已经保存%1条数据。"_s.arg(report.stored);
    else if (report.cancelled)
        lines << u"导入已取消，已经保存%1条数据。"_s.arg(report.stored);
    else
        lines << u"共完成%1条数据导入完成"_s.arg(report.stored);
    // These lines are added only for counts above zero.
    if (report.refusedByServer > 0)
        lines << u"服务器拒绝%1条数据。"_s.arg(report.refusedByServer);
    if (report.checks.refused > 0)
        lines << u"不能导入%1条数据。"_s.arg(report.checks.refused);
    const int duplicates = report.checks.duplicatesInFile + report.checks.duplicatesInTable;
    if (duplicates > 0)
        lines << u"重复的订单%1条。"_s.arg(duplicates);
    return lines;
}

QString ImportReportText::missingRight(const QString &right)
{
    // Only the right named 导入数据 gets its own wording; any other right is named in the message.
    return right == u"导入数据"_s ? u"无权导入数据！"_s : u"无权%1，不能导入！"_s.arg(right);
}

int ImportReportText::guessOrderColumn(const QStringList &headers)
{
    for (int column = 0; column < headers.size(); ++column) {
        // The first header containing both 订单 and 号 anywhere wins, so 订单编号 in column 2 gives 2.
        if (headers.at(column).contains(u"订单"_s) && headers.at(column).contains(u"号"_s))
            return column;
    }
    return -1;
}

} // namespace jianjie::exchange
