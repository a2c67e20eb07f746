/*
 * Drives the order import window against a fresh test server in each test. A test writes a
 * marketplace-style CSV into a temporary folder, opens a desk on 客户基本数据 and loads the file into an
 * ImportWindow. It may then edit the mapping boxes, queue the confirm answer and call importRows,
 * and finally count rows and 访问记录 entries on the server. The scripted prompter records each
 * question and message in place of dialogs, so answers must be queued before importRows asks. The
 * program folder points at a fresh temporary folder, so remembered mappings and the guide's start
 * file begin empty in each test.
 */
#include "TestMain.h"

#include "DataModule.h"
#include "Desk.h"
#include "FixtureFile.h"
#include "ImportGuideWindow.h"
#include "ImportWindow.h"
#include "OrderImport.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace jianjie;
using test::FixtureFile;

namespace {

// Table every test opens its desk on and counts rows in.
const QString table = u"客户基本数据"_s;

// What a marketplace export looks like: a title line above the header, blanks around a
// column name, a cell kept from spreadsheets as ="…", a column the table has no field for,
// and a total line at the end.
QString exportText(const QStringList &rows)
{
    // Lines end in CRLF and the header has six columns, so each row string carries five commas; a
    // trailing comma leaves 卖家备忘 empty.
    return u"集铺订单报表,,,,,\r\n"_s
           u"订单编号, 联系人 ,手机,邮政编码,数量,卖家备忘\r\n"_s
           + rows.join(u"\r\n"_s) + u"\r\n合计,,,,,\r\n"_s;
}

} // namespace

class ImportWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::Desk> m_desk;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<QTemporaryDir> m_programDir;
    // Lives as long as the test object, across all tests, so init clears the calls recorded by the
    // test before.
    platform::ScriptedPrompter m_prompter;

    // Needs the server made in init; where a test changes data through runAsOtherDesk, it calls
    // this afterwards so the desk opens on the changed data.
    void startDesk()
    {
        m_desk = std::make_unique<test::Desk>(m_server->host());
        QVERIFY(m_desk->open(table));
    }

    // Appends `where` to a count over the table; tests pass 1=1 to count every row.
    qint64 count(const QString &where)
    {
        return m_desk->number(u"select count(*) as count1 from 客户基本数据 where "_s + where);
    }

    QString write(const QString &name, const QByteArray &bytes) { return FixtureFile::write(*m_files, name, bytes); }

    // Boxes are named by file column counted from 1, as the messages for column 3, 手机, show; the
    // text is a target field number, and 0 leaves the column out.
    QLineEdit *box(exchange::ui::ImportWindow &window, int column)
    {
        return window.findChild<QLineEdit *>(u"mapping%1"_s.arg(column));
    }

private slots:
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_files = std::make_unique<QTemporaryDir>();
        m_programDir = std::make_unique<QTemporaryDir>();
        // A fresh root for each test, so nothing an earlier test remembered is found.
        settings::ProgramDir::setRoot(m_programDir->path());
        platform::Prompter::setInstance(&m_prompter);
        m_prompter.clearCalls();
    }

    void cleanup()
    {
        platform::Prompter::setInstance(nullptr);
        // The desk goes before the server whose host it was opened with.
        m_desk.reset();
        m_server.reset();
        settings::ProgramDir::setRoot({});
    }

    void storesEveryValueExactly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The first row keeps leading zeros in a 20-digit order number wrapped as ="…", in 手机 and
        // in 邮政编码; the second quotes a contact holding a comma and fills 卖家备忘, which no field
        // takes.
        const QString text = exportText({u"=\"00012345678901234567\",王小明,013800000001,010010,2,"_s,
                                         u"20230102000000000001,\"李,四\",13900000002,100080,1,加急"_s});
        // The same text in GBK and in UTF-8 with a byte order mark must store identical values.
        QTest::newRow("gbkExport") << FixtureFile::gbk(text);
        QTest::newRow("utf8WithBomExport") << FixtureFile::utf8WithBom(text);
    }

    void storesEveryValueExactly()
    {
        QFETCH(QByteArray, bytes);
        startDesk();
        const qint64 before = count(u"1=1"_s);
        exchange::ui::ImportWindow window(m_desk->module, write(u"orders.csv"_s, bytes));
        window.loadChosenFile();
        // 订单编号, 联系人, 手机, 邮政编码 and 数量 find their fields; 卖家备忘 has none.
        QCOMPARE(box(window, 1)->text(), u"2"_s);
        QCOMPARE(box(window, 2)->text(), u"4"_s);
        QCOMPARE(box(window, 6)->text(), u"0"_s);
        // Queued before importRows, which asks its question during the call.
        m_prompter.answerConfirm(true);
        window.importRows();

        QCOMPARE(m_prompter.questions(), QStringList{u"可以导入2条数据，不能导入0条，重复0条。\r开始导入吗？"_s});
        QCOMPARE(m_prompter.messages(), QStringList{u"共完成2条数据导入完成"_s});
        QCOMPARE(count(u"1=1"_s), before + 2);
        // 录入 and 对勾 come from the import itself, not the file; the ="…" wrapper is gone while the
        // leading zeros stay.
        QCOMPARE(count(u"订单编号='00012345678901234567' and 联系人='王小明' and 手机='013800000001' "
                       u"and 邮政编码='010010' and 数量=2 and 录入='admin' and 对勾='√'"_s),
                 1);
        QCOMPARE(count(u"订单编号='20230102000000000001' and 联系人='李,四' and 邮政编码='100080'"_s), 1);
        // One access record per import, carrying the stored total.
        QCOMPARE(m_desk->number(u"select count(*) as count1 from 访问记录 "
                                u"where 访问内容='导入数据到数据表文件:客户基本数据' and sql语句='共导入：2 条'"_s),
                 1);
    }

    // A row that does not fit, an order twice in the file and one the table holds are shown
    // before anything is stored, and only the good row goes in.
    void checksComeBeforeStoring()
    {
        startDesk();
        // Record 1's order number, reused below for a row the table already holds.
        const QString stored = m_desk->valueOf(table, 1, u"订单编号"_s).toString();
        QVERIFY(!stored.isEmpty());
        const qint64 before = count(u"1=1"_s);
        exchange::ui::ImportWindow window(
            m_desk->module, write(u"orders.csv"_s, FixtureFile::gbk(exportText({
                                                      u"A-1,甲,1,100000,1,"_s,
                                                      u"A-2,乙,1,100000,很多,"_s,
                                                      u"A-1,丙,1,100000,1,"_s,
                                                      stored + u",丁,1,100000,1,"_s,
                                                  }))));
        window.loadChosenFile();
        m_prompter.answerConfirm(true);
        window.importRows();

        // A-1 is the one good row, and A-2 has 很多 in 数量 and is refused. The second A-1 repeats the
        // file and the last row repeats the table, giving 1, 1 and 2.
        QCOMPARE(m_prompter.questions(), QStringList{u"可以导入1条数据，不能导入1条，重复2条。\r开始导入吗？"_s});
        QCOMPARE(count(u"1=1"_s), before + 1);
        QCOMPARE(count(u"联系人='甲'"_s), 1);
        QCOMPARE(count(u"联系人 in ('乙','丙','丁')"_s), 0);
    }

    void answeringNoStoresNothing()
    {
        startDesk();
        const qint64 before = count(u"1=1"_s);
        exchange::ui::ImportWindow window(m_desk->module,
                                          write(u"orders.csv"_s, FixtureFile::gbk(exportText({u"B-1,甲,1,100000,1,"_s}))));
        window.loadChosenFile();
        // Declining must leave no rows, no closing message and no import access record.
        m_prompter.answerConfirm(false);
        window.importRows();
        QCOMPARE(count(u"1=1"_s), before);
        QCOMPARE(m_prompter.messages(), QStringList{});
        QCOMPARE(m_desk->number(u"select count(*) as count1 from 访问记录 where 访问内容 like '导入数据%'"_s), 0);
    }

    // The clerk leaves 联系人 out once; the next report with the same header maps itself so.
    void correctedMappingIsUsedAgain()
    {
        startDesk();
        {
            exchange::ui::ImportWindow window(
                m_desk->module, write(u"monday.csv"_s, FixtureFile::gbk(exportText({u"C-1,甲,1,100000,1,"_s}))));
            window.loadChosenFile();
            // 0 leaves 联系人 out, so the stored row has it null.
            box(window, 2)->setText(u"0"_s);
            m_prompter.answerConfirm(true);
            window.importRows();
            QCOMPARE(count(u"订单编号='C-1' and 联系人 is null"_s), 1);
        }
        // Another folder, another file name and another encoding: only the header text matches
        // Monday's file.
        QTemporaryDir otherFolder;
        const QString tuesday = FixtureFile::write(otherFolder, u"tuesday.csv"_s,
                                                   FixtureFile::utf8WithBom(exportText({u"C-2,乙,1,100000,1,"_s})));
        exchange::ui::ImportWindow window(m_desk->module, tuesday);
        window.loadChosenFile();
        QCOMPARE(box(window, 1)->text(), u"2"_s);
        QCOMPARE(box(window, 2)->text(), u"0"_s);
    }

    void wrongBoxStopsBeforeReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("notANumber") << u"x"_s << u"第3列“手机”的对应号“x”不是数字"_s;
        // 99 and -1 both fall outside the range the message gives; only the column, its name and
        // the typed value change the text.
        QTest::newRow("pastTheLastField") << u"99"_s << u"第3列“手机”的对应号99超出范围，只能填0到33"_s;
        QTest::newRow("negative") << u"-1"_s << u"第3列“手机”的对应号-1超出范围，只能填0到33"_s;
    }

    void wrongBoxStopsBeforeReading()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        startDesk();
        const qint64 before = count(u"1=1"_s);
        exchange::ui::ImportWindow window(m_desk->module,
                                          write(u"orders.csv"_s, FixtureFile::gbk(exportText({u"D-1,甲,1,100000,1,"_s}))));
        window.loadChosenFile();
        box(window, 3)->setText(typed);
        // No answer is queued: the bad box must stop the import before the count question, so no
        // question is recorded.
        window.importRows();
        QCOMPARE(m_prompter.messages(), QStringList{message});
        QCOMPARE(m_prompter.questions(), QStringList{});
        QCOMPARE(count(u"1=1"_s), before);
    }

    // Without 录入数据 the record rules would refuse every row: nothing starts.
    void missingRightStopsBeforeReading()
    {
        // The right is removed through another connection before this desk opens.
        test::runAsOtherDesk(m_server->host(), {u"update 组权限 set 录入数据=0"_s});
        startDesk();
        const qint64 before = count(u"1=1"_s);
        exchange::ui::ImportWindow window(m_desk->module,
                                          write(u"orders.csv"_s, FixtureFile::gbk(exportText({u"E-1,甲,1,100000,1,"_s}))));
        window.loadChosenFile();
        // Again no answer is queued; the refusal comes before the file is read or anything is
        // asked.
        window.importRows();
        QCOMPARE(m_prompter.messages(), QStringList{u"无权录入数据，不能导入！"_s});
        QCOMPARE(count(u"1=1"_s), before);
    }

    // Two full batches and a part one: every row is counted once, by what the server stored.
    void batchesAddUp()
    {
        startDesk();
        const qint64 before = count(u"1=1"_s);
        QStringList rows;
        // Batches are 1000 rows, as the cancel test bears out by stopping at exactly 1000, so 2345
        // rows make 1000 + 1000 + 345.
        for (int i = 1; i <= 2345; ++i)
            rows << u"F-%1,收件人%1,1,100000,1,"_s.arg(i);
        exchange::ui::ImportWindow window(m_desk->module, write(u"big.csv"_s, FixtureFile::gbk(exportText(rows))));
        window.loadChosenFile();
        m_prompter.answerConfirm(true);
        window.importRows();
        // Renders the finished window at a fixed size into an image in the working folder; only
        // the save itself is checked.
        window.resize(1000, 680);
        QVERIFY(window.grab().save(u"Tindata_access.png"_s));
        QCOMPARE(m_prompter.messages(), QStringList{u"共完成2345条数据导入完成"_s});
        QCOMPARE(count(u"1=1"_s), before + 2345);
        QCOMPARE(count(u"订单编号 like 'F-%'"_s), 2345);
    }

    // An imported row carries what a typed one would, and an edit the record page has not
    // sent yet is still there after the import, to be saved.
    void importKeepsThePagesUnsentEdit()
    {
        startDesk();
        // The record page's dataset; post below ends the edit in it without sending it to the
        // server.
        data::ClientDataset &records = *m_desk->module.khzl;
        QVERIFY(records.first());
        const qlonglong id = records.fieldValue(u"ID"_s).toLongLong();
        QVERIFY(records.edit());
        records.setFieldValue(u"联系人"_s, u"未保存的改动"_s);
        // hasChanges stays true through the import, and saveDataset at the end is what sends the
        // edit.
        QVERIFY(records.post());
        exchange::ui::ImportWindow window(
            m_desk->module, write(u"orders.csv"_s, FixtureFile::gbk(exportText({u"K-1,赵六,13900000003,100081,3,"_s}))));
        window.loadChosenFile();
        m_prompter.answerConfirm(true);
        window.importRows();
        QCOMPARE(m_prompter.messages(), QStringList{u"共完成1条数据导入完成"_s});
        // The import fills the same bookkeeping fields a typed record gets, with 修改日期 equal to
        // 录入日期 on a new row.
        QCOMPARE(count(u"订单编号='K-1' and 录入='admin' and 录入组='管理员组' and 修改='admin' and 密级=0 "
                       u"and 对勾='√' and 录入日期 is not null and 修改日期=录入日期"_s),
                 1);

        QVERIFY(records.hasChanges());
        QCOMPARE(records.fieldValue(u"联系人"_s).toString(), u"未保存的改动"_s);
        QCOMPARE(m_desk->module.saveDataset(records), 0);
        // Checked by ID, so the saved edit landed on the record first edited.
        QCOMPARE(count(u"ID=%1 and 联系人='未保存的改动'"_s.arg(id)), 1);
    }

    // Cancel is taken between batches: what was sent stays and is what the report says.
    void cancelStopsAfterTheBatchInHand()
    {
        startDesk();
        const qint64 before = count(u"1=1"_s);
        QStringList rows;
        for (int i = 1; i <= 2500; ++i)
            rows << u"H-%1,收件人%1,1,100000,1,"_s.arg(i);
        const QString path = write(u"big.csv"_s, FixtureFile::gbk(exportText(rows)));
        // Runs the import without a window to reach its progress and cancel callbacks.
        exchange::OrderImport import(m_desk->module);
        import.loadTargets();
        // Filled by loadTargets on the line above, which must come first.
        const QStringList targets = import.targetNames();
        // Maps header names to target fields by name; 卖家备忘 finds none.
        const auto mapping = exchange::ColumnMapping::byName(
            {u"订单编号"_s, u"联系人"_s, u"手机"_s, u"邮政编码"_s, u"数量"_s, u"卖家备忘"_s}, targets);
        int done = 0;
        // The progress callback keeps the rows stored so far. The cancel callback is asked between
        // batches and says yes once 1000 are done, so no second batch is sent.
        const exchange::OrderImport::Report report = import.run(
            path, mapping, {}, {[&done](int rowsDone) { done = rowsDone; }, [&done] { return done >= 1000; }});
        QVERIFY(report.cancelled);
        QCOMPARE(report.stored, 1000);
        QCOMPARE(count(u"订单编号 like 'H-%'"_s), 1000);
        QCOMPARE(count(u"1=1"_s), before + 1000);
        // The access record reports what was stored before the cancel, not the 2500 rows in the
        // file.
        QCOMPARE(m_desk->number(u"select count(*) as count1 from 访问记录 "
                                u"where 访问内容='导入数据到数据表文件:客户基本数据' and sql语句='共导入：1000 条'"_s),
                 1);
    }

    void guideRemembersTheTick()
    {
        startDesk();
        const QString startFile = m_programDir->filePath(u"ts/start.txt"_s);
        // With no start file the guide is not shown at start.
        QVERIFY(!exchange::ui::ImportGuideWindow::showAtStart());
        QVERIFY(QDir(m_programDir->path()).mkpath(u"ts"_s));
        QFile file(startFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 0 in the start file turns the guide on at start.
        file.write("0\r\n");
        file.close();
        QVERIFY(exchange::ui::ImportGuideWindow::showAtStart());

        exchange::ui::ImportGuideWindow guide(m_desk->module);
        auto *tick = guide.findChild<QCheckBox *>(u"CheckBox1"_s);
        // The tick starts cleared while the file holds 0. Each click rewrites the file, 1 when
        // ticked and 0 when cleared, and showAtStart follows it at once.
        QVERIFY(!tick->isChecked());
        tick->click();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("1\r\n"));
        file.close();
        QVERIFY(!exchange::ui::ImportGuideWindow::showAtStart());
        tick->click();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("0\r\n"));
        // Clicking the tick never prompts.
        QCOMPARE(m_prompter.messages(), QStringList{});
    }
};

JIANJIE_TEST_MAIN(ImportWindowTest)

#include "ImportWindowTest.moc"
