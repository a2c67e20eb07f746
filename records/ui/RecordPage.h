#pragma once

#include "RecordBrowser.h"
#include "RecordSaver.h"

#include <QWidget>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::records::ui {

class FormView;
class RecordGrid;
class RecordTopBar;

// The record page of the main window: the grid and, in its place, the form view, with the
// top bar that the window puts above its pages. It holds the
// browser and the saver and carries out the record commands; messages go through the data
// module, long work shows the wait cursor. UI thread only.
class RecordPage : public QWidget {
    Q_OBJECT

public:
    explicit RecordPage(data::DataModule &module, QWidget *parent = nullptr);

    RecordTopBar *topBar() const { return m_topBar; }
    RecordGrid *grid() const { return m_grid; }
    FormView *formView() const { return m_form; }
    RecordBrowser &browser() { return m_browser; }
    RecordSaver &saver() { return m_saver; }
    bool gridShown() const;

    // lbTablesClick: `table` opens at page 1, what a query result held for carrying over goes.
    bool chooseTable(const QString &table);
    bool openFirstPage();
    // Builds the form view for the open table; nothing while no table is open.
    void buildFormView();
    void loadGridLayout();
    bool saveGridLayout();

    // "编辑" and a double-click on the grid.
    void switchView();
    // "添加": a new record, shown in the form view.
    bool add();
    // "删除"
    bool deleteCurrent();
    // "保存": the grid layout, then the change log.
    RecordSaver::Save save();
    // "保存所有数据": the change log, then the grid layout.
    RecordSaver::Save saveAll();
    bool deleteCurrentRecord();
    // "删除选中的多条记录"
    int deleteSelected();
    bool deleteAll(bool tableSelected);

    bool firstPage();
    bool priorPage();
    bool nextPage();
    bool lastPage();
    // "刷新": the page again, or from a query result back to the whole table.
    bool refresh();
    // From a query result back to the whole table, said in the status bar.
    bool returnToTable();
    // "显示所有数据"
    void showAllData();

    void fitColumnWidths();
    void resetColumns();
    bool alignColumn(Qt::Alignment alignment);

    // Posts what is being typed; true when the record dataset then holds changes not sent.
    bool hasUnsentChanges();
    // Hands text still being typed in the form view to the record.
    void settleTyping();
    // Adding, deleting and editing as the user's group may: what its rights forbid outright
    // is disabled; refusals that depend on the record are said by the record rules.
    void applyRights();

signals:
    void statusMessage(const QString &text);    // status panel 1
    void positionChanged(const QString &text);  // the current record moved
    // Status panel 3: the position and the rows waiting for 保存.
    void counterChanged(const QString &text, int unsentRows);
    // After the field box is filled and the grid layout loaded.
    void tableOpened(const QString &table, const QStringList &fields);

private:
    void CurrentPageChange(int page);
    void lastFormRowEntered();
    void stepOverPageEdge(bool down);
    void showFormView();
    void reportSave(RecordSaver::Save saved);

    data::DataModule &m_module;
    RecordBrowser m_browser;
    RecordSaver m_saver;
    RecordTopBar *m_topBar;
    RecordGrid *m_grid;
    FormView *m_form;
};

} // namespace jianjie::records::ui
