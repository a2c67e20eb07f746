#pragma once

#include <QMainWindow>

class QSplitter;
class QTabWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
class TopBarFollower;
}
namespace jianjie::senders::ui {
class SenderPage;
}
namespace jianjie::search::ui {
class SearchCommands;
}
namespace jianjie::templates::ui {
class DesignerPage;
}
namespace jianjie::printing::ui {
class WaybillPrinting;
}
namespace jianjie::reference::ui {
class ReferencePage;
}

namespace jianjie::app::ui {

class StatusPanelBar;
class TablePanel;

// The main window: menus, toolbar, the left panel with the table list, the record view with
// its five pages and the status bar. It opens the login and, at its first activation, runs
// the start-up sequence that fills it. The commands come from the folders that own them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(data::DataModule &module, QWidget *parent = nullptr);

    // Opens the login window modally; without a successful login the window closes itself
    // when it is first activated.
    void showLogin();

    records::ui::RecordPage *recordPage() const { return m_records; }
    templates::ui::DesignerPage *designerPage() const { return m_designer; }
    printing::ui::WaybillPrinting *printing() const { return m_printing; }

    // Shows the record view, opening the current table when no page is open.
    void showRecordView();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildRecordView();
    void wireCommands();
    void wireStatus();
    void firstActivation();
    void runStartup();
    void emptyAccessRecords();
    void openSenders();
    void applyMenuRights();
    void showStatus(const QString &text);
    void saveShownPage();
    void showTemplateChecks();
    int shownPage() const;

    data::DataModule &m_module;
    bool m_loginFailed = true;
    bool m_started = false;

    QWidget *m_toolBarPanel = nullptr;
    QSplitter *m_splitter = nullptr;
    TablePanel *m_tablePanel = nullptr;
    QWidget *m_recordView = nullptr;
    QTabWidget *m_pages = nullptr;
    records::ui::RecordPage *m_records = nullptr;
    search::ui::SearchCommands *m_search = nullptr;
    senders::ui::SenderPage *m_senders = nullptr;
    records::ui::TopBarFollower *m_topBarFollower = nullptr;
    templates::ui::DesignerPage *m_designer = nullptr;
    printing::ui::WaybillPrinting *m_printing = nullptr;
    reference::ui::ReferencePage *m_industryCodes = nullptr;
    reference::ui::ReferencePage *m_postalCodes = nullptr;
    StatusPanelBar *m_statusBar = nullptr;
};

} // namespace jianjie::app::ui
