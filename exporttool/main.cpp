/*
 * Starts jianjie-export: installs a console prompter as the shared Prompter, runs ExportCommand on
 * stdout and stderr, unsets the prompter before it is destroyed and returns the command's exit
 * code.
 */
#include "ConsolePrompter.h"
#include "ExportCommand.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jianjie-export"));
    jianjie::importtool::ConsolePrompter prompter;
    jianjie::platform::Prompter::setInstance(&prompter);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = jianjie::exporttool::ExportCommand::run(QCoreApplication::arguments(), out, err);
    jianjie::platform::Prompter::setInstance(nullptr);
    return code;
}
