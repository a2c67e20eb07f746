/*
 * Exercises the table windows and the table-list refresh against a live seeded server, from a
 * clerk's or the administrator's desk. Before each test, init starts the server and, from another
 * desk, creates 第二表 with the columns of 默认表结构 and three rows. After each test, cleanup stops the
 * server, so every test starts from the same data. Each test opens a Desk, builds a window over
 * the desk's module (and a RecordPage where the window needs one), finds widgets by object name
 * and drives them by text and clicks. It then checks the scripted prompter's recorded questions
 * and messages, the module's dataset or the server.
 */
#include "ColumnChangeWindow.h"
#include "DataModule.h"
#include "Desk.h"
#include "NewTableNameDialog.h"
#include "RecordPage.h"
#include "TableCommands.h"
#include "TableFilesWindow.h"
#include "TablesServer.h"
#include "TestMain.h"
#include "ViewRightsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using test::Desk;
using test::TablesServer;

namespace {

// The table every test works on; init creates it afresh each time, so a test may change or drop it
// without affecting the next one.
const QString table = u"第二表"_s;

// qFatal stops the whole run when the name is not found, so a renamed widget gives a clear failure
// instead of a null dereference later.
template <typename T>
T *child(QWidget &window, const QString &name)
{
    auto *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

// Goes through child, so a button missing under that name stops the run rather than silently doing
// nothing.
void click(QWidget &window, const QString &button) { child<QPushButton>(window, button)->click(); }

// Texts in row order, so a comparison with a whole QStringList checks both content and order.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Same as the list version, for the entries a combo box offers.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts << box->itemText(row);
    return texts;
}

} // namespace

// The table windows as a clerk uses them, offscreen on a seeded server.
class TableWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // `select top 0 * into` copies only the columns, so the table starts empty before the inserts.
    // Two rows are in 北京 and one in 上海; the later count of 2 comes from this. Only the first row,
    // 甲, carries 权限组 财务, the group the rights window shows for the current record.
    void init()
    {
        m_served.start();
        test::runAsOtherDesk(m_served.host(),
                             {u"select top 0 * into %1 from 默认表结构"_s.arg(table),
                              u"insert into %1 (省市, 联系人, 权限组) values ('北京', '甲', '财务')"_s.arg(table),
                              u"insert into %1 (省市, 联系人) values ('上海', '乙')"_s.arg(table),
                              u"insert into %1 (省市, 联系人) values ('北京', '丙')"_s.arg(table)});
    }
    // Stopping the server here is what lets the next init start a fresh one with the same seed.
    void cleanup() { m_served.stop(); }

    void tableFilesWindowShowsFieldsAndGuardsProtectedOnes();
    void tableFilesWindowAddsTablesAndFields();
    void nameWindowTakesTheTrimmedName();
    void columnChangeOffersNoStampsAndMarksOnlyToAdministrators();
    void columnChangeAsksWithTheCountAndReloads();
    void columnChangeWaitsForUnsavedEdits();
    void viewMarksOfTheCurrentRecordAndOfTheListing();
    void tableListKeepsTheCurrentTableOrOpensTheFirst();

private:
    // Started in init and stopped in cleanup, so it lives for one test at a time.
    TablesServer m_served;
};

void TableWindowsTest::tableFilesWindowShowsFieldsAndGuardsProtectedOnes()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    // The second argument supplies the name for a new table. This test adds none, so it gives an
    // empty string.
    tables::ui::TableFilesWindow window(desk.module, [] { return QString(); });
    auto *tables = child<QListWidget>(window, u"lbTables"_s);
    auto *fields = child<QListWidget>(window, u"ListBox2"_s);
    QCOMPARE(items(tables), (QStringList{u"客户基本数据"_s, table}));
    QCOMPARE(tables->currentRow(), 0);
    // Choosing row 1 loads that table's fields into ListBox2. Before any field is chosen, the
    // edits show 0 and 60.
    tables->setCurrentRow(1);
    QVERIFY(items(fields).contains(u"省市"_s));
    QCOMPARE(child<QLineEdit>(window, u"Edit1"_s)->text(), u"0"_s);
    QCOMPARE(child<QLineEdit>(window, u"Edit2"_s)->text(), u"60"_s);

    // Choosing 省市 fills its name, length 50 and type. Both BitBtn2 and BitBtn3 are then disabled
    // for this field.
    fields->setCurrentRow(int(items(fields).indexOf(u"省市"_s)));
    QCOMPARE(child<QLineEdit>(window, u"Edit1"_s)->text(), u"省市"_s);
    QCOMPARE(child<QLineEdit>(window, u"Edit2"_s)->text(), u"50"_s);
    QCOMPARE(child<QComboBox>(window, u"ComboBox1"_s)->currentText(), u"字符串"_s);
    QVERIFY(!child<QPushButton>(window, u"BitBtn2"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(window, u"BitBtn3"_s)->isEnabled());

    // 联系人 is not guarded, so BitBtn2 becomes enabled for it.
    fields->setCurrentRow(int(items(fields).indexOf(u"联系人"_s)));
    QVERIFY(child<QPushButton>(window, u"BitBtn2"_s)->isEnabled());
    // A protected name typed over an open field is still refused by the command.
    child<QLineEdit>(window, u"Edit1"_s)->setText(u"权限组"_s);
    click(window, u"BitBtn2"_s);
    // The refusal names 权限组, the text in Edit1, not the selected 联系人, so the command checks the
    // typed name. The field stays in the list afterwards.
    QCOMPARE(m_served.prompter().messages(), QStringList{u"“权限组”是受保护的字段，不能删除！"_s});
    QVERIFY(items(fields).contains(u"权限组"_s));
}

void TableWindowsTest::tableFilesWindowAddsTablesAndFields()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    // Every new table made through this window is named 夏季订单.
    tables::ui::TableFilesWindow window(desk.module, [] { return u"夏季订单"_s; });
    auto *tables = child<QListWidget>(window, u"lbTables"_s);
    tables->setCurrentRow(1);
    // BitBtn5 appends the new table at the end of the list, while the selection stays on 第二表.
    click(window, u"BitBtn5"_s);
    QCOMPARE(items(tables), (QStringList{u"客户基本数据"_s, table, u"夏季订单"_s}));
    QCOMPARE(tables->currentItem()->text(), table);

    // A name, length and type, then BitBtn1, add a field to the selected table, 第二表. It appears
    // last in the field list.
    child<QLineEdit>(window, u"Edit1"_s)->setText(u"微信"_s);
    child<QLineEdit>(window, u"Edit2"_s)->setText(u"30"_s);
    child<QComboBox>(window, u"ComboBox1"_s)->setCurrentText(u"字符串"_s);
    click(window, u"BitBtn1"_s);
    QCOMPARE(items(child<QListWidget>(window, u"ListBox2"_s)).constLast(), u"微信"_s);

    // Deleting asks first; the table goes from the list.
    m_served.prompter().answerConfirm(true);
    // The confirmation answer has to be scripted before the click, because the prompter answers
    // the question while the click runs. A successful delete gives no message at all.
    click(window, u"BitBtn7"_s);
    QCOMPARE(m_served.prompter().questions(), QStringList{u"删除表数据不能恢复，继续吗?"_s});
    QCOMPARE(items(tables), (QStringList{u"客户基本数据"_s, u"夏季订单"_s}));
    QCOMPARE(m_served.prompter().messages(), QStringList{});
}

void TableWindowsTest::nameWindowTakesTheTrimmedName()
{
    tables::ui::NewTableNameDialog dialog;
    QCOMPARE(dialog.windowTitle(), u"请输入新表名称"_s);
    dialog.show();
    auto *edit = child<QLineEdit>(dialog, u"Edit1"_s);
    edit->setText(u" 秋季订单 "_s);
    // Return accepts the dialog. The name comes back without the surrounding spaces typed into
    // Edit1.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.name(), u"秋季订单"_s);

    tables::ui::NewTableNameDialog cancelled;
    cancelled.show();
    child<QLineEdit>(cancelled, u"Edit1"_s)->setText(u"冬季订单"_s);
    // BitBtn2 cancels, and name() is then empty even though text was typed.
    click(cancelled, u"BitBtn2"_s);
    QCOMPARE(cancelled.name(), QString());
}

void TableWindowsTest::columnChangeOffersNoStampsAndMarksOnlyToAdministrators()
{
    const QStringList stampsAndMarks{u"ID"_s, u"录入"_s, u"录入组"_s, u"录入日期"_s, u"修改"_s, u"修改日期"_s};
    // Runs once as the clerk and once as admin. Neither sees ID or the entry and change stamps,
    // and only admin is offered 密级 and 权限组.
    for (const bool administrator : {false, true}) {
        Desk desk(m_served.host(), administrator ? u"admin"_s : TablesServer::clerk,
                  administrator ? u"1"_s : TablesServer::password);
        records::ui::RecordPage records(desk.module);
        // The window is built over this page, so the table must be chosen first.
        QVERIFY(records.chooseTable(table));
        tables::ui::ColumnChangeWindow window(desk.module, records);
        const QStringList offered = items(child<QComboBox>(window, u"ComboBox1"_s));
        QVERIFY(offered.contains(u"省市"_s));
        for (const QString &field : stampsAndMarks)
            QVERIFY2(!offered.contains(field), qPrintable(field));
        QCOMPARE(offered.contains(u"密级"_s), administrator);
        QCOMPARE(offered.contains(u"权限组"_s), administrator);
        QVERIFY(child<QRadioButton>(window, u"RadioButton1"_s)->isChecked());
    }
}

void TableWindowsTest::columnChangeAsksWithTheCountAndReloads()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    records::ui::RecordPage records(desk.module);
    QVERIFY(records.chooseTable(table));
    tables::ui::ColumnChangeWindow window(desk.module, records);
    child<QComboBox>(window, u"ComboBox1"_s)->setCurrentText(u"省市"_s);
    child<QLineEdit>(window, u"Edit1"_s)->setText(u"北京"_s);
    child<QLineEdit>(window, u"Edit2"_s)->setText(u"天津"_s);
    // The first click is declined and changes nothing. The second is confirmed and asks the same
    // question, with the count of the two 北京 rows among the shown records.
    m_served.prompter().answerConfirm(false);
    click(window, u"Button1"_s);
    m_served.prompter().answerConfirm(true);
    click(window, u"Button1"_s);
    const QString question = u"将修改当前显示数据中 2 条记录的“省市”字段内容。数据修改后，不可恢复！是否继续?"_s;
    QCOMPARE(m_served.prompter().questions(), (QStringList{question, question}));
    QCOMPARE(m_served.prompter().messages(), QStringList{u"修改成功！\r共修改 2 条记录。"_s});
    // Row 0 (甲) now reads 天津 in the desk's own dataset, so the page was reloaded after the update.
    // Row 1 (乙, 上海) did not match and is unchanged.
    QCOMPARE(desk.module.khzl->value(0, desk.module.khzl->fieldIndex(u"省市"_s)).toString(), u"天津"_s);
    QCOMPARE(desk.module.khzl->value(1, desk.module.khzl->fieldIndex(u"省市"_s)).toString(), u"上海"_s);

    // Nothing left holding the old content.
    m_served.prompter().clearCalls();
    // No shown row holds 北京 any more, so the window reports that nothing was changed.
    click(window, u"Button1"_s);
    QCOMPARE(m_served.prompter().messages(), QStringList{u"没有符合条件的记录，没有修改。"_s});
}

void TableWindowsTest::columnChangeWaitsForUnsavedEdits()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    records::ui::RecordPage records(desk.module);
    QVERIFY(records.chooseTable(table));
    data::ClientDataset &page = *desk.module.khzl;
    QVERIFY(page.edit());
    page.setFieldValue(u"联系人"_s, u"甲乙"_s);
    tables::ui::ColumnChangeWindow window(desk.module, records);
    child<QComboBox>(window, u"ComboBox1"_s)->setCurrentText(u"省市"_s);
    child<QCheckBox>(window, u"CheckBox1"_s)->setChecked(true);
    // The click is refused while the page has a pending edit.
    click(window, u"Button1"_s);
    QCOMPARE(m_served.prompter().messages(), QStringList{u"请先保存修改过的数据，再批量修改！"_s});
    // The pending edit is neither saved nor dropped by the refusal: one change remains and 联系人
    // still reads 甲乙.
    QCOMPARE(page.changeCount(), 1);
    QCOMPARE(page.fieldValue(u"联系人"_s).toString(), u"甲乙"_s);
}

void TableWindowsTest::viewMarksOfTheCurrentRecordAndOfTheListing()
{
    Desk desk(m_served.host());
    records::ui::RecordPage records(desk.module);
    QVERIFY(records.chooseTable(table));
    tables::ui::ViewRightsWindow window(desk.module, records);
    auto *groups = child<QListWidget>(window, u"ListBox1"_s);
    auto *text = child<QLineEdit>(window, u"Edit1"_s);
    // Edit1 starts from the current record's 权限组, 财务 (row 甲).
    QCOMPARE(items(groups), (QStringList{u"管理员组"_s, u"财务"_s, u"所有人"_s}));
    QCOMPARE(text->text(), u"财务"_s);
    // A double click appends the group after a space. 财务 is already present, so the second double
    // click leaves the text as it was.
    emit groups->itemDoubleClicked(groups->item(0));
    emit groups->itemDoubleClicked(groups->item(1));
    QCOMPARE(text->text(), u"财务 管理员组"_s);

    // Button1 writes the text into the current record only, as one unsaved change. The saver then
    // stores it.
    click(window, u"Button1"_s);
    QCOMPARE(desk.module.khzl->fieldValue(u"权限组"_s).toString(), u"财务 管理员组"_s);
    QCOMPARE(desk.module.khzl->changeCount(), 1);
    QCOMPARE(records.saver().saveRecords(), records::RecordSaver::Save::Saved);

    text->setText(u"所有人"_s);
    m_served.prompter().answerConfirm(true);
    // Button3 applies the text to all three shown records, asking first with that count. The query
    // afterwards confirms the change on the server.
    click(window, u"Button3"_s);
    QCOMPARE(m_served.prompter().questions(),
             QStringList{u"将修改当前显示数据中 3 条记录的“权限组”字段内容。数据修改后，不可恢复！是否继续?"_s});
    QCOMPARE(m_served.prompter().messages(), QStringList{u"修改成功！\r共修改 3 条记录。"_s});
    QCOMPARE(desk.module.queryNumber({u"select count(*) as count1 from %1 where 权限组 = '所有人'"_s.arg(table)}), 3);
}

void TableWindowsTest::tableListKeepsTheCurrentTableOrOpensTheFirst()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    records::ui::RecordPage records(desk.module);
    QVERIFY(records.chooseTable(table));
    QStringList shown;
    QString selected;
    // Captures what refreshTableList would display, so the test can inspect the list and the
    // selection.
    const tables::ui::ShowTables show = [&](const QStringList &tables, const QString &current) {
        shown = tables;
        selected = current;
    };
    // The new table is made from another desk, so only a refresh can bring it into this desk's
    // list.
    test::runAsOtherDesk(m_served.host(), {u"select top 0 * into 夏季订单 from 默认表结构"_s});
    tables::ui::refreshTableList(desk.module, records, show);
    QCOMPARE(shown, (QStringList{u"客户基本数据"_s, table, u"夏季订单"_s}));
    QCOMPARE(selected, table);
    QCOMPARE(desk.module.session().CurrentTable, table);

    // Dropping the current table from another desk makes the next refresh fall back to the first
    // table. It opens that table with its records and shows no message.
    test::runAsOtherDesk(m_served.host(), {u"drop table "_s + table});
    tables::ui::refreshTableList(desk.module, records, show);
    QCOMPARE(shown, (QStringList{u"客户基本数据"_s, u"夏季订单"_s}));
    QCOMPARE(selected, u"客户基本数据"_s);
    QCOMPARE(desk.module.session().CurrentTable, u"客户基本数据"_s);
    QVERIFY(desk.module.khzl->isOpen());
    QVERIFY(desk.module.khzl->recordCount() > 0);
    QCOMPARE(m_served.prompter().messages(), QStringList{});
}

JIANJIE_TEST_MAIN(TableWindowsTest)

#include "TableWindowsTest.moc"
