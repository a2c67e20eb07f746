#pragma once

#include <QStringList>

class QTextStream;

namespace jianjie::importtool {

// jianjie-import: an order file into a record table from a script or cron, with the reader,
// mapping, checks and batches of the import window, printing the same report.
// Exit codes: 0 imported (or checked), 1 login failed, 2 wrong arguments or unreadable file,
// 3 the import stopped early or stored nothing of what it should.
struct ImportCommand {
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace jianjie::importtool
