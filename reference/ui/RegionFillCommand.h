#pragma once

#include "CommandTable.h"

class QWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::reference::ui {

// "自动生成省市县市内容": the records of the open table, or of the search result shown, get
// 省市 and 县市 from the postal-code listing by their 公司地址, after the clerk agreed to the
// number that will change; progress can be cancelled between pairs.
void fillRegionsFromAddresses(data::DataModule &module, records::ui::RecordPage &records, QWidget *window);

// The commands of the reference folder for the main window.
platform::ui::CommandTable referenceCommands(data::DataModule &module, records::ui::RecordPage &records,
                                             QWidget *window);

} // namespace jianjie::reference::ui
