/*
 * Tests the group-rights window against a fresh server fixture for each test. Each test seeds
 * groups, accounts and table-rights rows through helpers that act as another desk. It then opens
 * the window over a new AdminDesk and drives its trees, check boxes, lists and buttons by object
 * name or caption. Results are compared in three places: the widgets, the module's datasets ygzm
 * (whose row carries 组名) and ygzh (whose row carries 用户名称), and server queries. Group edits stay
 * in ygzm's change log until the save button sends them, and several tests check that a refused
 * save keeps that log.
 */
#include "AdminDesk.h"
#include "DBEdit.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "RightsWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace jianjie;
using admin::ui::RightsWindow;

namespace {

// The prompter text expected when a save is refused because another desk changed the same row
// after it was loaded.
const QString conflictMessage = u"您要保存的数据已被他人修改！\r请刷新数据后再修改！"_s;

// Only top-level items and only their first column are read, so nested nodes would not appear in
// the list.
QStringList nodeTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Clicks the centre of the first exact match inside the viewport. QVERIFY2 returns from this
// helper only, so a missing node marks the test failed while the caller goes on.
void clickNode(QTreeWidget *tree, const QString &text)
{
    const auto nodes = tree->findItems(text, Qt::MatchExactly);
    QVERIFY2(!nodes.isEmpty(), qPrintable(text));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.first()).center());
}

// A plain click comes before the double click so the item is current first, as with a real double
// click's first press.
void doubleClickItem(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    const QPoint centre = list->visualItemRect(items.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Typing as an input method commits Chinese text.
void typeText(QWidget *box, const QString &text)
{
    // The commit string is inserted at the focused box's cursor and replaces any selection, which
    // newAccountGetsItsPasswordAfterItIsSaved relies on after selectAll.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

// A table with the record columns used here. Once created, the window offers it in lbTables, as
// the table-rights tests double-click it there.
QString recordTableSql(const QString &name)
{
    return u"create table %1 (ID int identity(1,1) primary key, 录入 varchar(50), 录入组 varchar(30), 录入日期 datetime, "
           "修改 varchar(50), 修改日期 datetime, 密级 int, 权限组 varchar(255), 对勾 varchar(2))"_s.arg(name);
}

} // namespace

class RightsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingLoadsGroupsAndAccounts();
    void choosingAGroupShowsOnlyItsAccounts();
    void everyCheckBoxNamesAColumn();
    void checkBoxSetsItsColumnOnlyLocally_data();
    void checkBoxSetsItsColumnOnlyLocally();
    void singleGroupIsSavedAsAdministrator();
    void conflictingSaveKeepsTheChangeLog();
    void lastAdministratorIsRefused();
    void unsavedAccountEditsAreOfferedBeforeGroupChange_data();
    void unsavedAccountEditsAreOfferedBeforeGroupChange();
    void leavingDropsUnsentChanges();
    void tableRightsSave_data();
    void tableRightsSave();
    void tableRightsKeptWhenTheNewListFails();
    void tableRightsTableMadeWhenMissing();
    void passwordsAreMasked();
    void newAccountGetsItsPasswordAfterItIsSaved();
    void refusedPasswordIsTold();
    void screenshot();

private:
    void openWindow();
    // qFatal ends the whole run on a missing name instead of handing a null pointer to the calling
    // line.
    template<typename T>
    T *control(const QString &name)
    {
        auto *object = m_window->findChild<T *>(name);
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    // Finds a box by caption because each caption is also a column name of ygzm (see
    // everyCheckBoxNamesAColumn).
    QCheckBox *checkBox(const QString &caption);
    void clickSave() { QTest::mouseClick(control<QPushButton>(u"SpeedButton1"_s), Qt::LeftButton); }

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
    std::unique_ptr<RightsWindow> m_window;
};

void RightsWindowTest::init() { m_server = std::make_unique<test::ServerFixture>(); }

// The window is built on the desk's module and the desk on the server's host, so they are torn
// down in reverse order.
void RightsWindowTest::cleanup()
{
    m_window.reset();
    m_desk.reset();
    m_server.reset();
}

void RightsWindowTest::openWindow()
{
    m_desk = std::make_unique<test::AdminDesk>(m_server->host());
    m_window = std::make_unique<RightsWindow>(m_desk->module);
    m_window->show();
    // Waits only for exposure, not activation; the tests send clicks straight to widgets and need
    // no window focus.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

QCheckBox *RightsWindowTest::checkBox(const QString &caption)
{
    // Returns the first box whose caption matches exactly; duplicate captions would hide all but
    // one.
    for (QCheckBox *box : m_window->findChildren<QCheckBox *>()) {
        if (box->text() == caption)
            return box;
    }
    qFatal("no check box %s", qPrintable(caption));
}

void RightsWindowTest::openingLoadsGroupsAndAccounts()
{
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s}, u"张三"_s);
    test::addGroup(m_server->host(), u"打印组"_s, {u"打印信封"_s}, u"王五"_s);
    // 李四 goes straight into 员工账号 with no password, so he is listed as an account without being set
    // up by addGroup.
    test::runAsOtherDesk(m_server->host(), {u"insert into 员工账号 (用户名称,所属组名) values ('李四','录入组')"_s});
    openWindow();

    QCOMPARE(m_window->windowTitle(), u"组权限管理窗口"_s);
    // Three groups: 管理员组 from the fixture plus the two added.
    QCOMPARE(control<QGroupBox>(u"GroupBox1"_s)->title(), u"组账号3个"_s);
    auto *groups = control<QTreeWidget>(u"TreeView1"_s);
    QCOMPARE(nodeTexts(groups), (QStringList{u"管理员组"_s, u"录入组"_s, u"打印组"_s}));
    // The last group is the one shown.
    QCOMPARE(groups->currentItem()->text(0), u"打印组"_s);
    // Edit1 reads as current position over count: 打印组 is the third of three groups.
    QCOMPARE(control<QLineEdit>(u"Edit1"_s)->text(), u"3/3"_s);
    QCOMPARE(control<QLineEdit>(u"DBEdit1"_s)->text(), u"打印组"_s);
    QVERIFY(checkBox(u"打印信封"_s)->isChecked());
    QVERIFY(!checkBox(u"管理员"_s)->isChecked());
    QVERIFY(!checkBox(u"录入数据"_s)->isChecked());
    QCOMPARE(control<QGroupBox>(u"GroupBox2"_s)->title(), u"用户账号1个"_s);
    // TreeView2 lists every account of every group, while GroupBox2's title counts only the
    // current group's one account, 王五.
    QCOMPARE(nodeTexts(control<QTreeWidget>(u"TreeView2"_s)), (QStringList{u"admin"_s, u"张三"_s, u"王五"_s, u"李四"_s}));
    QCOMPARE(control<QLineEdit>(u"DBEdit2"_s)->text(), u"王五"_s);
    QCOMPARE(itemTexts(control<QListWidget>(u"lbTables"_s)), QStringList{u"客户基本数据"_s});
    // No calls at all means that opening raised neither a message nor a question.
    QVERIFY(m_desk->prompter.calls().isEmpty());
}

void RightsWindowTest::choosingAGroupShowsOnlyItsAccounts()
{
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s, u"修改数据"_s}, u"张三"_s);
    test::runAsOtherDesk(m_server->host(), {u"insert into 员工账号 (用户名称,所属组名) values ('李四','录入组')"_s,
                                            u"update 组权限 set 查看密级=3 where 组名='录入组'"_s});
    openWindow();
    // Choosing 管理员组 first makes the click on 录入组 a real change away from the group shown at
    // opening.
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"管理员组"_s);
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"录入组"_s);

    auto *grid = control<QTableView>(u"DBGrid1"_s);
    // Two rows: 张三 from addGroup and 李四 from the other desk.
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(control<QGroupBox>(u"GroupBox2"_s)->title(), u"用户账号2个"_s);
    // Three nodes: admin, 张三 and 李四; the tree still shows accounts of other groups.
    QCOMPARE(nodeTexts(control<QTreeWidget>(u"TreeView2"_s)).size(), 3);
    QCOMPARE(control<QLineEdit>(u"Edit1"_s)->text(), u"2/2"_s);
    QVERIFY(checkBox(u"修改数据"_s)->isChecked());
    QVERIFY(!checkBox(u"删除数据"_s)->isChecked());
    // The spin box mirrors 查看密级, which the other desk set to 3 before opening.
    QCOMPARE(control<QSpinBox>(u"SpinEdit1"_s)->value(), 3);
    // Only the columns the grid is meant to show.
    QStringList shown;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!grid->isColumnHidden(column))
            shown << grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    QCOMPARE(shown, (QStringList{u"用户名称"_s, u"所属组名"_s, u"查询宽度"_s}));

    clickNode(control<QTreeWidget>(u"TreeView2"_s), u"李四"_s);
    QCOMPARE(m_desk->module.ygzh->fieldValue(u"用户名称"_s).toString(), u"李四"_s);
    // The grid's current row follows the dataset row chosen from the tree.
    QCOMPARE(grid->currentIndex().row(), m_desk->module.ygzh->currentRow());
    QCOMPARE(control<QLineEdit>(u"DBEdit2"_s)->text(), u"李四"_s);
    // An account of another group is not among the rows to move to.
    clickNode(control<QTreeWidget>(u"TreeView2"_s), u"admin"_s);
    QCOMPARE(m_desk->module.ygzh->fieldValue(u"用户名称"_s).toString(), u"李四"_s);
}

void RightsWindowTest::everyCheckBoxNamesAColumn()
{
    openWindow();
    const auto boxes = m_window->findChildren<QCheckBox *>();
    // A fresh fixture's window has 20 boxes. Each must match a ygzm column, or fieldIndex returns
    // a negative value.
    QCOMPARE(boxes.size(), 20);
    for (const QCheckBox *box : boxes)
        QVERIFY2(m_desk->module.ygzm->fieldIndex(box->text()) >= 0, qPrintable(box->text()));
}

void RightsWindowTest::checkBoxSetsItsColumnOnlyLocally_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("administratorBox") << u"管理员"_s << QVariant(true);
    QTest::newRow("printBox") << u"打印信封"_s << QVariant(true);
    QTest::newRow("lastBoxOfThePage") << u"修改行业代码"_s << QVariant(true);
    QTest::newRow("uncheckGrantedRight") << u"录入数据"_s << QVariant(false);
    QTest::newRow("secrecyNumber") << u"查看密级"_s << QVariant(4);
}

void RightsWindowTest::checkBoxSetsItsColumnOnlyLocally()
{
    QFETCH(QString, caption);
    QFETCH(QVariant, value);
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s});
    openWindow();
    // The caption doubles as the column name spliced into the query, so one query serves every
    // row, including 查看密级.
    const QString serverValue = u"select %1 as count1 from 组权限 where 组名='录入组'"_s.arg(caption);
    const qint64 before = m_desk->number(serverValue);

    if (caption == u"查看密级")
        control<QSpinBox>(u"SpinEdit1"_s)->setValue(value.toInt());
    else
        QTest::mouseClick(checkBox(caption), Qt::LeftButton);

    data::ClientDataset &groups = *m_desk->module.ygzm;
    QCOMPARE(groups.fieldValue(u"组名"_s).toString(), u"录入组"_s);
    // Compared as integers: a checked box stores 1, an unchecked one 0, and the spin box its
    // number, e.g. 4.
    QCOMPARE(groups.fieldValue(caption).toLongLong(), value.toLongLong());
    // The change is posted to the change log right away (Browse state, one change), yet the server
    // value stays as before until save.
    QCOMPARE(groups.state(), data::ClientDataset::State::Browse);
    QCOMPARE(groups.changeCount(), 1);
    QCOMPARE(m_desk->number(serverValue), before);

    clickSave();
    QVERIFY(m_desk->prompter.messages().isEmpty());
    QCOMPARE(m_desk->number(serverValue), value.toLongLong());
    // A successful save empties the change log.
    QCOMPARE(groups.changeCount(), 0);
}

void RightsWindowTest::singleGroupIsSavedAsAdministrator()
{
    openWindow();
    QTest::mouseClick(checkBox(u"管理员"_s), Qt::LeftButton);
    QVERIFY(!checkBox(u"管理员"_s)->isChecked());
    clickSave();
    QVERIFY(m_desk->prompter.messages().isEmpty());
    // With 管理员组 as the only group, clearing its 管理员 box is overridden on save: the server keeps 1,
    // no message is shown, and the box comes back checked.
    QCOMPARE(m_desk->number(u"select 管理员 as count1 from 组权限"_s), 1);
    QVERIFY(checkBox(u"管理员"_s)->isChecked());
}

void RightsWindowTest::conflictingSaveKeepsTheChangeLog()
{
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s});
    openWindow();
    QTest::mouseClick(checkBox(u"打印信封"_s), Qt::LeftButton);
    // The other desk changes a different column of the same row, which is enough to make the later
    // save conflict.
    test::runAsOtherDesk(m_server->host(), {u"update 组权限 set 显示数据=5 where 组名='录入组'"_s});
    clickSave();
    QCOMPARE(m_desk->prompter.messages(), QStringList{conflictMessage});
    // The refused save keeps the pending change, both in the log and on the box, while the server
    // still holds 0.
    QCOMPARE(m_desk->module.ygzm->changeCount(), 1);
    QVERIFY(checkBox(u"打印信封"_s)->isChecked());
    QCOMPARE(m_desk->number(u"select 打印信封 as count1 from 组权限 where 组名='录入组'"_s), 0);

    // Refreshing shows the other desk's row, and the change can be made again.
    QTest::mouseClick(control<QPushButton>(u"SpeedButton3"_s), Qt::LeftButton);
    QVERIFY(!checkBox(u"打印信封"_s)->isChecked());
    QTest::mouseClick(checkBox(u"打印信封"_s), Qt::LeftButton);
    clickSave();
    // Still one message: the second save adds none, and it keeps the other desk's 显示数据 value of 5.
    QCOMPARE(m_desk->prompter.messages().size(), 1);
    QCOMPARE(m_desk->number(u"select 打印信封 as count1 from 组权限 where 组名='录入组'"_s), 1);
    QCOMPARE(m_desk->number(u"select 显示数据 as count1 from 组权限 where 组名='录入组'"_s), 5);
}

void RightsWindowTest::lastAdministratorIsRefused()
{
    // 张三's group 录入组 lacks 管理员, so clearing it on 管理员组 would leave no administrator group.
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s}, u"张三"_s);
    openWindow();
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"管理员组"_s);
    QTest::mouseClick(checkBox(u"管理员"_s), Qt::LeftButton);
    clickSave();
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"至少要保留一个管理员账号！"_s});
    QCOMPARE(m_desk->number(u"select 管理员 as count1 from 组权限 where 组名='管理员组'"_s), 1);
    // Unlike a conflict, this refusal leaves the box cleared and the change still pending in the
    // log.
    QVERIFY(!checkBox(u"管理员"_s)->isChecked());
    QCOMPARE(m_desk->module.ygzm->changeCount(), 1);
}

void RightsWindowTest::unsavedAccountEditsAreOfferedBeforeGroupChange_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("accountsAfter");
    QTest::newRow("savedOnYes") << true << QStringList{u"admin"_s, u"张三丰"_s};
    // A Yes answer saves "张三丰" over 张三; a No answer drops the edit and the server keeps 张三.
    QTest::newRow("droppedOnNo") << false << QStringList{u"admin"_s, u"张三"_s};
}

void RightsWindowTest::unsavedAccountEditsAreOfferedBeforeGroupChange()
{
    QFETCH(bool, answer);
    QFETCH(QStringList, accountsAfter);
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s}, u"张三"_s);
    openWindow();
    auto *name = control<QLineEdit>(u"DBEdit2"_s);
    QCOMPARE(name->text(), u"张三"_s);
    name->setFocus();
    // Moves the cursor to the end without selecting, so the typed character is appended rather
    // than replacing the name.
    name->end(false);
    typeText(name, u"丰"_s);
    QCOMPARE(m_desk->module.ygzh->state(), data::ClientDataset::State::Edit);

    // The answer is queued before the click because the question is asked during the click's
    // handling.
    m_desk->prompter.answerConfirm(answer);
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"管理员组"_s);
    QCOMPARE(m_desk->prompter.questions(), QStringList{u"账号数据已经修改，是否保存再继续?"_s});
    QVERIFY(m_desk->prompter.messages().isEmpty());
    QCOMPARE(m_desk->column(u"select * from 员工账号 order by ID"_s, u"用户名称"_s), accountsAfter);
    // After either answer the group change goes through, and the name box shows 管理员组's account.
    QCOMPARE(name->text(), u"admin"_s);
}

void RightsWindowTest::leavingDropsUnsentChanges()
{
    openWindow();
    QTest::mouseClick(checkBox(u"打印信封"_s), Qt::LeftButton);
    // SpeedButton2 closes the window and both datasets.
    QTest::mouseClick(control<QPushButton>(u"SpeedButton2"_s), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_desk->module.ygzm->isOpen());
    QVERIFY(!m_desk->module.ygzh->isOpen());
    // The fixture's only group still holds 1 on the server, so the click's unsent change was
    // dropped.
    QCOMPARE(m_desk->number(u"select 打印信封 as count1 from 组权限"_s), 1);
}

void RightsWindowTest::tableRightsSave_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    // Rows: the group, the tables already stored for it, tables double-clicked in from lbTables,
    // tables double-clicked out of ListBox2, the list and stored rows expected after saving, and
    // the prompter messages expected.
    const QStringList saved{u"保存成功！"_s};
    QTest::newRow("tablesAdded") << u"录入组"_s << QStringList() << QStringList{u"订单二"_s, u"客户基本数据"_s} << QStringList()
                                 << QStringList{u"订单二"_s, u"客户基本数据"_s} << saved;
    // Adding a table that is already chosen leaves it listed once.
    QTest::newRow("tableAddedTwiceListedOnce") << u"录入组"_s << QStringList{u"订单二"_s} << QStringList{u"订单二"_s}
                                               << QStringList() << QStringList{u"订单二"_s} << saved;
    QTest::newRow("tableRemoved") << u"录入组"_s << QStringList{u"订单二"_s, u"订单三"_s} << QStringList()
                                  << QStringList{u"订单二"_s} << QStringList{u"订单三"_s} << saved;
    // Removing the last table deletes the group's rows without any message.
    QTest::newRow("emptyListDeletesRowsSilently") << u"录入组"_s << QStringList{u"订单二"_s} << QStringList()
                                                  << QStringList{u"订单二"_s} << QStringList() << QStringList();
    // The apostrophe must be doubled in every SQL literal. The new table is added after the stored
    // one, and ID order shows the same sequence.
    QTest::newRow("apostropheInGroupName") << u"O'Brien组"_s << QStringList{u"订单三"_s} << QStringList{u"订单二"_s}
                                           << QStringList() << QStringList{u"订单三"_s, u"订单二"_s} << saved;
}

void RightsWindowTest::tableRightsSave()
{
    QFETCH(QString, group);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);

    test::runAsOtherDesk(m_server->host(), {recordTableSql(u"订单二"_s), recordTableSql(u"订单三"_s)});
    test::addGroup(m_server->host(), group, {u"录入数据"_s});
    QStringList rows;
    for (const QString &table : std::as_const(stored))
        rows << u"insert into 表权限 (组名,表名) values ('%1','%2')"_s.arg(QString(group).replace(u"'"_s, u"''"_s), table);
    // Another group's list is never touched.
    rows << u"insert into 表权限 (组名,表名) values ('管理员组','订单二')"_s;
    test::runAsOtherDesk(m_server->host(), rows);
    openWindow();
    clickNode(control<QTreeWidget>(u"TreeView1"_s), group);
    // Page 1 holds the table-rights lists lbTables and ListBox2.
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
    auto *chosen = control<QListWidget>(u"ListBox2"_s);
    QCOMPARE(itemTexts(chosen), stored);

    for (const QString &table : std::as_const(added))
        doubleClickItem(control<QListWidget>(u"lbTables"_s), table);
    for (const QString &table : std::as_const(removed))
        doubleClickItem(chosen, table);
    QCOMPARE(itemTexts(chosen), expected);
    // Button1 saves the chosen-table list.
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);

    QCOMPARE(m_desk->prompter.messages(), messages);
    const QString quotedGroup = QString(group).replace(u"'"_s, u"''"_s);
    // Ordering by ID checks that rows are stored in the list's order.
    QCOMPARE(m_desk->column(u"select * from 表权限 where 组名='%1' order by ID"_s.arg(quotedGroup), u"表名"_s), expected);
    // 管理员组's row, inserted above, must survive every save of another group.
    QCOMPARE(m_desk->column(u"select * from 表权限 where 组名='管理员组'"_s, u"表名"_s), QStringList{u"订单二"_s});
    QCOMPARE(itemTexts(chosen), expected);
}

void RightsWindowTest::tableRightsKeptWhenTheNewListFails()
{
    // The unique index on 表名 makes it impossible to insert 订单二 for 录入组 while 管理员组 already holds
    // it.
    test::runAsOtherDesk(m_server->host(), {recordTableSql(u"订单二"_s), u"create unique index 表名索引 on 表权限(表名)"_s,
                                            u"insert into 表权限 (组名,表名) values ('管理员组','订单二')"_s});
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s});
    test::runAsOtherDesk(m_server->host(), {u"insert into 表权限 (组名,表名) values ('录入组','客户基本数据')"_s});
    openWindow();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
    doubleClickItem(control<QListWidget>(u"lbTables"_s), u"订单二"_s);
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"保存失败！"_s});
    // The insert the server refused takes the delete before it back with it.
    QCOMPARE(m_desk->column(u"select * from 表权限 where 组名='录入组'"_s, u"表名"_s), QStringList{u"客户基本数据"_s});
    // The window keeps the list as edited, so the user can still change and save it again.
    QCOMPARE(itemTexts(control<QListWidget>(u"ListBox2"_s)), (QStringList{u"客户基本数据"_s, u"订单二"_s}));
}

void RightsWindowTest::tableRightsTableMadeWhenMissing()
{
    // The other desk drops the table-rights table before the window opens.
    test::runAsOtherDesk(m_server->host(), {u"drop table 表权限"_s});
    openWindow();
    QVERIFY(m_desk->prompter.messages().isEmpty());
    // Opening recreates the table silently, and the new table starts empty.
    QCOMPARE(m_desk->number(u"select count(*) as count1 from 表权限"_s), 0);
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
    doubleClickItem(control<QListWidget>(u"lbTables"_s), u"客户基本数据"_s);
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"保存成功！"_s});
    // 管理员组 is the fixture's only group and so the one whose row is stored.
    QCOMPARE(m_desk->column(u"select * from 表权限"_s, u"组名"_s), QStringList{u"管理员组"_s});
}

void RightsWindowTest::passwordsAreMasked()
{
    const QString password = u"Geheim42"_s;
    test::runAsOtherDesk(m_server->host(), {u"insert into 员工账号 (用户名称,所属组名) values ('李四','管理员组')"_s});
    test::setAccountPassword(m_server->host(), u"李四"_s, password);
    openWindow();
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"管理员组"_s);
    clickNode(control<QTreeWidget>(u"TreeView2"_s), u"李四"_s);
    QCOMPARE(control<QLineEdit>(u"DBEdit2"_s)->text(), u"李四"_s);

    // Nothing of the stored password shows anywhere: the box only takes a new one.
    auto *edit = control<QLineEdit>(u"DBEdit3"_s);
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    for (const QLineEdit *box : m_window->findChildren<QLineEdit *>())
        QVERIFY2(!box->displayText().contains(password) && !box->displayText().contains(u"$argon2"_s),
                 qPrintable(box->objectName()));
    auto *grid = control<QTableView>(u"DBGrid1"_s);
    const QAbstractItemModel *model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        // Only visible grid columns are searched, since hidden ones are not shown to the user.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(!model->index(row, column).data().toString().contains(u"$argon2"_s));
    }

    edit->setFocus();
    QTest::keyClicks(edit, u"Neu-2024"_s);
    // Masked echo shows none of the typed characters.
    QVERIFY2(!edit->displayText().contains(u"Neu"_s), qPrintable(edit->displayText()));
    // The screenshot is saved beside the test binary, after the new password has been typed.
    const QString file = QCoreApplication::applicationDirPath() + u"/Tqxglw-password.png"_s;
    QVERIFY(m_window->grab().save(file));
    clickSave();
    QVERIFY(m_desk->prompter.messages().isEmpty());
    // A successful save clears the box, so the next account does not inherit the password.
    QVERIFY(edit->text().isEmpty());
    data::ServiceConnection other;
    other.setHost(m_server->host());
    other.open(u"李四"_s, u"Neu-2024"_s, QString());
    // The old password must now be refused, which shows the save replaced it on the server.
    QVERIFY_THROWS_EXCEPTION(data::ServiceException, other.open(u"李四"_s, password, QString()));
}

void RightsWindowTest::newAccountGetsItsPasswordAfterItIsSaved()
{
    openWindow();
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"管理员组"_s);
    const qint64 accounts = m_desk->number(u"select count(*) as count1 from 员工账号"_s);
    // append starts a new ygzh row. selectAll then lets typeText replace whatever the name box
    // shows for it.
    QVERIFY(m_desk->module.ygzh->append());
    auto *name = control<QLineEdit>(u"DBEdit2"_s);
    name->selectAll();
    typeText(name, u"王小二"_s);

    // No account is stored that nobody could log in with.
    clickSave();
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"密码不能为空！"_s});
    // The calls are cleared so the emptiness check after the second save looks only at that save.
    m_desk->prompter.clearCalls();
    QCOMPARE(m_desk->number(u"select count(*) as count1 from 员工账号"_s), accounts);

    QTest::keyClicks(control<QLineEdit>(u"DBEdit3"_s), u"xiao-2"_s);
    clickSave();
    QVERIFY(m_desk->prompter.messages().isEmpty());
    // Exactly one account is added, and only once a password is given.
    QCOMPARE(m_desk->number(u"select count(*) as count1 from 员工账号"_s), accounts + 1);
    data::ServiceConnection other;
    other.setHost(m_server->host());
    other.open(u"王小二"_s, u"xiao-2"_s, QString());
    QVERIFY(other.isOpen());
}

void RightsWindowTest::refusedPasswordIsTold()
{
    test::runAsOtherDesk(m_server->host(), {u"insert into 员工账号 (用户名称,所属组名) values ('李四','管理员组')"_s});
    openWindow();
    clickNode(control<QTreeWidget>(u"TreeView1"_s), u"管理员组"_s);
    clickNode(control<QTreeWidget>(u"TreeView2"_s), u"李四"_s);
    auto *edit = control<QLineEdit>(u"DBEdit3"_s);
    QTest::keyClicks(edit, u"fuer-Li4"_s);
    // Another desk removes the account meanwhile.
    test::runAsOtherDesk(m_server->host(), {u"delete from 员工账号 where 用户名称='李四'"_s});
    clickSave();
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"密码修改失败！"_s});
    // The typed password stays in the box after the refusal, ready for another try.
    QCOMPARE(edit->text(), u"fuer-Li4"_s);
}

void RightsWindowTest::screenshot()
{
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s, u"修改数据"_s}, u"张三"_s);
    openWindow();
    const QString file = QCoreApplication::applicationDirPath() + u"/Tqxglw.png"_s;
    // Only checks that the window can be grabbed and written to a file beside the test binary.
    QVERIFY(m_window->grab().save(file));
}

JIANJIE_TEST_MAIN(RightsWindowTest)
#include "RightsWindowTest.moc"
