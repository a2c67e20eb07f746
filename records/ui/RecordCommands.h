#pragma once

#include "CommandTable.h"

namespace jianjie::data {
class DataModule;
}

namespace jianjie::records::ui {

class RecordPage;

// The main window's page the commands see: 0 the records, 1 the designer, 2 and on the
// reference pages.
using ShownPage = std::function<int()>;

// The record commands of the menus and the tool bar. `tableSelected` tells whether the table
// list has a table selected, which "删除所有数据" needs.
platform::ui::CommandTable recordCommands(data::DataModule &module, RecordPage &page,
                                          std::function<bool()> tableSelected);

// The top bar's record buttons act on the record page, its page buttons also while the
// designer shows the records.
void wireRecordTopBar(RecordPage &page, ShownPage shownPage);

} // namespace jianjie::records::ui
