#include "DataServer.h"
#include "SetPasswordCommand.h"

#include <QCoreApplication>

#include <google/protobuf/stubs/logging.h>
#include <grpc/support/log.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// gRPC's own multi-line reports would bury the one-line reason we print.
void quietGrpcLog(gpr_log_func_args *) {}
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gpr_set_log_function(quietGrpcLog);
    // A client's malformed message (text that is no UTF-8) must not make the server write
    // to its log: a log nobody drains would stall it, one that is kept would fill the disk.
    google::protobuf::SetLogHandler(nullptr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (jianjie::server::SetPasswordCommand::isWanted(arguments))
        return jianjie::server::SetPasswordCommand::run(arguments, stdin, stdout, stderr);
    try {
        const jianjie::server::ServerOptions options = jianjie::server::parseServerArguments(arguments);
        jianjie::server::DataServer server(options);
        server.start();
        if (const QString warning = jianjie::server::clearTextWarning(options); !warning.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(warning));
        std::printf("jianjie-server listening on port %d\n", server.boundPort());
        std::fflush(stdout);
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        while (!stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.shutdown();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "jianjie-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
