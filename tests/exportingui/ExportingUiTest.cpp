/*
 * Drives the export-listing user interface against a test server fixture. It covers the
 * field-choosing window on its own, then whole exports through exporting::ui::exportListing, with
 * answers queued in a ScriptedPrompter installed as the global Prompter. init builds a fresh
 * server and temporary folder, plus a table 小表 copied empty from 默认表结构 and given two rows. Modal
 * windows are handled by test::ModalStep callbacks that click buttons by object name. Exported
 * files are read back through TableReader, and tests needing it skip when no Python with openpyxl
 * exists.
 */
#include "TestMain.h"

#include "AppTestSupport.h"
#include "Desk.h"
#include "ExportChecks.h"
#include "ExportChoices.h"
#include "ExportFieldWindow.h"
#include "ExportingCommands.h"
#include "RecordPage.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "TableReader.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace jianjie;
using exporting::ExportChoices;
using exporting::ui::ExportFieldWindow;

namespace {

// Aborts the whole run with qFatal instead of returning null, so a renamed widget stops the tests
// at once rather than crashing later.
template<typename T>
T *child(QWidget *parent, const QString &name)
{
    auto *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

QStringList itemsOf(QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

void click(QWidget *window, const QString &button) { child<QPushButton>(window, button)->click(); }

// When no item matches exactly, value(0) yields a null pointer and the list is left with no
// current item.
void select(QWidget *window, const QString &list, const QString &text)
{
    auto *box = child<QListWidget>(window, list);
    box->setCurrentItem(box->findItems(text, Qt::MatchExactly).value(0));
}

} // namespace

class ExportingUiTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    QStringList m_status;

    // Counts the access records that exporting 小表 left; the tests expect 1 after a finished export
    // and 0 after a cancelled or refused one.
    static qint64 accessRecords(test::Desk &desk) { return test::exportAccessRecords(desk, u"小表"_s); }

    // The clerk's choice in the field window: these fields, or none. True when the window showed.
    bool exportListing(test::Desk &desk, records::ui::RecordPage &records, ExportChoices &choices, bool someFields = true)
    {
        // Runs when the modal field window appears. Button8 empties the chosen list, Button1 moves
        // each named field across from ListBox1, and Button6 accepts, as fieldWindowButtons shows.
        // With someFields false the loop breaks at once and nothing is chosen.
        test::ModalStep step([someFields](QWidget *window) {
            click(window, u"Button8"_s);
            for (const QString &field : {u"订单编号"_s, u"邮政编码"_s, u"联系人"_s}) {
                if (!someFields)
                    break;
                select(window, u"ListBox1"_s, field);
                click(window, u"Button1"_s);
            }
            click(window, u"Button6"_s);
        });
        exporting::ui::exportListing(desk.module, records, choices, nullptr,
                                     [this](const QString &text) { m_status << text; });
        // A step whose window never came must not act on a later one.
        QCoreApplication::processEvents();
        return step.ran();
    }

    QList<QStringList> readBack(const QString &file)
    {
        // If the reader gave nothing for the file, value(0) is a default table and the rows come
        // back empty.
        return test::TableReader::read({m_dir->filePath(file)}).value(0).rows;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_status.clear();
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        // Installed before any code under test prompts; cleanup clears the global pointer before
        // freeing the prompter so no dangling instance stays set.
        platform::Prompter::setInstance(m_prompter.get());
        test::runAsAdministrator(m_server->host(),
                                 {u"select top 0 * into 小表 from 默认表结构"_s,
                                  u"insert into 小表 (订单编号, 邮政编码, 联系人) values ('0001', '010010', '张三')"_s,
                                  u"insert into 小表 (订单编号, 邮政编码, 联系人) values ('0002', '100080', '李四')"_s});
    }

    void cleanup()
    {
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        m_server.reset();
    }

    void fieldWindowButtons()
    {
        ExportChoices choices;
        ExportFieldWindow window({u"订单编号"_s, u"邮政编码"_s, u"联系人"_s}, choices);
        QCOMPARE(window.objectName(), u"TdaoChu_fieldw"_s);
        QCOMPARE(window.windowTitle(), u"选择导出字段"_s);
        auto *chosen = child<QListWidget>(&window, u"ListBox2"_s);

        // With nothing selected in ListBox1, Button1 only shows a message. After 邮政编码 is moved, a
        // second click adds no second copy, and Button7 then leaves all three fields in the
        // window's field order.
        click(&window, u"Button1"_s);
        QCOMPARE(m_prompter->messages(), QStringList{u"请在左边列表中选择一个字段！"_s});
        select(&window, u"ListBox1"_s, u"邮政编码"_s);
        click(&window, u"Button1"_s);
        click(&window, u"Button1"_s);
        QCOMPARE(itemsOf(chosen), QStringList{u"邮政编码"_s});
        click(&window, u"Button7"_s);
        QCOMPARE(itemsOf(chosen), (QStringList{u"订单编号"_s, u"邮政编码"_s, u"联系人"_s}));

        m_prompter->clearCalls();
        // With no current item on the right, Button4 must give its no-selection message.
        chosen->setCurrentItem(nullptr);
        click(&window, u"Button4"_s);
        QCOMPARE(m_prompter->messages(), QStringList{u"请在右边的列表中选择一个字段！"_s});
        select(&window, u"ListBox2"_s, u"订单编号"_s);
        click(&window, u"Button4"_s);
        // After 订单编号 is removed, item 1 is 联系人; double-clicking it removes it as well, leaving
        // only 邮政编码.
        emit chosen->itemDoubleClicked(chosen->item(1));
        QCOMPARE(itemsOf(chosen), QStringList{u"邮政编码"_s});
        click(&window, u"Button8"_s);
        QVERIFY(itemsOf(chosen).isEmpty());
        select(&window, u"ListBox1"_s, u"联系人"_s);
        auto *all = child<QListWidget>(&window, u"ListBox1"_s);
        // A double-click in ListBox1 adds that field, like Button1.
        emit all->itemDoubleClicked(all->currentItem());
        QCOMPARE(itemsOf(chosen), QStringList{u"联系人"_s});

        auto *limitBox = child<QCheckBox>(&window, u"CheckBox1"_s);
        auto *limit = child<QSpinBox>(&window, u"SpinEdit1"_s);
        QVERIFY(!limit->isEnabled());
        limitBox->click();
        QVERIFY(limit->isEnabled());
        QCOMPARE(limit->maximum(), 104);
        limit->setValue(2);
        window.show();
        // The picture of the window is only saved for looking at; nothing compares it.
        window.grab().save(QDir::temp().filePath(u"export-field-window.png"_s));
        // Only Button6 writes the chosen fields and the spin box value into choices here.
        click(&window, u"Button6"_s);
        QCOMPARE(choices.fields, QStringList{u"联系人"_s});
        QCOMPARE(choices.limit, 2);
    }

    // The limit stays in force when the box is cleared later; remembered fields the table
    // lacks are left out; closing the window by its frame keeps the choice as well.
    void choicesLastTheSession()
    {
        // The aggregate order is fields, limit, limitTicked, as the checks below read them. 旧字段 is
        // not among the window's fields, so it must be dropped while 联系人, 订单编号 keep their order.
        ExportChoices choices{{u"联系人"_s, u"旧字段"_s, u"订单编号"_s}, 2, true};
        ExportFieldWindow window({u"订单编号"_s, u"联系人"_s}, choices);
        QCOMPARE(itemsOf(child<QListWidget>(&window, u"ListBox2"_s)), (QStringList{u"联系人"_s, u"订单编号"_s}));
        QVERIFY(child<QCheckBox>(&window, u"CheckBox1"_s)->isChecked());
        QCOMPARE(child<QSpinBox>(&window, u"SpinEdit1"_s)->value(), 2);
        child<QCheckBox>(&window, u"CheckBox1"_s)->click();
        child<QSpinBox>(&window, u"SpinEdit1"_s)->setValue(0);
        window.show();
        // close() stands for closing by the frame. The spin box set to 0 after unticking must not
        // reach choices.limit.
        window.close();
        QCOMPARE(choices.fields, (QStringList{u"联系人"_s, u"订单编号"_s}));
        QCOMPARE(choices.limit, 2);
        QVERIFY(!choices.limitTicked);
    }

    void exportsTheTableShown()
    {
        if (test::TableReader::python().isEmpty())
            QSKIP("no python3 with openpyxl");
        test::Desk desk(m_server->host());
        records::ui::RecordPage records(desk.module);
        QVERIFY(records.chooseTable(u"小表"_s));
        ExportChoices choices;
        // The answer names .xls, yet the file read back below is 小表.xlsx.
        m_prompter->answerSaveFile(m_dir->filePath(u"小表.xls"_s));
        QVERIFY(exportListing(desk, records, choices));
        // On a clean export the only prompter call expected is this save-file request with these
        // four arguments: no question and no message.
        const platform::ScriptedPrompter::Call asked{platform::ScriptedPrompter::Kind::SaveFile,
                                                     {u"请输入新生成的Excel文件名称"_s, QString(),
                                                      u"Microsoft文件(*.xlsx)|*.xlsx|CSV文件(*.csv)|*.csv"_s, u"xlsx"_s}};
        QCOMPARE(m_prompter->calls(), QList<platform::ScriptedPrompter::Call>{asked});
        QCOMPARE(m_status.constLast(), u"完成导出 2 条记录"_s);
        const QList<QStringList> expected{{u"订单编号"_s, u"邮政编码"_s, u"联系人"_s},
                                          {u"0001"_s, u"010010"_s, u"张三"_s},
                                          {u"0002"_s, u"100080"_s, u"李四"_s}};
        // Leading zeros in 0001 and 010010 come back intact, so these cells were written as text.
        QCOMPARE(readBack(u"小表.xlsx"_s), expected);
        QCOMPARE(accessRecords(desk), 1);
        // The three fields chosen in the window stay in choices for later exports in the session.
        QCOMPARE(choices.fields.size(), 3);
    }

    // Unsent edits are offered for saving first; saved, the file holds them; kept back, the
    // file holds what the server has and the edit still waits on the page.
    void unsentEditsOfferedFirst_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("keptBack") << false;
    }

    void unsentEditsOfferedFirst()
    {
        if (test::TableReader::python().isEmpty())
            QSKIP("no python3 with openpyxl");
        QFETCH(bool, save);
        test::Desk desk(m_server->host());
        records::ui::RecordPage records(desk.module);
        QVERIFY(records.chooseTable(u"小表"_s));
        // The record is put in edit mode and changed without being sent, so the export meets
        // unsent changes.
        QVERIFY(desk.module.khzl->edit());
        desk.module.khzl->setFieldValue(u"邮政编码"_s, u"000100"_s);
        ExportChoices choices;
        // The confirm answer is queued before the save-file answer, in the order the export asks
        // them.
        m_prompter->answerConfirm(save);
        m_prompter->answerSaveFile(m_dir->filePath(u"out.csv"_s));
        exportListing(desk, records, choices);
        QCOMPARE(m_prompter->questions(), QStringList{u"名录数据已经修改，是否保存再继续?"_s});
        // Row 1 is the first data row after the header. The saved edit shows 000100; the kept-back
        // one shows the server's 010010.
        QCOMPARE(readBack(u"out.csv"_s).value(1), (QStringList{u"0001"_s, save ? u"000100"_s : u"010010"_s, u"张三"_s}));
        QCOMPARE(desk.module.khzl->hasChanges(), !save);
    }

    // 取消 in the progress window: no file, no access record, and the clerk is told so.
    void cancelledInTheProgressWindow()
    {
        QStringList grow;
        // Each statement doubles the table, so thirteen rounds turn 2 records into 2 × 2^13 =
        // 16384.
        for (int round = 0; round < 13; ++round)
            grow << u"insert into 小表 (订单编号, 邮政编码, 联系人) select 订单编号, 邮政编码, 联系人 from 小表"_s;
        test::runAsAdministrator(m_server->host(), grow);
        test::Desk desk(m_server->host());
        records::ui::RecordPage records(desk.module);
        QVERIFY(records.chooseTable(u"小表"_s));
        ExportChoices choices;
        m_prompter->answerSaveFile(m_dir->filePath(u"out.xlsx"_s));
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, this, [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *progress = qobject_cast<QProgressDialog *>(widget))
                    progress->cancel();
            }
        });
        // A zero-interval timer fires on every event-loop pass, including inside the export's
        // modal windows. It cancels any QProgressDialog then showing and keeps firing until the
        // timer goes out of scope.
        cancel.start(0);
        QVERIFY(exportListing(desk, records, choices));
        QCOMPARE(m_prompter->messages(), QStringList{u"导出已取消，没有生成文件。"_s});
        // QDir::Hidden also catches hidden files, so the cancelled export must leave no file of
        // any kind behind.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The last status text after a cancel is empty, not a completion count.
        QCOMPARE(m_status.constLast(), QString());
        QCOMPARE(accessRecords(desk), 0);
    }

    void stopsEarly_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("someFields");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        const QStringList exporter{u"导出数据"_s};
        // A null file queues no save answer, since the export must stop before asking. An empty
        // file answers the save dialog with an empty name. A null message means no message is
        // expected.
        QTest::newRow("withoutTheRight") << QStringList{u"录入数据"_s} << true << QString() << u"无权导出数据！"_s;
        QTest::newRow("noFieldChosen") << exporter << false << QString() << u"请选择导出字段！"_s;
        QTest::newRow("saveDialogCancelled") << exporter << true << u""_s << QString();
        QTest::newRow("folderMissing") << exporter << true << u"no/such/out.xlsx"_s
                                       << u"不能正确操作Excel文件。可能是该文件已被其他程序打开,或系统错误。"_s;
    }

    void stopsEarly()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, someFields);
        QFETCH(QString, file);
        QFETCH(QString, message);
        // Adds 小李 in group 导出组 with only the given rights; the desk then logs in with the same two
        // strings.
        test::addAccount(m_server->host(), u"小李"_s, u"3"_s, u"导出组"_s, rights);
        test::Desk desk(m_server->host(), u"小李"_s, u"3"_s);
        records::ui::RecordPage records(desk.module);
        QVERIFY(records.chooseTable(u"小表"_s));
        ExportChoices choices;
        if (!file.isNull())
            m_prompter->answerSaveFile(file.isEmpty() ? QString() : m_dir->filePath(file));
        // The field window shows only when the account holds 导出数据; without it the export stops
        // before the window.
        QCOMPARE(exportListing(desk, records, choices, someFields), rights.contains(u"导出数据"_s));
        QCOMPARE(m_prompter->messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Every queued save answer must have been used up, so the last two rows do reach the save
        // prompt.
        QCOMPARE(m_prompter->pendingAnswers(), 0);
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!m_status.contains(u"完成导出 2 条记录"_s));
        // Counted on a separate administrator desk rather than through 小李's desk.
        test::Desk admin(m_server->host());
        QCOMPARE(accessRecords(admin), 0);
    }
};

JIANJIE_TEST_MAIN(ExportingUiTest)

#include "ExportingUiTest.moc"
