#pragma once

#include "BlankInsert.h"
#include "InputWindow.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry::ui {

class DBComboBox;
class DBEdit;
class DBNavigator;
class EditRows;

// What the record input window borrows from the main window's record page.
struct RecordEntryDesk
{
    // The open table's fields as the quick search bar lists them.
    std::function<QStringList()> fields;
    // The field the single-field search used last.
    std::function<QString()> searchField;
    // The main window's 保存 of the records.
    std::function<void()> save;
    // The main window's single-field search.
    std::function<void(const QString &field, const QString &value)> search;
    std::function<void()> firstPage;
    std::function<void()> lastPage;
    // The record page shows a search result drawn from several tables.
    std::function<bool()> multiTableResult;
};

// "客户数据录入": one row per field of the table's edit-field list, bound to the
// current record. Enter walks down the rows and on the last one starts the next record, or
// with the query input saves and goes back to it; the query input shows the records that
// already hold the typed text before a new one is started. Typed records stay in `khzl`
// until saved; a new record nobody typed into is dropped, never saved empty.
class RecordInputWindow : public InputWindow
{
    Q_OBJECT

public:
    RecordInputWindow(data::DataModule &module, RecordEntryDesk desk, QWidget *parent = nullptr);
    ~RecordInputWindow() override;

    EditRows &rows() const { return *m_rows; }
    DBComboBox *classificationBox(int box) const { return m_classifications.value(box - 1); }
    // A new record (before the window shows, as the main window opens it); row 1 takes the keys.
    bool startRecord();

    static const QString failedMessage;

protected:
    void firstShown() override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    void buildQueryPanel(QWidget *canvas);
    void buildClassificationRow();
    void buildStatusRow();
    void buildRows();
    void offerRowValues();
    void fillFieldBoxes();
    void fillClassifications();
    void classificationTyped(int box);
    void openClassificationDictionary(int box);
    void rowEntered(int row);
    void rowDoubleClicked(int row);
    void rowTextChanged(int row, const QString &text);
    void queryEntered();
    void queryInputSwitched(bool on);
    void searchEntered();
    void chooseFields();
    void navigatorClicked();
    // Leaves a new record nobody typed into before the record page moves.
    void dropBlankRecord();
    QStringList selectionFields() const;
    QString recordValue(const QString &field) const;

    RecordEntryDesk m_desk;
    BlankInsert m_blank;
    bool m_fillingClassifications = false;

    QComboBox *m_searchFieldBox = nullptr;
    QLineEdit *m_searchValueEdit = nullptr;
    DBNavigator *m_navigator = nullptr;
    QScrollArea *m_scrollBox = nullptr;
    QWidget *m_queryPanel = nullptr;
    QComboBox *m_queryFieldBox = nullptr;
    QLineEdit *m_queryEdit = nullptr;
    QCheckBox *m_queryInputBox = nullptr;
    QList<DBComboBox *> m_classifications;
    DBEdit *m_secrecyEdit = nullptr;
    EditRows *m_rows = nullptr;
};

} // namespace jianjie::entry::ui
