#pragma once

#include <QMainWindow>

class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBar;
class QTreeWidget;

namespace jianjie::data {
class DatasetModel;
class TDataModule1;
}

namespace jianjie::app::ui {

class StatusPanelBar;

// The main window: menus, toolbar, the left panel with the table list, the record view with
// its five pages and the status bar. It opens the login and, at its first activation, runs
// the start-up sequence that fills it.
class Tmain : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tmain(data::TDataModule1 &module, QWidget *parent = nullptr);

    // Opens the login window modally; without a successful login the window closes itself
    // when it is first activated.
    void showLogin();

public slots:
    // Shows the record view, opening the current table when no page is open.
    void kh_windowsClick();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void FormActivate();
    void Exit1Click();
    void About1Click();

private:
    void buildMenus();
    void buildToolBar();
    QWidget *buildLeftPanel();
    QWidget *buildRecordView();
    void runStartup();
    void get_Data_Tables();
    void Open_Khzl_Data();
    void openfwjl();
    void applyMenuRights();

    data::TDataModule1 &m_module;
    bool m_loginFailed = true;
    bool m_started = false;

    QWidget *CoolBar1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *left_Panel = nullptr;
    QListWidget *lbTables = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QWidget *khzl_Panel = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;
    data::DatasetModel *m_gridModel = nullptr;
};

} // namespace jianjie::app::ui
