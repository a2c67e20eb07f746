/*
 * Runs twenty client sessions on threads against one server process for twelve rounds. In each
 * round every desk reads the same page and builds a set of edits: some of its own rows, one shared
 * row, one contested row and one insert. All desks then save at the same moment, between two
 * barrier waits. Each desk's edits and the server's answer go into a per-desk, per-round Save
 * slot, which only that desk's thread writes and which is read only after every thread has joined.
 * The expected table is then replayed from the accepted edits and compared with what the database
 * holds, along with refusal counts and server crashes.
 */
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "ServiceConnection.h"
#include "TestMain.h"

#include <barrier>
#include <map>
#include <mutex>
#include <thread>

using namespace jianjie;
using data::FieldDef;
using data::RowChange;
using data::RowValues;
using data::ServiceConnection;

namespace {

constexpr int sessionCount = 20;
constexpr int roundCount = 12;
constexpr int hotRows = 5;          // IDs 1..5: every desk edits the same one each round
constexpr int firstContested = 6;   // ID 6 + round: half the desks edit it, the others delete it
constexpr int firstOwnRow = 21;     // from here on, ID % sessionCount names the desk that owns a row

// Provider used by every page read and every save; the final check reads through s1_dp instead.
const QString khzl = QStringLiteral("khzl_dp");
const QString table = QStringLiteral("客户基本数据");
// Every save writes one token into all three, so a half-written row shows.
const QStringList tokenFields{QStringLiteral("联系人"), QStringLiteral("公司名称"), QStringLiteral("备注")};

// Builds the query used both to read a page and to save: up to 3000 rows from the smallest ID
// upward. The inner select returns the first ID, and max over that single row gives it back. Its
// lines are joined with CRLF.
QString pageQuery()
{
    return QStringList{QStringLiteral("select top 3000 * from ") + table, QStringLiteral("where id>="),
                       QStringLiteral("(select max(ID) from "),
                       QStringLiteral("(select top 1 ID from ") + table + QStringLiteral("  order by ID) as T)"),
                       QStringLiteral(" order by id")}
        .join(QStringLiteral("\r\n"));
}

// Matches field names case-insensitively and returns the first match, or -1 when none matches;
// readPage uses it for the ID column and the three token columns.
int fieldIndex(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Rows are keyed by ID so that an edit can look up its before image; id and tokens hold column
// positions, with tokens in tokenFields order.
struct Page {
    QList<FieldDef> fields;
    std::map<qint64, RowValues> rows;
    int id = -1;
    QList<int> tokens;
};

// One page read in packets of 100; a row whose three token fields differ is half-written.
Page readPage(ServiceConnection &connection, QStringList *faults)
{
    Page page;
    auto result = connection.openQuery(khzl, pageQuery(), 100);
    page.fields = result.fields;
    page.id = fieldIndex(page.fields, QStringLiteral("ID"));
    for (const QString &name : tokenFields)
        page.tokens << fieldIndex(page.fields, name);
    QList<RowValues> rows = result.rows;
    bool atEnd = result.atEnd;
    // The first packet comes with openQuery; further packets of 100 are fetched on the same cursor
    // until the server flags the end.
    while (!atEnd) {
        auto packet = connection.fetch(result.cursor, 100);
        rows += packet.rows;
        atEnd = packet.atEnd;
    }
    // Each row is compared against its first token column. A mismatch adds one fault per differing
    // column, so a row with two stale fields is reported twice.
    for (const RowValues &row : std::as_const(rows)) {
        const QString token = row.at(page.tokens.at(0)).toString();
        for (int column : std::as_const(page.tokens)) {
            if (row.at(column).toString() != token)
                *faults << QStringLiteral("row %1 is half-written").arg(row.at(page.id).toLongLong());
        }
        page.rows.emplace(row.at(page.id).toLongLong(), row);
    }
    return page;
}

// row is taken by value, so the caller's row is left untouched and the copy comes back with the
// token in all three token columns.
RowValues withToken(const Page &page, RowValues row, const QString &token)
{
    for (int column : page.tokens)
        row[column] = token;
    return row;
}

// What one desk sent in one round and what the server said.
struct Save {
    // Own, Hot and Contested edit existing rows, while New inserts. After the threads join, Hot
    // and Contested refusals count as expected, and any Own or New refusal is a fault.
    enum class Target { Own, Hot, Contested, New };
    struct Edit {
        Target target;
        RowChange::Kind kind;
        qint64 id;  // 0 for a new row
        QString token;
    };
    QList<Edit> edits;
    data::ApplyResult result;
    // Set only once applyUpdates has returned, so the final tally skips a save that threw or that
    // had no changes.
    bool done = false;
};

} // namespace

// Twenty desks on one server at once, as a shop's busy morning: page reads, edits of
// their own rows and of rows others edit too, saves. The table must end exactly as
// the saves that were accepted say, and every refusal must be one that had to be.
class ConcurrentSavesTest : public QObject {
    Q_OBJECT

private slots:
    void twentyDesksSaveAtOnce();
};

void ConcurrentSavesTest::twentyDesksSaveAtOnce()
{
    test::ServerFixture::Database database;
    test::ServerProcess server(database.dbOption());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    ServiceConnection admin;
    admin.setHost(server.host());
    admin.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    // Resets the three token columns of every row to 'i', the value the expected map starts from.
    admin.execute(QStringLiteral("runsql_dp"), QStringLiteral("update %1 set 联系人='i', 公司名称='i', 备注='i'").arg(table));
    QStringList faults;
    const Page start = readPage(admin, &faults);
    // Own rows are picked from IDs up to 300, so a smaller seed would leave desks without the
    // three own rows their edits need.
    QVERIFY2(start.rows.size() >= 300, "the seed has a few hundred orders");
    // Contested rows 6..17 (6 plus rounds 0..11) must stay below the first own row, 21, so that no
    // own edit touches a contested row.
    QVERIFY(firstContested + roundCount <= firstOwnRow);

    // One Save slot per desk and round. Each thread writes only its own desk's slots, so no lock
    // guards them, and the main thread reads them only after join.
    std::vector<std::vector<Save>> saves(sessionCount, std::vector<Save>(roundCount));
    std::mutex faultMutex;
    // Each desk arrives twice per round and the count equals the number of desks, so a desk that
    // missed an arrival would leave the others waiting.
    std::barrier sync(sessionCount);
    std::atomic<int> pageReads = 0;

    auto desk = [&](int s) {
        QStringList own;
        auto report = [&](const QString &fault) {
            std::lock_guard lock(faultMutex);
            faults << QStringLiteral("desk %1: %2").arg(s).arg(fault);
        };
        ServiceConnection connection;
        // A failed login is reported, but the desk still runs its rounds, because leaving the loop
        // would stop it arriving at the barrier.
        try {
            connection.setHost(server.host());
            connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
        } catch (const std::exception &e) {
            report(QString::fromUtf8(e.what()));
        }
        for (int round = 0; round < roundCount; ++round) {
            Save &save = saves[s][round];
            Page page;
            QList<RowChange> changes;
            sync.arrive_and_wait();  // nobody saves while the desks read
            try {
                QStringList pageFaults;
                page = readPage(connection, &pageFaults);
                ++pageReads;
                for (const QString &fault : std::as_const(pageFaults))
                    report(fault);
                // Each edit gets a token unique to desk, round and position; for example, desk 3's
                // third edit in round 7 is s3r7e2. Inserts send an empty before and a blank row
                // carrying the token. Modifies send the page row as before and the tokened copy as
                // after. Deletes send an empty after. page.rows.at throws std::out_of_range for an
                // ID missing from the page, and the catch below reports it.
                auto add = [&](Save::Target target, RowChange::Kind kind, qint64 id) {
                    const QString token = QStringLiteral("s%1r%2e%3").arg(s).arg(round).arg(save.edits.size());
                    save.edits << Save::Edit{target, kind, id, token};
                    if (kind == RowChange::Kind::Insert) {
                        changes << RowChange{kind, {}, withToken(page, RowValues(page.fields.size()), token)};
                        return;
                    }
                    const RowValues &before = page.rows.at(id);
                    changes << RowChange{kind, before, kind == RowChange::Kind::Delete ? RowValues() : withToken(page, before, token)};
                };
                QList<qint64> ownRows;
                // Own rows are IDs 21..300 whose remainder by 20 is the desk's index: desk 1 owns
                // 21, 41, ..., 281, and desk 0 owns 40, 60, ..., 300, fourteen each as far as the
                // page still holds them.
                for (const auto &[id, row] : page.rows)
                    if (id >= firstOwnRow && id <= 300 && id % sessionCount == s)
                        ownRows << id;
                // Two own rows are modified each round, and in every fourth round (3, 7, 11) a
                // third is deleted. The position steps by two per round and wraps at the list
                // size; with 14 rows, round 3 modifies positions 6 and 7 and deletes position 8.
                if (ownRows.size() >= 3) {
                    add(Save::Target::Own, RowChange::Kind::Modify, ownRows.at((2 * round) % ownRows.size()));
                    add(Save::Target::Own, RowChange::Kind::Modify, ownRows.at((2 * round + 1) % ownRows.size()));
                    if (round % 4 == 3)
                        add(Save::Target::Own, RowChange::Kind::Delete, ownRows.at((2 * round + 2) % ownRows.size()));
                }
                // Half the desks list the two shared rows the other way round, as a clerk
                // edits rows in any order; the server must not deadlock on them.
                const auto hot = [&] { add(Save::Target::Hot, RowChange::Kind::Modify, 1 + round % hotRows); };
                // Odd desks delete row 6 + round and even desks modify it, so ten deletes and ten
                // modifies compete for the same row.
                const auto contested = [&] {
                    add(Save::Target::Contested, s % 2 ? RowChange::Kind::Delete : RowChange::Kind::Modify,
                        firstContested + round);
                };
                if (s % 2) {
                    contested();
                    hot();
                } else {
                    hot();
                    contested();
                }
                // Every round ends with one insert, giving five edits a round, plus a delete every
                // fourth round.
                add(Save::Target::New, RowChange::Kind::Insert, 0);
            } catch (const std::exception &e) {
                report(QString::fromUtf8(e.what()));
            }
            sync.arrive_and_wait();  // everyone saves at once, reading pages in between
            try {
                // A desk whose preparation threw before gathering any change does not save. One
                // that threw part-way still saves the changes gathered so far.
                if (!changes.isEmpty()) {
                    save.result = connection.applyUpdates(khzl, pageQuery(), page.fields, changes);
                    save.done = true;
                }
                QStringList pageFaults;
                // Reading again while other desks may still be saving checks that no half-written
                // row is ever visible.
                readPage(connection, &pageFaults);
                ++pageReads;
                for (const QString &fault : std::as_const(pageFaults))
                    report(fault);
            } catch (const std::exception &e) {
                report(QString::fromUtf8(e.what()));
            }
        }
    };
    std::vector<std::thread> desks;
    for (int s = 0; s < sessionCount; ++s)
        desks.emplace_back(desk, s);
    for (std::thread &thread : desks)
        thread.join();

    // The table as the accepted saves say, round by round.
    std::map<qint64, QString> expected;
    // Every row in the seed starts out expected to hold 'i'.
    for (const auto &[id, row] : start.rows)
        expected.emplace(id, QStringLiteral("i"));
    int edits = 0;
    int refused = 0;
    int expectedRefused = 0;
    // Rounds are replayed in order, because later edits and deletes build on earlier ones. Within
    // a round, desks touch separate own and new rows, and each shared row has at most one accepted
    // edit, so desk order does not matter.
    for (int round = 0; round < roundCount; ++round) {
        int hotWinners = 0;
        int contestedWinners = 0;
        for (int s = 0; s < sessionCount; ++s) {
            const Save &save = saves[s][round];
            if (!save.done)
                continue;
            edits += int(save.edits.size());
            refused += save.result.refusedCount;
            int insert = 0;
            // Every refusal must carry the server's conflict message; any other reason is a fault,
            // whichever edit it hit.
            for (const QString &reason : save.result.refusedReasons) {
                if (!reason.startsWith(QStringLiteral("the row was changed or deleted by another user")))
                    faults << QStringLiteral("desk %1 round %2: refused for a reason no clerk caused: %3").arg(s).arg(round).arg(reason);
            }
            for (int e = 0; e < save.edits.size(); ++e) {
                const Save::Edit &edit = save.edits.at(e);
                // refusedIndexes holds positions in the list of changes sent, which follows the
                // order of save.edits.
                const bool accepted = !save.result.refusedIndexes.contains(e);
                qint64 id = edit.id;
                // The n-th insert edit takes the n-th returned ID; QList::value yields 0 when
                // fewer IDs came back.
                if (edit.kind == RowChange::Kind::Insert)
                    id = save.result.insertedIds.value(insert++);
                // Each hot and contested edit counts as a possible refusal; two per round are
                // taken back below for the single winner of each.
                if (edit.target == Save::Target::Hot) {
                    hotWinners += accepted;
                    ++expectedRefused;
                } else if (edit.target == Save::Target::Contested) {
                    contestedWinners += accepted;
                    ++expectedRefused;
                } else if (!accepted) {
                    faults << QStringLiteral("desk %1 round %2: %3 refused: %4")
                                  .arg(s).arg(round).arg(edit.token, save.result.refusedReasons.value(save.result.refusedIndexes.indexOf(e)));
                }
                if (!accepted)
                    continue;
                if (edit.kind == RowChange::Kind::Delete)
                    expected.erase(id);
                else
                    expected[id] = edit.token;
            }
        }
        // Of desks that all saw the same row, exactly one may change it.
        expectedRefused -= 2;
        // With all 20 desks saving, 40 hot and contested edits were counted, so 38 refusals are
        // expected for that round.
        if (hotWinners != 1 || contestedWinners != 1)
            faults << QStringLiteral("round %1: %2 saves of the shared row and %3 of the contested row accepted")
                          .arg(round).arg(hotWinners).arg(contestedWinners);
    }

    // Reads every row through a separate provider: column 0 is ID, and columns 1 to 3 are the
    // token fields in tokenFields order.
    const auto stored = admin.openQuery(QStringLiteral("s1_dp"),
                                        QStringLiteral("select ID, 联系人, 公司名称, 备注 from %1 order by ID").arg(table), 0);
    std::map<qint64, QString> actual;
    for (const RowValues &row : stored.rows) {
        const QString token = row.at(1).toString();
        if (row.at(2).toString() != token || row.at(3).toString() != token)
            faults << QStringLiteral("row %1 is half-written").arg(row.at(0).toLongLong());
        actual.emplace(row.at(0).toLongLong(), token);
    }
    // lost counts expected rows that are missing or hold another token, plus stored rows that no
    // save accounts for.
    int lost = 0;
    for (const auto &[id, token] : expected) {
        const auto it = actual.find(id);
        if (it == actual.end() || it->second != token) {
            ++lost;
            faults << QStringLiteral("row %1 should hold %2 but holds %3")
                          .arg(id).arg(token, it == actual.end() ? QStringLiteral("nothing") : it->second);
        }
    }
    for (const auto &[id, token] : actual) {
        if (!expected.count(id)) {
            ++lost;
            faults << QStringLiteral("row %1 (%2) should not be there").arg(id).arg(token);
        }
    }
    const bool serverAlive = server.isRunning();
    // A server that is no longer running at the end counts as one more crash.
    const int crashes = server.crashes() + (serverAlive ? 0 : 1);
    qInfo("%s: sessions %d, rounds %d, saves %d, edits %d, page reads %d, refused %d (expected %d), lost %d, crashes %d",
          database.isPostgres() ? "PostgreSQL" : "SQLite", sessionCount, roundCount, sessionCount * roundCount, edits,
          pageReads.load(), refused, expectedRefused, lost, crashes);
    // Only the first 20 faults are printed.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    // Five edits per desk per round, plus one delete in each of rounds 3, 7 and 11: 20 × 12 × 5 +
    // 20 × 3 = 1260.
    QCOMPARE(edits, sessionCount * roundCount * 5 + sessionCount * (roundCount / 4));
    QCOMPARE(refused, expectedRefused);
    QCOMPARE(lost, 0);
    QCOMPARE(crashes, 0);
    QVERIFY(server.stop());
}

JIANJIE_TEST_MAIN_CORE(ConcurrentSavesTest)
#include "ConcurrentSavesTest.moc"
