#pragma once

#include "CommandTable.h"

class QWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::admin::ui {

// The administrator's commands of the main window: "权限管理".
platform::ui::CommandTable adminCommands(data::DataModule &module, QWidget *window);

} // namespace jianjie::admin::ui
