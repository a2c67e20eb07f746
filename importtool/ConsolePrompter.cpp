/*
 * Answers the shared Prompter calls for a program without windows, writing text to standard error
 * and giving a declined, empty or unchanged answer to each question.
 */
#include "ConsolePrompter.h"

#include <cstdio>

namespace jianjie::importtool {

namespace {

void say(const QString &text)
{
    QTextStream err(stderr);
    // Messages break lines with carriage returns, so each becomes a newline for the console.
    err << QString(text).replace(u'\r', u'\n') << '\n';
}

} // namespace

void ConsolePrompter::showMessage(const QString &text) { say(text); }

bool ConsolePrompter::confirm(const QString &text)
{
    say(text);
    // The question is printed, then answered no.
    return false;
}

QString ConsolePrompter::inputText(const QString &, const QString &, const QString &, bool *ok)
{
    if (ok)
        *ok = false;
    return {};
}

QString ConsolePrompter::openFileName(const QString &, const QString &, const QString &) { return {}; }

QString ConsolePrompter::saveFileName(const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

platform::FontChoice ConsolePrompter::chooseFont(const platform::FontChoice &initial, bool *ok)
{
    if (ok)
        *ok = false;
    return initial;
}

QString ConsolePrompter::choosePrinter(const QString &, bool *ok)
{
    if (ok)
        *ok = false;
    return {};
}

} // namespace jianjie::importtool
