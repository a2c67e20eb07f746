#pragma once

#include "CentredDialog.h"

class QCheckBox;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exchange::ui {

// "如何使用集铺订单数据": how a clerk gets the order report from the marketplace and imports
// it. Opens at start until "下次登录不提示" is ticked; the help menu opens it any time.
class ImportGuideWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit ImportGuideWindow(data::DataModule &module, QWidget *parent = nullptr);

    // ts\start.txt holds "0": the guide opens at start; without the file it does not.
    static bool showAtStart();

private:
    void rememberChoice(bool dontShow);

    data::DataModule &m_module;
    QCheckBox *m_dontShow = nullptr;
};

} // namespace jianjie::exchange::ui
