#pragma once

#include "CommandTable.h"

#include <functional>

class QWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exchange::ui {

// "导入集铺订单数据" and the help menu's "导入集铺数据方法". `showStoredRows` runs once an
// import window that stored rows is closed, to show the table with them and its new count.
platform::ui::CommandTable exchangeCommands(data::DataModule &module, QWidget *window,
                                            std::function<void()> showStoredRows);

// The start-up step: the import guide opens, without holding up the start, unless the clerk
// asked not to see it again.
void showImportGuideAtStart(data::DataModule &module, QWidget *window);

} // namespace jianjie::exchange::ui
