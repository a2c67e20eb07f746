#pragma once

#include "CommandTable.h"

class QWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exchange::ui {

// "导入集铺订单数据" and the help menu's "导入集铺数据方法".
platform::ui::CommandTable exchangeCommands(data::DataModule &module, QWidget *window);

// The start-up step: the import guide opens, without holding up the start, unless the clerk
// asked not to see it again.
void showImportGuideAtStart(data::DataModule &module, QWidget *window);

} // namespace jianjie::exchange::ui
