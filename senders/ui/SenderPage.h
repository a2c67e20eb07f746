#pragma once

#include "RecordCommands.h"

#include <QWidget>

class QTableView;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::search {
class SingleFieldSearch;
}

namespace jianjie::senders::ui {

// The main window's page "发件人数据": the sender records in the grid DBGrid2, whose current
// row is the sender every waybill prints. Adding, deleting, editing and saving senders are the
// top bar's buttons on this page; typing happens in the sender input window.
class SenderPage : public QWidget
{
    Q_OBJECT

public:
    SenderPage(data::DataModule &module, search::SingleFieldSearch &search, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    // 添加, 删除 and 编辑 of the top bar while this page is shown.
    records::ui::PageActions topBarActions();

    // A new sender; the sender input window opens on it.
    void add();
    // After "删除当前发信人数据记录?".
    void deleteCurrent();
    // The sender input window on the current sender, modally.
    void openInputWindow();
    // Posts the sender being typed and sends every change of the senders, then reads them
    // again; a failure or a refused row is said and the changes stay to be sent again.
    void save();

private:
    data::DataModule &m_module;
    search::SingleFieldSearch &m_search;
    QTableView *m_grid;
};

} // namespace jianjie::senders::ui
