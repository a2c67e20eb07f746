#pragma once

#include "Prompter.h"

#include <QTextStream>

namespace jianjie::importtool {

// The prompter of a program without windows: messages go to standard error, questions are
// answered no and dialogs are cancelled, so nothing waits for a person who is not there.
class ConsolePrompter : public platform::Prompter
{
public:
    void showMessage(const QString &text) override;
    bool confirm(const QString &text) override;
    QString inputText(const QString &caption, const QString &prompt, const QString &defaultText,
                      bool *ok = nullptr) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override;
    platform::FontChoice chooseFont(const platform::FontChoice &initial, bool *ok = nullptr) override;
    QString choosePrinter(const QString &current, bool *ok = nullptr) override;

protected:
    void beginBusy() override {}
    void endBusy() override {}
};

} // namespace jianjie::importtool
