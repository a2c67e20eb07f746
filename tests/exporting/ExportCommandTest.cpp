/*
 * Runs the export command in-process against a fresh server in each test, capturing standard
 * output and error into strings. init builds 小表 with 默认表结构's columns and three rows, two of them
 * for 张三. Tests check the exit code, the printed lines, the files read back through a Python
 * openpyxl reader, and the export access records. A refused run must leave the output folder empty
 * and write no access record.
 */
#include "TestMain.h"

#include "ConsolePrompter.h"
#include "Desk.h"
#include "ExportChecks.h"
#include "ExportCommand.h"
#include "ServerFixture.h"
#include "TableReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace jianjie;

class ExportCommandTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    importtool::ConsolePrompter m_prompter;
    QString m_out;
    QString m_err;

    // Clears both captures, puts the program name first and the server host last, and returns the
    // command's exit code.
    int run(const QStringList &arguments)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return exporttool::ExportCommand::run(QStringList{u"jianjie-export"_s} + arguments + QStringList{u"-H"_s, m_server->host()},
                                              out, err);
    }

    // A separate desk is opened for each count.
    qint64 accessRecords()
    {
        test::Desk desk(m_server->host());
        return test::exportAccessRecords(desk, u"小表"_s);
    }

private slots:
    void initTestCase()
    {
        // Every test reads files back through this reader, so the whole class is skipped without
        // it.
        if (test::TableReader::python().isEmpty())
            QSKIP("no python3 with openpyxl");
    }

    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        platform::Prompter::setInstance(&m_prompter);
        // select top 0 into copies only the columns, so 小表 holds exactly the three rows inserted.
        test::runAsOtherDesk(m_server->host(),
                             {u"select top 0 * into 小表 from 默认表结构"_s,
                              u"insert into 小表 (订单编号, 邮政编码, 联系人) values ('0001', '010010', '张三')"_s,
                              u"insert into 小表 (订单编号, 邮政编码, 联系人) values ('0002', '100080', '李四')"_s,
                              u"insert into 小表 (订单编号, 邮政编码, 联系人) values ('0003', '020000', '张三')"_s});
    }

    void cleanup()
    {
        platform::Prompter::setInstance(nullptr);
        m_server.reset();
    }

    void exportsTheRecordsTheConditionSelects_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("written");
        QTest::newRow("workbook") << u"张三.xlsx"_s << u"0"_s << u"张三.xlsx"_s;
        // Limit 1 numbers the file even though its two records fit in one.
        QTest::newRow("csvWithALimit") << u"张三.csv"_s << u"1"_s << u"张三1.csv"_s;
    }

    void exportsTheRecordsTheConditionSelects()
    {
        QFETCH(QString, file);
        QFETCH(QString, limit);
        QFETCH(QString, written);
        // Fields come out in the order given, not the table's order, and only the two 张三 records
        // are written.
        QCOMPARE(run({u"--table"_s, u"小表"_s, u"--where"_s, u"联系人 = '张三'"_s, u"--fields"_s, u"邮政编码, 订单编号"_s,
                      u"--limit"_s, limit, u"--out"_s, m_dir->filePath(file)}),
                 0);
        QCOMPARE(m_out, u"完成导出 2 条记录\n%1\n"_s.arg(m_dir->filePath(written)));
        // Leading zeros survive as text in both formats.
        QCOMPARE(test::TableReader::read({m_dir->filePath(written)}).value(0).rows,
                 (QList<QStringList>{{u"邮政编码"_s, u"订单编号"_s}, {u"010010"_s, u"0001"_s}, {u"020000"_s, u"0003"_s}}));
        QCOMPARE(accessRecords(), 1);
    }

    void everyFieldWithoutFields()
    {
        QCOMPARE(run({u"--table"_s, u"小表"_s, u"--out"_s, m_dir->filePath(u"all.xlsx"_s)}), 0);
        const QList<QStringList> rows = test::TableReader::read({m_dir->filePath(u"all.xlsx"_s)}).value(0).rows;
        // Header plus three records; the third row is record ID 2 with 数据编号 empty.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).mid(0, 3), (QStringList{u"ID"_s, u"数据编号"_s, u"订单编号"_s}));
        QCOMPARE(rows.at(2).mid(0, 3), (QStringList{u"2"_s, u""_s, u"0002"_s}));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        const QStringList table{u"--table"_s, u"小表"_s};
        // refusals replaces @ with the folder's path, since these rows are built before init makes
        // that folder.
        const QStringList out{u"--out"_s, u"@/out.xlsx"_s};
        // Exit code 2 is for bad arguments, 1 for login and rights, and 3 for a failure once the
        // server or the file was reached, as these rows expect.
        QTest::newRow("noOut") << table << 2 << u"usage"_s;
        QTest::newRow("negativeLimit") << table + out + QStringList{u"--limit"_s, u"-1"_s} << 2 << u"usage"_s;
        QTest::newRow("unknownTable") << QStringList{u"--table"_s, u"没有这个表"_s} + out << 2 << u"no record table"_s;
        QTest::newRow("unknownField") << table + out + QStringList{u"--fields"_s, u"订单编号,没有"_s} << 2 << u"no field 没有"_s;
        QTest::newRow("wrongPassword") << table + out + QStringList{u"-P"_s, u"wrong"_s} << 1 << u"cannot log in"_s;
        QTest::newRow("conditionTheServerRefuses") << table + out + QStringList{u"--where"_s, u"没有 = 1"_s} << 3 << u"数据打开失败!"_s;
        QTest::newRow("folderMissing") << table + QStringList{u"--out"_s, u"@/no/out.xlsx"_s} << 3
                                       << u"不能正确操作Excel文件。可能是该文件已被其他程序打开,或系统错误。"_s;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        for (QString &argument : arguments)
            argument.replace(u"@"_s, m_dir->path());
        QCOMPARE(run(arguments), exitCode);
        QVERIFY2(m_err.contains(said), qPrintable(m_err));
        // Hidden files are listed too, so no leftover file of any kind passes.
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QCOMPARE(accessRecords(), 0);
    }

    void refusedWithoutTheRight()
    {
        // Removed through another connection; the command must refuse with exit 1 and exactly this
        // line.
        test::runAsOtherDesk(m_server->host(), {u"update 组权限 set 导出数据 = 0"_s});
        QCOMPARE(run({u"--table"_s, u"小表"_s, u"--out"_s, m_dir->filePath(u"out.xlsx"_s)}), 1);
        QCOMPARE(m_err, u"无权导出数据！\n"_s);
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

JIANJIE_TEST_MAIN_CORE(ExportCommandTest)

#include "ExportCommandTest.moc"
