/*
 * Starts jianjie-import: a console prompter stands in as the shared Prompter for the whole run,
 * ImportCommand works on stdout and stderr, and the prompter is unset before it is destroyed.
 */
#include "ConsolePrompter.h"
#include "ImportCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jianjie-import"));
    jianjie::importtool::ConsolePrompter prompter;
    jianjie::platform::Prompter::setInstance(&prompter);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = jianjie::importtool::ImportCommand::run(QCoreApplication::arguments(), out, err);
    jianjie::platform::Prompter::setInstance(nullptr);
    return code;
}
