#pragma once

#include "AccountRights.h"
#include "CentredDialog.h"
#include "TableRights.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::admin::ui {

class DBComboBox;
class DBNavigator;

// The rights window "组权限管理窗口": groups with their rights and table lists, and the
// accounts of the chosen group; edits collect in the datasets until "保存".
class Tqxglw : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit Tqxglw(data::TDataModule1 &module, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    // Leaving drops what "保存" did not send.
    void done(int result) override;

private slots:
    void TreeView1Click();
    void TreeView2Click();
    void DBNavigator1Click();
    void SpinEdit1Change(int value);
    void lbTablesDblClick();
    void ListBox2DblClick();
    void Button1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void N1Click();
    void N2Click();

private:
    void buildControls();
    void buildGroupBar(QWidget *parent);
    void buildRightsPages(QWidget *parent);
    void buildAccountPanel(QWidget *parent);

    void FormCreate();
    void FormActivate();
    void CheckBoxClick(QCheckBox *box);
    void loadAll();
    void openzuMing();
    void openzhuhu();
    void setzmList();
    void Create_TreeView_List();
    void Create_TreeView_List_zh();
    void Set_CheckBox();
    void get_Data_Tables();
    void showGroup();
    void showTables();
    void report(const QString &text);
    bool mayReloadAccounts();
    void showTitles();
    void selectGroupNode();
    // Runs a step that reads the server; a failure is reported and the window stays.
    template<typename Step>
    void guarded(Step step);

    data::TDataModule1 &m_module;
    AccountRights m_rights;
    TableRights m_tables;
    bool m_activated = false;

    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QTreeWidget *TreeView2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    DBNavigator *DBNavigator1 = nullptr;
    DBNavigator *DBNavigator2 = nullptr;
    QList<QCheckBox *> m_checkBoxes;
    QSpinBox *SpinEdit1 = nullptr;
    QListWidget *lbTables = nullptr;
    QListWidget *ListBox2 = nullptr;
    DBComboBox *DBComboBox1 = nullptr;
    QTableView *DBGrid1 = nullptr;
};

} // namespace jianjie::admin::ui
