#pragma once

#include <QMainWindow>

class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace jianjie::data {
class TDataModule1;
}
namespace jianjie::records::ui {
class RecordPage;
}
namespace jianjie::search {
class SingleFieldSearch;
}
namespace jianjie::templates::ui {
class DesignerPage;
}

namespace jianjie::app::ui {

class StatusPanelBar;
class WaybillPrinting;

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

    records::ui::RecordPage *recordPage() const { return m_records; }
    templates::ui::DesignerPage *designerPage() const { return m_designer; }
    WaybillPrinting *printing() const { return m_printing; }

public slots:
    // Shows the record view, opening the current table when no page is open.
    void kh_windowsClick();
    // The search operation of one field and one value, with the quick search bar's operator,
    // on the page the window shows.
    void Search_One_Field(const QString &field, const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void FormActivate();
    void Exit1Click();
    void About1Click();

    void lbTablesClick();
    void Edit4KeyDown();
    void single_Field_SearchClick();
    void zonghe_SearchClick();
    void showAllDataClick();
    void saveAllDataClick();
    void deleteCurrentRecordClick();
    void deleteSelectedRecordsClick();
    void deleteAllDataClick();
    void fitColumnWidthsClick();
    void resetColumnsClick();
    void SaveButtonClick();
    void refreshdataClick();
    void left_qiClick();
    void center_qiClick();
    void right_qiClick();
    void BitBtn10Click();
    void BitBtn11Click();
    void BitBtn13Click();
    void BitBtn32Click();
    void BitBtn33Click();
    void BitBtn34Click();
    void BitBtn35Click();
    void N38Click();
    void N42Click();
    void DinDan_windowsClick();
    void N15Click();
    void N01Click();
    void N20Click();
    void N41Click();
    void N56Click();
    void PageControl1Change();

private:
    void buildMenus();
    void buildToolBar();
    QWidget *buildLeftPanel();
    QWidget *buildRecordView();
    void runStartup();
    void connectCommands();
    void command(const QString &name, void (Tmain::*slot)());
    void get_Data_Tables();
    void showCurrentTable();
    void openfwjl();
    void applyMenuRights();
    void showStatus(const QString &text);
    void tableOpened();
    // The record page or the waybill page is shown: the page commands act on the records.
    bool recordsShown() const;
    bool askBeforeSearch();
    void alignColumn(Qt::Alignment alignment);
    void openSenders();
    // The check marks that belong to the open template.
    void showTemplateChecks();

    data::TDataModule1 &m_module;
    bool m_loginFailed = true;
    bool m_started = false;
    bool m_clickingTables = false;

    QWidget *CoolBar1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *left_Panel = nullptr;
    QListWidget *lbTables = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QWidget *khzl_Panel = nullptr;
    QTabWidget *PageControl1 = nullptr;
    records::ui::RecordPage *m_records = nullptr;
    search::SingleFieldSearch *m_search = nullptr;
    templates::ui::DesignerPage *m_designer = nullptr;
    WaybillPrinting *m_printing = nullptr;
    StatusPanelBar *StatusBar1 = nullptr;
};

} // namespace jianjie::app::ui
