#pragma once

#include <QStringList>

class QTextStream;

namespace jianjie::exporttool {

// jianjie-export: a record table, or the records of it a condition selects, into workbooks or
// CSV files from a script or a nightly job, with the writer, rights and access record of the
// export window. Exit codes: 0 exported, 1 login failed or no right 导出数据, 2 wrong arguments,
// unknown table or field, 3 the export failed and left no file.
struct ExportCommand {
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace jianjie::exporttool
