/*
 * Drives the field dictionary window and the classification dictionary window against a server
 * fixture, and checks that adds, deletes, renames and refused saves show up in the 数据字典 and 数据分类
 * tables. Before each test, init reseeds both tables from a second desk, installs a
 * ScriptedPrompter whose recorded messages and questions the tests compare, and opens a fresh
 * desk. The helpers choose and typeInCurrent act through the grid's model, so the window's
 * dataset, module.zidian, gets the same current row and the same edits a user would give it.
 * Results are checked both through the windows' save() and by counting rows with SQL on the
 * server.
 */
#include "ClassificationDictionaryWindow.h"
#include "ClassificationLevel.h"
#include "DataModule.h"
#include "Desk.h"
#include "DictionaryValues.h"
#include "FieldDictionaryWindow.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "TestMain.h"

#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace jianjie;
using data::ClientDataset;
using entry::ClassificationLevel;
using entry::ui::ClassificationDictionaryWindow;
using entry::ui::DictionaryWindow;
using entry::ui::FieldDictionaryWindow;

// The two dictionary editors on `zidian`: values of one field, and one level of the
// classification dictionary.
class DictionaryWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fieldDictionaryAddsForItsField();
    void refusedRowsAreSaidAndKept();
    void returnAsksBeforeDroppingEdits_data();
    void returnAsksBeforeDroppingEdits();
    void classificationLevelsShowAndPrefill_data();
    void classificationLevelsShowAndPrefill();
    void parentWithSubEntriesIsKept_data();
    void parentWithSubEntriesIsKept();
    void leafEntryIsRenamedAndDeleted();

private:
    // Buttons are found by object name, so these tests depend on the windows keeping names such as
    // Button1 to Button4.
    void click(QWidget *window, const QString &button) { window->findChild<QPushButton *>(button)->click(); }
    // Both dictionary windows are expected to expose their table view under the object name
    // DBGrid1.
    QTableView *grid(QWidget *window) { return window->findChild<QTableView *>(u"DBGrid1"_s); }
    // Makes the row whose `field` is `value` current in the grid.
    void choose(DictionaryWindow &window, const QString &field, const QString &value);
    // Writes through the view's model at the dataset's current row, so the value takes the same
    // path as typing into the grid.
    void typeInCurrent(DictionaryWindow &window, const QString &field, const QString &value);
    // Gives each visible column as header:width, for example 字段名称:80, so one comparison checks
    // which columns are hidden and how wide the rest are.
    QStringList shownColumns(QTableView *view);
    // Asks the server through the test desk, so it sees only what a save has actually written.
    qint64 count(const QString &sql) { return m_desk->number(sql); }

    // The server lives for the whole class, while the prompter and the desk are rebuilt for every
    // test.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<test::Desk> m_desk;
};

void DictionaryWindowsTest::initTestCase() { m_server = std::make_unique<test::ServerFixture>(); }

void DictionaryWindowsTest::cleanupTestCase() { m_server.reset(); }

void DictionaryWindowsTest::init()
{
    // Both tables are emptied first, so each test starts from exactly the seeded rows whatever
    // earlier tests saved.
    QStringList lines{u"delete from 数据字典"_s, u"delete from 数据分类"_s};
    for (const QString &value : {u"一"_s, u"二"_s})
        lines << u"insert into 数据字典 (字段名称,字典内容) values ('付款方式','%1')"_s.arg(value);
    // Seeds a small tree: 零售 has the second-level children 会员 and 新客, 会员 has the third-level child
    // 金卡, and 批发 has none. The parent and leaf tests rely on 零售 and 会员 having sub-entries while 新客
    // and 批发 have none.
    for (const QString &row : {u"'零售',null,null"_s, u"'零售','会员',null"_s, u"'零售','会员','金卡'"_s, u"'零售','新客',null"_s,
                               u"'批发',null,null"_s})
        lines << u"insert into 数据分类 (数据分类1,数据分类2,数据分类3) values (%1)"_s.arg(row);
    // The rows go in through a separate connection before this test's desk exists, so the desk
    // opens with them already present.
    test::runAsOtherDesk(m_server->host(), lines);
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Installed before the desk is built, so every prompt the windows raise during the test lands
    // in m_prompter.
    platform::Prompter::setInstance(m_prompter.get());
    m_desk = std::make_unique<test::Desk>(m_server->host());
}

void DictionaryWindowsTest::cleanup()
{
    // The desk goes first, then the prompter is uninstalled and only after that freed, so the
    // Prompter instance never points at a destroyed object.
    m_desk.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
}

void DictionaryWindowsTest::choose(DictionaryWindow &window, const QString &field, const QString &value)
{
    // The row is found by scanning the dataset, not the view, which relies on grid rows and
    // dataset rows matching one to one.
    const ClientDataset &zidian = *m_desk->module.zidian;
    const int column = zidian.fieldIndex(field);
    for (int row = 0; row < zidian.recordCount(); ++row) {
        if (zidian.value(row, column).toString() == value) {
            const QModelIndex index = grid(&window)->model()->index(row, column);
            // Sets the current index and also emits clicked, as a mouse click would; the QCOMPARE
            // below checks that the dataset's cursor followed.
            grid(&window)->setCurrentIndex(index);
            emit grid(&window)->clicked(index);
            QCOMPARE(zidian.currentRow(), row);
            return;
        }
    }
    // Reached only when no row holds the value; the message names that value.
    QFAIL(qPrintable(u"no row with "_s + value));
}

void DictionaryWindowsTest::typeInCurrent(DictionaryWindow &window, const QString &field, const QString &value)
{
    const ClientDataset &zidian = *m_desk->module.zidian;
    // A false return from setData, for instance on a column that refuses edits, fails the test
    // here.
    QVERIFY(grid(&window)->model()->setData(grid(&window)->model()->index(zidian.currentRow(), zidian.fieldIndex(field)), value));
}

QStringList DictionaryWindowsTest::shownColumns(QTableView *view)
{
    QStringList names;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        if (!view->isColumnHidden(column))
            names << view->model()->headerData(column, Qt::Horizontal).toString() + u':'
                         + QString::number(view->columnWidth(column));
    }
    return names;
}

void DictionaryWindowsTest::fieldDictionaryAddsForItsField()
{
    // The dictionary is opened for 付款方式 before the window is built, so the window works on that
    // field's values.
    entry::openDictionary(m_desk->module, u"付款方式"_s);
    FieldDictionaryWindow window(m_desk->module);
    QCOMPARE(window.objectName(), u"Tzidianw"_s);
    QCOMPARE(window.windowTitle(), u"字典管理"_s);
    QCOMPARE(window.size(), QSize(356, 229));
    QCOMPARE(shownColumns(grid(&window)), (QStringList{u"字段名称:80"_s, u"字典内容:120"_s}));
    // Button1 appends a row and Button3 saves it.
    click(&window, u"Button1"_s);
    // The field's name was never typed: the new value belongs to the field all the same.
    typeInCurrent(window, u"字典内容"_s, u"月结"_s);
    click(&window, u"Button3"_s);
    QCOMPARE(count(u"select count(*) from 数据字典 where 字段名称 = '付款方式' and 字典内容 = '月结'"_s), 1);
    QVERIFY(!m_desk->module.zidian->hasChanges());

    // Button2 deletes the chosen row; after it: 2 seeded + 月结 = 3 rows, less 一, leaves 2.
    choose(window, u"字典内容"_s, u"一"_s);
    click(&window, u"Button2"_s);
    click(&window, u"Button3"_s);
    QCOMPARE(count(u"select count(*) from 数据字典 where 字段名称 = '付款方式'"_s), 2);
    // Saved: 返回 asks nothing.
    window.close();
}

void DictionaryWindowsTest::refusedRowsAreSaidAndKept()
{
    entry::openDictionary(m_desk->module, u"付款方式"_s);
    FieldDictionaryWindow window(m_desk->module);
    window.show();
    choose(window, u"字典内容"_s, u"一"_s);
    typeInCurrent(window, u"字典内容"_s, u"一改"_s);
    // Another desk renames 一 after the local edit, so the save finds that row changed under it and
    // refuses it.
    test::runAsOtherDesk(m_server->host(), {u"update 数据字典 set 字典内容 = '他人改' where 字典内容 = '一'"_s});
    QVERIFY(!window.save());
    QCOMPARE(m_prompter->messages(), QStringList{u"字典数据保存失败！\r有 1 条字典数据已被他人修改或删除，未能保存。"_s});
    // The refused edit stays pending and still shows the typed value, so it can be saved again or
    // dropped.
    QCOMPARE(m_desk->module.zidian->changeCount(), 1);
    QCOMPARE(m_desk->module.zidian->fieldValue(u"字典内容"_s).toString(), u"一改"_s);
    // The answer is queued before close, because closing with pending changes asks whether to save
    // first.
    m_prompter->answerConfirm(false);
    window.close();
    QCOMPARE(m_prompter->questions(), QStringList{u"字典数据已经修改，是否保存后再返回?"_s});
}

void DictionaryWindowsTest::returnAsksBeforeDroppingEdits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<int>("saved");
    // An empty answer means no question is expected when returning.
    QTest::newRow("addedNothingAsksNothing") << QString() << std::optional<bool>() << 0;
    QTest::newRow("yesSavesBeforeReturning") << u"月结"_s << std::optional<bool>(true) << 1;
    QTest::newRow("noDropsTheEdits") << u"月结"_s << std::optional<bool>(false) << 0;
}

void DictionaryWindowsTest::returnAsksBeforeDroppingEdits()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<bool>, answer);
    QFETCH(int, saved);
    entry::openDictionary(m_desk->module, u"付款方式"_s);
    FieldDictionaryWindow window(m_desk->module);
    window.show();
    // Button1 always appends a row; in the first data row nothing is typed into it and 返回 still
    // asks nothing, so an untouched new row does not count as an edit.
    click(&window, u"Button1"_s);
    if (!typed.isEmpty())
        typeInCurrent(window, u"字典内容"_s, typed);
    if (answer)
        m_prompter->answerConfirm(*answer);
    click(&window, u"Button4"_s);
    QVERIFY(!window.isVisible());
    QCOMPARE(m_prompter->questions(), answer ? QStringList{u"字典数据已经修改，是否保存后再返回?"_s} : QStringList());
    QCOMPARE(count(u"select count(*) from 数据字典 where 字典内容 = '月结'"_s), saved);
    // The total of 2 + saved shows that answering no, or adding nothing, leaves no stray row on
    // the server.
    QCOMPARE(count(u"select count(*) from 数据字典"_s), 2 + saved);
}

void DictionaryWindowsTest::classificationLevelsShowAndPrefill_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("ancestors");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("newRow");
    // Level n shows n columns, each 180 wide, and a new row is prefilled with the ancestors before
    // the typed value goes into column n.
    QTest::newRow("firstLevelPrefillsNothing") << 1 << QStringList() << QStringList{u"数据分类1:180"_s}
                                               << QStringList{u"茶馆"_s};
    QTest::newRow("secondLevelTakesTheRecordsFirst")
        << 2 << QStringList{u"零售"_s} << QStringList{u"数据分类1:180"_s, u"数据分类2:180"_s}
        << QStringList{u"零售"_s, u"茶馆"_s};
    QTest::newRow("thirdLevelTakesBoth")
        << 3 << QStringList{u"零售"_s, u"会员"_s} << QStringList{u"数据分类1:180"_s, u"数据分类2:180"_s, u"数据分类3:180"_s}
        << QStringList{u"零售"_s, u"会员"_s, u"茶馆"_s};
}

void DictionaryWindowsTest::classificationLevelsShowAndPrefill()
{
    QFETCH(int, level);
    QFETCH(QStringList, ancestors);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, newRow);
    // Set beforehand so the end of the test can show that this field name applies again once the
    // classification window is gone.
    m_desk->module.session().DictFieldName = u"快递公司"_s;
    {
        // The window lives in its own block, so it is destroyed before the field dictionary is
        // reopened below.
        ClassificationDictionaryWindow window(m_desk->module, ClassificationLevel(level, ancestors));
        QCOMPARE(window.objectName(), u"Tkhflzdw"_s);
        QCOMPARE(window.windowTitle(), u"客户分类字典编辑"_s);
        QCOMPARE(window.size(), QSize(792, 442));
        QCOMPARE(shownColumns(grid(&window)), columns);
        click(&window, u"Button1"_s);
        typeInCurrent(window, u"数据分类%1"_s.arg(level), u"茶馆"_s);
        click(&window, u"Button3"_s);
        QVERIFY(!m_desk->module.zidian->hasChanges());
    }
    // For level 2 this gives 数据分类1 = '零售' and 数据分类2 = '茶馆' and 数据分类3 is null; exactly one match
    // proves the ancestors were filled and the deeper columns left null.
    QStringList condition;
    for (int column = 1; column <= 3; ++column)
        condition << (column <= newRow.size() ? u"数据分类%1 = '%2'"_s.arg(column).arg(newRow.at(column - 1))
                                               : u"数据分类%1 is null"_s.arg(column));
    QCOMPARE(count(u"select count(*) from 数据分类 where "_s + condition.join(u" and "_s)), 1);
    // The field dictionary's rule is back: its new rows carry the field's name again.
    entry::openDictionary(m_desk->module, u"快递公司"_s);
    QVERIFY(m_desk->module.zidian->append());
    QCOMPARE(m_desk->module.zidian->fieldValue(u"字段名称"_s).toString(), u"快递公司"_s);
    // Cancel drops the probe row, so it is never saved.
    m_desk->module.zidian->cancel();
}

void DictionaryWindowsTest::parentWithSubEntriesIsKept_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("ancestors");
    QTest::addColumn<QString>("entry");
    // Both entries have sub-entries: 零售 has 会员 and 新客, and 会员 has 金卡.
    QTest::newRow("firstLevel") << 1 << QStringList() << u"零售"_s;
    QTest::newRow("secondLevel") << 2 << QStringList{u"零售"_s} << u"会员"_s;
}

void DictionaryWindowsTest::parentWithSubEntriesIsKept()
{
    QFETCH(int, level);
    QFETCH(QStringList, ancestors);
    QFETCH(QString, entry);
    const QString field = u"数据分类%1"_s.arg(level);
    ClassificationDictionaryWindow window(m_desk->module, ClassificationLevel(level, ancestors));
    window.show();
    // Kept to show that the refused delete removed no row from the dataset.
    const int rows = m_desk->module.zidian->recordCount();
    choose(window, field, entry);
    click(&window, u"Button2"_s);
    QCOMPARE(m_prompter->messages(), QStringList{ClassificationDictionaryWindow::subEntriesMessage});
    QCOMPARE(m_desk->module.zidian->recordCount(), rows);
    // Cleared so the next message comparison sees only what the save raised.
    m_prompter->clearCalls();

    // Renaming a parent is refused as well, but only when the save runs.
    typeInCurrent(window, field, entry + u"改"_s);
    // Away from it, so the save has to bring it back into view.
    choose(window, field, level == 1 ? u"批发"_s : u"新客"_s);
    QVERIFY(!window.save());
    QCOMPARE(m_prompter->messages(), QStringList{ClassificationDictionaryWindow::subEntriesMessage});
    // Nothing went, and the entry that holds the save up is shown.
    QCOMPARE(m_desk->module.zidian->fieldValue(field).toString(), entry + u"改"_s);
    QCOMPARE(m_desk->module.zidian->changeCount(), 1);
    // Zero rows with the new name: nothing reached the server.
    QCOMPARE(count(u"select count(*) from 数据分类 where %1 = '%2'"_s.arg(field, entry + u"改"_s)), 0);
    m_prompter->answerConfirm(false);
    window.close();
    QCOMPARE(m_prompter->questions(), QStringList{u"字典数据已经修改，是否保存后再返回?"_s});
}

void DictionaryWindowsTest::leafEntryIsRenamedAndDeleted()
{
    // 新客 is a leaf under 零售, so both its rename and its delete are allowed; the window is never
    // shown here.
    ClassificationDictionaryWindow window(m_desk->module, ClassificationLevel(2, {u"零售"_s}));
    choose(window, u"数据分类2"_s, u"新客"_s);
    typeInCurrent(window, u"数据分类2"_s, u"新顾客"_s);
    QVERIFY(window.save());
    QCOMPARE(count(u"select count(*) from 数据分类 where 数据分类2 = '新顾客'"_s), 1);
    choose(window, u"数据分类2"_s, u"新顾客"_s);
    click(&window, u"Button2"_s);
    QVERIFY(window.save());
    // 零售 started with 4 rows (alone, 会员, 会员/金卡, 新客); once the renamed leaf is deleted, 3 remain.
    QCOMPARE(count(u"select count(*) from 数据分类 where 数据分类1 = '零售'"_s), 3);
}

JIANJIE_TEST_MAIN(DictionaryWindowsTest)
#include "DictionaryWindowsTest.moc"
