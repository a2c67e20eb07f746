#pragma once

#include "CentredDialog.h"

namespace jianjie::app::ui {

// The about window ("关于软件").
class AboutWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
};

} // namespace jianjie::app::ui
