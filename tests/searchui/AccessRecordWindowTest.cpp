/*
 * Drives AccessRecordWindow, which shows 访问记录 rows newest first through the module's fwjl dataset.
 * The window has a user tree, a column combo with a search box, navigation buttons, a panel list,
 * a table list on a second page and a read-only SQL box. init writes five access records, two as
 * 张三 and then three as admin, so each test knows both the order and the owner of every row. Each
 * test opens the window itself; control finds widgets by object name and stops the run if one is
 * missing. shownColumn reads values from fwjl, so the checks go by the data the window holds
 * rather than by widget text.
 */
#include "AdminDesk.h"
#include "ServerFixture.h"
#include "TestMain.h"
#include "AccessRecordWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace jianjie;
using search::ui::AccessRecordWindow;

namespace {

// Typing as an input method commits Chinese text.
void typeText(QWidget *box, const QString &text)
{
    // The text arrives as one committed input-method string, so Chinese reaches the line edit
    // whole.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

} // namespace

class AccessRecordWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingListsUsersAndNewestRows();
    void userNodeShowsThatUsersRows();
    void searchBox_data();
    void searchBox();
    void navigationShowsPosition();
    void onlyTheNewestRowsAreShown();
    void sqlOfTheCurrentRowReadsWhole_data();
    void sqlOfTheCurrentRowReadsWhole();
    void copyTakesTheWholeSql_data();
    void copyTakesTheWholeSql();
    void arrowKeysChooseTheRowToCopy_data();
    void arrowKeysChooseTheRowToCopy();
    void listHeadersInChinese();
    void screenshot();

private:
    void openWindow();
    template<typename T>
    T *control(const QString &name)
    {
        auto *object = m_window->findChild<T *>(name);
        // Stops with the missing name instead of failing later on a null pointer.
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    // The panel shows the current row and the total, for example "2/5".
    QString position() { return control<QLabel>(u"StatusPanel4"_s)->text(); }
    QStringList shownColumn(const QString &field);

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
    std::unique_ptr<AccessRecordWindow> m_window;
};

void AccessRecordWindowTest::init()
{
    m_server = std::make_unique<test::ServerFixture>();
    // 张三 is the second user, giving the tree two names and the per-user tests rows of their own.
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s}, u"张三"_s);
    {
        // Scoped, so 张三's desk is gone before admin's desk is made.
        test::AdminDesk other(m_server->host(), u"张三"_s);
        other.module.appendAccessRecord(u"查询数据表文件:客户基本数据"_s, u"select * from 客户基本数据\r\nwhere 联系人 like '%王%'"_s);
        other.module.appendAccessRecord(u"删除数据记录:O'Neil 公司 王五"_s);
    }
    m_desk = std::make_unique<test::AdminDesk>(m_server->host());
    // admin's three rows come after 张三's two, so they are the newest.
    m_desk->module.appendAccessRecord(u"清空数据:客户基本数据"_s, u"DELETE   FROM 客户基本数据"_s);
    m_desk->module.appendAccessRecord(u"导出数据到EXCEL文件:客户基本数据"_s, u"select * from 客户基本数据"_s);
    m_desk->module.appendAccessRecord(u"修改数据访问权限: 销售部 财务"_s, u"update 客户基本数据 set 权限组 ='销售部 财务'"_s);
}

void AccessRecordWindowTest::cleanup()
{
    m_window.reset();
    m_desk.reset();
    m_server.reset();
}

void AccessRecordWindowTest::openWindow()
{
    m_window = std::make_unique<AccessRecordWindow>(m_desk->module);
    m_window->show();
    // Waits until the window is on screen, so clicks and key presses reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

QStringList AccessRecordWindowTest::shownColumn(const QString &field)
{
    const data::ClientDataset &rows = *m_desk->module.fwjl;
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.value(row, rows.fieldIndex(field)).toString();
    return values;
}

void AccessRecordWindowTest::openingListsUsersAndNewestRows()
{
    openWindow();
    QCOMPARE(m_window->windowTitle(), u"查询访问记录"_s);
    auto *users = control<QTreeWidget>(u"TreeView1"_s);
    QStringList names;
    for (int i = 0; i < users->topLevelItemCount(); ++i)
        names << users->topLevelItem(i)->text(0);
    names.sort();
    QCOMPARE(names, (QStringList{u"admin"_s, u"张三"_s}));

    // Newest first: the last record written comes first.
    QCOMPARE(shownColumn(u"访问内容"_s), (QStringList{u"修改数据访问权限: 销售部 财务"_s, u"导出数据到EXCEL文件:客户基本数据"_s,
                                                     u"清空数据:客户基本数据"_s, u"删除数据记录:O'Neil 公司 王五"_s,
                                                     u"查询数据表文件:客户基本数据"_s}));
    const data::ClientDataset &rows = *m_desk->module.fwjl;
    // Row 4, the oldest, is 张三's search; its \r\n is kept in the stored text.
    QCOMPARE(rows.value(4, rows.fieldIndex(u"sql语句"_s)).toString(), u"select * from 客户基本数据\r\nwhere 联系人 like '%王%'"_s);
    // The date is the server's date as the session holds it.
    QCOMPARE(rows.value(4, rows.fieldIndex(u"访问日期"_s)).toString(), m_desk->module.session().ServerDate);
    QVERIFY(!rows.value(4, rows.fieldIndex(u"访问时间"_s)).toString().isEmpty());

    auto *columns = control<QComboBox>(u"ComboBox1"_s);
    // The combo lists every field of fwjl, with the first one selected.
    QCOMPARE(columns->count(), rows.fieldCount());
    QCOMPARE(columns->currentIndex(), 0);
    QVERIFY(control<QLineEdit>(u"Edit1"_s)->text().isEmpty());
    QCOMPARE(control<QListView>(u"DBCtrlGrid1"_s)->model()->rowCount(), 5);
    QCOMPARE(position(), u"1/5"_s);
    // Opening the window prompts nothing.
    QVERIFY(m_desk->prompter.calls().isEmpty());
}

void AccessRecordWindowTest::userNodeShowsThatUsersRows()
{
    openWindow();
    auto *users = control<QTreeWidget>(u"TreeView1"_s);
    const auto nodes = users->findItems(u"张三"_s, Qt::MatchExactly);
    QCOMPARE(nodes.size(), 1);
    // Clicks the centre of 张三's item so the selection comes from the mouse.
    QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, users->visualItemRect(nodes.first()).center());
    // Only 张三's two rows remain, and the newer one, the delete, is first.
    QCOMPARE(shownColumn(u"访问人"_s), (QStringList{u"张三"_s, u"张三"_s}));
    QCOMPARE(shownColumn(u"访问内容"_s).first(), u"删除数据记录:O'Neil 公司 王五"_s);
    QCOMPARE(position(), u"1/2"_s);
}

void AccessRecordWindowTest::searchBox_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");
    // 张三's search, admin's clearing and admin's export all name 客户基本数据, so 3.
    QTest::newRow("partOfTheDescription") << u"访问内容"_s << u"客户基本数据"_s << 3;
    QTest::newRow("chineseWordInTheMiddle") << u"访问内容"_s << u"权限"_s << 1;
    QTest::newRow("apostropheInText") << u"访问内容"_s << u"O'Neil"_s << 1;
    // The % is matched as plain text: only 张三's stored statement holds '%王%'.
    QTest::newRow("percentSignInSql") << u"sql语句"_s << u"'%王%'"_s << 1;
    QTest::newRow("byUserColumn") << u"访问人"_s << u"张"_s << 2;
    QTest::newRow("nothingMatches") << u"访问内容"_s << u"没有的"_s << 0;
    // Empty text keeps all five rows.
    QTest::newRow("emptyTextKeepsRows") << u"访问内容"_s << QString() << 5;
}

void AccessRecordWindowTest::searchBox()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(int, found);
    openWindow();
    control<QComboBox>(u"ComboBox1"_s)->setCurrentText(column);
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentText(), column);
    auto *box = control<QLineEdit>(u"Edit1"_s);
    typeText(box, text);
    // Typing alone does not filter; only Return runs the search.
    QCOMPARE(m_desk->module.fwjl->recordCount(), 5);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_desk->module.fwjl->recordCount(), found);
    // Every shown value must hold the text; with empty text every value passes.
    for (const QString &value : shownColumn(column))
        QVERIFY2(value.contains(text), qPrintable(value));
    // With nothing found the position reads 0/0, otherwise 1/found.
    QCOMPARE(position(), u"%1/%2"_s.arg(found > 0 ? 1 : 0).arg(found));
    QVERIFY(m_desk->prompter.messages().isEmpty());
}

void AccessRecordWindowTest::navigationShowsPosition()
{
    openWindow();
    const data::ClientDataset &rows = *m_desk->module.fwjl;
    QTest::mouseClick(control<QToolButton>(u"nbNext"_s), Qt::LeftButton);
    QCOMPARE(position(), u"2/5"_s);
    QTest::mouseClick(control<QToolButton>(u"nbLast"_s), Qt::LeftButton);
    QCOMPARE(position(), u"5/5"_s);
    // On the last row nbNext is disabled.
    QVERIFY(!control<QToolButton>(u"nbNext"_s)->isEnabled());
    QTest::mouseClick(control<QToolButton>(u"nbPrior"_s), Qt::LeftButton);
    QCOMPARE(position(), u"4/5"_s);
    // Going back from 5/5 lands on 张三's delete record.
    QCOMPARE(rows.fieldValue(u"访问内容"_s).toString(), u"删除数据记录:O'Neil 公司 王五"_s);

    auto *panels = control<QListView>(u"DBCtrlGrid1"_s);
    // The panel list follows the navigator: position 4 is panel row 3.
    QCOMPARE(panels->currentIndex().row(), 3);
    QTest::mouseClick(panels->viewport(), Qt::LeftButton, {}, panels->visualRect(panels->model()->index(1, 0)).center());
    QCOMPARE(position(), u"2/5"_s);
    // Clicking a panel moves the dataset and the table list to the same row.
    QCOMPARE(rows.currentRow(), 1);
    QCOMPARE(control<QTableView>(u"DBGrid1"_s)->currentIndex().row(), 1);
    QTest::mouseClick(control<QToolButton>(u"nbFirst"_s), Qt::LeftButton);
    QCOMPARE(position(), u"1/5"_s);
    // On the first row nbPrior is disabled.
    QVERIFY(!control<QToolButton>(u"nbPrior"_s)->isEnabled());
}

void AccessRecordWindowTest::onlyTheNewestRowsAreShown()
{
    QStringList lines;
    // 10050 rows plus init's five gives 10055 in the table.
    for (int i = 0; i < 10050; ++i)
        lines << u"insert into 访问记录 (访问人,访问内容) values ('批量','第%1条')"_s.arg(i);
    test::runAsOtherDesk(m_server->host(), lines);
    openWindow();
    const data::ClientDataset &rows = *m_desk->module.fwjl;
    // Only the newest 10000 rows are loaded.
    QCOMPARE(rows.recordCount(), 10000);
    QCOMPARE(rows.value(0, rows.fieldIndex(u"访问内容"_s)).toString(), u"第10049条"_s);
    // The newest 10000 of the batch are 第50条 to 第10049条, so 第0条 to 第49条 and init's five rows are
    // left out.
    QCOMPARE(rows.value(9999, rows.fieldIndex(u"访问内容"_s)).toString(), u"第50条"_s);
    QCOMPARE(position(), u"1/10000"_s);
}

void AccessRecordWindowTest::sqlOfTheCurrentRowReadsWhole_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sql");
    // Rows newest first: the search written by 张三 is the last of five.
    QTest::newRow("twoLineStatementOnBothLines") << u"nbLast"_s
                                                 << u"select * from 客户基本数据\nwhere 联系人 like '%王%'"_s;
    // nbFirst goes to the newest row, admin's update.
    QTest::newRow("followsTheNavigator") << u"nbFirst"_s << u"update 客户基本数据 set 权限组 ='销售部 财务'"_s;
}

void AccessRecordWindowTest::sqlOfTheCurrentRowReadsWhole()
{
    QFETCH(QString, button);
    QFETCH(QString, sql);
    openWindow();
    // Moving off the first row beforehand shows that the box follows the tested button.
    QTest::mouseClick(control<QToolButton>(u"nbNext"_s), Qt::LeftButton);
    QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
    auto *box = control<QPlainTextEdit>(u"DBMemo1"_s);
    QCOMPARE(box->toPlainText(), sql);
    QVERIFY(box->isReadOnly());
    QVERIFY(box->isVisible());
    // Read-only, but the mouse can still select text.
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void AccessRecordWindowTest::copyTakesTheWholeSql_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("fromThePanels") << u"DBCtrlGrid1"_s;
    QTest::newRow("fromTheList") << u"DBGrid1"_s;
    QTest::newRow("fromTheSqlBox") << u"DBMemo1"_s;
}

void AccessRecordWindowTest::copyTakesTheWholeSql()
{
    QFETCH(QString, view);
    // Longer than any panel or column shows.
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << u"union select 第%1列 from 客户基本数据 where 公司名称 like '%%有限公司%%'"_s.arg(i);
    // Lines are joined with \r\n, as statements are stored.
    const QString sql = u"select 1"_s + u"\r\n"_s + lines.join(u"\r\n"_s);
    m_desk->module.appendAccessRecord(u"综合查询数据:客户基本数据"_s, sql);
    openWindow();
    // Cleared, so that text left over from an earlier copy cannot pass the check.
    QGuiApplication::clipboard()->clear();

    auto *pages = control<QTabWidget>(u"PageControl1"_s);
    // The table list sits on the second tab, which must be current before the list can take focus
    // and keys.
    if (view == u"DBGrid1")
        pages->setCurrentIndex(1);
    auto *widget = control<QWidget>(view);
    widget->setFocus();
    // The SQL box copies only its selection, so everything is selected first.
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        box->selectAll();
    QTest::keySequence(widget, QKeySequence::Copy);
    // The whole statement is copied, not the shortened text the panel or column shows, with \r\n
    // turned into \n.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(sql).replace(u"\r\n"_s, u"\n"_s));
}

void AccessRecordWindowTest::arrowKeysChooseTheRowToCopy_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("inThePanels") << u"DBCtrlGrid1"_s;
    QTest::newRow("inTheList") << u"DBGrid1"_s;
}

void AccessRecordWindowTest::arrowKeysChooseTheRowToCopy()
{
    QFETCH(QString, view);
    openWindow();
    QGuiApplication::clipboard()->clear();
    if (view == u"DBGrid1")
        control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
    auto *widget = control<QAbstractItemView>(view);
    widget->setFocus();
    // Two presses move from row 1 to row 3.
    QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClick(widget, Qt::Key_Down);

    // Newest first: the third row is the 清空数据 written by admin.
    const QString sql = u"DELETE   FROM 客户基本数据"_s;
    QCOMPARE(position(), u"3/5"_s);
    QCOMPARE(control<QPlainTextEdit>(u"DBMemo1"_s)->toPlainText(), sql);
    QTest::keySequence(widget, QKeySequence::Copy);
    // Copying from the view takes the current row's whole statement.
    QCOMPARE(QGuiApplication::clipboard()->text(), sql);
}

void AccessRecordWindowTest::listHeadersInChinese()
{
    openWindow();
    const QAbstractItemModel *model = control<QTableView>(u"DBGrid1"_s)->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    // The list shows Chinese headers, with SQL written in capitals.
    QCOMPARE(headers, (QStringList{u"记录号"_s, u"访问人"_s, u"访问日期"_s, u"访问时间"_s, u"访问内容"_s, u"SQL语句"_s}));
    // The searches still go by the table's own column names.
    QVERIFY(control<QComboBox>(u"ComboBox1"_s)->findText(u"sql语句"_s) >= 0);
}

void AccessRecordWindowTest::screenshot()
{
    openWindow();
    const QString file = QCoreApplication::applicationDirPath() + u"/Tsearchfwjlw.png"_s;
    // Saves an image of the window next to the test program; the test passes only if the save
    // succeeds.
    QVERIFY(m_window->grab().save(file));
}

JIANJIE_TEST_MAIN(AccessRecordWindowTest)
#include "AccessRecordWindowTest.moc"
