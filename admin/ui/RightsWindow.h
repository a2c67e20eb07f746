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
class DataModule;
}

namespace jianjie::entry::ui {
class DBComboBox;
class DBNavigator;
}

namespace jianjie::admin::ui {

using entry::ui::DBComboBox;
using entry::ui::DBNavigator;

// The rights window "组权限管理窗口": groups with their rights and table lists, and the
// accounts of the chosen group; edits collect in the datasets until "保存".
class RightsWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit RightsWindow(data::DataModule &module, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    // Leaving drops what "保存" did not send.
    void done(int result) override;

private slots:
    void groupNodeClicked();
    void accountNodeClicked();
    void groupNavigatorClicked();
    void secrecyChanged(int value);
    void addTableRight();
    void removeTableRight();
    void saveTableRights();
    void saveAll();
    void leave();
    void reloadAll();
    void refreshGroupTree();
    void refreshAccountTree();

private:
    void buildControls();
    void buildGroupBar(QWidget *parent);
    void buildRightsPages(QWidget *parent);
    void buildAccountPanel(QWidget *parent);

    void prepare();
    void firstActivation();
    void rightBoxClicked(QCheckBox *box);
    void loadAll();
    void openGroups();
    void openAccounts();
    void fillGroupChoices();
    void fillGroupTree();
    void fillAccountTree();
    void showRightBoxes();
    void fillTableList();
    void showGroup();
    void showTables();
    void report(const QString &text);
    // Through the server; a refusal is told and the box keeps what was typed.
    void givePassword(const QString &account, const QString &password);
    bool mayReloadAccounts();
    void showTitles();
    void selectGroupNode();
    // Runs a step that reads the server; a failure is reported and the window stays.
    template<typename Step>
    void guarded(Step step);

    data::DataModule &m_module;
    AccountRights m_rights;
    TableRights m_tables;
    bool m_activated = false;

    QGroupBox *groupBox = nullptr;
    QGroupBox *accountBox = nullptr;
    QTreeWidget *groupTree = nullptr;
    QTreeWidget *accountTree = nullptr;
    QLineEdit *groupPositionEdit = nullptr;
    DBNavigator *groupNavigator = nullptr;
    DBNavigator *accountNavigator = nullptr;
    QList<QCheckBox *> m_checkBoxes;
    QSpinBox *secrecyBox = nullptr;
    QListWidget *tableList = nullptr;
    QListWidget *rightTableList = nullptr;
    DBComboBox *accountGroupBox = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QTableView *accountGrid = nullptr;
};

} // namespace jianjie::admin::ui
