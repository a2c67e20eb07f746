#pragma once

#include "Prompter.h"

namespace jianjie::platform {

// The prompter of the running program: modal windows over the active window, and the wait
// cursor for busy scopes (an arrow again while a window asks something). The save dialog's
// `folder` may end in the file name to propose, e.g. ".../快递单_2024-05-01.pdf".
class QtPrompter : public Prompter
{
public:
    void showMessage(const QString &text) override;
    bool confirm(const QString &text) override;
    QString inputText(const QString &caption, const QString &prompt, const QString &defaultText,
                      bool *ok = nullptr) override;
    QString openFileName(const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override;
    FontChoice chooseFont(const FontChoice &initial, bool *ok = nullptr) override;
    QString choosePrinter(const QString &current, bool *ok = nullptr) override;

protected:
    void beginBusy() override;
    void endBusy() override;
};

} // namespace jianjie::platform
