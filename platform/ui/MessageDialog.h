#pragma once

#include "CentredDialog.h"

namespace jianjie::platform {

// The message window "软件提示": the text and a 确定 button that closes it.
class MessageDialog : public CentredDialog
{
    Q_OBJECT

public:
    explicit MessageDialog(const QString &text, QWidget *parent = nullptr);

    // The text as a label shows it: a "\r" (or "\r\n") in a message is a line break.
    static QString shownText(const QString &text);
};

} // namespace jianjie::platform
