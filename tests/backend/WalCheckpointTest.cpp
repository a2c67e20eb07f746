#include "SqliteBackend.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace jianjie;
using namespace jianjie::server;

// Saves commit without copying the write-ahead log back into the file themselves; the copying
// still happens, so the rows reach the file and the log does not grow without end.
class WalCheckpointTest : public QObject {
    Q_OBJECT

private slots:
    void rowsReachTheFileWhileTheConnectionStaysOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orders.db"));
        SqliteBackend backend(path);
        std::unique_ptr<Connection> connection = backend.connect();
        connection->execute(QStringLiteral("create table 订单 (ID int identity, 买家留言 varchar(2000))"));
        // About 4 MB, well past the mark, in commits of 40 rows as saves make them.
        const QString note(1000, QLatin1Char('x'));
        for (int save = 0; save < 100; ++save) {
            connection->begin();
            for (int row = 0; row < 40; ++row)
                connection->runPrepared(QStringLiteral("INSERT INTO \"订单\" (\"买家留言\") VALUES (?1)"), {note}, nullptr);
            connection->commit();
        }
        QElapsedTimer waited;
        waited.start();
        while (QFileInfo(path).size() < 3'000'000 && waited.elapsed() < 20'000)
            QThread::msleep(20);
        QVERIFY2(QFileInfo(path).size() >= 3'000'000, qPrintable(QString::number(QFileInfo(path).size())));
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() < 8'000'000);
    }
};

JIANJIE_TEST_MAIN_CORE(WalCheckpointTest)
#include "WalCheckpointTest.moc"
