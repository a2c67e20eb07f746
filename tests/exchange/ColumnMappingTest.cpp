/*
 * Tests how the columns of an import file's header row are paired with table fields, and how those
 * pairings are kept between runs. ColumnMapping gives each file column a 1-based target number,
 * with 0 meaning left out; the number is found by name, typed into a box or set directly.
 * MappingMemory stores a mapping under a file name derived from the header row and later rebuilds
 * it by target name. Every test runs with a fresh temporary directory as the program root, so
 * files remembered by one test are never seen by the next.
 */
#include "ColumnMapping.h"
#include "MappingMemory.h"

#include "FixtureFile.h"
#include "ProgramDir.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::exchange;
using namespace Qt::StringLiterals;
using settings::ProgramDir;
using test::FixtureFile;

// Registers the error kind so typedNumbers_data can use it as a column type.
Q_DECLARE_METATYPE(ImportError::Kind)

namespace {

// Lists the target number of each column the mapping covers; columnCount stops at 60, so a
// 75-column header row yields 60 entries.
QList<int> numbers(const ColumnMapping &mapping)
{
    QList<int> result;
    for (int column = 0; column < mapping.columnCount(); ++column)
        result.append(mapping.number(column));
    return result;
}

// Returns an empty array when the file cannot be opened, so a file that was never written fails
// the byte comparison instead of stopping the test.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Header row and target list shared by the mapping and memory tests; with them byName gives {1, 0,
// 4}: OrderNo is target 1, 收货人 matches no target and 旺旺号 is target 4.
const QStringList orderHeaders{u"OrderNo"_s, u"收货人"_s, u"旺旺号"_s};
const QStringList orderTargets{u"OrderNo"_s, u"收信人"_s, u"手机"_s, u"旺旺号"_s};

// What the clerk settles on: 收货人 into 收信人, 旺旺号 left out.
ColumnMapping corrected()
{
    ColumnMapping mapping = ColumnMapping::byName(orderHeaders, orderTargets);
    // Numbers are 1-based into orderTargets, so 2 is 收信人 and 0 leaves the column out; the result
    // is {1, 2, 0}.
    mapping.setNumber(1, 2);
    mapping.setNumber(2, 0);
    return mapping;
}

} // namespace

class ColumnMappingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void targetsLeaveOutSystemFields();
    void byName_data();
    void byName();
    void entriesForTheFirst60ColumnsOnly();
    void typedNumbers_data();
    void typedNumbers();
    void typedNumberMessagesNameTheBox();
    void wrongBoxChangesNothing();

    void rememberedMappingIsUsedAgain();
    void differentHeaderRowIsNotRecalled();
    void headerRowMatchesDespiteCaseAndBlanks();
    void recallFollowsFieldsByName();
    void remembers60Entries();

private:
    // Held by pointer so init can give each test function a new, empty directory and cleanup can
    // delete it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ColumnMappingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Remembered mappings are written below this root, in its set subdirectory.
    ProgramDir::setRoot(m_dir->path());
}

void ColumnMappingTest::cleanup()
{
    // The root is cleared before the directory is removed, so it never names a deleted path.
    ProgramDir::setRoot(QString());
    m_dir.reset();
}

void ColumnMappingTest::targetsLeaveOutSystemFields()
{
    const QStringList tableFields{u"ID"_s, u"联系人"_s, u"录入"_s, u"录入组"_s, u"录入日期"_s, u"手机"_s,
                                  u"修改"_s, u"修改日期"_s, u"密级"_s, u"权限组"_s, u"数据分类1"_s,
                                  u"数据分类2"_s, u"数据分类3"_s, u"数据分类4"_s, u"备注"_s, u"对勾"_s};
    // ID, the entry and change fields, 密级, 权限组, the four 数据分类 fields and 对勾 are dropped; what
    // remains keeps the table's order.
    QCOMPARE(ColumnMapping::targetsOf(tableFields), QStringList({u"联系人"_s, u"手机"_s, u"备注"_s}));
    // The check ignores case: lower-case id is still a system field.
    QVERIFY(ColumnMapping::isSystemField(u"id"_s));
    QVERIFY(!ColumnMapping::isSystemField(u"备注"_s));
}

void ColumnMappingTest::byName_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("tableFields");
    QTest::addColumn<QList<int>>("numbers");

    // targetsOf drops ID, leaving OrderNo, 收信人 and Phone as targets 1 to 3, and the headers match
    // them despite case and surrounding blanks.
    QTest::newRow("namesInOtherCaseAndBlanks")
        << QStringList({u"orderno"_s, u" 收信人 "_s, u"PHONE"_s})
        << QStringList({u"ID"_s, u"OrderNo"_s, u"收信人"_s, u"Phone"_s}) << QList<int>({1, 2, 3});
    // 旺旺号 finds no target and gets 0, the number for a column left out.
    QTest::newRow("unmatchedColumnsLeftOut")
        << QStringList({u"收信人"_s, u"旺旺号"_s, u"Phone"_s})
        << QStringList({u"ID"_s, u"OrderNo"_s, u"收信人"_s, u"Phone"_s}) << QList<int>({2, 0, 3});
    QTest::newRow("idColumnFindsNoTarget")
        << QStringList({u"ID"_s, u"联系人"_s}) << QStringList({u"ID"_s, u"联系人"_s, u"手机"_s}) << QList<int>({0, 1});
    // Only 联系人 and 备注 remain as targets, numbered 1 and 2; the 录入, 密级, 修改日期 and 对勾 columns get 0
    // even though the table has those fields.
    QTest::newRow("systemFieldColumnsNeverMapped")
        << QStringList({u"录入"_s, u"密级"_s, u"联系人"_s, u"修改日期"_s, u"备注"_s, u"对勾"_s})
        << QStringList({u"ID"_s, u"联系人"_s, u"录入"_s, u"密级"_s, u"修改日期"_s, u"备注"_s, u"对勾"_s})
        << QList<int>({0, 0, 1, 0, 2, 0});
    // Two columns may point at the same target; both get 2.
    QTest::newRow("sameNameTwice") << QStringList({u"手机"_s, u"手机"_s}) << QStringList({u"联系人"_s, u"手机"_s})
                                   << QList<int>({2, 2});
}

void ColumnMappingTest::byName()
{
    QFETCH(QStringList, headers);
    QFETCH(QStringList, tableFields);
    QFETCH(QList<int>, numbers);
    // The table fields go through targetsOf first, so system fields never become targets.
    const ColumnMapping mapping = ColumnMapping::byName(headers, ColumnMapping::targetsOf(tableFields));
    QCOMPARE(::numbers(mapping), numbers);
}

void ColumnMappingTest::entriesForTheFirst60ColumnsOnly()
{
    QStringList names;
    for (int n = 1; n <= 75; ++n)
        names.append(u"列%1"_s.arg(n));
    // 75 headers against 75 targets: only the first 60 columns get entries, but headers keeps the
    // whole row; index 59 is the sixtieth column and maps to target 60, 列60.
    const ColumnMapping mapping = ColumnMapping::byName(names, names);
    QCOMPARE(mapping.columnCount(), 60);
    QCOMPARE(mapping.headers().size(), 75);
    QCOMPARE(mapping.number(59), 60);
    QCOMPARE(mapping.targetOf(59), u"列60"_s);
}

void ColumnMappingTest::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ImportError::Kind>("kind");
    QTest::addColumn<int>("number");

    QTest::newRow("zeroLeavesColumnOut") << u"0"_s << ImportError::Kind::None << 0;
    QTest::newRow("lastField") << u"12"_s << ImportError::Kind::None << 12;
    QTest::newRow("blanksAroundNumber") << u" 7 "_s << ImportError::Kind::None << 7;
    QTest::newRow("letter") << u"x"_s << ImportError::Kind::NotANumber << 0;
    QTest::newRow("emptyBox") << QString() << ImportError::Kind::NotANumber << 0;
    QTest::newRow("fraction") << u"3.5"_s << ImportError::Kind::NotANumber << 0;
    // A full-width digit is not accepted as a number.
    QTest::newRow("fullWidthDigit") << u"３"_s << ImportError::Kind::NotANumber << 0;
    QTest::newRow("pastTheLastField") << u"99"_s << ImportError::Kind::NumberOutOfRange << 0;
    QTest::newRow("oneTooMany") << u"13"_s << ImportError::Kind::NumberOutOfRange << 0;
    QTest::newRow("negative") << u"-1"_s << ImportError::Kind::NumberOutOfRange << 0;
    // A value too large for any integer counts as out of range, not as not-a-number.
    QTest::newRow("beyondAnyInteger") << u"99999999999999999999"_s << ImportError::Kind::NumberOutOfRange << 0;
}

void ColumnMappingTest::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(ImportError::Kind, kind);
    QFETCH(int, number);
    ImportError error;
    // The box belongs to column index 4 and there are 12 targets, so 0 to 12 is accepted; a
    // failure reports the column 1-based, as 5.
    const std::optional<int> parsed = ColumnMapping::parseNumber(typed, 4, u"手机"_s, 12, &error);
    QCOMPARE(error.kind, kind);
    QCOMPARE(parsed.has_value(), kind == ImportError::Kind::None);
    if (parsed)
        QCOMPARE(*parsed, number);
    else
        QCOMPARE(error.column, 5);
}

void ColumnMappingTest::typedNumberMessagesNameTheBox()
{
    ImportError error;
    QVERIFY(!ColumnMapping::parseNumber(u"x"_s, 4, u"手机"_s, 12, &error));
    // Messages give the 1-based column, the header name and the typed text; the range message
    // gives 0 and the target count as bounds.
    QCOMPARE(error.message(), u"第5列“手机”的对应号“x”不是数字"_s);
    QVERIFY(!ColumnMapping::parseNumber(u"99"_s, 4, u"手机"_s, 12, &error));
    QCOMPARE(error.message(), u"第5列“手机”的对应号99超出范围，只能填0到12"_s);
}

void ColumnMappingTest::wrongBoxChangesNothing()
{
    ColumnMapping mapping = ColumnMapping::byName(orderHeaders, orderTargets);
    // The second box holds x and the third 9, past the four targets; the error returned is the one
    // for column 2, and no number is changed, so the mapping stays {1, 0, 4}.
    const ImportError error = mapping.setTypedNumbers({u"1"_s, u"x"_s, u"9"_s});
    QCOMPARE(error.kind, ImportError::Kind::NotANumber);
    QCOMPARE(error.column, 2);
    QCOMPARE(error.columnName, u"收货人"_s);
    QCOMPARE(numbers(mapping), QList<int>({1, 0, 4}));

    QCOMPARE(mapping.setTypedNumbers({u"3"_s, u"0"_s, u"1"_s}).kind, ImportError::Kind::None);
    QCOMPARE(numbers(mapping), QList<int>({3, 0, 1}));
    QVERIFY(!mapping.isEmpty());
    // Setting every column to 0 leaves the mapping empty.
    QCOMPARE(mapping.setTypedNumbers({u"0"_s, u"0"_s, u"0"_s}).kind, ImportError::Kind::None);
    QVERIFY(mapping.isEmpty());
}

void ColumnMappingTest::rememberedMappingIsUsedAgain()
{
    // Before anything is remembered, initial falls back to byName and recall finds nothing.
    QCOMPARE(numbers(MappingMemory::initial(orderHeaders, orderTargets)), QList<int>({1, 0, 4}));
    QVERIFY(!MappingMemory::recall(orderHeaders, orderTargets));

    QString error;
    QVERIFY2(MappingMemory::remember(corrected(), &error), qPrintable(error));
    const QString fileName = MappingMemory::fileName(orderHeaders);
    // The file name depends only on the header row: import-, sixteen lowercase hex digits, then
    // .map.
    QVERIFY(QRegularExpression(u"^import-[0-9a-f]{16}\\.map$"_s).match(fileName).hasMatch());
    // A list file: GBK, CR LF, the number of entries and then one field per entry.
    QCOMPARE(fileBytes(m_dir->filePath(u"set/"_s + fileName)),
             FixtureFile::gbk(u"3\r\nOrderNo\r\n收信人\r\n\r\n"_s));

    const std::optional<ColumnMapping> recalled = MappingMemory::recall(orderHeaders, orderTargets);
    QVERIFY(recalled);
    // Recall restores {1, 2, 0}, and initial now prefers the remembered mapping to byName.
    QCOMPARE(numbers(*recalled), QList<int>({1, 2, 0}));
    QCOMPARE(MappingMemory::initial(orderHeaders, orderTargets), corrected());
}

void ColumnMappingTest::differentHeaderRowIsNotRecalled()
{
    QVERIFY(MappingMemory::remember(corrected()));
    const QStringList other{u"OrderNo"_s, u"收货人"_s, u"旺旺号"_s, u"备注"_s};
    // One extra header gives a different file name, so nothing is recalled and initial uses byName
    // again, giving {1, 0, 4, 0}.
    QVERIFY(MappingMemory::fileName(other) != MappingMemory::fileName(orderHeaders));
    QVERIFY(!MappingMemory::recall(other, orderTargets));
    QCOMPARE(numbers(MappingMemory::initial(other, orderTargets)), QList<int>({1, 0, 4, 0}));
}

void ColumnMappingTest::headerRowMatchesDespiteCaseAndBlanks()
{
    QVERIFY(MappingMemory::remember(corrected()));
    const QStringList sameLayout{u" orderno "_s, u"收货人\t"_s, u"旺旺号"_s};
    // Blanks around names, a trailing tab and differences of case give the same file name, so the
    // remembered {1, 2, 0} comes back.
    QCOMPARE(MappingMemory::fileName(sameLayout), MappingMemory::fileName(orderHeaders));
    QCOMPARE(numbers(MappingMemory::initial(sameLayout, orderTargets)), QList<int>({1, 2, 0}));
}

void ColumnMappingTest::recallFollowsFieldsByName()
{
    QVERIFY(MappingMemory::remember(corrected()));
    // A field added in front moves every number by one.
    const QStringList added{u"日期"_s, u"OrderNo"_s, u"收信人"_s, u"手机"_s, u"旺旺号"_s};
    // The file stores OrderNo and 收信人 by name, and these now sit at 2 and 3; the empty entry stays
    // 0.
    QCOMPARE(numbers(*MappingMemory::recall(orderHeaders, added)), QList<int>({2, 3, 0}));
    // 收信人 is gone: that column maps by its own name; 旺旺号 stays left out.
    const QStringList renamed{u"OrderNo"_s, u"收货人"_s, u"旺旺号"_s};
    // 收货人 is target 2 in this list, which is why the second column gets 2.
    QCOMPARE(numbers(*MappingMemory::recall(orderHeaders, renamed)), QList<int>({1, 2, 0}));
}

void ColumnMappingTest::remembers60Entries()
{
    QStringList names;
    for (int n = 1; n <= 75; ++n)
        names.append(u"列%1"_s.arg(n));
    ColumnMapping mapping = ColumnMapping::byName(names, names);
    mapping.setNumber(59, 1);
    QVERIFY(MappingMemory::remember(mapping));
    const std::optional<ColumnMapping> recalled = MappingMemory::recall(names, names);
    QVERIFY(recalled);
    QCOMPARE(recalled->columnCount(), 60);
    // Index 59, the last column covered, was set to 1 and still holds it, while index 58 keeps its
    // by-name 59, so all 60 entries made the round trip.
    QCOMPARE(recalled->number(59), 1);
    QCOMPARE(recalled->number(58), 59);
}

JIANJIE_TEST_MAIN_CORE(ColumnMappingTest)
#include "ColumnMappingTest.moc"
