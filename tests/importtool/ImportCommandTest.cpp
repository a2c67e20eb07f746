#include "TestMain.h"

#include "ConsolePrompter.h"
#include "Desk.h"
#include "FixtureFile.h"
#include "ImportCommand.h"
#include "ProgramDir.h"
#include "ServerFixture.h"

#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace jianjie;
using test::FixtureFile;

class ImportCommandTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    importtool::ConsolePrompter m_prompter;
    QString m_out;
    QString m_err;

    int run(const QStringList &arguments)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return importtool::ImportCommand::run(QStringList{u"jianjie-import"_s} + arguments, out, err);
    }

    qint64 count(const QString &where)
    {
        test::Desk desk(m_server->host());
        return desk.number(u"select count(*) as count1 from 客户基本数据 where "_s + where);
    }

    QString orders()
    {
        return FixtureFile::write(*m_dir, u"orders.csv"_s,
                                  FixtureFile::gbk(u"订单编号,联系人,邮政编码,数量\r\n"_s
                                                   u"=\"0099\",王,010010,1\r\n"_s
                                                   u"G-2,李,100080,两个\r\n"_s
                                                   u"G-3,张,200000,3\r\n"_s));
    }

private slots:
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        settings::ProgramDir::setRoot(m_dir->path());
        // The console prompter is a member, so it lives for the whole test object and cleanup only
        // clears the global pointer.
        platform::Prompter::setInstance(&m_prompter);
    }

    void cleanup()
    {
        platform::Prompter::setInstance(nullptr);
        m_server.reset();
        settings::ProgramDir::setRoot({});
    }

    void importsWhatTheCheckLetsThrough()
    {
        const qint64 before = count(u"1=1"_s);
        QCOMPARE(run({orders(), u"--table"_s, u"客户基本数据"_s, u"-H"_s, m_server->host()}), 0);
        QVERIFY2(m_out.contains(u"可以导入：2条\n不能导入：1条\n"_s), qPrintable(m_out));
        QVERIFY2(m_out.contains(u"第3行：字段“数量”不是数字"_s), qPrintable(m_out));
        QVERIFY2(m_out.contains(u"共完成2条数据导入完成\n"_s), qPrintable(m_out));
        QCOMPARE(count(u"1=1"_s), before + 2);
        // The spreadsheet-style =\"0099\" cell is stored as plain 0099 with its leading zeros, and
        // 录入 holds admin.
        QCOMPARE(count(u"订单编号='0099' and 邮政编码='010010' and 录入='admin'"_s), 1);
    }

    void dryRunStoresNothing()
    {
        const qint64 before = count(u"1=1"_s);
        // With --dry-run the check is still reported, but no completion line is printed and the
        // row count stays the same.
        QCOMPARE(run({orders(), u"--table"_s, u"客户基本数据"_s, u"-H"_s, m_server->host(), u"--dry-run"_s}), 0);
        QVERIFY2(m_out.contains(u"可以导入：2条\n"_s), qPrintable(m_out));
        QVERIFY(!m_out.contains(u"导入完成"_s));
        QCOMPARE(count(u"1=1"_s), before);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // The three refusals before any import expect exit code 2: no --table, an unknown table
        // and a missing file. The wrong password expects 1.
        QTest::newRow("noTable") << QStringList{u"x.csv"_s} << 2;
        QTest::newRow("unknownTable") << QStringList{u"@orders"_s, u"--table"_s, u"没有这个表"_s} << 2;
        QTest::newRow("missingFile") << QStringList{u"/nonexistent/x.csv"_s, u"--table"_s, u"客户基本数据"_s} << 2;
        QTest::newRow("wrongPassword") << QStringList{u"@orders"_s, u"--table"_s, u"客户基本数据"_s, u"-P"_s, u"wrong"_s}
                                       << 1;
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const qint64 before = count(u"1=1"_s);
        // @orders becomes a freshly written orders file, because its path under the per-test
        // folder is only known at run time.
        for (QString &argument : arguments) {
            if (argument == u"@orders"_s)
                argument = orders();
        }
        // -H with the fixture's host is appended to every row so each attempt reaches this test's
        // server.
        QCOMPARE(run(arguments + QStringList{u"-H"_s, m_server->host()}), exitCode);
        QVERIFY(!m_err.isEmpty());
        QCOMPARE(count(u"1=1"_s), before);
    }
};

JIANJIE_TEST_MAIN_CORE(ImportCommandTest)

#include "ImportCommandTest.moc"
