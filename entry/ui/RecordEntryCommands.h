#pragma once

#include "CommandTable.h"
#include "RecordInputWindow.h"

namespace jianjie::entry::ui {

// "输入客户数据" (Ctrl+I): the record view is shown, then the record input window opens
// modally on a new record. `showRecords` shows the record view and tells whether a record
// table is open.
platform::ui::CommandTable recordEntryCommands(data::DataModule &module, std::function<bool()> showRecords,
                                               RecordEntryDesk desk, QWidget *window);

} // namespace jianjie::entry::ui
