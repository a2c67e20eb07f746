/*
 * Checks two parts of input-window layout without a server: EditFieldList, which reads a list file
 * of field names to decide which fields appear and in what order, and EditBoxWidth, which turns a
 * field's type and size into an edit-box width in pixels. The shownFields cases write the list
 * with ListFile into a temporary directory, call shownFields, then read the file back to see what
 * it left there. The width cases all run at 11 points with an explicit minimum and available room.
 */
#include "EditBoxWidth.h"
#include "EditFieldList.h"
#include "ListFile.h"
#include "TestMain.h"

#include <QFont>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace jianjie;
using data::FieldDef;
using data::FieldType;
using entry::EditBoxWidth;
using entry::EditFieldList;

namespace {

// Table order, used both as the known names and as the fallback list when the file yields no known
// field.
const QStringList senderFields{u"ID"_s, u"店铺名称"_s, u"联系人"_s, u"邮政编码"_s, u"省市"_s, u"县市"_s};

} // namespace

// Which fields an input window shows, and how wide their boxes are.
class EditFieldListTest : public QObject
{
    Q_OBJECT

private slots:
    void shownFields_data();
    void shownFields();
    void unreadableListShowsEveryField();
    void selectionFields();
    void boxWidth_data();
    void boxWidth();
    void pointSizeOfAPixelFont();
};

void EditFieldListTest::shownFields_data()
{
    QTest::addColumn<std::optional<QStringList>>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<std::optional<QStringList>>("fileAfter");

    // No file before and none after, so shownFields does not create the file.
    QTest::newRow("noFileShowsEveryFieldInTableOrder") << std::optional<QStringList>() << senderFields
                                                       << std::optional<QStringList>();
    QTest::newRow("fileOrderIsKept") << std::optional<QStringList>({u"邮政编码"_s, u"联系人"_s})
                                     << QStringList{u"邮政编码"_s, u"联系人"_s}
                                     << std::optional<QStringList>({u"邮政编码"_s, u"联系人"_s});
    // 传真 is not a table field, so it is dropped from the result and the file is rewritten without
    // it.
    QTest::newRow("goneFieldIsPurgedFromTheFile")
        << std::optional<QStringList>({u"联系人"_s, u"传真"_s, u"省市"_s}) << QStringList{u"联系人"_s, u"省市"_s}
        << std::optional<QStringList>({u"联系人"_s, u"省市"_s});
    // Once the unknown name and the empty one are purged nothing remains, so the file is rewritten
    // empty and every field is shown.
    QTest::newRow("noKnownFieldShowsEveryField") << std::optional<QStringList>({u"传真"_s, QString()}) << senderFields
                                                 << std::optional<QStringList>(QStringList());
    QTest::newRow("emptyFileShowsEveryField") << std::optional<QStringList>(QStringList()) << senderFields
                                              << std::optional<QStringList>(QStringList());
    // 'id' matches 'ID' regardless of case, and the file is rewritten in the table's spelling.
    QTest::newRow("letterCaseOfTheFileDoesNotDropAField") << std::optional<QStringList>({u"id"_s, u"县市"_s})
                                                          << QStringList{u"ID"_s, u"县市"_s}
                                                          << std::optional<QStringList>({u"ID"_s, u"县市"_s});
}

void EditFieldListTest::shownFields()
{
    QFETCH(std::optional<QStringList>, file);
    QFETCH(QStringList, shown);
    QFETCH(std::optional<QStringList>, fileAfter);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fxrFieldList.dat"_s);
    if (file)
        QVERIFY(settings::ListFile::write(path, *file));

    QCOMPARE(EditFieldList::shownFields(path, senderFields), shown);
    QCOMPARE(settings::ListFile::read(path), fileAfter);
}

void EditFieldListTest::unreadableListShowsEveryField()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fxrFieldList.dat"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writes raw bytes that ListFile is not expected to read as a list; the result falls back to
    // every field and the file is left in place rather than purged.
    file.write("\x81\x20\xff\r\n");
    file.close();

    QCOMPARE(EditFieldList::shownFields(path, senderFields), senderFields);
    QVERIFY(QFile::exists(path));
}

void EditFieldListTest::selectionFields()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"fxrFieldList_select.dat"_s);
    // With no file the selection list is empty, unlike shownFields, which falls back to every
    // field.
    QCOMPARE(EditFieldList::selectionFields(path), QStringList());
    QVERIFY(settings::ListFile::write(path, {u"省市"_s, u"联系人"_s}));
    QCOMPARE(EditFieldList::selectionFields(path), (QStringList{u"省市"_s, u"联系人"_s}));
}

void EditFieldListTest::boxWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("width");

    // At 11 points: 50 × 11 × 0.9 = 495; 12 × 11 × 0.7 = 92.4; 20 × 11 × 0.7 = 154.
    QTest::newRow("textBySize") << int(FieldType::Text) << 30 << 70 << 548 << 297;
    // 495 exceeds the room of 400, so the room wins.
    QTest::newRow("wideTextCutToTheRoom") << int(FieldType::Text) << 50 << 60 << 400 << 400;
    QTest::newRow("wideTextWithinTheRoom") << int(FieldType::Text) << 50 << 60 << 548 << 495;
    // 5 × 11 × 0.9 = 49.5 is below the minimum, so the minimum of 70 is used.
    QTest::newRow("shortTextSenderMinimum") << int(FieldType::Text) << 5 << 70 << 548 << 70;
    QTest::newRow("shortTextRecordMinimum") << int(FieldType::Text) << 5 << 60 << 548 << 60;
    // Ties go to the even integer, so 247.5 becomes 248 while 148.5 becomes 148.
    QTest::newRow("halfRoundsToEvenUp") << int(FieldType::Text) << 25 << 60 << 548 << 248;  // 247.5
    QTest::newRow("halfRoundsToEvenDown") << int(FieldType::Text) << 15 << 60 << 548 << 148;   // 148.5
    // A date is always 12 × 11 × 0.7 = 92.4, rounded to 92, whatever its size, and a larger
    // minimum does not raise it.
    QTest::newRow("dateIgnoresSize") << int(FieldType::DateTime) << 200 << 70 << 548 << 92;
    QTest::newRow("dateBelowTheMinimumStays") << int(FieldType::DateTime) << 0 << 100 << 548 << 92;
    // Numbers take 20 × 11 × 0.7 = 154 regardless of size, and are still cut to the room, as in
    // the 100 case.
    QTest::newRow("integerBySetWidth") << int(FieldType::Integer) << 0 << 70 << 548 << 154;
    QTest::newRow("realBySetWidth") << int(FieldType::Real) << 0 << 70 << 548 << 154;
    QTest::newRow("numberCutToTheRoom") << int(FieldType::Integer) << 0 << 70 << 100 << 100;
    // A text field of size 0 falls back to the minimum.
    QTest::newRow("memoWithoutSizeGetsTheMinimum") << int(FieldType::Text) << 0 << 70 << 548 << 70;
}

void EditFieldListTest::boxWidth()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, minimum);
    QFETCH(int, room);
    QFETCH(int, width);
    const FieldDef field{u"字段"_s, FieldType(type), size};
    QCOMPARE(EditBoxWidth::of(field, 11, minimum, room), width);
}

void EditFieldListTest::pointSizeOfAPixelFont()
{
    QFont font(u"宋体"_s);
    font.setPixelSize(14);
    // 14 px at 96 dpi is 14 × 72 / 96 = 10.5 points, rounded to 11; 12 px gives exactly 9; a font
    // set in points returns its own size.
    QCOMPARE(EditBoxWidth::pointSize(font, 96), 11);  // 10.5 points
    font.setPixelSize(12);
    QCOMPARE(EditBoxWidth::pointSize(font, 96), 9);
    font.setPointSize(12);
    QCOMPARE(EditBoxWidth::pointSize(font, 96), 12);
}

JIANJIE_TEST_MAIN_CORE(EditFieldListTest)
#include "EditFieldListTest.moc"
