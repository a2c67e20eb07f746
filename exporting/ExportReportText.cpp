/*
 * Turns an export's progress and its Report into the words shown to the clerk, with one fixed
 * message for each failed outcome.
 */
#include "ExportReportText.h"

using namespace Qt::StringLiterals;

namespace jianjie::exporting {

QString ExportReportText::writing(qint64 records) { return u"正在导出第 %1 条记录"_s.arg(records); }

QString ExportReportText::done(qint64 records) { return u"完成导出 %1 条记录"_s.arg(records); }

QString ExportReportText::failure(const ExportJob::Report &report)
{
    switch (report.outcome) {
    case ExportJob::Outcome::Done:
        return {};
    case ExportJob::Outcome::Cancelled:
        return u"导出已取消，没有生成文件。"_s;
    case ExportJob::Outcome::ReadFailed:
        return u"数据打开失败!"_s;
    case ExportJob::Outcome::WriteFailed:
        return u"不能正确操作Excel文件。可能是该文件已被其他程序打开,或系统错误。"_s;
    case ExportJob::Outcome::CellTooLong:
        // report.records is already the 1-based number of the record that did not fit, and
        // report.field its header.
        return u"第 %1 条记录的“%2”超过Excel单元格能容纳的32767个字符，不能导出到Excel文件，请导出为CSV文件。"_s
            .arg(report.records)
            .arg(report.field);
    }
    return {};
}

} // namespace jianjie::exporting
