#pragma once

#include "InputWindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::search {
class SingleFieldSearch;
}
namespace jianjie::entry::ui {
class DBNavigator;
class EditRows;
}

namespace jianjie::senders::ui {

// "录入发信人数据": one row per field of the sender field list, bound to the
// current sender. Enter walks down the rows, fills province and county from the postal code,
// and on the last row starts the next sender or saves. Typed senders stay in `me` until saved.
class SenderInputWindow : public entry::ui::InputWindow
{
    Q_OBJECT

public:
    // `save`: the main window's save on the sender page.
    SenderInputWindow(data::DataModule &module, search::SingleFieldSearch &search, std::function<void()> save,
                      QWidget *parent = nullptr);

    entry::ui::EditRows &rows() const { return *m_rows; }

protected:
    void firstShown() override;

private:
    QWidget *buildTopBar();
    QWidget *buildQueryPanel(QWidget *canvas);
    void buildRows();
    void fillFieldBoxes();
    void rowEntered(int row);
    void rowDoubleClicked(int row);
    void fillRegion(const QString &postalCode);
    void appendSender();
    void searchEntered();
    void chooseFields();
    void navigatorClicked();

    search::SingleFieldSearch &m_search;
    std::function<void()> m_save;

    QComboBox *m_searchFieldBox = nullptr;
    QLineEdit *m_searchValueEdit = nullptr;
    entry::ui::DBNavigator *m_navigator = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QComboBox *m_queryFieldBox = nullptr;
    QLineEdit *m_queryEdit = nullptr;
    QCheckBox *m_queryInputBox = nullptr;
    entry::ui::EditRows *m_rows = nullptr;
};

} // namespace jianjie::senders::ui
