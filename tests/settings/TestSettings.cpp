/*
 * Tests the settings files beneath the program folder. ProgramDir resolves paths and folders under
 * a root without regard to letter case, and ListFile reads and writes GBK text lists with CRLF
 * line ends. RecentList keeps most-recently-used entries in such a file, TreeFile stores indented
 * trees, and DefaultCopy makes per-table copies of defaults. init points ProgramDir at a fresh
 * temporary folder before every test function and data row, and cleanup clears the root again, so
 * no test sees another test's files. Tests that check the shipped files switch the root to the
 * install source instead.
 */
#include "TestMain.h"

#include "DefaultCopy.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "RecentList.h"
#include "SeedTables.h"
#include "TreeFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace jianjie::settings;

namespace {

// Encodes text as GBK to build expected file contents. The assertion runs only in debug builds, so
// in other builds a character that GBK lacks goes unnoticed here.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    Q_ASSERT(!encoder.hasError());
    return bytes;
}

} // namespace

// Settings files below a temporary program folder.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // init recreates this for each test, so every test starts in an empty program folder;
    // destroying it removes the folder.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString at(const QString &relative) const { return m_dir->filePath(relative); }

    // Writes raw bytes and creates missing parent folders first. A failed check returns only from
    // put, so the calling test carries on after the failure is recorded.
    void put(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = at(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // A missing or unreadable file reads as an empty array, so a comparison with empty bytes
    // cannot tell a missing file from an empty one.
    QByteArray bytesOf(const QString &relative) const
    {
        QFile file(at(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // From here on, every ProgramDir lookup in the test resolves under the temporary folder.
        ProgramDir::setRoot(m_dir->path());
    }

    void cleanup()
    {
        // An empty root restores the default, the executable's folder, which
        // rootIsTheExecutableFolderUnlessSet checks.
        ProgramDir::setRoot({});
        m_dir.reset();
    }

    // What the build does beside the program each time: an edited template, a changed paper
    // list (its name spelled in another case) and the database stay; a deleted default comes back.
    void buildingTwiceKeepsTheUsersFiles()
    {
        // Runs the copy script the build uses, in CMake script mode (-P), copying SOURCE into
        // DEST. It gets 60 seconds, and its stderr becomes the failure message.
        const auto copyInstalled = [this] {
            QProcess cmake;
            cmake.start(QStringLiteral(JIANJIE_CMAKE_COMMAND),
                        {u"-DSOURCE="_qs + QStringLiteral(JIANJIE_INSTALL_SOURCE), u"-DDEST="_qs + m_dir->path(),
                         u"-P"_qs, QStringLiteral(JIANJIE_COPY_MISSING)});
            QVERIFY(cmake.waitForFinished(60000));
            QVERIFY2(cmake.exitCode() == 0, cmake.readAllStandardError().constData());
        };
        copyInstalled();
        QVERIFY(QFile::exists(m_dir->filePath(u"danju/快递单.cs"_qs)));
        put(u"danju/快递单.cs"_qs, QByteArray("edited"));
        // paperList is replaced by PAPERLIST, so the second copy must recognise the file despite
        // the different letter case and not add a second one beside it.
        QVERIFY(QFile::remove(m_dir->filePath(u"set/paperList"_qs)));
        put(u"set/PAPERLIST"_qs, QByteArray("A4\r\n"));
        put(u"data/jianjie.db"_qs, QByteArray("database"));
        // Removing a default shows that a file the user lacks is still copied in again.
        QVERIFY(QFile::remove(m_dir->filePath(u"danju/信封.cs"_qs)));

        copyInstalled();
        QCOMPARE(bytesOf(u"danju/快递单.cs"_qs), QByteArray("edited"));
        QCOMPARE(bytesOf(u"set/PAPERLIST"_qs), QByteArray("A4\r\n"));
        QVERIFY(!QFile::exists(m_dir->filePath(u"set/paperList"_qs)));
        QCOMPARE(bytesOf(u"data/jianjie.db"_qs), QByteArray("database"));
        QFile installed(QStringLiteral(JIANJIE_INSTALL_SOURCE) + u"/danju/信封.cs"_qs);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        // The restored default must match the installed file byte for byte.
        QCOMPARE(bytesOf(u"danju/信封.cs"_qs), installed.readAll());
    }

    void rootIsTheExecutableFolderUnlessSet()
    {
        // The root comes back in cleaned form, which is why the temporary path goes through
        // cleanPath before the comparison.
        QCOMPARE(ProgramDir::root(), QDir::cleanPath(m_dir->path()));
        ProgramDir::setRoot({});
        QCOMPARE(ProgramDir::root(), QCoreApplication::applicationDirPath());
    }

    void readList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        // A line break ends a line rather than separating two lines, so a trailing CRLF adds no
        // empty entry, while a lone CRLF counts as one empty entry.
        QTest::newRow("finalLineBreakAddsNoEntry") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("noFinalLineBreak") << QByteArray("a\r\nb") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("emptyFile") << QByteArray() << QStringList{};
        QTest::newRow("onlyALineBreakIsOneEmptyEntry") << QByteArray("\r\n") << QStringList{QString()};
        QTest::newRow("emptyLineInsideKept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{u"a"_qs, QString(), u"b"_qs};
        // LF and a bare CR also end lines, and spaces around the text are kept.
        QTest::newRow("lfLineEnds") << QByteArray("a\nb\n") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("crLineEnds") << QByteArray("a\rb") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("spacesKept") << QByteArray(" a \r\n") << QStringList{u" a "_qs};
        QTest::newRow("gbkChinese") << gbk(u"公司名称\r\n联系人\r\n"_qs) << QStringList{u"公司名称"_qs, u"联系人"_qs};
    }

    void readList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        put(u"set/list.dat"_qs, bytes);
        QString error;
        // The file is written with a slash but read back through a backslash path, so
        // ProgramDir::path has to accept backslashes as separators.
        const std::optional<QStringList> read = ListFile::read(ProgramDir::path(u"set\\list.dat"_qs), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, lines);
    }

    void writeList_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("crLfAfterEveryLine") << QStringList{u"a"_qs, u"b"_qs} << QByteArray("a\r\nb\r\n");
        QTest::newRow("emptyList") << QStringList{} << QByteArray();
        QTest::newRow("oneEmptyEntry") << QStringList{QString()} << QByteArray("\r\n");
        QTest::newRow("gbkChinese") << QStringList{u"快递单"_qs, u"信封"_qs, u"A4"_qs}
                                    << QByteArray("\xbf\xec\xb5\xdd\xb5\xa5\r\n\xd0\xc5\xb7\xe2\r\nA4\r\n");
    }

    void writeList()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        const QString path = ProgramDir::path(u"paperList"_qs);
        // Older and longer content is put in place first, so the byte check proves that write
        // truncates the file instead of overwriting it in place.
        put(u"paperList"_qs, "older and longer content\r\n");
        QString error;
        QVERIFY2(ListFile::write(path, lines, &error), qPrintable(error));
        QCOMPARE(bytesOf(u"paperList"_qs), bytes);
        // Reading the file back must give the same list, so for these rows read undoes write.
        QCOMPARE(ListFile::read(path), std::optional<QStringList>(lines));
    }

    void missingFileLeavesTheListAlone()
    {
        QString error;
        // A missing file gives nullopt and an error that names the file, not an empty list.
        QCOMPARE(ListFile::read(ProgramDir::path(u"set\\none.dat"_qs), &error), std::nullopt);
        QVERIFY(error.contains(u"none.dat"_qs));

        const QString path = ProgramDir::path(u"YongHuNameList.Cfg"_qs);
        RecentList users(path);
        QVERIFY(users.use(u"张三"_qs));
        QVERIFY(QFile::remove(path));
        // When the file has vanished, load fails and the entries already in memory stay as they
        // were.
        QVERIFY(!users.load());
        QCOMPARE(users.entries(), QStringList{u"张三"_qs});
    }

    // The bytes in each row are invalid GBK, as the row name describes; read must refuse them with
    // an error instead of decoding them with replacement characters.
    void bytesThatAreNotGbkAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("badTrailByte") << QByteArray("a\x81\x20\r\n");
        QTest::newRow("leadByteCutOffAtEnd") << QByteArray("a\r\n\xb9");
    }

    void bytesThatAreNotGbkAreRefused()
    {
        QFETCH(QByteArray, bytes);
        put(u"list.dat"_qs, bytes);
        QString error;
        QCOMPARE(ListFile::read(at(u"list.dat"_qs), &error), std::nullopt);
        QVERIFY(!error.isEmpty());
    }

    void entryThatCannotBeStoredIsRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("emojiNotInGbk") << u"订单😀"_qs << u"😀"_qs;
        QTest::newRow("hangulNotInGbk") << u"김"_qs << u"김"_qs;
        // A line break inside an entry would split it into two entries when read back, so it is
        // refused too. The error must name the offending character or 换行.
        QTest::newRow("lineBreakInsideEntry") << u"第一行\r\n第二行"_qs << u"换行"_qs;
    }

    void entryThatCannotBeStoredIsRefused()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        const QByteArray before = gbk(u"公司名称\r\n"_qs);
        put(u"list.dat"_qs, before);
        QString error;
        QVERIFY(!ListFile::write(at(u"list.dat"_qs), {u"联系人"_qs, entry}, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The earlier content stays byte for byte, so write checks every entry before it touches
        // the file.
        QCOMPARE(bytesOf(u"list.dat"_qs), before);
    }

    void writeIntoMissingFolderFails()
    {
        const QString path = ProgramDir::path(u"tj\\heji.txt"_qs);
        QString error;
        // writeValue does not create missing folders, and its error names the path with native
        // separators.
        QVERIFY(!ListFile::writeValue(path, u"1"_qs, &error));
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
        QVERIFY(!QFileInfo::exists(path));
    }

    void oneValueIsTheFirstLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("firstOfSeveral") << QByteArray("0\r\n1\r\n") << std::optional<QString>(u"0"_qs);
        QTest::newRow("noLineBreak") << QByteArray("2") << std::optional<QString>(u"2"_qs);
        QTest::newRow("emptyFileHasNoValue") << QByteArray() << std::optional<QString>();
    }

    void oneValueIsTheFirstLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QString>, value);
        put(u"ts/start.txt"_qs, bytes);
        QString error;
        QCOMPARE(ListFile::readValue(ProgramDir::path(u"ts\\start.txt"_qs), &error), value);
        // For these rows the error text is set exactly when no value comes back, so an empty file
        // counts as a failure of readValue.
        QCOMPARE(error.isEmpty(), value.has_value());
    }

    void mostRecentFirst_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("newValueGoesFirst") << QStringList{u"b"_qs, u"c"_qs} << u"a"_qs
                                           << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
        QTest::newRow("existingValueMovesFirst") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs} << u"c"_qs
                                                 << QStringList{u"c"_qs, u"a"_qs, u"b"_qs};
        QTest::newRow("firstStaysFirst") << QStringList{u"a"_qs, u"b"_qs} << u"a"_qs
                                         << QStringList{u"a"_qs, u"b"_qs};
        // Duplicates are found case-sensitively, so Admin goes first and admin stays on as a
        // second entry.
        QTest::newRow("letterCaseMakesTwoEntries") << QStringList{u"admin"_qs} << u"Admin"_qs
                                                   << QStringList{u"Admin"_qs, u"admin"_qs};
        // An empty value is not added, and use still reports success.
        QTest::newRow("emptyValueNotRemembered") << QStringList{u"a"_qs} << QString()
                                                 << QStringList{u"a"_qs};
    }

    void mostRecentFirst()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, value);
        QFETCH(QStringList, after);
        const QString path = ProgramDir::path(u"YongHuNameList.Cfg"_qs);
        // use must save the reordered list, which the read at the end checks.
        QVERIFY(ListFile::write(path, before));
        RecentList list(path);
        QVERIFY(list.load());
        QString error;
        QVERIFY2(list.use(value, &error), qPrintable(error));
        QCOMPARE(list.entries(), after);
        QCOMPARE(ListFile::read(path), std::optional<QStringList>(after));
    }

    void recentListWriteFailureIsReported()
    {
        RecentList list(ProgramDir::path(u"missing\\zhangtaoList.Cfg"_qs));
        QString error;
        // The missing folder makes the save fail and use reports it, yet the in-memory list
        // already holds the new entry.
        QVERIFY(!list.use(u"账套一"_qs, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(list.entries(), QStringList{u"账套一"_qs});
    }

    void readTree_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<TreeLine>>("nodes");

        // Each leading tab or space counts as one level, and only that leading whitespace is
        // removed from the value.
        QTest::newRow("tabs") << QStringList{u"北京"_qs, u"\t朝阳"_qs, u"\t\t公司"_qs, u"上海"_qs}
                              << QList<TreeLine>{{0, u"北京"_qs}, {1, u"朝阳"_qs}, {2, u"公司"_qs}, {0, u"上海"_qs}};
        QTest::newRow("spacesCountAsLevels") << QStringList{u"a"_qs, u" b"_qs, u"  c"_qs}
                                             << QList<TreeLine>{{0, u"a"_qs}, {1, u"b"_qs}, {2, u"c"_qs}};
        QTest::newRow("tabAndSpaceMixed") << QStringList{u"a"_qs, u" b"_qs, u"\t c"_qs}
                                          << QList<TreeLine>{{0, u"a"_qs}, {1, u"b"_qs}, {2, u"c"_qs}};
        QTest::newRow("innerSpacesKept") << QStringList{u"a b "_qs}
                                         << QList<TreeLine>{{0, u"a b "_qs}};
        // A line with nothing but indentation is a node with an empty value.
        QTest::newRow("emptyValueNode") << QStringList{u"a"_qs, u"\t"_qs, u"\t\tx"_qs}
                                        << QList<TreeLine>{{0, u"a"_qs}, {1, QString()}, {2, u"x"_qs}};
        // A node's level is kept between 0 and one deeper than the node before it. The first line
        // is always level 0, and in depthJumpLimitedToChild three tabs after a level-0 node give
        // level 1, not 3.
        QTest::newRow("indentedFirstLineIsTopLevel") << QStringList{u"\t\ta"_qs, u"\tb"_qs}
                                                     << QList<TreeLine>{{0, u"a"_qs}, {1, u"b"_qs}};
        QTest::newRow("depthJumpLimitedToChild") << QStringList{u"a"_qs, u"\t\t\tb"_qs, u"\tc"_qs}
                                                 << QList<TreeLine>{{0, u"a"_qs}, {1, u"b"_qs}, {1, u"c"_qs}};
    }

    void readTree()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<TreeLine>, nodes);
        const QString path = ProgramDir::path(u"set\\客户基本数据.tree"_qs);
        QVERIFY(ProgramDir::ensureFolder(u"set"_qs));
        // The tree is written as a plain list, so TreeFile::read parses raw indentation just as a
        // user's file would hold it.
        QVERIFY(ListFile::write(path, lines));
        QCOMPARE(TreeFile::read(path), std::optional<QList<TreeLine>>(nodes));
    }

    void writeTreeWithTabs()
    {
        const QList<TreeLine> nodes{{0, u"快递单"_qs}, {1, u"顺丰"_qs}, {2, u"标签"_qs}, {0, u"信封"_qs}};
        QVERIFY(ProgramDir::ensureFolder(u"set"_qs));
        const QString path = ProgramDir::path(u"set\\xinfeng_TreeView.List"_qs);
        QVERIFY(TreeFile::write(path, nodes));
        // Writing uses one tab per level in the GBK CRLF list format, whatever indentation the
        // file was read with.
        QCOMPARE(bytesOf(u"set/xinfeng_TreeView.List"_qs), gbk(u"快递单\r\n\t顺丰\r\n\t\t标签\r\n信封\r\n"_qs));
        QCOMPARE(TreeFile::read(path), std::optional<QList<TreeLine>>(nodes));
    }

    // Each row lists the files on disk, the folder and name asked for, and the path ProgramDir
    // must return.
    void namesMatchWithoutLetterCase_data()
    {
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("PaperListFindsPaperList") << QStringList{u"set/paperList"_qs} << u"set"_qs
                                                 << u"PaperList"_qs << u"set/paperList"_qs;
        QTest::newRow("folderMatchedToo") << QStringList{u"Set/MorenPaper"_qs} << u"set"_qs
                                          << u"morenPaper"_qs << u"Set/MorenPaper"_qs;
        // When several files differ only in letter case, the one spelled exactly as asked for
        // wins.
        QTest::newRow("exactNameWins") << QStringList{u"set/paperlist"_qs, u"set/PaperList"_qs} << u"set"_qs
                                       << u"PaperList"_qs << u"set/PaperList"_qs;
        QTest::newRow("tableNameInName") << QStringList{u"set/客户基本数据dbgrid1.dat"_qs} << u"set"_qs
                                         << u"客户基本数据DBGrid1.dat"_qs << u"set/客户基本数据dbgrid1.dat"_qs;
        QTest::newRow("backslashPath") << QStringList{u"set/tj/bqheji.txt"_qs} << u"SET\\TJ"_qs
                                       << u"BQheji.txt"_qs << u"set/tj/bqheji.txt"_qs;
        // A name or folder with no match on disk comes back as written, so new files get the
        // caller's spelling.
        QTest::newRow("missingNameAsWritten") << QStringList{u"set/paperList"_qs} << u"set"_qs
                                              << u"A5.p"_qs << u"set/A5.p"_qs;
        QTest::newRow("missingFolderAsWritten") << QStringList{u"set/paperList"_qs} << u"Tj"_qs
                                                << u"heji.txt"_qs << u"Tj/heji.txt"_qs;
    }

    void namesMatchWithoutLetterCase()
    {
        QFETCH(QStringList, onDisk);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        for (const QString &file : onDisk)
            put(file, "x");
        QCOMPARE(ProgramDir::path(folder, name), at(expected));
        // The single-argument form, with folder and name joined by a backslash, must resolve the
        // same way as folder and name given separately.
        QCOMPARE(ProgramDir::path(folder + u'\\' + name), at(expected));
    }

    void counterFolderCreatedInsideExistingFolder()
    {
        // Only Set exists, so ensureFolder must create tj inside it rather than a second,
        // lower-case set folder.
        QVERIFY(QDir(m_dir->path()).mkdir(u"Set"_qs));
        QString error;
        QVERIFY2(ProgramDir::ensureFolder(u"set\\tj"_qs, &error), qPrintable(error));
        QVERIFY(QFileInfo(at(u"Set/tj"_qs)).isDir());
        QVERIFY(!QFileInfo::exists(at(u"set"_qs)));
        // A second call finds the existing folders and still succeeds.
        QVERIFY(ProgramDir::ensureFolder(u"set\\tj"_qs));
    }

    void perTableFileCreatedFromDefaultOnce()
    {
        const QByteArray installed = gbk(u"公司名称\r\n联系人\r\n"_qs);
        put(u"set/khzlFieldList.dat"_qs, installed);
        QString error;
        // ensure copies set/<name> to set/<table>_<name> when the copy is missing, and returns the
        // copy's path.
        const std::optional<QString> path = DefaultCopy::ensure(u"客户基本数据"_qs, u"khzlFieldList.dat"_qs, &error);
        QVERIFY2(path, qPrintable(error));
        QCOMPARE(*path, at(u"set/客户基本数据_khzlFieldList.dat"_qs));
        QCOMPARE(bytesOf(u"set/客户基本数据_khzlFieldList.dat"_qs), installed);

        QVERIFY(ListFile::write(*path, {u"联系人"_qs}));
        // Once the per-table copy exists, ensure leaves it alone, so the user's edit survives.
        QVERIFY(DefaultCopy::ensure(u"客户基本数据"_qs, u"khzlFieldList.dat"_qs));
        QCOMPARE(ListFile::read(*path), std::optional<QStringList>(QStringList{u"联系人"_qs}));
    }

    void existingPerTableFileNeverOverwritten()
    {
        put(u"set/khzlFieldList_select.dat"_qs, "default\r\n");
        put(u"set/订单_khzlFieldList_select.dat"_qs, "own\r\n");
        QCOMPARE(DefaultCopy::ensure(u"订单"_qs, u"khzlFieldList_select.dat"_qs),
                 std::optional<QString>(at(u"set/订单_khzlFieldList_select.dat"_qs)));
        QCOMPARE(bytesOf(u"set/订单_khzlFieldList_select.dat"_qs), QByteArray("own\r\n"));
    }

    void noDefaultMeansNoFile()
    {
        QVERIFY(ProgramDir::ensureFolder(u"set"_qs));
        QString error;
        // With no default to copy, ensure returns nullopt but leaves the error empty, so a missing
        // default is not treated as an error.
        QCOMPARE(DefaultCopy::ensure(u"订单"_qs, u"khzlFieldList_select.dat"_qs, &error), std::nullopt);
        QVERIFY(error.isEmpty());
        QVERIFY(!QFileInfo::exists(at(u"set/订单_khzlFieldList_select.dat"_qs)));
    }

    void installedListsAreGbkWithCrLf_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList lists{u"ServerList.Cfg"_qs, u"ts/start.txt"_qs, u"set/khzlFieldList.dat"_qs,
                                u"set/khzlFieldList_select.dat"_qs, u"set/fxrFieldList.dat"_qs,
                                u"set/fxrFieldList_select.dat"_qs, u"set/paperList"_qs, u"set/MorenPaper"_qs,
                                u"set/喷墨垂直上纸.txt"_qs, u"set/喷墨水平上纸.txt"_qs, u"set/特快专递上纸.txt"_qs};
        // One data row per shipped list file, named after its path.
        for (const QString &file : lists)
            QTest::newRow(qPrintable(file)) << file;
    }

    void installedListsAreGbkWithCrLf()
    {
        QFETCH(QString, file);
        // These checks read the shipped files in the install source, not the temporary folder.
        ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));
        const QString path = ProgramDir::path(file);
        QFile raw(path);
        QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = raw.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        // Every LF and every CR must belong to a CRLF pair: a file of three lines holds 3 LFs, 3
        // CRs and 3 CRLFs.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        QString error;
        const std::optional<QStringList> lines = ListFile::read(path, &error);
        QVERIFY2(lines, qPrintable(error));
        QVERIFY(!lines->isEmpty());
        // Shipped lists hold no empty entries, so no line may be blank.
        QVERIFY(!lines->contains(QString()));
    }

    void installedDefaultsHangTogether()
    {
        ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));

        const std::optional<QStringList> hosts = ListFile::read(ProgramDir::path(u"ServerList.Cfg"_qs));
        QVERIFY(hosts);
        // The server list must have exactly four entries with local second, and start.txt must
        // start with the value 0.
        QCOMPARE(hosts->size(), 4);
        QCOMPARE(hosts->at(1), u"local"_qs);
        QCOMPARE(ListFile::readValue(ProgramDir::path(u"ts\\start.txt"_qs)), std::optional<QString>(u"0"_qs));

        const std::optional<QStringList> papers = ListFile::read(ProgramDir::path(u"set\\PaperList"_qs));
        QVERIFY(papers);
        const std::optional<QString> moren = ListFile::readValue(ProgramDir::path(u"set\\morenPaper"_qs));
        QVERIFY(moren && papers->contains(*moren));
        // Each paper named in the list needs a <paper>.p file holding exactly two whole numbers,
        // each from 1 to 9999.
        for (const QString &paper : *papers) {
            const std::optional<QStringList> size = ListFile::read(ProgramDir::path(u"set"_qs, paper + u".p"_qs));
            QVERIFY2(size && size->size() == 2, qPrintable(paper));
            for (const QString &length : *size) {
                bool ok = false;
                const int value = length.toInt(&ok);
                QVERIFY2(ok && value > 0 && value <= 9999, qPrintable(paper));
            }
        }

        const std::optional<QStringList> fields = ListFile::read(ProgramDir::path(u"set\\khzlFieldList.dat"_qs));
        const std::optional<QStringList> selected = ListFile::read(ProgramDir::path(u"set\\khzlFieldList_select.dat"_qs));
        QVERIFY(fields && selected);
        // Every selected field must also appear in the full field list of the same kind.
        for (const QString &field : *selected)
            QVERIFY2(fields->contains(field), qPrintable(field));
        const std::optional<QStringList> senderFields = ListFile::read(ProgramDir::path(u"set\\fxrFieldList.dat"_qs));
        const std::optional<QStringList> senderSelected = ListFile::read(ProgramDir::path(u"set\\fxrFieldList_select.dat"_qs));
        QVERIFY(senderFields && senderSelected);
        for (const QString &field : *senderSelected)
            QVERIFY2(senderFields->contains(field), qPrintable(field));

        const QStringList pictures{u"set\\信封喷墨90.jpg"_qs, u"set\\信封激光90.jpg"_qs, u"set\\信封票据.jpg"_qs,
                                   u"set\\信封票据90a.jpg"_qs, u"set\\信封激光下90.jpg"_qs, u"set\\ems.jpg"_qs,
                                   u"tbkong.jpg"_qs};
        // Each picture must be recognised as JPEG from its content and must decode to an image.
        for (const QString &picture : pictures) {
            QImageReader reader(ProgramDir::path(picture));
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QVERIFY2(!reader.read().isNull(), qPrintable(picture));
        }
    }

    void installedFieldListsNameColumnsOfTheSeededTables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        using jianjie::seed::SeedTables;
        QTest::newRow("recordFields") << u"set\\khzlFieldList.dat"_qs << SeedTables::recordTemplate;
        QTest::newRow("recordSelectionFields") << u"set\\khzlFieldList_select.dat"_qs << SeedTables::recordTemplate;
        QTest::newRow("senderFields") << u"set\\fxrFieldList.dat"_qs << SeedTables::senders;
        QTest::newRow("senderSelectionFields") << u"set\\fxrFieldList_select.dat"_qs << SeedTables::senders;
    }

    void installedFieldListsNameColumnsOfTheSeededTables()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QStringList columns;
        // Collects the column names of the seeded table with this name; an empty result means no
        // seeded table has that name.
        for (const jianjie::server::TableDef &def : jianjie::seed::SeedTables::all()) {
            if (def.name == table) {
                for (const jianjie::server::ColumnDef &column : def.columns)
                    columns << column.name;
            }
        }
        QVERIFY(!columns.isEmpty());
        ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));
        const std::optional<QStringList> fields = ListFile::read(ProgramDir::path(file));
        QVERIFY(fields);
        // Every field in the shipped list must be a real column of that table.
        for (const QString &field : *fields)
            QVERIFY2(columns.contains(field), qPrintable(field));
    }
};

JIANJIE_TEST_MAIN_CORE(TestSettings)

#include "TestSettings.moc"
