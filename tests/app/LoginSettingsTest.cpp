/*
 * Tests the login settings read from files of a scratch program folder: the remembered server
 * index and the host each server entry stands for. LoginLists::readServerIndex turns the first
 * line of ServerNameList.Cfg into an index from 0 to 3, or -1 when the file is missing or empty,
 * is not a plain number, or is out of range. writeServerIndex replaces the whole file with that
 * one line. ServerHosts::read takes the folder's server list, and hostFor maps an index to a host
 * string, adding the default port 211 where none is given.
 */
#include "AppTestSupport.h"
#include "LoginLists.h"
#include "ServerHosts.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::LoginLists;
using app::ServerHosts;

class LoginSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void serverIndex_data();
    void serverIndex();
    void serverIndexWrittenReadsBack();
    void hostOfEntry_data();
    void hostOfEntry();
};

void LoginSettingsTest::serverIndex_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("index");

    QTest::newRow("firstEntry") << true << QStringList{u"0"_s} << 0;
    // Index 3 is the fourth and last entry; 4 already lies past it, as indexPastLastEntry shows.
    QTest::newRow("lastEntry") << true << QStringList{u"3"_s} << 3;
    QTest::newRow("onlyFirstLineCounts") << true << QStringList{u"2"_s, u"1"_s} << 2;
    // Spaces around the number are trimmed, but any other text makes the whole line invalid, as
    // numberWithTextSelectsNone shows.
    QTest::newRow("spacesAroundNumber") << true << QStringList{u" 1 "_s} << 1;
    QTest::newRow("missingFileSelectsNone") << false << QStringList() << -1;
    QTest::newRow("emptyFileSelectsNone") << true << QStringList() << -1;
    QTest::newRow("textSelectsNone") << true << QStringList{u"服务器二"_s} << -1;
    QTest::newRow("numberWithTextSelectsNone") << true << QStringList{u"1a"_s} << -1;
    QTest::newRow("indexPastLastEntry") << true << QStringList{u"4"_s} << -1;
    QTest::newRow("negativeIndex") << true << QStringList{u"-1"_s} << -1;
}

void LoginSettingsTest::serverIndex()
{
    QFETCH(bool, fileExists);
    QFETCH(QStringList, lines);
    QFETCH(int, index);

    // Each row gets its own folder, so a file written for one row never reaches the next; when
    // fileExists is false nothing is written at all.
    test::ProgramFolder folder;
    if (fileExists)
        folder.writeList(u"ServerNameList.Cfg"_s, lines);
    QCOMPARE(LoginLists::readServerIndex(), index);
}

void LoginSettingsTest::serverIndexWrittenReadsBack()
{
    test::ProgramFolder folder;
    // Two lines of junk show that writing replaces the whole file rather than just its first line.
    folder.writeList(u"ServerNameList.Cfg"_s, {u"junk"_s, u"more"_s});
    LoginLists::writeServerIndex(3);
    QCOMPARE(folder.readList(u"ServerNameList.Cfg"_s), QStringList{u"3"_s});
    QCOMPARE(LoginLists::readServerIndex(), 3);
}

void LoginSettingsTest::hostOfEntry_data()
{
    QTest::addColumn<QStringList>("serverList");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("host");

    const QStringList installed{u"127.0.0.1:211"_s, u"local"_s, u"192.168.1.10:211"_s, u"192.168.1.11"_s};
    QTest::newRow("entryWithPort") << installed << 0 << u"127.0.0.1:211"_s;
    QTest::newRow("embeddedEntry") << installed << 1 << u"local"_s;
    QTest::newRow("hostWithoutPortGetsDefaultPort") << installed << 3 << u"192.168.1.11:211"_s;
    // For index -1 or an index past the list, hostFor falls back to the second entry, here local.
    QTest::newRow("noEntrySelectedUsesSecondEntry") << installed << -1 << u"local"_s;
    QTest::newRow("indexPastListUsesSecondEntry") << installed << 7 << u"local"_s;
    // local is matched after trimming and ignoring case, and comes back in lower case with no port
    // added.
    QTest::newRow("spacesAndCaseOfLocal") << QStringList{u" a.example "_s, u" LOCAL "_s} << -1 << u"local"_s;
    QTest::newRow("spacesAroundHost") << QStringList{u" a.example "_s} << 0 << u"a.example:211"_s;
    // A bracketed address has a port only if a colon follows the closing bracket: [::1] gains
    // :211, while [::1]:2110 is kept as written.
    QTest::newRow("bracketedAddressWithoutPort") << QStringList{u"[::1]"_s} << 0 << u"[::1]:211"_s;
    QTest::newRow("bracketedAddressWithPort") << QStringList{u"[::1]:2110"_s} << 0 << u"[::1]:2110"_s;
    // An index that would be valid for four entries but lies past a shorter list, or an empty list
    // with no second entry, gives an empty host.
    QTest::newRow("entryMissingFromShortList") << QStringList{u"a.example"_s, u"local"_s} << 2 << QString();
    QTest::newRow("emptyListNamesNoDefault") << QStringList() << -1 << QString();
}

void LoginSettingsTest::hostOfEntry()
{
    QFETCH(QStringList, serverList);
    QFETCH(int, index);
    QFETCH(QString, host);

    // The folder is built from the row's server list, and ServerHosts::read picks it up from
    // there.
    test::ProgramFolder folder(serverList);
    QCOMPARE(ServerHosts::read().hostFor(index), host);
}

JIANJIE_TEST_MAIN_CORE(LoginSettingsTest)
#include "LoginSettingsTest.moc"
