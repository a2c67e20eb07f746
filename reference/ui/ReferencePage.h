#pragma once

#include "ReferenceTable.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::entry::ui {
class DBNavigator;
}

namespace jianjie::reference::ui {

// A page of reference data in the main window (行业代码, 邮编编码): a navigator, the grid
// edited in place, the search bar "查找" and the save button. Where the user's group lacks the
// right to change the table, the page only shows it and says so. UI thread only.
class ReferencePage : public QWidget {
    Q_OBJECT

public:
    // The page's object names, its save caption, the right that allows changes (none: everyone)
    // and the table's name in messages.
    struct Setup {
        QString table;
        QString navigator, grid, fieldBox, operatorBox, valueEdit, saveButton;
        QString saveCaption;
        QString editRight;
    };

    static ReferencePage *industryCodes(data::DataModule &module, QWidget *parent = nullptr);
    static ReferencePage *postalCodes(data::DataModule &module, QWidget *parent = nullptr);

    ReferencePage(data::DataModule &module, data::ClientDataset &dataset, const Setup &setup, QWidget *parent = nullptr);

    // Opens the whole table, fills the column box and applies the user's right; a failure is
    // said and leaves the page empty.
    void open();
    bool mayEdit() const { return m_mayEdit; }
    // Enter in the value box: the chosen column, operator and value.
    void search();
    // The save button: every change in one request.
    void save();

private:
    void buildControls();
    void applyRight();
    // Before a search replaces the rows: offers to save what was changed; false to stay.
    bool settleChanges();

    data::DataModule &m_module;
    ReferenceTable m_table;
    Setup m_setup;
    bool m_mayEdit = true;

    entry::ui::DBNavigator *m_navigator = nullptr;
    QTableView *m_grid = nullptr;
    QComboBox *m_fields = nullptr;
    QComboBox *m_operators = nullptr;
    QLineEdit *m_value = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_readOnly = nullptr;
};

} // namespace jianjie::reference::ui
