#pragma once

#include "CommandTable.h"

class QWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::admin::ui {

// The account commands of the main window: "权限管理" for the administrator, "修改密码" for all.
platform::ui::CommandTable adminCommands(data::DataModule &module, QWidget *window);

} // namespace jianjie::admin::ui
