#pragma once

#include "CommandTable.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::tables::ui {

// Shows the record tables in the main window's table list with `current` selected.
using ShowTables = std::function<void(const QStringList &tables, const QString &current)>;

// After tables were made or dropped: the list again, keeping the current table while it is
// there; otherwise the first table becomes current and opens.
void refreshTableList(data::DataModule &module, records::ui::RecordPage &records, const ShowTables &show);

// "表文件管理", "修改一列字段内容" and "设置数据查看权限".
platform::ui::CommandTable tableCommands(data::DataModule &module, records::ui::RecordPage &records, QWidget *window,
                                         ShowTables show);
// The table list's buttons "新建表" and "删除表", found by name below `panel` and enabled.
void wireTablePanelButtons(QWidget *panel, data::DataModule &module, records::ui::RecordPage &records,
                           QWidget *window, ShowTables show);

} // namespace jianjie::tables::ui
