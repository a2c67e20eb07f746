#pragma once

#include "CommandTable.h"

#include <QHash>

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

// What the top bar's 添加, 删除 and 编辑 do on a page that is not the records'.
struct PageActions
{
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> edit;
};

// The top bar's record buttons act on the record page, its page buttons also while the
// designer shows the records; 添加, 删除 and 编辑 act on the other pages that `otherPages` names.
void wireRecordTopBar(RecordPage &page, ShownPage shownPage, const QHash<int, PageActions> &otherPages = {});

} // namespace jianjie::records::ui
