#pragma once

#include "CentredDialog.h"

namespace jianjie::platform {

// The yes/no window "提示窗口": the question in red, 是 accepts, 否 and closing reject.
class ConfirmDialog : public CentredDialog
{
    Q_OBJECT

public:
    explicit ConfirmDialog(const QString &text, QWidget *parent = nullptr);
};

} // namespace jianjie::platform
