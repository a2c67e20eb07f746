/*
 * Exercises the template layer against real files in a fresh temporary program folder. init points
 * ProgramDir at a new QTemporaryDir for each test and cleanup clears it, so every path such as
 * danju/甲.cs resolves inside that folder. TemplateDocument tests open, rename and save record
 * files and compare the bytes on disk. DesignerScale tests trace paper lengths to panel pixels,
 * and the TemplateTree, MessageFiles, BackgroundPicture and PaperSizes tests check their GBK, CRLF
 * files under set and danju. Two scope guards make a save fail, one by dropping root and one by
 * capping file size.
 */
#include "BackgroundPicture.h"
#include "DesignerScale.h"
#include "MessageFiles.h"
#include "PaperSizes.h"
#include "RecordFixture.h"
#include "TemplateDocument.h"
#include "TemplateMessages.h"
#include "TemplateTree.h"

#include "ProgramDir.h"

#include "TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using jianjie::settings::ProgramDir;
using jianjie::settings::TreeLine;
using Error = TemplateDocument::Error;

// Lets QList<TreeLine> be a QTest data column, as defaultNode_data uses it.
Q_DECLARE_METATYPE(QList<TreeLine>)

namespace {

// Encodes text as GBK so that expected file contents can be compared byte for byte with what the
// code under test writes.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// Builds a real white JPEG of the given size in memory; tests write it as a background picture and
// later check its size when it is loaded back.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Builds a red PNG in memory; saved under a .jpg name, it gives a picture file whose content is
// not JPEG.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Flattens a tree into one string, with one '>' per depth level before each node and '|' between
// nodes. For example, {0,"信封"},{1,"大信封"} gives "信封|>大信封", which lets a data row state a whole
// tree.
QString lines(const QList<TreeLine> &nodes)
{
    QStringList out;
    for (const TreeLine &node : nodes)
        out << QString(node.depth, u'>') + node.text;
    return out.join(u'|');
}

// Indices used by the tree data rows: 0 快递单, 1 顺丰, 2 圆通, 3 信封, 4 大信封.
QList<TreeLine> sampleTree()
{
    return {{0, u"快递单"_s}, {1, u"顺丰"_s}, {1, u"圆通"_s}, {0, u"信封"_s}, {1, u"大信封"_s}};
}

// Runs the save as an ordinary user, for whom folder permissions count (root ignores them).
class UnprivilegedScope
{
public:
    // Changes only the effective uid, and only when running as root; a non-root process keeps its
    // user, because folder permissions already apply to it.
    UnprivilegedScope()
        : m_wasRoot(geteuid() == 0)
    {
        if (m_wasRoot)
            m_ok = seteuid(65534) == 0;
    }
    // Goes back to root when the scope ends. If that fails the process stops, since every later
    // test would otherwise run without the rights it started with.
    ~UnprivilegedScope()
    {
        if (m_wasRoot && m_ok && seteuid(0) != 0)
            qFatal("cannot return to root");
    }
    // True when no switch was needed or the switch worked. False means root kept its rights, so a
    // folder permission test would prove nothing.
    bool ok() const { return !m_wasRoot || m_ok; }

private:
    bool m_wasRoot;
    bool m_ok = false;
};

// Makes any write past `bytes` fail, as on a full disk.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first: by default, a write past RLIMIT_FSIZE kills the process with that
    // signal, while with the signal ignored the write fails with EFBIG and the save has to report
    // it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Lowers only the soft limit and keeps the hard limit, so the destructor can raise it
        // back.
        const rlimit limit{bytes, m_old.rlim_max};
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the saved limit, so later tests and the test framework can again write files of any
    // size.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

} // namespace

class TestTemplateFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Paths are relative to the temporary program folder set by init.
    QString file(const QString &relative) const { return m_dir->filePath(relative); }
    // Writes danju/<name>.cs, by default with the typical fixture bytes. A failing QVERIFY here
    // returns only from this helper, so the failure is recorded but the calling test goes on.
    void putTemplate(const QString &name, const QByteArray &bytes = RecordFixture::typical().bytes)
    {
        QVERIFY(writeFile(file(u"danju/"_s + name + u".cs"_s), bytes));
    }

private slots:
    void init()
    {
        // A new folder for each test keeps files written by one test out of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // From here on, every ProgramDir path used by the code under test resolves inside this
        // folder.
        ProgramDir::setRoot(m_dir->path());
    }
    void cleanup()
    {
        // Clears the root before the folder is deleted, so no path resolves into a removed folder.
        ProgramDir::setRoot({});
        m_dir.reset();
    }

    // The fixture is assembled from offsets, not by the record's writer; saved under another
    // name it comes back byte for byte, reserved areas included.
    void roundTripIsByteIdentical()
    {
        const QByteArray fixture = RecordFixture::typical().bytes;
        putTemplate(u"样板"_s, fixture);
        TemplateDocument document;
        QVERIFY(document.open(u"样板"_s).ok());
        // True because 样板.cs existed, so the record was loaded from its bytes and not carried over
        // from a previous document.
        QVERIFY(document.recordFromFile());
        QCOMPARE(document.record().bytes(), fixture);
        // rename only changes the target name, so the save writes 副本.cs. Opening that copy and
        // saving it again must still give the fixture unchanged.
        document.rename(u"副本"_s);
        QVERIFY(document.saveRecord().ok());
        QCOMPARE(readFile(file(u"danju/副本.cs"_s)), fixture);
        QVERIFY(document.open(u"副本"_s).ok());
        QVERIFY(document.saveRecord().ok());
        QCOMPARE(readFile(file(u"danju/副本.cs"_s)), fixture);
    }

    void designerScale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("panel");
        // The fixture's paper is 230 × 127 mm.
        QTest::newRow("plainNameNoPicture") << u"快递单"_s << QString() << 2.0 << QSize(460, 254);
        // A name containing the unbroken word 标签 switches to 3.78 even without a picture: 230 ×
        // 3.78 = 869.4 and 127 × 3.78 = 480.06, rounded to 869 × 480, against 460 × 254 at 2.0.
        QTest::newRow("labelNameNoPicture") << u"A4地址标签"_s << QString() << 3.78 << QSize(869, 480);
        // A picture named after the template selects 3.78 as well, whatever the name.
        QTest::newRow("plainNameWithPicture") << u"快递单"_s << u"快递单.jpg"_s << 3.78 << QSize(869, 480);
        QTest::newRow("labelNameWithPicture") << u"标签"_s << u"标签.jpg"_s << 3.78 << QSize(869, 480);
        // The extension match ignores case: the picture is found and loaded.
        QTest::newRow("pictureExtensionInCapitals") << u"快递单"_s << u"快递单.JPG"_s << 3.78 << QSize(869, 480);
        // A picture named for another template neither changes the scale nor is loaded.
        QTest::newRow("pictureOfAnotherTemplate") << u"快递单"_s << u"信封.jpg"_s << 2.0 << QSize(460, 254);
        QTest::newRow("labelWordSplitByASpace") << u"标 签"_s << QString() << 2.0 << QSize(460, 254);
    }
    void designerScale()
    {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(double, scale);
        QFETCH(QSize, panel);
        putTemplate(name);
        if (!picture.isEmpty())
            QVERIFY(writeFile(file(u"danju/"_s + picture), jpeg(QSize(40, 30))));
        TemplateDocument document;
        QVERIFY(document.open(name).ok());
        QCOMPARE(document.scale(), scale);
        QCOMPARE(DesignerScale::panelSize(document.record(), document.scale()), panel);
        // The picture loads only when its file name starts with the template name. pictureError
        // stays empty in every row because each picture here is either a real JPEG or absent.
        QCOMPARE(document.picture().isNull(), picture.isEmpty() || !picture.startsWith(name));
        QVERIFY(document.pictureError().isEmpty());
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        // Halves go to the even neighbour (94.5 → 94, 95.5 → 96, −2.5 → −2), values beyond int
        // clamp to its limits, and NaN gives 0.
        QTest::newRow("halfDownToEven") << 94.5 << 94;
        QTest::newRow("halfUpToEven") << 95.5 << 96;
        QTest::newRow("negativeHalf") << -2.5 << -2;
        QTest::newRow("aboveHalf") << 37.8 << 38;
        QTest::newRow("beyondInt") << 1e300 << std::numeric_limits<int>::max();
        QTest::newRow("belowInt") << -1e300 << std::numeric_limits<int>::min();
        QTest::newRow("notANumber") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(DesignerScale::round(value), rounded);
    }

    void panelShowsPaperWithinItsRange_data()
    {
        QTest::addColumn<qint32>("length");
        QTest::addColumn<int>("pixels");
        // At Fine (3.78, as designerScale shows) the width is length × 3.78 / 10. 0 is raised to
        // the 38-pixel minimum, 250 gives 94.5 which rounds to even 94, and 20000 would give 7560
        // but is capped at 3780.
        QTest::newRow("zeroShowsTheMinimum") << 0 << 38;
        QTest::newRow("lengthGivingAHalfPixel") << 250 << 94;
        QTest::newRow("beyondTheMaximum") << 20000 << 3780;
    }
    void panelShowsPaperWithinItsRange()
    {
        QFETCH(qint32, length);
        QFETCH(int, pixels);
        TemplateRecord record;
        record.setChangDu(length);
        QCOMPARE(DesignerScale::panelSize(record, DesignerScale::Fine).width(), pixels);
        // Only the panel is clamped; the record keeps the length as it was set.
        QCOMPARE(record.changDu(), length);
    }

    void wrongSizeIsNotOpened_data()
    {
        QTest::addColumn<qsizetype>("size");
        // Only exactly 19448 bytes counts as a record file; a file that is empty, one byte short,
        // one byte long or two records long is refused.
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("shortByOneByte") << qsizetype(19447);
        QTest::newRow("longerByOneByte") << qsizetype(19449);
        QTest::newRow("twoRecords") << qsizetype(2 * 19448);
    }
    void wrongSizeIsNotOpened()
    {
        QFETCH(qsizetype, size);
        putTemplate(u"甲"_s);
        putTemplate(u"坏"_s, QByteArray(size, '\7'));
        TemplateDocument document;
        // A good template is opened first, so the test can show that a failed open leaves it in
        // place.
        QVERIFY(document.open(u"甲"_s).ok());
        const TemplateDocument::Result result = document.open(u"坏"_s);
        QCOMPARE(result.error, Error::WrongSize);
        QCOMPARE(result.sizeFound, size);
        QVERIFY(result.path.endsWith(u"坏.cs"_s));
        // The message names both the size found and the expected 19448.
        const QString message = TemplateMessages::forResult(result);
        QVERIFY(message.contains(QString::number(size)));
        QVERIFY(message.contains(u"19448"_s));
        QCOMPARE(document.name(), u"甲"_s);
        QCOMPARE(document.record().bytes(), RecordFixture::typical().bytes);
        // A save now writes the template still open, not the damaged one.
        QVERIFY(document.saveRecord().ok());
        // The damaged file keeps its own size.
        QCOMPARE(readFile(file(u"danju/坏.cs"_s)).size(), size);
    }

    void unreadableRecordFile()
    {
        // A folder with the record file's name exists but cannot be read as a file, which gives
        // ReadFailed instead of the missing-file case.
        QVERIFY(QDir().mkpath(file(u"danju/目录.cs"_s)));
        TemplateDocument document;
        QCOMPARE(document.open(u"目录"_s).error, Error::ReadFailed);
        // A read failure leaves the fresh document closed, whereas a missing file opens a new
        // document.
        QVERIFY(!document.isOpen());
    }

    void namesThatAreNoFileNames_data()
    {
        QTest::addColumn<QString>("name");
        // Each name either reaches outside danju or is not one plain file name: a separator, a
        // parent reference, an empty name, a drive-style colon or a tab.
        QTest::newRow("parentFolder") << u"../外面"_s;
        QTest::newRow("slash") << u"快递/顺丰"_s;
        QTest::newRow("backslash") << u"快递\\顺丰"_s;
        QTest::newRow("dotDot") << u".."_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("colon") << u"C:快递"_s;
        QTest::newRow("tab") << u"快\t递"_s;
    }
    void namesThatAreNoFileNames()
    {
        QFETCH(QString, name);
        putTemplate(u"甲"_s);
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        // A rejected name keeps the template that was already open.
        QCOMPARE(document.open(name).error, Error::BadName);
        QCOMPARE(document.name(), u"甲"_s);
        // The bad name is caught again at save time, and nothing is written outside danju.
        document.rename(name);
        QCOMPARE(document.saveRecord().error, Error::BadName);
        // This is where ../外面 would resolve from the danju folder.
        QVERIFY(!QFileInfo::exists(file(u"外面.cs"_s)));
        QVERIFY(!TemplateMessages::forResult(document.saveRecord()).isEmpty());
    }

    // A new document has no file: it starts as a copy of the template open before.
    void missingFileKeepsThePreviousRecord()
    {
        RecordFixture other = RecordFixture::typical();
        // Writes 2200 at offset 10128, the value changDu() returns below for a new document opened
        // after 乙.
        other.putInt32(10128, 2200);
        putTemplate(u"甲"_s);
        putTemplate(u"乙"_s, other.bytes);
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        // 新单据.cs does not exist, yet the open succeeds and keeps 甲's record under the new name.
        QVERIFY(document.open(u"新单据"_s).ok());
        QCOMPARE(document.name(), u"新单据"_s);
        QVERIFY(!document.recordFromFile());
        QCOMPARE(document.record().bytes(), RecordFixture::typical().bytes);
        QVERIFY(document.open(u"乙"_s).ok());
        // Opened after 乙, the new document takes 乙's record instead, and saving writes exactly
        // those bytes to a new file.
        QVERIFY(document.open(u"新单据"_s).ok());
        QCOMPARE(document.record().changDu(), 2200);
        QVERIFY(document.saveRecord().ok());
        QCOMPARE(readFile(file(u"danju/新单据.cs"_s)), other.bytes);
    }

    void saveWithNothingOpen()
    {
        // A default-constructed document has nothing open, so saveRecord refuses and creates no
        // danju folder.
        const TemplateDocument document;
        QCOMPARE(document.saveRecord().error, Error::NoDocument);
        QVERIFY(!QFileInfo::exists(file(u"danju"_s)));
    }

    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        // The save is made to fail in two ways: a folder where no new file can be created, and a
        // size limit that stops the write partway.
        QTest::newRow("readOnlyFolder") << true;
        QTest::newRow("diskFullWhileWriting") << false;
    }
    void failedSaveLeavesTheOldFile()
    {
        QFETCH(bool, readOnlyFolder);
        const QByteArray old = RecordFixture::typical().bytes;
        putTemplate(u"甲"_s, old);
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        document.record().setChangDu(1234);
        TemplateDocument::Result result;
        if (readOnlyFolder) {
            // The file itself stays writable, so only writing it in place could succeed.
            QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7755)));
            // These are QFileDevice flags: 0x7755 gives owner and user full rights and group and
            // others read and execute, 0x5555 gives read and execute to all, and 0x6666 gives read
            // and write to all. A WriteFailed here shows the save goes through a new file in the
            // folder.
            QVERIFY(QFile::setPermissions(file(u"danju"_s), QFileDevice::Permissions(0x5555)));
            QVERIFY(QFile::setPermissions(file(u"danju/甲.cs"_s), QFileDevice::Permissions(0x6666)));
            UnprivilegedScope user;
            if (!user.ok())
                QSKIP("root without the right to act as another user ignores folder permissions");
            result = document.saveRecord();
        } else {
            // 1000 bytes is far below the 19448-byte record, so the write stops partway.
            FileSizeLimit limit(1000);
            QVERIFY(limit.ok());
            result = document.saveRecord();
        }
        // Gives the folder its write rights back before any check can return, so later tests and
        // the removal of the temporary folder are not blocked.
        QVERIFY(QFile::setPermissions(file(u"danju"_s), QFileDevice::Permissions(0x7755)));
        QCOMPARE(result.error, Error::WriteFailed);
        QVERIFY(!TemplateMessages::forResult(result).isEmpty());
        // The old file must be untouched, with no temporary or partial file left beside it.
        QCOMPARE(readFile(file(u"danju/甲.cs"_s)), old);
        QCOMPARE(QDir(file(u"danju"_s)).entryList(QDir::Files), QStringList{u"甲.cs"_s});
    }

    void saveWritesRecordAndMessageTexts()
    {
        putTemplate(u"甲"_s);
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        // A negative margin checks that signed values survive the save.
        document.record().setZuoBianJu(-12);
        // The texts are for message boxes 1, 2 and 3, in that order.
        QVERIFY(document.save({u"第一行\n第二行"_s, QString(), u"三"_s}).ok());
        QCOMPARE(TemplateRecord::fromBytes(readFile(file(u"danju/甲.cs"_s)))->zuoBianJu(), -12);
        // Message files are GBK with CRLF line ends and a final CRLF; text() turns them back into
        // plain text.
        QCOMPARE(readFile(file(u"danju/甲-1.留言"_s)), gbk(u"第一行\r\n第二行\r\n"_s));
        QCOMPARE(MessageFiles::text(u"甲"_s, 1), u"第一行\n第二行"_s);
        // An empty text reads back as an empty string.
        QCOMPARE(MessageFiles::text(u"甲"_s, 2), QString());
        QCOMPARE(MessageFiles::text(u"甲"_s, 3), u"三"_s);
    }

    void messageTextNotGbkFailsTheSave()
    {
        putTemplate(u"甲"_s);
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        // The emoji has no GBK form, so the whole save fails and no message file is written.
        const TemplateDocument::Result result = document.save({u"表情😀"_s});
        QCOMPARE(result.error, Error::WriteFailed);
        QVERIFY(!TemplateMessages::forResult(result).isEmpty());
        QVERIFY(!QFileInfo::exists(file(u"danju/甲-1.留言"_s)));
    }

    // Box 2 has only its danju file, box 3 only the older set file, box 4 both.
    void messageTextComesFromTheNewestPlace()
    {
        QVERIFY(writeFile(file(u"danju/甲-2.留言"_s), gbk(u"新的二\r\n"_s)));
        QVERIFY(writeFile(file(u"set/甲-3.留言"_s), gbk(u"旧的三\r\n"_s)));
        QVERIFY(writeFile(file(u"set/甲-4.留言"_s), gbk(u"旧的四\r\n"_s)));
        QVERIFY(writeFile(file(u"danju/甲-4.留言"_s), gbk(u"新的四\r\n"_s)));
        // With neither file present, box 1 reads its default text 留言1.
        QCOMPARE(MessageFiles::text(u"甲"_s, 1), u"留言1"_s);
        QCOMPARE(MessageFiles::text(u"甲"_s, 2), u"新的二"_s);
        QCOMPARE(MessageFiles::text(u"甲"_s, 3), u"旧的三"_s);
        // Where both files exist, the danju file wins.
        QCOMPARE(MessageFiles::text(u"甲"_s, 4), u"新的四"_s);
    }

    // The picture file exists, so the template keeps the scale it was laid out with, even
    // though the picture cannot be shown.
    void pictureThatIsNotJpeg()
    {
        putTemplate(u"甲"_s);
        QVERIFY(writeFile(file(u"danju/甲.jpg"_s), png(QSize(20, 10))));
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        // The picture file exists but is not a JPEG: the scale is still Fine, no picture is loaded
        // and the error text is set.
        QCOMPARE(document.scale(), DesignerScale::Fine);
        QVERIFY(document.picture().isNull());
        QVERIFY(!document.pictureError().isEmpty());
    }

    void replacePicture()
    {
        QVERIFY(writeFile(file(u"danju/甲.jpg"_s), jpeg(QSize(20, 10))));
        QVERIFY(writeFile(file(u"新图.png"_s), png(QSize(30, 30))));
        QVERIFY(writeFile(file(u"新图.jpg"_s), jpeg(QSize(60, 40))));
        QString error;
        // A PNG source is refused with an error, and the old 20 × 10 picture stays.
        QVERIFY(!BackgroundPicture::replace(u"甲"_s, file(u"新图.png"_s), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(BackgroundPicture::load(u"甲"_s)->size(), QSize(20, 10));
        // A JPEG source replaces it, as the new 60 × 40 size confirms.
        QVERIFY(BackgroundPicture::replace(u"甲"_s, file(u"新图.jpg"_s), &error));
        QCOMPARE(BackgroundPicture::load(u"甲"_s)->size(), QSize(60, 40));
        // A name reaching outside danju is refused, and no file appears in the program folder.
        QVERIFY(!BackgroundPicture::replace(u"../甲"_s, file(u"新图.jpg"_s)));
        QVERIFY(!QFileInfo::exists(file(u"甲.jpg"_s)));
    }

    void addDocument_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tree");
        // add inserts 新单据 and returns its index. With nothing selected or a top-level node
        // selected it goes at the end of the top level. With a child selected it becomes the last
        // child of that child's parent, e.g. 1 gives index 3 under 快递单. An index beyond the tree
        // counts as nothing selected.
        QTest::newRow("nothingSelected") << -1 << 5 << u"快递单|>顺丰|>圆通|信封|>大信封|新单据"_s;
        QTest::newRow("topLevelSelected") << 0 << 5 << u"快递单|>顺丰|>圆通|信封|>大信封|新单据"_s;
        QTest::newRow("childSelected") << 1 << 3 << u"快递单|>顺丰|>圆通|>新单据|信封|>大信封"_s;
        QTest::newRow("lastNodeSelected") << 4 << 5 << u"快递单|>顺丰|>圆通|信封|>大信封|>新单据"_s;
        QTest::newRow("indexBeyondTheTree") << 9 << 5 << u"快递单|>顺丰|>圆通|信封|>大信封|新单据"_s;
    }
    void addDocument()
    {
        QFETCH(int, selected);
        QFETCH(int, index);
        QFETCH(QString, tree);
        TemplateTree documents(sampleTree());
        QCOMPARE(documents.add(selected), index);
        QCOMPARE(lines(documents.nodes()), tree);
        // Nothing is written.
        QVERIFY(!QFileInfo::exists(TemplateTree::filePath()));
    }

    void deleteDocument_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("tree");
        // remove returns how many nodes went: a top-level node takes its children (3 for 快递单), a
        // child goes alone, and -1 removes nothing.
        QTest::newRow("topLevelTakesItsChildren") << 0 << 3 << u"信封|>大信封"_s;
        QTest::newRow("child") << 2 << 1 << u"快递单|>顺丰|信封|>大信封"_s;
        QTest::newRow("nothingSelected") << -1 << 0 << u"快递单|>顺丰|>圆通|信封|>大信封"_s;
    }
    void deleteDocument()
    {
        QFETCH(int, index);
        QFETCH(int, removed);
        QFETCH(QString, tree);
        putTemplate(u"快递单"_s);
        TemplateTree documents(sampleTree());
        QCOMPARE(documents.remove(index), removed);
        QCOMPARE(lines(documents.nodes()), tree);
        // Removing a node from the tree leaves its record file on disk.
        QVERIFY(QFileInfo::exists(file(u"danju/快递单.cs"_s)));
    }

    void findDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // find returns the first node in tree order whose text contains the search text, at any
        // depth; empty text finds nothing.
        QTest::newRow("emptyText") << QString() << -1;
        QTest::newRow("firstInTreeOrder") << u"信封"_s << 3;
        QTest::newRow("partOfTheText") << u"递"_s << 0;
        QTest::newRow("matchBelowTheTopLevel") << u"通"_s << 2;
        QTest::newRow("noMatch") << u"汇款单"_s << -1;
    }
    void findDocument()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        const TemplateTree documents(sampleTree());
        QCOMPARE(documents.find(text), index);
        // isDocument is true exactly for top-level nodes.
        if (index >= 0)
            QCOMPARE(documents.isDocument(index), documents.nodes().at(index).depth == 0);
    }

    void defaultNode_data()
    {
        QTest::addColumn<QList<TreeLine>>("nodes");
        QTest::addColumn<int>("index");
        // defaultNode looks only at top-level nodes with exactly the given text, and the last such
        // node wins.
        QTest::newRow("duplicatesLastWins")
            << QList<TreeLine>{{0, u"甲"_s}, {0, u"乙"_s}, {0, u"甲"_s}} << 2;
        QTest::newRow("childrenAreNoDocuments")
            << QList<TreeLine>{{0, u"甲"_s}, {1, u"甲"_s}} << 0;
        QTest::newRow("onlyExactText") << QList<TreeLine>{{0, u"甲乙"_s}} << -1;
        QTest::newRow("emptyTree") << QList<TreeLine>{} << -1;
    }
    void defaultNode()
    {
        QFETCH(QList<TreeLine>, nodes);
        QFETCH(int, index);
        QCOMPARE(TemplateTree(nodes).defaultNode(u"甲"_s), index);
    }

    void treeAndDefaultFiles()
    {
        TemplateTree documents(sampleTree());
        // No tree file exists yet, so load fails and leaves the nodes as they were given.
        QVERIFY(!documents.load());
        QCOMPARE(documents.nodes(), sampleTree());
        // With no default file, the result is an empty optional.
        QVERIFY(!TemplateTree::defaultName());

        // The tree file is GBK with one CRLF line per node and children indented by one tab per
        // depth level.
        QVERIFY(documents.save());
        QCOMPARE(readFile(file(u"set/xinfeng_TreeView.List"_s)),
                 gbk(u"快递单\r\n\t顺丰\r\n\t圆通\r\n信封\r\n\t大信封\r\n"_s));
        TemplateTree loaded;
        QVERIFY(loaded.load());
        QCOMPARE(loaded.nodes(), sampleTree());

        // The default file holds the name followed by CRLF.
        QVERIFY(TemplateTree::setDefaultName(u"信封"_s));
        QCOMPARE(readFile(file(u"set/moren_xinfeng"_s)), gbk(u"信封\r\n"_s));
        QCOMPARE(TemplateTree::defaultName(), u"信封"_s);
    }

    void renameKeepsFiles()
    {
        putTemplate(u"甲"_s);
        TemplateTree documents({{0, u"甲"_s}});
        // Renaming a tree node touches only the tree; index 1 does not exist, so the second rename
        // fails.
        QVERIFY(documents.rename(0, u"乙"_s));
        QVERIFY(!documents.rename(1, u"丙"_s));
        QCOMPARE(lines(documents.nodes()), u"乙"_s);
        TemplateDocument document;
        QVERIFY(document.open(u"甲"_s).ok());
        document.rename(u"乙"_s);
        // Saving a renamed document writes the new file and leaves the old one, so both exist.
        QVERIFY(document.saveRecord().ok());
        QVERIFY(QFileInfo::exists(file(u"danju/甲.cs"_s)));
        QVERIFY(QFileInfo::exists(file(u"danju/乙.cs"_s)));
    }

    void parseOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        // Accepted input is ASCII digits with one optional leading sign, within qint32. Anything
        // else is refused, including a space, a decimal point or full-width digits.
        QTest::newRow("plain") << u"15"_s << true << 15;
        QTest::newRow("minus") << u"-3"_s << true << -3;
        QTest::newRow("plus") << u"+7"_s << true << 7;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("decimalPoint") << u"1.5"_s << false << 0;
        QTest::newRow("letters") << u"1a"_s << false << 0;
        QTest::newRow("space") << u" 1"_s << false << 0;
        // 2147483648 is one past the qint32 maximum.
        QTest::newRow("beyondInt32") << u"2147483648"_s << false << 0;
        QTest::newRow("fullWidthDigits") << u"１２"_s << false << 0;
    }
    void parseOffset()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<qint32> parsed = TemplateDocument::parseOffset(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void installedPaperFiles()
    {
        // Reads the paper files shipped in JIANJIE_INSTALL_SOURCE instead of the test folder.
        ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));
        QCOMPARE(PaperSizes::names(), (QStringList{u"快递单"_s, u"信封"_s, u"A4"_s}));
        QCOMPARE(PaperSizes::defaultName(), u"A4"_s);
        // Sizes are width by height in tenths of a millimetre, as A4's 2100 × 2970 shows.
        QCOMPARE(PaperSizes::size(u"快递单"_s), QSize(2300, 1270));
        QCOMPARE(PaperSizes::size(u"信封"_s), QSize(2200, 1100));
        // Lookup by name ignores case.
        QCOMPARE(PaperSizes::size(u"a4"_s), QSize(2100, 2970));
        QCOMPARE(PaperSizes::defaultSize(), QSize(2100, 2970));
    }

    void defaultPaperSize_data()
    {
        QTest::addColumn<QByteArray>("defaultFile");  // empty: no file
        QTest::addColumn<QByteArray>("sizeFile");
        QTest::addColumn<QSize>("size");
        // Without a usable default file and size file, the size falls back to A4. A size file
        // needs two numeric lines, and out-of-range values are clamped: −5 to 0 and the 20-digit
        // number to 9999.
        QTest::newRow("noDefaultFile") << QByteArray() << QByteArray() << QSize(2100, 2970);
        QTest::newRow("defaultWithoutSizeFile") << gbk(u"信封\r\n"_s) << QByteArray() << QSize(2100, 2970);
        QTest::newRow("sizeFileNotNumbers") << gbk(u"信封\r\n"_s) << QByteArray("wide\r\nhigh\r\n") << QSize(2100, 2970);
        QTest::newRow("sizeFileOneLine") << gbk(u"信封\r\n"_s) << QByteArray("2200\r\n") << QSize(2100, 2970);
        QTest::newRow("sizesOutOfRange") << gbk(u"信封\r\n"_s) << QByteArray("-5\r\n99999999999999999999\r\n") << QSize(0, 9999);
        QTest::newRow("sizeFile") << gbk(u"信封\r\n"_s) << QByteArray("2200\r\n1100\r\n") << QSize(2200, 1100);
    }
    void defaultPaperSize()
    {
        QFETCH(QByteArray, defaultFile);
        QFETCH(QByteArray, sizeFile);
        QFETCH(QSize, size);
        if (!defaultFile.isEmpty())
            QVERIFY(writeFile(file(u"set/MorenPaper"_s), defaultFile));
        if (!sizeFile.isEmpty())
            QVERIFY(writeFile(file(u"set/信封.p"_s), sizeFile));
        QCOMPARE(PaperSizes::defaultSize(), size);
    }

    void choosingPaper()
    {
        QVERIFY(writeFile(file(u"set/快递单.p"_s), QByteArray("2300\r\n1270\r\n")));
        QVERIFY(writeFile(file(u"set/morenPaper"_s), gbk(u"快递单\r\n"_s)));
        // A paper that has a size file is read, not written, and the default file names it.
        QCOMPARE(PaperSizes::choose(u"快递单"_s), QSize(2300, 1270));
        QCOMPARE(PaperSizes::defaultName(), u"快递单"_s);

        // A paper never sized is saved at once, and so becomes the default.
        QCOMPARE(PaperSizes::choose(u"B5"_s), QSize(2101, 2970));
        QCOMPARE(readFile(file(u"set/B5.p"_s)), QByteArray("2101\r\n2970\r\n"));
        QCOMPARE(readFile(file(u"set/morenPaper"_s)), QByteArray("B5\r\n"));
    }

    void addPaper_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("message");
        // An added paper gets an A4-sized file at once, Exists comes with a fixed message and
        // Empty shows nothing. For BadName, the '*' means the row only needs some message.
        QTest::newRow("newName") << u"面单"_s << int(PaperSizes::Added::Added) << QString();
        QTest::newRow("existingName") << u"A4"_s << int(PaperSizes::Added::Exists)
                                      << u"纸张名称 A4 已经存在！请重新输入添加纸张！"_s;
        QTest::newRow("emptyName") << QString() << int(PaperSizes::Added::Empty) << QString();
        QTest::newRow("nameOutsideTheFolder") << u"../面单"_s << int(PaperSizes::Added::BadName) << u"*"_s;
    }
    void addPaper()
    {
        QFETCH(QString, paper);
        QFETCH(int, added);
        QFETCH(QString, message);
        QStringList list = PaperSizes::builtInNames();
        QString error;
        const PaperSizes::Added result = PaperSizes::add(list, paper, &error);
        QCOMPARE(int(result), added);
        const QString shown = TemplateMessages::forAdded(result, paper, error);
        if (message == u"*")
            QVERIFY(!shown.isEmpty());
        else
            QCOMPARE(shown, message);
        if (result == PaperSizes::Added::Added) {
            // The list passed in is extended in place and matches what names() now reads from
            // disk.
            QCOMPARE(list, PaperSizes::builtInNames() << paper);
            QCOMPARE(PaperSizes::names(), list);
            QCOMPARE(readFile(file(u"set/"_s + paper + u".p"_s)), QByteArray("2100\r\n2970\r\n"));
        } else {
            QCOMPARE(list, PaperSizes::builtInNames());
            // A refused name writes nothing, not even the set folder.
            QVERIFY(!QFileInfo::exists(file(u"set"_s)));
        }
    }
};

JIANJIE_TEST_MAIN_CORE(TestTemplateFiles)
#include "TestTemplateFiles.moc"
