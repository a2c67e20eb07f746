#include "DryRun.h"

#include "FieldConverter.h"
#include "FixtureFile.h"
#include "OrderFileReader.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::exchange;
using namespace Qt::StringLiterals;
using test::FixtureFile;

// Registers FieldKind for use as a data column in convert_data.
Q_DECLARE_METATYPE(FieldKind)

namespace {

using Duplicate = RowVerdict::Duplicate;

// Renders a verdict as line, store flag, duplicate kind and the refusals joined with a full-width
// semicolon; a row without refusals still ends in a space, which is why expected strings such as
// "2 存 - " carry one.
QString shown(const RowVerdict &verdict)
{
    const QString duplicate = verdict.duplicate == Duplicate::InFile    ? u"文件内重复"_s
                              : verdict.duplicate == Duplicate::InTable ? u"表内已有"_s
                                                                        : u"-"_s;
    // The first arg fills %1 with the line; the three-string arg then fills %2 to %4 together.
    return u"%1 %2 %3 %4"_s.arg(verdict.line)
        .arg(verdict.store ? u"存"_s : u"不存"_s, duplicate, verdict.refusals.join(u'；'));
}

const QString orderFile = u"订单编号,收信人,金额,日期,旺旺号\r\n"
                          "A001,张三,12.50,2024-03-01,zs\r\n"
                          "A002,李四李四李四,abc,2024-03-01,ls\r\n"
                          "A001,王五,8,2024/03/02 10:00,ww\r\n"
                          "B900,赵六,3,昨天,zl\r\n"
                          "C100,,5,2024-03-03,x\r\n"
                          "C200,孙七,6,2024-03-04,sq\r\n"_s;

// targetsOf drops ID and 录入, leaving 订单编号, 收信人, 金额, 日期 and 备注; the file's 旺旺号 column matches none
// of them.
const QStringList tableFields{u"ID"_s, u"订单编号"_s, u"收信人"_s, u"金额"_s, u"日期"_s, u"备注"_s, u"录入"_s};

// Each entry is name, kind, maximum length and whether the field is required; the non-text fields
// carry 0 as length.
QList<TargetField> orderFields()
{
    return {{u"订单编号"_s, FieldKind::Text, 20, true},
            {u"收信人"_s, FieldKind::Text, 5, true},
            {u"金额"_s, FieldKind::Real, 0, false},
            {u"日期"_s, FieldKind::DateTime, 0, false},
            {u"备注"_s, FieldKind::Text, 50, false}};
}

} // namespace

class DryRunTest : public QObject {
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void checksEveryRowOfAFile_data();
    void checksEveryRowOfAFile();
    void requiredFieldWithoutColumn();
    void laterColumnForTheSameFieldWins();
    void listsOnlyTheFirstRows();
    void emptyOrderNumbersAreNoDuplicates();
    void exactValuesFromAGbkFile();

private:
    // Reads `text` as a file and checks every row; the verdicts in file order.
    QList<RowVerdict> run(DryRun &dryRun, const QByteArray &bytes, QStringList *headers = nullptr);

    // One directory shared by every test function of this object for the files run and readHeaders
    // write.
    QTemporaryDir m_dir;
};

QList<RowVerdict> DryRunTest::run(DryRun &dryRun, const QByteArray &bytes, QStringList *headers)
{
    QList<RowVerdict> verdicts;
    OrderSheet sheet(
        [headers](const QStringList &names, int) {
            if (headers)
                *headers = names;
        },
        [&](const SheetRow &row) {
            // Verdicts are appended in the order rows arrive, and the callback returns true for
            // every row.
            verdicts.append(dryRun.check(row));
            return true;
        });
    OrderFileReader reader;
    const ImportError error = sheet.read(FixtureFile::write(m_dir, u"orders.csv"_s, bytes), reader);
    // A read error is only logged; the verdicts gathered so far are still returned, so a test sees
    // it as missing or wrong rows.
    if (error)
        qWarning("%s", qPrintable(error.message()));
    return verdicts;
}

void DryRunTest::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refusal");

    const QString recipient = u"收信人"_s;
    // Text is kept as written, leading and inner blanks included, and a length of 0 sets no limit.
    QTest::newRow("textKeptExactly") << u"  张三 x"_s << recipient << FieldKind::Text << 0
                                     << QVariant(u"  张三 x"_s) << QString();
    QTest::newRow("textAtTheLimit") << u"一二三四五"_s << recipient << FieldKind::Text << 5
                                    << QVariant(u"一二三四五"_s) << QString();
    QTest::newRow("textOverTheLimit") << u"一二三四五六"_s << recipient << FieldKind::Text << 5
                                      << QVariant() << u"字段“收信人”超过长度5"_s;
    // 𠀀 lies outside the basic plane, so each one takes two UTF-16 units; two of them still fit a
    // limit of 2, so length is counted in characters.
    QTest::newRow("lengthCountsCharactersNotHalves") << u"𠀀𠀀"_s << recipient << FieldKind::Text << 2
                                                     << QVariant(u"𠀀𠀀"_s) << QString();
    // A 20-digit order number and a postcode with a leading zero survive as text, unlike the
    // Integer rows below.
    QTest::newRow("longOrderNumberAsText") << u"20231105000012345678"_s << u"订单号"_s << FieldKind::Text << 30
                                           << QVariant(u"20231105000012345678"_s) << QString();
    QTest::newRow("postcodeKeepsLeadingZero") << u"010010"_s << u"邮编"_s << FieldKind::Text << 6
                                              << QVariant(u"010010"_s) << QString();
    // With required false, an empty cell gives a null value and no refusal, for text and integer
    // alike.
    QTest::newRow("emptyCellIsNull") << QString() << recipient << FieldKind::Text << 5 << QVariant() << QString();
    QTest::newRow("emptyNumberIsNull") << QString() << u"数量"_s << FieldKind::Integer << 0 << QVariant() << QString();

    const QString quantity = u"数量"_s;
    // Integers come back as qlonglong; convert compares type ids as well, so an int would fail.
    QTest::newRow("integer") << u"42"_s << quantity << FieldKind::Integer << 0 << QVariant(qlonglong(42)) << QString();
    QTest::newRow("integerWithLeadingZeros") << u"007"_s << quantity << FieldKind::Integer << 0
                                             << QVariant(qlonglong(7)) << QString();
    // A fraction is refused as not an integer, while text that is no number at all gets the
    // not-a-number refusal.
    QTest::newRow("integerWithFraction") << u"4.5"_s << quantity << FieldKind::Integer << 0 << QVariant()
                                         << u"字段“数量”不是整数"_s;
    QTest::newRow("integerNotANumber") << u"三"_s << quantity << FieldKind::Integer << 0 << QVariant()
                                       << u"字段“数量”不是数字"_s;
    // The same 20 digits that pass as text are beyond the integer range here.
    QTest::newRow("orderNumberTooLongForInteger") << u"20231105000012345678"_s << quantity << FieldKind::Integer << 0
                                                  << QVariant() << u"字段“数量”超出整数范围"_s;

    const QString amount = u"金额"_s;
    QTest::newRow("real") << u"12.50"_s << amount << FieldKind::Real << 0 << QVariant(12.5) << QString();
    // A trailing unit makes the whole cell refused; the parser takes a sign, a leading point and
    // an exponent, but not inf, two points or a lone minus.
    QTest::newRow("realWithUnit") << u"12元"_s << amount << FieldKind::Real << 0 << QVariant()
                                  << u"字段“金额”不是数字"_s;
    QTest::newRow("realNegative") << u"-3"_s << amount << FieldKind::Real << 0 << QVariant(-3.0) << QString();
    QTest::newRow("realWithoutLeadingDigit") << u".5"_s << amount << FieldKind::Real << 0 << QVariant(0.5) << QString();
    QTest::newRow("realWithSign") << u"+2.25"_s << amount << FieldKind::Real << 0 << QVariant(2.25) << QString();
    QTest::newRow("realWithExponent") << u"1.5e3"_s << amount << FieldKind::Real << 0 << QVariant(1500.0) << QString();
    // 0.1 must equal the double literal 0.1 exactly.
    QTest::newRow("realRoundedAsWritten") << u"0.1"_s << amount << FieldKind::Real << 0 << QVariant(0.1) << QString();
    QTest::newRow("realTwoPoints") << u"1.2.3"_s << amount << FieldKind::Real << 0 << QVariant()
                                   << u"字段“金额”不是数字"_s;
    QTest::newRow("realLoneMinus") << u"-"_s << amount << FieldKind::Real << 0 << QVariant()
                                   << u"字段“金额”不是数字"_s;
    QTest::newRow("realInfinity") << u"inf"_s << amount << FieldKind::Real << 0 << QVariant()
                                  << u"字段“金额”不是数字"_s;

    const QString date = u"日期"_s;
    // A date alone gives a QDate and a date with a time gives a QDateTime; dashes or slashes both
    // work, and so do single-digit parts, but not both separators in one date.
    QTest::newRow("dateWithDashes") << u"2024-03-05"_s << date << FieldKind::DateTime << 0
                                    << QVariant(QDate(2024, 3, 5)) << QString();
    QTest::newRow("dateWithSlashesAndShortParts") << u"2024/3/5"_s << date << FieldKind::DateTime << 0
                                                  << QVariant(QDate(2024, 3, 5)) << QString();
    QTest::newRow("dateTimeToTheMinute") << u"2024-03-05 09:07"_s << date << FieldKind::DateTime << 0
                                         << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7))) << QString();
    QTest::newRow("dateTimeToTheSecond") << u"2024/03/05 09:07:30"_s << date << FieldKind::DateTime << 0
                                         << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30))) << QString();
    QTest::newRow("mixedDateSeparators") << u"2024-03/05"_s << date << FieldKind::DateTime << 0 << QVariant()
                                         << u"字段“日期”不是日期"_s;
    // Dates and times must exist: 30 February and hour 25 get the same refusal as a date in words.
    QTest::newRow("dayThatDoesNotExist") << u"2024-02-30"_s << date << FieldKind::DateTime << 0 << QVariant()
                                         << u"字段“日期”不是日期"_s;
    QTest::newRow("hourThatDoesNotExist") << u"2024-03-05 25:00"_s << date << FieldKind::DateTime << 0 << QVariant()
                                          << u"字段“日期”不是日期"_s;
    QTest::newRow("dateInWords") << u"三月五日"_s << date << FieldKind::DateTime << 0 << QVariant()
                                 << u"字段“日期”不是日期"_s;

    const QString paid = u"已付"_s;
    // 是 and 1 are true, 否 and FALSE in capitals are false; anything else is refused.
    QTest::newRow("boolYes") << u"是"_s << paid << FieldKind::Bool << 0 << QVariant(true) << QString();
    QTest::newRow("boolOne") << u"1"_s << paid << FieldKind::Bool << 0 << QVariant(true) << QString();
    QTest::newRow("boolNo") << u"否"_s << paid << FieldKind::Bool << 0 << QVariant(false) << QString();
    QTest::newRow("boolFalseInCapitals") << u"FALSE"_s << paid << FieldKind::Bool << 0 << QVariant(false) << QString();
    QTest::newRow("boolOther") << u"也许"_s << paid << FieldKind::Bool << 0 << QVariant()
                               << u"字段“已付”不是是否值"_s;
}

void DryRunTest::convert()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(FieldKind, kind);
    QFETCH(int, maxLength);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    // The field is built as name, kind, length and not required.
    const FieldConverter::Result result = FieldConverter::convert(text, {name, kind, maxLength, false});
    QCOMPARE(result.refusal, refusal);
    // The type id is checked on its own, so the kind of the value must match and not just its
    // content.
    QCOMPARE(result.value.typeId(), value.typeId());
    QCOMPARE(result.value, value);
}

void DryRunTest::checksEveryRowOfAFile_data()
{
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<QStringList>("verdicts");
    QTest::addColumn<int>("toStore");
    const QString tooLong = u"字段“收信人”超过长度5；字段“金额”不是数字"_s;
    QTest::newRow("duplicatesStored") << false
                                      << QStringList({u"2 存 - "_s, u"3 不存 - "_s + tooLong, u"4 存 文件内重复 "_s,
                                                      u"5 不存 表内已有 字段“日期”不是日期"_s,
                                                      u"6 不存 - 字段“收信人”不能为空"_s, u"7 存 - "_s})
                                      << 3;
    QTest::newRow("duplicatesSkipped") << true
                                       << QStringList({u"2 存 - "_s, u"3 不存 - "_s + tooLong, u"4 不存 文件内重复 "_s,
                                                       u"5 不存 表内已有 字段“日期”不是日期"_s,
                                                       u"6 不存 - 字段“收信人”不能为空"_s, u"7 存 - "_s})
                                       << 2;
}

void DryRunTest::checksEveryRowOfAFile()
{
    QFETCH(bool, skipDuplicates);
    QFETCH(QStringList, verdicts);
    QFETCH(int, toStore);

    OrderFileReader reader;
    QStringList headers;
    // Only the header row is read first, to build the mapping by name: the first four columns get
    // 1 to 4 and 旺旺号 gets 0.
    QCOMPARE(OrderSheet::readHeaders(FixtureFile::write(m_dir, u"head.csv"_s, orderFile.toUtf8()), reader, &headers).kind,
             ImportError::Kind::None);
    const ColumnMapping mapping = ColumnMapping::byName(headers, ColumnMapping::targetsOf(tableFields));
    DryRunOptions options;
    // The order number is taken from file column 0, and B900 counts as already in the table.
    options.orderColumn = 0;
    options.ordersInTable = {u"B900"_s};
    options.skipDuplicates = skipDuplicates;
    DryRun dryRun(mapping, orderFields(), options);
    const QList<RowVerdict> rows = run(dryRun, orderFile.toUtf8());

    QStringList shownRows;
    for (const RowVerdict &verdict : rows)
        shownRows.append(shown(verdict));
    QCOMPARE(shownRows, verdicts);

    // Only the mapped fields, in the order of the table; 旺旺号 has no field.
    QCOMPARE(rows.at(0).values, QList<FieldValue>({{u"订单编号"_s, QVariant(u"A001"_s)},
                                                    {u"收信人"_s, QVariant(u"张三"_s)},
                                                    {u"金额"_s, QVariant(12.5)},
                                                    {u"日期"_s, QVariant(QDate(2024, 3, 1))}}));
    QCOMPARE(rows.at(2).values.at(3).value, QVariant(QDateTime(QDate(2024, 3, 2), QTime(10, 0))));
    // A refused row carries no values at all, not even for the cells that converted, such as A002.
    QVERIFY(rows.at(1).values.isEmpty());

    const DryRunSummary &summary = dryRun.summary();
    QCOMPARE(summary.rowsRead, 6);
    QCOMPARE(summary.toStore, toStore);
    QCOMPARE(summary.refused, 3);
    QCOMPARE(summary.duplicatesInFile, 1);
    QCOMPARE(summary.duplicatesInTable, 1);
    QCOMPARE(summary.refusedRows.size(), 3);
    QCOMPARE(summary.refusedRows.at(0).line, 3);
    QCOMPARE(summary.refusedRows.at(0).reasons,
             QStringList({u"字段“收信人”超过长度5"_s, u"字段“金额”不是数字"_s}));
    QCOMPARE(summary.refusedRows.at(1).line, 5);
    QCOMPARE(summary.refusedRows.at(2).line, 6);
    QCOMPARE(summary.duplicateRows.size(), 2);
    QCOMPARE(summary.duplicateRows.at(0).line, 4);
    QCOMPARE(summary.duplicateRows.at(0).orderNumber, u"A001"_s);
    QCOMPARE(summary.duplicateRows.at(0).kind, Duplicate::InFile);
    QCOMPARE(summary.duplicateRows.at(1).line, 5);
    QCOMPARE(summary.duplicateRows.at(1).orderNumber, u"B900"_s);
    QCOMPARE(summary.duplicateRows.at(1).kind, Duplicate::InTable);
}

void DryRunTest::requiredFieldWithoutColumn()
{
    const QStringList targets{u"订单编号"_s, u"备注"_s};
    const ColumnMapping mapping = ColumnMapping::byName({u"订单编号"_s}, targets);
    // No column maps to 备注, so the required 备注 is refused as empty even though the row has a cell.
    DryRun dryRun(mapping, {{u"备注"_s, FieldKind::Text, 50, true}});
    const RowVerdict verdict = dryRun.check({{u"A001"_s}, 2});
    QCOMPARE(verdict.refusals, QStringList({u"字段“备注”不能为空"_s}));
    QVERIFY(!verdict.store);
}

void DryRunTest::laterColumnForTheSameFieldWins()
{
    // Both file columns are pointed at target 1, 手机.
    ColumnMapping mapping({u"手机"_s, u"电话"_s}, {u"手机"_s});
    mapping.setNumber(0, 1);
    mapping.setNumber(1, 1);
    DryRun dryRun(mapping, {{u"手机"_s, FieldKind::Text, 11, false}});
    const RowVerdict verdict = dryRun.check({{u"一个放不下的很长很长的号码"_s, u"13800000000"_s}, 2});
    // The first column's value is never stored, so it is not checked either.
    QCOMPARE(verdict.refusals, QStringList());
    QCOMPARE(verdict.values, QList<FieldValue>({{u"手机"_s, QVariant(u"13800000000"_s)}}));
}

void DryRunTest::listsOnlyTheFirstRows()
{
    const ColumnMapping mapping = ColumnMapping::byName({u"订单编号"_s, u"收信人"_s}, {u"订单编号"_s, u"收信人"_s});
    DryRunOptions options;
    options.orderColumn = 0;
    options.listedRows = 1;
    // listedRows 1 caps the refusedRows and duplicateRows lists at one entry each while the
    // counters keep counting.
    DryRun dryRun(mapping, {{u"收信人"_s, FieldKind::Text, 2, true}}, options);
    for (int line = 2; line <= 4; ++line) {
        dryRun.check({{u"A"_s, u"太长的名字"_s}, line});
    }
    QCOMPARE(dryRun.summary().refused, 3);
    QCOMPARE(dryRun.summary().refusedRows.size(), 1);
    QCOMPARE(dryRun.summary().refusedRows.first().line, 2);
    QCOMPARE(dryRun.summary().duplicatesInFile, 2);
    QCOMPARE(dryRun.summary().duplicateRows.size(), 1);
    QCOMPARE(dryRun.summary().duplicateRows.first().line, 3);
}

void DryRunTest::emptyOrderNumbersAreNoDuplicates()
{
    const ColumnMapping mapping = ColumnMapping::byName({u"订单编号"_s, u"收信人"_s}, {u"订单编号"_s, u"收信人"_s});
    DryRunOptions options;
    options.orderColumn = 0;
    // An empty order number is in the table list, yet empty numbers are never matched, neither in
    // the file nor in the table.
    options.ordersInTable = {QString()};
    // With no target fields there is nothing to refuse, so both rows are stored.
    DryRun dryRun(mapping, {}, options);
    QCOMPARE(dryRun.check({{QString(), u"张三"_s}, 2}).duplicate, Duplicate::None);
    QCOMPARE(dryRun.check({{QString(), u"李四"_s}, 3}).duplicate, Duplicate::None);
    QCOMPARE(dryRun.summary().toStore, 2);
}

void DryRunTest::exactValuesFromAGbkFile()
{
    // The order number is wrapped as ="…" and the postcode starts with a tab; the expected values
    // show that the reading path removes both before conversion, since text is otherwise kept
    // exactly.
    const QString text = u"订单号,收货人,邮编,数量\r\n"
                         "=\"20231105000012345678\",张三,\t010010,007\r\n"_s;
    const QList<TargetField> fields{{u"订单号"_s, FieldKind::Text, 30, true},
                                    {u"收货人"_s, FieldKind::Text, 20, false},
                                    {u"邮编"_s, FieldKind::Text, 6, false},
                                    {u"数量"_s, FieldKind::Integer, 0, false}};
    const QStringList targets{u"订单号"_s, u"收货人"_s, u"邮编"_s, u"数量"_s};
    // The mapping is built from the target names themselves, which the header row is then checked
    // to equal.
    DryRun dryRun(ColumnMapping::byName(targets, targets), fields);
    QStringList headers;
    const QList<RowVerdict> rows = run(dryRun, FixtureFile::gbk(text), &headers);
    QCOMPARE(headers, targets);
    QCOMPARE(rows.size(), 1);
    // 数量 007 becomes 7, while the text fields keep every digit and the leading zero.
    QCOMPARE(rows.first().values, QList<FieldValue>({{u"订单号"_s, QVariant(u"20231105000012345678"_s)},
                                                      {u"收货人"_s, QVariant(u"张三"_s)},
                                                      {u"邮编"_s, QVariant(u"010010"_s)},
                                                      {u"数量"_s, QVariant(qlonglong(7))}}));
}

JIANJIE_TEST_MAIN_CORE(DryRunTest)
#include "DryRunTest.moc"
