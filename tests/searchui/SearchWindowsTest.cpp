/*
 * Drives the multi-condition window, the tree-level window and the query tree through their
 * widgets, as a user would, and checks the condition rows, table lists, saved files and record
 * sets they produce. init gives each test a fresh temporary program root and server. Tests that
 * need the record view call openDesk, which builds a desk for one user, a record page, and the
 * search commands wired to the member tree. cleanup tears these down and clears the root. Controls
 * are reached by object name through child, so a renamed control stops the run at once.
 */
#include "AdminDesk.h"
#include "ListFile.h"
#include "MultiConditionWindow.h"
#include "ProgramDir.h"
#include "QueryTreeFile.h"
#include "RecordPage.h"
#include "SavedConditions.h"
#include "SearchCommands.h"
#include "ServerFixture.h"
#include "ShownContacts.h"
#include "TestMain.h"
#include "TreeLevelsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using namespace jianjie;
using search::ConditionRow;
using search::SearchOperator;
using search::ui::MultiConditionWindow;
using search::ui::TreeLevelsWindow;

namespace {

// Finds a descendant by object name and aborts the whole run with qFatal when it is absent, so
// callers can use the result without a null check.
template<typename T>
T *child(QWidget *parent, const QString &name)
{
    auto *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Emits the list's double-click signal for the item at row, which reaches the window's handler
// without synthesising mouse events.
void doubleClick(QListWidget *list, int row)
{
    emit list->itemDoubleClicked(list->item(row));
}

// Collects the row texts in display order, so the result can be compared with a QStringList.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Walks the tree depth-first with each parent before its children, and puts two spaces before any
// item that has a parent. A two-level tree therefore reads as "浙江", "  宁波", "  杭州". Items deeper
// than that get the same two spaces. The const_cast is needed because QTreeWidgetItemIterator
// takes a non-const tree.
QStringList treeTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        texts << QString((*it)->parent() ? u"  "_qs : QString()) + (*it)->text(0);
    return texts;
}

} // namespace

// The multi-condition window, the tree definition window and the query tree of the left panel.
class SearchWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void conditionGridOneRowPerFieldUpTo60_data();
    void conditionGridOneRowPerFieldUpTo60();
    void valueListFollowsThePresetField();
    void clearKeepsTheFields();
    void tableListsAddAndRemove();
    void savedConditionsComeBackAndSearchTakesThem();
    void restrictedF2SearchShowsOnlyWhatTheGroupMaySee();
    void levelButtonsWithoutSelection_data();
    void levelButtonsWithoutSelection();
    void levelsAddMoveSaveAndClear();
    void rebuildOutsideTheRecordViewDoesNothing();
    void treeBuildsShowsAndSearches();
    void nodeClickOverUnsentChangesIsRefused();
    void deletedNodeLeavesTheFile();

private:
    void openDesk(const QString &user);
    // Held by value, so it outlives each test. showQueryTreeIn attaches the commands to it, and
    // cleanup only empties its items.
    QTreeWidget m_tree;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
    std::unique_ptr<records::ui::RecordPage> m_records;
    std::unique_ptr<search::ui::SearchCommands> m_commands;
};

// The temporary program root keeps saved conditions, level lists and tree files from leaking
// between tests.
void SearchWindowsTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    settings::ProgramDir::setRoot(m_programDir->path());
    m_server = std::make_unique<test::ServerFixture>();
}

// The commands go first, since they were built on the window and record page. The desk goes before
// the server it connects to. The root is cleared last.
void SearchWindowsTest::cleanup()
{
    m_commands.reset();
    m_window.reset();
    m_records.reset();
    m_tree.clear();
    m_desk.reset();
    m_server.reset();
    settings::ProgramDir::setRoot({});
}

// Needs the server made by init. The session values are set before the record page and the
// commands are built from the module. WindowNo 1 is the case in which the tree commands act, as
// rebuildOutsideTheRecordViewDoesNothing shows with 2.
void SearchWindowsTest::openDesk(const QString &user)
{
    m_desk = std::make_unique<test::AdminDesk>(m_server->host(), user);
    auto &session = m_desk->module.session();
    session.WindowNo = 1;
    session.PageSize = 3000;
    session.TitlePrefix = u"笺捷1.1 "_qs;
    m_records = std::make_unique<records::ui::RecordPage>(m_desk->module);
    m_window = std::make_unique<QWidget>();
    m_commands = std::make_unique<search::ui::SearchCommands>(m_desk->module, *m_records, [] { return 0; }, m_window.get());
    m_commands->showQueryTreeIn(&m_tree);
    // A failed QVERIFY here returns only from openDesk, so the calling test carries on after the
    // failure is logged.
    QVERIFY(m_records->chooseTable(u"客户基本数据"_qs));
}

// The second row checks the cap: 61 field names yield only 60 rows.
void SearchWindowsTest::conditionGridOneRowPerFieldUpTo60_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("rows");
    QTest::newRow("fewFields") << 3 << 3;
    QTest::newRow("61FieldsStopAt60") << 61 << 60;
}

// Row i has its field combo preselected to the i-th name. The missing field{rows+1} combo shows
// that no extra row exists. Rows sit 24 px apart from y=4, so row 60 is at 4 + 24*59 = 1420. A new
// row has no brackets (-1), Contains, AND and an empty value. Open-bracket index 0 holds eight
// brackets and close-bracket index 7 holds eight.
void SearchWindowsTest::conditionGridOneRowPerFieldUpTo60()
{
    QFETCH(int, fields);
    QFETCH(int, rows);
    QStringList names;
    for (int i = 1; i <= fields; ++i)
        names << u"字段%1"_qs.arg(i);
    // No table list, a lookup that offers no value list for any field, and a search callback that
    // does nothing.
    MultiConditionWindow window(names, {}, u"表"_qs, [](const QString &) { return std::nullopt; }, [](auto &&, auto &&) {});
    QCOMPARE(window.rows().size(), rows);
    QCOMPARE(window.findChild<QComboBox *>(u"field%1"_qs.arg(rows + 1)), nullptr);
    auto *last = child<QComboBox>(&window, u"field%1"_qs.arg(rows));
    QCOMPARE(last->currentText(), u"字段%1"_qs.arg(rows));
    QCOMPARE(last->geometry(), QRect(120, 4 + 24 * (rows - 1), 90, 22));
    const ConditionRow row = window.rows().constLast();
    QCOMPARE(row.openBracket, -1);
    QCOMPARE(row.closeBracket, -1);
    QCOMPARE(row.op, SearchOperator::Contains);
    QVERIFY(!row.orRelation);
    QVERIFY(row.value.isEmpty());
    QCOMPARE(child<QComboBox>(&window, u"openBracket1"_qs)->itemText(0), u"(((((((("_qs);
    QCOMPARE(child<QComboBox>(&window, u"closeBracket1"_qs)->itemText(7), u"))))))))"_qs);
}

// Only 付款方式 has a value list, and it is row 1's preset field. The list stays filled after row 1
// switches to index 1. Row 2, preset to 省市, gets an empty list.
void SearchWindowsTest::valueListFollowsThePresetField()
{
    const QStringList fields{u"付款方式"_qs, u"省市"_qs};
    MultiConditionWindow window(
        fields, {}, u"表"_qs,
        [](const QString &field) {
            return field == u"付款方式"_qs ? std::optional<QStringList>({u"网银"_qs, u"现金"_qs}) : std::nullopt;
        },
        [](auto &&, auto &&) {});
    auto *value = child<QComboBox>(&window, u"value1"_qs);
    child<QComboBox>(&window, u"field1"_qs)->setCurrentIndex(1);
    QCOMPARE(value->count(), 2);
    QCOMPARE(value->itemText(1), u"现金"_qs);
    QCOMPARE(child<QComboBox>(&window, u"value2"_qs)->count(), 0);
}

// Changes row 1's field, bracket, operator and value, and row 2's close bracket and relation.
// Index 0 of the close bracket is still a change, since the default is -1. BitBtn1 then resets
// every row, but row 1 keeps 县市.
void SearchWindowsTest::clearKeepsTheFields()
{
    MultiConditionWindow window({u"省市"_qs, u"县市"_qs}, {}, u"表"_qs, [](const QString &) { return std::nullopt; },
                                [](auto &&, auto &&) {});
    child<QComboBox>(&window, u"field1"_qs)->setCurrentIndex(1);
    child<QComboBox>(&window, u"openBracket1"_qs)->setCurrentIndex(7);
    child<QComboBox>(&window, u"operator1"_qs)->setCurrentIndex(4);
    child<QComboBox>(&window, u"value1"_qs)->setEditText(u"北京"_qs);
    child<QComboBox>(&window, u"closeBracket2"_qs)->setCurrentIndex(0);
    child<QComboBox>(&window, u"relation2"_qs)->setCurrentIndex(1);
    child<QPushButton>(&window, u"BitBtn1"_qs)->click();
    const QList<ConditionRow> rows = window.rows();
    QCOMPARE(rows.at(0).field, u"县市"_qs);
    QCOMPARE(rows.at(1).field, u"县市"_qs);
    for (const ConditionRow &row : rows) {
        QCOMPARE(row.openBracket, -1);
        QCOMPARE(row.closeBracket, -1);
        QCOMPARE(row.op, SearchOperator::Contains);
        QVERIFY(row.value.isEmpty());
        QVERIFY(!row.orRelation);
    }
}

// ListBox2 lists all tables and ListBox1 the chosen ones. Double-clicking in the first adds a
// table; double-clicking in the second removes one. Removing 甲 leaves 乙. The second removal at row
// 0 leaves 乙 in place, so the chosen list is never emptied here.
void SearchWindowsTest::tableListsAddAndRemove()
{
    MultiConditionWindow window({u"省市"_qs}, {u"甲"_qs, u"乙"_qs}, u"甲"_qs, [](const QString &) { return std::nullopt; },
                                [](auto &&, auto &&) {});
    auto *chosen = child<QListWidget>(&window, u"ListBox1"_qs);
    auto *all = child<QListWidget>(&window, u"ListBox2"_qs);
    QCOMPARE(items(all), (QStringList{u"甲"_qs, u"乙"_qs}));
    doubleClick(all, 0);
    QCOMPARE(window.chosenTables(), QStringList{u"甲"_qs});
    doubleClick(all, 1);
    QCOMPARE(window.chosenTables(), (QStringList{u"甲"_qs, u"乙"_qs}));
    doubleClick(chosen, 0);
    QCOMPARE(window.chosenTables(), QStringList{u"乙"_qs});
    doubleClick(chosen, 0);
    QCOMPARE(window.chosenTables(), QStringList{u"乙"_qs});
}

// The fields of each saved row run: open bracket, field, operator, value, close bracket, OR.
// Open-bracket index 6 shows "((" because that combo counts down from eight. Close-bracket index 1
// shows "))" because that one counts up from one. The set folder is made first for the saved file.
// BitBtn3 hands the search callback the current table and all three rows.
void SearchWindowsTest::savedConditionsComeBackAndSearchTakesThem()
{
    const QStringList fields{u"省市"_qs, u"县市"_qs, u"联系人"_qs};
    QList<ConditionRow> saved{{6, u"联系人"_qs, SearchOperator::Prefix, u"王"_qs, -1, false},
                              {-1, u"省市"_qs, SearchOperator::Equal, u"北京"_qs, 1, true}};
    QVERIFY(QDir(m_programDir->path()).mkpath(u"set"_qs));
    QVERIFY(search::SavedConditions::save(saved, fields));
    QStringList searchedTables;
    QList<ConditionRow> searchedRows;
    MultiConditionWindow window(fields, {}, u"客户基本数据"_qs, [](const QString &) { return std::nullopt; },
                                [&](const QStringList &tables, const QList<ConditionRow> &rows) {
                                    searchedTables = tables;
                                    searchedRows = rows;
                                });
    QCOMPARE(child<QComboBox>(&window, u"openBracket1"_qs)->currentText(), u"(("_qs);
    QCOMPARE(child<QComboBox>(&window, u"field1"_qs)->currentText(), u"联系人"_qs);
    QCOMPARE(child<QComboBox>(&window, u"operator1"_qs)->currentText(), u"前缀"_qs);
    QCOMPARE(child<QComboBox>(&window, u"value2"_qs)->currentText(), u"北京"_qs);
    QCOMPARE(child<QComboBox>(&window, u"closeBracket2"_qs)->currentText(), u"))"_qs);
    QCOMPARE(child<QComboBox>(&window, u"relation2"_qs)->currentText(), u"一个满足"_qs);
    // The third row has no saved line and keeps its own field.
    QCOMPARE(child<QComboBox>(&window, u"field3"_qs)->currentText(), u"联系人"_qs);
    child<QPushButton>(&window, u"BitBtn3"_qs)->click();
    QCOMPARE(searchedTables, QStringList{u"客户基本数据"_qs});
    QCOMPARE(searchedRows.size(), 3);
    QCOMPARE(searchedRows.at(1).value, u"北京"_qs);
    QCOMPARE(searchedRows.at(1).op, SearchOperator::Equal);
}

// User 张三 is in 销售, a group that has query rights and restricted query, with view level 1. The
// rows are set up so that only 可见 (the group is listed among others, level 1) and 自己的 (entered by
// 张三) are expected. 子串 holds 销售 only inside 销售部, and 太密's level 2 is above the group's.
void SearchWindowsTest::restrictedF2SearchShowsOnlyWhatTheGroupMaySee()
{
    const QString host = m_server->host();
    test::addGroup(host, u"销售"_qs, {u"查询数据"_qs, u"限制查询"_qs}, u"张三"_qs);
    test::runAsOtherDesk(host, {u"update 组权限 set 查看密级=1 where 组名='销售'"_qs, u"delete from 客户基本数据"_qs,
                                u"insert into 客户基本数据 (联系人,权限组,密级) values ('可见','财务 销售',1)"_qs,
                                u"insert into 客户基本数据 (联系人,权限组,密级) values ('子串','销售部',0)"_qs,
                                u"insert into 客户基本数据 (联系人,权限组,密级) values ('太密','销售',2)"_qs,
                                u"insert into 客户基本数据 (联系人,录入,密级) values ('自己的','张三',0)"_qs});
    openDesk(u"张三"_qs);
    QAction *f2 = nullptr;
    QAction action;
    // The comma expression both connects the command to the local action and records that it was
    // found.
    for (const auto &command : m_commands->commands()) {
        if (command.name == u"zonghe_Search"_qs)
            connect(&action, &QAction::triggered, this, command.run), f2 = &action;
    }
    QVERIFY(f2);
    // trigger blocks in the modal window's own loop, so the clicks are queued to run inside it.
    // BitBtn3 searches, and BitBtn4 must end the loop for trigger to return.
    QTimer::singleShot(0, this, [] {
        auto *window = qobject_cast<MultiConditionWindow *>(QApplication::activeModalWidget());
        QVERIFY(window);
        QCOMPARE(window->objectName(), u"TsearchAll"_qs);
        QCOMPARE(window->windowTitle(), u"多条件查询窗口"_qs);
        child<QPushButton>(window, u"BitBtn3"_qs)->click();
        child<QPushButton>(window, u"BitBtn4"_qs)->click();
    });
    f2->trigger();
    QCOMPARE(test::shownContacts(*m_desk->module.khzl), (QStringList{u"可见"_qs, u"自己的"_qs}));
    QVERIFY(m_desk->module.session().QueryMode);
}

// The add button's message lacks the 的 that the other three carry, so each button's exact text is
// checked.
void SearchWindowsTest::levelButtonsWithoutSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << u"Button1"_qs << u"请在左边列表中选择一个字段！"_qs;
    QTest::newRow("remove") << u"Button2"_qs << u"请在左边的列表中选择一个字段！"_qs;
    QTest::newRow("up") << u"Button3"_qs << u"请在左边的列表中选择一个字段！"_qs;
    QTest::newRow("down") << u"Button4"_qs << u"请在左边的列表中选择一个字段！"_qs;
}

// The scripted prompter records messages instead of showing them. It is cleared before the local
// object is destroyed.
void SearchWindowsTest::levelButtonsWithoutSelection()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    platform::ScriptedPrompter prompter;
    platform::Prompter::setInstance(&prompter);
    TreeLevelsWindow window(u"客户"_qs, {u"省市"_qs}, [](const QStringList &) {});
    child<QPushButton>(&window, button)->click();
    QCOMPARE(prompter.messages(), QStringList{message});
    platform::Prompter::setInstance(nullptr);
}

// Adding rows 0, 1, 2 and then 1 again gives three levels, so a repeated field is not added twice.
// Moving up takes 快递公司 from row 2 to row 1, and the selection follows it. The first move down puts
// it back. The second, from the bottom row, changes nothing and shows no message. Moving up from
// row 0 gives the "select a field" message. Button2 removes 省市 and Button5 saves the list. Button8
// passes the levels to the rebuild callback. Button7 empties the window but not the file.
void SearchWindowsTest::levelsAddMoveSaveAndClear()
{
    platform::ScriptedPrompter prompter;
    platform::Prompter::setInstance(&prompter);
    QStringList rebuilt;
    TreeLevelsWindow window(u"客户"_qs, {u"省市"_qs, u"县市"_qs, u"快递公司"_qs},
                            [&](const QStringList &levels) { rebuilt = levels; });
    QCOMPARE(window.windowTitle(), u"客户列表窗口设置"_qs);
    auto *fields = child<QListWidget>(&window, u"ListBox2"_qs);
    auto *levels = child<QListWidget>(&window, u"ListBox1"_qs);
    for (int row : {0, 1, 2, 1}) {
        fields->setCurrentRow(row);
        child<QPushButton>(&window, u"Button1"_qs)->click();
    }
    QCOMPARE(window.levels(), (QStringList{u"省市"_qs, u"县市"_qs, u"快递公司"_qs}));
    levels->setCurrentRow(2);
    child<QPushButton>(&window, u"Button3"_qs)->click();
    QCOMPARE(window.levels(), (QStringList{u"省市"_qs, u"快递公司"_qs, u"县市"_qs}));
    QCOMPARE(levels->currentRow(), 1);
    child<QPushButton>(&window, u"Button4"_qs)->click();
    child<QPushButton>(&window, u"Button4"_qs)->click();
    QCOMPARE(window.levels(), (QStringList{u"省市"_qs, u"县市"_qs, u"快递公司"_qs}));
    levels->setCurrentRow(0);
    child<QPushButton>(&window, u"Button3"_qs)->click();
    QCOMPARE(prompter.messages(), QStringList{u"请在左边的列表中选择一个字段！"_qs});
    child<QPushButton>(&window, u"Button2"_qs)->click();
    child<QPushButton>(&window, u"Button5"_qs)->click();
    QCOMPARE(settings::ListFile::read(search::QueryTreeFile::levelListPath(u"客户"_qs)),
             std::optional<QStringList>({u"县市"_qs, u"快递公司"_qs}));
    child<QPushButton>(&window, u"Button8"_qs)->click();
    QCOMPARE(rebuilt, (QStringList{u"县市"_qs, u"快递公司"_qs}));
    child<QPushButton>(&window, u"Button7"_qs)->click();
    QVERIFY(window.levels().isEmpty());
    // The saved list comes back in a new window.
    TreeLevelsWindow again(u"客户"_qs, {}, [](const QStringList &) {});
    QCOMPARE(again.levels(), (QStringList{u"县市"_qs, u"快递公司"_qs}));
    platform::Prompter::setInstance(nullptr);
}

// With WindowNo 2 and a saved level list, N10 builds no tree items and writes no tree file.
void SearchWindowsTest::rebuildOutsideTheRecordViewDoesNothing()
{
    openDesk(u"admin"_qs);
    m_desk->module.session().WindowNo = 2;
    QVERIFY(QDir(m_programDir->path()).mkpath(u"set"_qs));
    QVERIFY(settings::ListFile::write(search::QueryTreeFile::levelListPath(u"客户基本数据"_qs), {u"省市"_qs}));
    for (const auto &command : m_commands->commands()) {
        if (command.name == u"N10"_qs)
            command.run();
    }
    QCOMPARE(m_tree.topLevelItemCount(), 0);
    QVERIFY(!QFile::exists(search::QueryTreeFile::path(u"客户基本数据"_qs)));
}

// Restricted query is switched off for all groups, so admin sees both rows. N10 builds 省市 then 县市
// from the saved levels, with 宁波 before 杭州. Choosing the table again reads the same tree from the
// file. Clicking 杭州 (child 1) leaves one record, and the status message joins the node path with
// spaces.
void SearchWindowsTest::treeBuildsShowsAndSearches()
{
    test::runAsOtherDesk(m_server->host(), {u"update 组权限 set 限制查询='0'"_qs, u"delete from 客户基本数据"_qs,
                                            u"insert into 客户基本数据 (联系人,省市,县市) values ('a','浙江','杭州')"_qs,
                                            u"insert into 客户基本数据 (联系人,省市,县市) values ('b','浙江','宁波')"_qs});
    openDesk(u"admin"_qs);
    QVERIFY(QDir(m_programDir->path()).mkpath(u"set"_qs));
    QVERIFY(settings::ListFile::write(search::QueryTreeFile::levelListPath(u"客户基本数据"_qs), {u"省市"_qs, u"县市"_qs}));
    QStringList statuses;
    connect(m_commands.get(), &search::ui::SearchCommands::statusMessage, this, [&](const QString &s) { statuses << s; });
    for (const auto &command : m_commands->commands()) {
        if (command.name == u"N10"_qs)
            command.run();
    }
    QCOMPARE(treeTexts(m_tree), (QStringList{u"浙江"_qs, u"  宁波"_qs, u"  杭州"_qs}));
    // Opening the table again reads the tree back from its file.
    m_tree.clear();
    QVERIFY(m_records->chooseTable(u"客户基本数据"_qs));
    QCOMPARE(treeTexts(m_tree), (QStringList{u"浙江"_qs, u"  宁波"_qs, u"  杭州"_qs}));
    QTreeWidgetItem *hangzhou = m_tree.topLevelItem(0)->child(1);
    emit m_tree.itemClicked(hangzhou, 0);
    QCOMPARE(m_desk->module.khzl->recordCount(), 1);
    QCOMPARE(m_desk->module.khzl->fieldValue(u"联系人"_qs).toString(), u"a"_qs);
    QCOMPARE(statuses.constLast(), u"当前数据：  浙江     杭州"_qs);
}

// The tree file is written directly with one 浙江 node. edit and post change the local dataset, and
// a click on the node then gives the save-first message and leaves QueryMode off.
void SearchWindowsTest::nodeClickOverUnsentChangesIsRefused()
{
    openDesk(u"admin"_qs);
    QVERIFY(search::QueryTreeFile::write(u"客户基本数据"_qs, {{u"省市"_qs}, {{0, u"浙江"_qs}}}));
    QVERIFY(m_records->chooseTable(u"客户基本数据"_qs));
    data::ClientDataset &khzl = *m_desk->module.khzl;
    QVERIFY(khzl.edit());
    khzl.setFieldValue(u"联系人"_qs, u"改过"_qs);
    QVERIFY(khzl.post());
    emit m_tree.itemClicked(m_tree.topLevelItem(0), 0);
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"查询前请先保存数据！"_qs});
    QVERIFY(!m_desk->module.session().QueryMode);
}

// Deleting the current node, 浙江, through N11 removes it from the widget only. The file still reads
// back both nodes exactly as written.
void SearchWindowsTest::deletedNodeLeavesTheFile()
{
    openDesk(u"admin"_qs);
    const search::QueryTreeData tree{{u"省市"_qs}, {{0, u"浙江"_qs}, {0, u"北京"_qs}}};
    QVERIFY(search::QueryTreeFile::write(u"客户基本数据"_qs, tree));
    QVERIFY(m_records->chooseTable(u"客户基本数据"_qs));
    m_tree.setCurrentItem(m_tree.topLevelItem(0));
    for (const auto &command : m_commands->commands()) {
        if (command.name == u"N11"_qs)
            command.run();
    }
    QCOMPARE(treeTexts(m_tree), QStringList{u"北京"_qs});
    QCOMPARE(search::QueryTreeFile::read(u"客户基本数据"_qs), std::optional(tree));
}

JIANJIE_TEST_MAIN(SearchWindowsTest)
#include "SearchWindowsTest.moc"
