/*
 * Connects the main window's search entry points to the search objects. The quick search bar, the
 * single-field window and F2's combined window all go through askBeforeSearch before any unsaved
 * changes can be lost. The shownPage callback decides which view a single-field search targets.
 * The query tree controller exists only after showQueryTreeIn, and commands() adds its entries
 * only after that.
 */
#include "SearchCommands.h"

#include "AccessRecordWindow.h"
#include "BusyCursor.h"
#include "ConditionValueLists.h"
#include "DataModule.h"
#include "MultiConditionSearch.h"
#include "MultiConditionWindow.h"
#include "QueryTreeController.h"
#include "RecordPage.h"
#include "RecordTopBar.h"
#include "SingleFieldSearch.h"
#include "SingleFieldSearchWindow.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

SearchCommands::SearchCommands(data::DataModule &module, records::ui::RecordPage &records,
                               std::function<int()> shownPage, QWidget *window)
    : QObject(window)
    , m_module(module)
    , m_records(records)
    , m_shownPage(std::move(shownPage))
    , m_window(window)
    , m_search(new SingleFieldSearch(module, records.browser(), records.saver(), this))
    , m_multi(new MultiConditionSearch(module, records.browser(), records.saver(), this))
{
    connect(m_multi, &MultiConditionSearch::statusMessage, this, &SearchCommands::statusMessage);
    connect(m_multi, &MultiConditionSearch::titleChanged, this, &SearchCommands::titleChanged);
    records::ui::RecordTopBar *bar = records.topBar();
    connect(bar->searchValueEdit, &QLineEdit::returnPressed, this, &SearchCommands::quickSearch);
    connect(bar->searchOperatorBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_search->searchOperator = SearchOperator(std::max(index, 0)); });
    connect(&records, &records::ui::RecordPage::tableOpened, this,
            [this] { m_records.topBar()->showField(m_search->rememberedField(false)); });
    // A hidden menu item takes no keys; F2 still opens the combined search.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), window);
    connect(f2, &QShortcut::activated, this, &SearchCommands::openMultiConditionWindow);
}

void SearchCommands::showQueryTreeIn(QTreeWidget *tree)
{
    m_tree = new QueryTreeController(m_module, m_records, tree, m_window);
    // It goes with these commands, whose record page it uses.
    m_tree->setParent(this);
    connect(m_tree, &QueryTreeController::statusMessage, this, &SearchCommands::statusMessage);
    connect(m_tree, &QueryTreeController::titleChanged, this, &SearchCommands::titleChanged);
}

platform::ui::CommandTable SearchCommands::commands()
{
    platform::ui::CommandTable table{
        {u"single_Field_Search"_s, [this] { openSingleFieldWindow(); }},
        {u"zonghe_Search"_s, [this] { openMultiConditionWindow(); }},
        {u"N56"_s, [this] { openAccessRecords(); }},
    };
    if (m_tree)
        table << m_tree->commands();
    return table;
}

bool SearchCommands::askBeforeSearch()
{
    return !m_records.hasUnsentChanges() || m_module.confirm(u"执行查询会丢失未保存的数据,继续吗?"_s);
}

void SearchCommands::searchOneField(const QString &field, const QString &value)
{
    const platform::BusyCursor busy;
    const int page = m_shownPage();
    // Pages 0, 1 and 2 map to records, templates and senders. Any other page index searches as
    // Other.
    const auto view = page == 0   ? SingleFieldSearch::View::Records
                      : page == 1 ? SingleFieldSearch::View::Templates
                      : page == 2 ? SingleFieldSearch::View::Senders
                                  : SingleFieldSearch::View::Other;
    if (m_search->searchOneField(view, field, value) == SingleFieldSearch::Outcome::Searched)
        m_records.loadGridLayout();
}

void SearchCommands::quickSearch()
{
    const records::ui::RecordTopBar *bar = m_records.topBar();
    // No condition over a query result: every record again.
    if (bar->searchValueEdit->text().isEmpty() && m_module.session().QueryMode && m_shownPage() <= 1) {
        m_records.returnToTable();
        return;
    }
    if (!askBeforeSearch())
        return;
    if (!bar->searchConditionSet()) {
        m_module.showMessage(u"查询条件未设置正确！"_s);
        return;
    }
    searchOneField(bar->searchFieldBox->currentText(), bar->searchValueEdit->text());
}

void SearchCommands::openSingleFieldWindow()
{
    if (!askBeforeSearch())
        return;
    const bool recordView = m_module.session().WindowNo == 1;
    // In the record view, confirming the loss is not enough: unsent changes still block the
    // window.
    if (recordView && m_records.hasUnsentChanges()) {
        m_module.showMessage(u"查询数据前请先保存数据！"_s);
        return;
    }
    QStringList fields;
    const QComboBox *box = m_records.topBar()->searchFieldBox;
    // Outside the record view the window gets no fields, and its 查询 then does nothing.
    for (int i = 0; recordView && i < box->count(); ++i)
        fields << box->itemText(i);
    SingleFieldSearchWindow window(
        fields, *m_search, [this](const QString &field, const QString &value) { searchOneField(field, value); },
        m_window);
    window.exec();
}

void SearchCommands::openMultiConditionWindow()
{
    if (!askBeforeSearch())
        return;
    QStringList fields;
    const QComboBox *box = m_records.topBar()->searchFieldBox;
    for (int i = 0; i < box->count(); ++i)
        fields << box->itemText(i);
    const QString table = m_module.session().CurrentTable;
    // values must outlive the window because the value-list callback captures it by reference. It
    // is declared first, so it is destroyed after the window.
    ConditionValueLists values(m_module, table);
    MultiConditionWindow window(
        fields, m_multi->recordTables(), table, [&values](const QString &field) { return values.valuesFor(field); },
        [this, fields](const QStringList &chosen, const QList<ConditionRow> &rows) {
            const platform::BusyCursor busy;
            if (m_multi->search(chosen, rows, fields) == MultiConditionSearch::Outcome::Searched) {
                m_records.loadGridLayout();
                m_records.applyRights();
            }
        },
        m_window);
    window.exec();
}

void SearchCommands::openAccessRecords()
{
    // Only users with the 管理员 right can open access records. Others get nothing.
    if (!m_module.right(u"管理员"_s))
        return;
    {
        AccessRecordWindow window(m_module, m_window);
        window.exec();
    }
    // The inner scope destroys the window before the signal, so receivers can empty the dataset
    // once nothing shows it anymore.
    emit accessRecordsClosed();
}

} // namespace jianjie::search::ui
