#pragma once

#include <QString>

namespace jianjie::journal::JournalMessages {

// Asked once before a print whose records were printed before.
inline QString reprintOne(int times)
{
    return QStringLiteral("该记录已经打印过 %1 次，是否继续打印？").arg(times);
}
inline QString reprintMany(int records)
{
    return QStringLiteral("有 %1 条记录已经打印过，是否继续打印？").arg(records);
}
// The forms printed; only the journal of them is missing.
inline QString notRecorded(const QString &reason)
{
    return QStringLiteral("单据已经打印，但打印记录保存失败！\r") + reason;
}
inline QString notRead(const QString &reason)
{
    return QStringLiteral("读取打印记录失败！\r") + reason;
}
inline const QString recordsGone = QStringLiteral("这批记录已经不在数据表中，无法重新打印！");
inline const QString pdfPrinter = QStringLiteral("PDF");

} // namespace jianjie::journal::JournalMessages
