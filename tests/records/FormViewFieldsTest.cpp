/*
 * Table-driven tests for FormViewFields. fieldList picks which fields the form view shows, using a
 * list file that it may rewrite. editWidth sizes one field's edit box from its type, declared
 * size, font point size and the view's width. A list case writes the file into a temporary folder
 * first when it should exist. It then checks the fields shown, that the file is still present or
 * absent as before, and what the file holds afterwards.
 */
#include "FormViewFields.h"
#include "ListFile.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
using records::FormViewFields;

class FormViewFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void fieldList_data();
    void fieldList();
    void editWidth_data();
    void editWidth();
};

namespace {

const QStringList tableFields{QStringLiteral("ID"), QStringLiteral("联系人"), QStringLiteral("公司名称"),
                              QStringLiteral("手机"), QStringLiteral("备注")};

// Gives the names 字段1 to 字段count, so a list of 100 and its first 80 can be compared directly.
QStringList manyFields(int count)
{
    QStringList fields;
    for (int i = 1; i <= count; ++i)
        fields << QStringLiteral("字段%1").arg(i);
    return fields;
}

} // namespace

void FormViewFieldsTest::fieldList_data()
{
    QTest::addColumn<bool>("listExists");
    QTest::addColumn<QStringList>("listLines");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("listAfter");

    // An empty list stands both for no file and for a file expected to be empty.
    const QStringList none;
    QTest::newRow("noListShowsEveryField") << false << none << tableFields << tableFields << none;
    QTest::newRow("listOrderWins") << true << QStringList{QStringLiteral("手机"), QStringLiteral("联系人")} << tableFields
                                   << QStringList{QStringLiteral("手机"), QStringLiteral("联系人")}
                                   << QStringList{QStringLiteral("手机"), QStringLiteral("联系人")};
    // Names the table lacks are dropped from the file as well as from the view.
    QTest::newRow("namesTheTableLacksLeaveTheFile")
        << true << QStringList{QStringLiteral("联系人"), QStringLiteral("传真"), QStringLiteral("备注")} << tableFields
        << QStringList{QStringLiteral("联系人"), QStringLiteral("备注")}
        << QStringList{QStringLiteral("联系人"), QStringLiteral("备注")};
    // When no name in the list matches, every field is shown and the file is kept but left empty.
    QTest::newRow("noKnownNameShowsEveryField")
        << true << QStringList{QStringLiteral("传真"), QStringLiteral("网址")} << tableFields << tableFields << none;
    QTest::newRow("emptyListShowsEveryField") << true << none << tableFields << tableFields << none;
    // Matching ignores letter case, and the list's own spelling id is what is shown.
    QTest::newRow("letterCaseOfNamesIgnored") << true << QStringList{QStringLiteral("id"), QStringLiteral("联系人")}
                                              << tableFields << QStringList{QStringLiteral("id"), QStringLiteral("联系人")}
                                              << QStringList{QStringLiteral("id"), QStringLiteral("联系人")};
    // At most 80 fields are shown, with or without a list, yet a list of 100 stays whole in the
    // file.
    QTest::newRow("hundredFieldsShowEighty") << false << none << manyFields(100) << manyFields(80) << none;
    QTest::newRow("listOfHundredShowsEighty") << true << manyFields(100) << manyFields(100) << manyFields(80)
                                              << manyFields(100);
}

void FormViewFieldsTest::fieldList()
{
    QFETCH(bool, listExists);
    QFETCH(QStringList, listLines);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, listAfter);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("khzlFieldList.dat"));
    if (listExists)
        QVERIFY(settings::ListFile::write(path, listLines));

    QCOMPARE(FormViewFields::fieldList(fields, path), shown);
    QCOMPARE(QFileInfo::exists(path), listExists);
    // A file that cannot be read yields a sentinel list that matches no expected value.
    if (listExists)
        QCOMPARE(settings::ListFile::read(path).value_or(QStringList{QStringLiteral("unreadable")}), listAfter);
}

void FormViewFieldsTest::editWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("width");

    // The text rows fit size × pointSize × 0.8, rounded to the nearest, with 50 as the least
    // width. So 50×9×0.8 = 360, 7×9×0.8 = 50.4 gives 50, 8×9×0.8 = 57.6 gives 58, and 2×9×0.8 =
    // 14.4 is raised to 50.
    const auto text = int(data::FieldType::Text);
    QTest::newRow("textBySize") << text << 50 << 9 << 1000 << 360;
    QTest::newRow("textRoundsToNearest") << text << 7 << 9 << 1000 << 50;
    QTest::newRow("textRoundsUp") << text << 8 << 9 << 1000 << 58;
    QTest::newRow("shortTextAtLeast50") << text << 2 << 9 << 1000 << 50;
    QTest::newRow("textWithoutDeclaredSize") << text << 0 << 9 << 1000 << 50;
    // Dates fit 8.4 per point, giving 76 at 9 points and 42 at 5, and unlike text they may go
    // below 50. Integers and reals fit 14 per point, giving 126 at 9 and 168 at 12.
    QTest::newRow("dateFixedWidth") << int(data::FieldType::DateTime) << 0 << 9 << 1000 << 76;
    QTest::newRow("dateMayBeNarrowerThan50") << int(data::FieldType::DateTime) << 0 << 5 << 1000 << 42;
    QTest::newRow("integerFixedWidth") << int(data::FieldType::Integer) << 0 << 9 << 1000 << 126;
    QTest::newRow("realFixedWidth") << int(data::FieldType::Real) << 0 << 12 << 1000 << 168;
    // A boolean with no declared size takes the least width of 50.
    QTest::newRow("booleanBySize") << int(data::FieldType::Boolean) << 0 << 9 << 1000 << 50;
    // Both edge rows expect 158 less than the view width: 200×9×0.8 = 1440 is cut to 500 − 158 =
    // 342, and 126 is cut to 250 − 158 = 92.
    QTest::newRow("longTextStopsBeforeTheViewEdge") << text << 200 << 9 << 500 << 342;
    QTest::newRow("numberStopsBeforeTheViewEdge") << int(data::FieldType::Integer) << 0 << 9 << 250 << 92;
}

void FormViewFieldsTest::editWidth()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, pointSize);
    QFETCH(int, viewWidth);
    QFETCH(int, width);
    const data::FieldDef field{QStringLiteral("f"), data::FieldType(type), size};
    QCOMPARE(FormViewFields::editWidth(field, pointSize, viewWidth), width);
}

JIANJIE_TEST_MAIN_CORE(FormViewFieldsTest)
#include "FormViewFieldsTest.moc"
