#pragma once

#include "CommandTable.h"

#include <functional>

class QWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::exporting {
struct ExportChoices;
}

namespace jianjie::exporting::ui {

// Says a text in the main window's status panel for messages.
using StatusText = std::function<void(const QString &text)>;

// "导出数据到Excel文件": the table shown, or the query result, into workbooks or CSV files after
// the clerk chose the fields and named the file; unsent record edits are offered for saving
// first, progress can be cancelled, and the status bar says how many records were written.
void exportListing(data::DataModule &module, records::ui::RecordPage &records, ExportChoices &choices,
                   QWidget *window, const StatusText &status);

// The export command for the main window; the field choices last as long as its table.
platform::ui::CommandTable exportingCommands(data::DataModule &module, records::ui::RecordPage &records,
                                             QWidget *window, StatusText status);

} // namespace jianjie::exporting::ui
