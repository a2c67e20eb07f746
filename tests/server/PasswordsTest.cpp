/*
 * Tests password hashing, the login throttle and the parsing of peer addresses. PasswordHash::make
 * must give a salted argon2id string that verify accepts only for the exact password and never for
 * a stored value that is not such a hash. LoginThrottle is driven by admit before each attempt and
 * finish after it with an Outcome, on a clock the test advances by hand. Failures are counted per
 * account and per address, and the expected wait grows with them. PeerAddress must tell loopback
 * peers from others and extract the host from strings of the form scheme:address.
 */
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "PeerAddress.h"
#include "TestMain.h"

using namespace jianjie::server;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// A clock the test moves by hand.
struct ManualClock {
    // Starts at a fixed point past the clock's epoch; only the time the tests add to it matters.
    LoginThrottle::Clock::time_point now{seconds(100000)};
};

} // namespace

// Hashes, the login throttle and who counts as the server's own machine.
class PasswordsTest : public QObject {
    Q_OBJECT

private slots:
    void hashOpensOnlyItsPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("samePassword") << u"秘密2024"_s << u"秘密2024"_s << true;
        QTest::newRow("oneLetterOff") << u"秘密2024"_s << u"秘密2025"_s << false;
        QTest::newRow("letterCaseDiffers") << u"Secret"_s << u"secret"_s << false;
        QTest::newRow("trailingBlank") << u"abc"_s << u"abc "_s << false;
        QTest::newRow("emptyTyped") << u"abc"_s << QString() << false;
    }

    void hashOpensOnlyItsPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        const QString hash = PasswordHash::make(password);
        // The hash must be in argon2id form, fit within maxLength, and not contain the password in
        // clear.
        QVERIFY(hash.startsWith(u"$argon2id$"));
        QVERIFY(hash.size() <= PasswordHash::maxLength);
        QVERIFY(!hash.contains(password));
        QCOMPARE(PasswordHash::verify(hash, typed), opens);
    }

    void hashesOfOnePasswordDiffer()
    {
        // Salted: equal passwords of two accounts do not show as equal hashes.
        QVERIFY(PasswordHash::make(u"1"_s) != PasswordHash::make(u"1"_s));
    }

    void storedValuesThatAreNoHash_data()
    {
        QTest::addColumn<QString>("stored");
        // Values that are not a hash of the typed password: clear text, empty, a real hash cut
        // short, and a hash of another scheme. verify must reject typing the stored value itself
        // as well as "1".
        QTest::newRow("clearTextEqualToTyped") << u"1"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("cutShort") << PasswordHash::make(u"1"_s).left(40);
        QTest::newRow("otherScheme") << u"$2y$10$abcdefghijklmnopqrstuv"_s;
    }

    void storedValuesThatAreNoHash()
    {
        QFETCH(QString, stored);
        QVERIFY(!PasswordHash::verify(stored, stored));
        QVERIFY(!PasswordHash::verify(stored, u"1"_s));
    }

    void throttleWaits_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("sinceLastFailureMs");
        QTest::addColumn<int>("waitMs");
        // Expected waits: four failures are free, the fifth costs 1000 ms, and each further one
        // doubles it, 1000·2^(n−5). So 9 gives 16000, and 10 would give 32000 but stops at the
        // 30000 cap. The wait counts from the last failure, so 5 failures and 400 ms later leave
        // 600.
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("fourAreFree") << 4 << 0 << 0;
        QTest::newRow("fifthStartsOneSecond") << 5 << 0 << 1000;
        QTest::newRow("partOfTheSecondGone") << 5 << 400 << 600;
        QTest::newRow("secondOver") << 5 << 1000 << 0;
        QTest::newRow("sixthDoubles") << 6 << 0 << 2000;
        QTest::newRow("ninthIsSixteen") << 9 << 0 << 16000;
        QTest::newRow("tenthReachesCap") << 10 << 0 << 30000;
        QTest::newRow("manyStayAtCap") << 200 << 0 << 30000;
        QTest::newRow("capRunsOut") << 200 << 30000 << 0;
    }

    void throttleWaits()
    {
        QFETCH(int, failures);
        QFETCH(int, sinceLastFailureMs);
        QFETCH(int, waitMs);
        ManualClock clock;
        // The throttle reads time only through this callable, so moving clock.now moves it.
        LoginThrottle throttle([&clock] { return clock.now; });
        for (int i = 0; i < failures; ++i) {
            // A wrong password from another desk each time: the account alone is slowed.
            const QString desk = u"10.0.0.%1"_s.arg(i);
            // Each failure comes from a new address, so only the account's count reaches the wait
            // being tested.
            QVERIFY(!throttle.admit(u"admin"_s, desk).busy);
            throttle.finish(u"admin"_s, desk, LoginThrottle::Outcome::Failed);
        }
        clock.now += milliseconds(sinceLastFailureMs);
        const LoginThrottle::Admission admission = throttle.admit(u"admin"_s, u"10.9.9.9"_s);
        QVERIFY(!admission.busy);
        QCOMPARE(admission.wait.count(), waitMs);
        // Undecided closes the admitted attempt without counting it as a failure or a success.
        throttle.finish(u"admin"_s, u"10.9.9.9"_s, LoginThrottle::Outcome::Undecided);
        // Other accounts from other desks never wait for it.
        QCOMPARE(throttle.admit(u"clerk"_s, u"10.8.8.8"_s).wait.count(), 0);
    }

    void throttleCountsAddressesAcrossAccounts()
    {
        ManualClock clock;
        LoginThrottle throttle([&clock] { return clock.now; });
        // Six failures from one address, each on a different account, add up on that address:
        // admin from it waits 2000 ms, as a sixth failure would, while admin from another address
        // waits nothing.
        for (int i = 0; i < 6; ++i) {
            const QString account = u"guess%1"_s.arg(i);
            throttle.admit(account, u"10.0.0.7"_s);
            throttle.finish(account, u"10.0.0.7"_s, LoginThrottle::Outcome::Failed);
        }
        QCOMPARE(throttle.admit(u"admin"_s, u"10.0.0.7"_s).wait, milliseconds(2000));
        QCOMPARE(throttle.admit(u"admin"_s, u"10.0.0.8"_s).wait, milliseconds(0));
    }

    void successResetsAndUndecidedChangesNothing()
    {
        ManualClock clock;
        LoginThrottle throttle([&clock] { return clock.now; });
        const auto fail = [&](int times) {
            for (int i = 0; i < times; ++i) {
                throttle.admit(u"admin"_s, u"10.0.0.1"_s);
                throttle.finish(u"admin"_s, u"10.0.0.1"_s, LoginThrottle::Outcome::Failed);
            }
        };
        // Five failures give a 1000 ms wait, and an Undecided attempt leaves it there. A success
        // then clears it, so four later failures are free again.
        fail(5);
        throttle.admit(u"admin"_s, u"10.0.0.1"_s);
        throttle.finish(u"admin"_s, u"10.0.0.1"_s, LoginThrottle::Outcome::Undecided);
        QCOMPARE(throttle.admit(u"admin"_s, u"10.0.0.1"_s).wait, milliseconds(1000));
        throttle.finish(u"admin"_s, u"10.0.0.1"_s, LoginThrottle::Outcome::Succeeded);
        QCOMPARE(throttle.admit(u"admin"_s, u"10.0.0.1"_s).wait, milliseconds(0));
        throttle.finish(u"admin"_s, u"10.0.0.1"_s, LoginThrottle::Outcome::Undecided);
        // Counting starts again from nothing.
        fail(4);
        QCOMPARE(throttle.admit(u"admin"_s, u"10.0.0.1"_s).wait, milliseconds(0));
    }

    void parallelGuessesGainNothing()
    {
        ManualClock clock;
        LoginThrottle throttle([&clock] { return clock.now; });
        // After one failed guess, four more at once are the free ones; the next must wait for them to end.
        QVERIFY(!throttle.admit(u"admin"_s, u"10.0.0.0"_s).busy);
        throttle.finish(u"admin"_s, u"10.0.0.0"_s, LoginThrottle::Outcome::Failed);
        // These four are admitted while still open, beside the one recorded failure.
        for (int i = 1; i < 5; ++i)
            QVERIFY(!throttle.admit(u"admin"_s, u"10.0.0.%1"_s.arg(i)).busy);
        // A fifth open attempt is refused as busy rather than given a wait, because the open ones
        // have not yet finished.
        QVERIFY(throttle.admit(u"admin"_s, u"10.0.0.9"_s).busy);
        for (int i = 1; i < 5; ++i)
            throttle.finish(u"admin"_s, u"10.0.0.%1"_s.arg(i), LoginThrottle::Outcome::Failed);
        // Once the four finish as failures, the count is five and the next attempt is admitted
        // with the fifth failure's 1000 ms.
        const LoginThrottle::Admission next = throttle.admit(u"admin"_s, u"10.0.0.9"_s);
        QVERIFY(!next.busy);
        QCOMPARE(next.wait, milliseconds(1000));
        // While it waits, a second slowed attempt is turned away instead of waiting beside it.
        QVERIFY(throttle.admit(u"admin"_s, u"10.0.0.10"_s).busy);
    }

    void desksLoggingInAtOnceAreNotHeldUp()
    {
        ManualClock clock;
        LoginThrottle throttle([&clock] { return clock.now; });
        // Twenty desks opening the shop with one account, all from one address.
        for (int i = 0; i < 20; ++i) {
            // No failures are recorded, so twenty attempts left open are neither busy nor made to
            // wait.
            const LoginThrottle::Admission admission = throttle.admit(u"admin"_s, u"127.0.0.1"_s);
            QVERIFY2(!admission.busy, qPrintable(QString::number(i)));
            QCOMPARE(admission.wait, milliseconds(0));
        }
    }

    void loopbackPeers_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("loopback");
        QTest::addColumn<QString>("host");
        // Any 127.x address and the IPv6 loopback count, also in IPv4-mapped form, and so does a
        // unix socket, whose host is the whole string. A host name, an unknown scheme or a bare
        // word does not count, and for the last two the host is returned unchanged. Ports and IPv6
        // brackets are stripped from the host.
        QTest::newRow("ipv4Loopback") << u"ipv4:127.0.0.1:50312"_s << true << u"127.0.0.1"_s;
        QTest::newRow("otherLoopbackOf127") << u"ipv4:127.8.9.1:1"_s << true << u"127.8.9.1"_s;
        QTest::newRow("ipv6Loopback") << u"ipv6:[::1]:50312"_s << true << u"::1"_s;
        QTest::newRow("ipv4MappedLoopback") << u"ipv6:[::ffff:127.0.0.1]:7"_s << true << u"::ffff:127.0.0.1"_s;
        QTest::newRow("localSocket") << u"unix:/run/jianjie.sock"_s << true << u"unix:/run/jianjie.sock"_s;
        QTest::newRow("lanDesk") << u"ipv4:192.168.1.20:50312"_s << false << u"192.168.1.20"_s;
        QTest::newRow("ipv4MappedLanDesk") << u"ipv6:[::ffff:10.0.0.2]:7"_s << false << u"::ffff:10.0.0.2"_s;
        QTest::newRow("ipv6Lan") << u"ipv6:[fd00::2]:7"_s << false << u"fd00::2"_s;
        QTest::newRow("nameLooksLocal") << u"ipv4:localhost.evil.example:1"_s << false << u"localhost.evil.example"_s;
        QTest::newRow("unknownScheme") << u"tcp:127.0.0.1"_s << false << u"tcp:127.0.0.1"_s;
        QTest::newRow("noPeerGiven") << u"unknown"_s << false << u"unknown"_s;
    }

    void loopbackPeers()
    {
        QFETCH(QString, peer);
        QFETCH(bool, loopback);
        QFETCH(QString, host);
        // PeerAddress takes and returns std::string, so the QString rows are converted both ways.
        QCOMPARE(PeerAddress::isLoopback(peer.toStdString()), loopback);
        QCOMPARE(QString::fromStdString(PeerAddress::host(peer.toStdString())), host);
    }
};

JIANJIE_TEST_MAIN_WITH(QCoreApplication, PasswordsTest)
#include "PasswordsTest.moc"
