#pragma once

#include "AccessRecordQuery.h"
#include "CentredDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QTableView;
class QTreeWidget;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::search::ui {

// The window "查询访问记录": the newest access records of every user, of one user or
// matching a text in one column, one panel per row or as a list. Reads only.
class Tsearchfwjlw : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit Tsearchfwjlw(data::TDataModule1 &module, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void TreeView1Click();
    void Edit1KeyDown();
    void DBNavigator1Click();
    void DBCtrlGrid1Click();
    void BitBtn1Click();

private:
    void buildControls();
    void FormActivate();
    void CreateList();
    void openfwjl();
    void showPosition();
    template<typename Step>
    void guarded(Step step);

    data::TDataModule1 &m_module;
    admin::AccessRecordQuery m_query;
    bool m_activated = false;

    QTreeWidget *TreeView1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QListView *DBCtrlGrid1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QList<QLabel *> m_panels;
};

} // namespace jianjie::search::ui
