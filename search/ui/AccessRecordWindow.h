#pragma once

#include "AccessRecordQuery.h"
#include "CentredDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QTableView;
class QTreeWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::search::ui {

// The window "查询访问记录": the newest access records of every user, of one user or
// matching a text in one column, one panel per row or as a list. Reads only.
class AccessRecordWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit AccessRecordWindow(data::DataModule &module, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void userClicked();
    void searchEntered();
    void navigatorClicked();
    void panelClicked();
    void showSql();
    void copySql();
    void rowChosenByKey(int row);
    void leave();

private:
    void buildControls();
    void firstActivation();
    void fillUserTree();
    void openAllRecords();
    void showPosition();
    // The SQL text of the current row, one line per line.
    QString currentSql() const;
    template<typename Step>
    void guarded(Step step);

    data::DataModule &m_module;
    admin::AccessRecordQuery m_query;
    bool m_activated = false;

    QTreeWidget *userTree = nullptr;
    QComboBox *columnBox = nullptr;
    QLineEdit *searchEdit = nullptr;
    QListView *panelList = nullptr;
    QTableView *recordGrid = nullptr;
    QPlainTextEdit *sqlEdit = nullptr;
    QList<QLabel *> m_panels;
};

} // namespace jianjie::search::ui
