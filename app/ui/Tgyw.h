#pragma once

#include "CentredDialog.h"

namespace jianjie::app::ui {

// The about window ("关于软件").
class Tgyw : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit Tgyw(QWidget *parent = nullptr);
};

} // namespace jianjie::app::ui
