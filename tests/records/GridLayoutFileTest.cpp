/*
 * Tests of GridLayoutFile, which saves a table's grid columns to a file of that table's own under
 * the program folder and loads them back. Each column holds a field, width, alignment, title and
 * visibility. init points ProgramDir at a fresh temporary folder for each test and cleanup clears
 * it, so every test starts with no layout files. The tests cover the round trip, rejection of
 * malformed files, columns that cannot be stored, fitting a saved layout to the open table's
 * fields, and the 200 width cap.
 */
#include "GridLayoutFile.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
using namespace Qt::StringLiterals;
using records::GridColumn;
using records::GridLayoutFile;

class GridLayoutFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutSurvivesSaveAndLoad();
    void emptyColumnSetIsKept();
    void unusableFileGivesDefaultColumns_data();
    void unusableFileGivesDefaultColumns();
    void unstorableColumnLeavesFileAlone();
    void columnsForTheOpenTable_data();
    void columnsForTheOpenTable();
    void capWidthsAt200();

private:
    // Held by pointer, so each init makes a new folder and each cleanup deletes it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const QString table = QStringLiteral("客户基本数据");

QList<GridColumn> sampleColumns()
{
    // Includes a hidden zero-width column, an empty title, and a title with a space, colon, pipe
    // and semicolon. All of these must survive a save and load unchanged.
    return {
        {QStringLiteral("联系人"), 120, Qt::AlignLeft, QStringLiteral("收件人"), true},
        {QStringLiteral("金额"), 80, Qt::AlignRight, QStringLiteral("金额（元）"), true},
        {QStringLiteral("对勾"), 30, Qt::AlignHCenter, QString(), true},
        {QStringLiteral("ID"), 0, Qt::AlignLeft, QStringLiteral("ID"), false},
        {QStringLiteral("备注"), 200, Qt::AlignLeft, QStringLiteral("备注 说明: a|b;c"), true},
    };
}

} // namespace

void GridLayoutFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    settings::ProgramDir::setRoot(m_dir->path());
}

// The root is cleared before the folder is deleted, so ProgramDir is not left pointing at the
// removed folder.
void GridLayoutFileTest::cleanup()
{
    settings::ProgramDir::setRoot(QString());
    m_dir.reset();
}

void GridLayoutFileTest::layoutSurvivesSaveAndLoad()
{
    QString error;
    QVERIFY2(GridLayoutFile::save(table, sampleColumns(), &error), qPrintable(error));
    // The layout file is the table name followed by DBGrid1.dat, inside the set folder.
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("set/客户基本数据DBGrid1.dat"))));
    QCOMPARE(GridLayoutFile::load(table), sampleColumns());
    // Another table has a layout of its own.
    QVERIFY(GridLayoutFile::load(QStringLiteral("订单2024")).isEmpty());
}

void GridLayoutFileTest::emptyColumnSetIsKept()
{
    QVERIFY(GridLayoutFile::save(table, sampleColumns()));
    // Saving no columns replaces the earlier layout. read then gives a present but empty list,
    // which differs from the nullopt of a failed read.
    QVERIFY(GridLayoutFile::save(table, {}));
    const auto columns = GridLayoutFile::read(GridLayoutFile::path(table));
    QVERIFY(columns.has_value());
    QVERIFY(columns->isEmpty());
}

void GridLayoutFileTest::unusableFileGivesDefaultColumns_data()
{
    QTest::addColumn<QStringList>("lines");
    // Each of these files is rejected as a whole. The layout is a DBGrid1 header line with a
    // number, then one tab-separated line per column: field, width, alignment, visibility flag and
    // title.
    QTest::newRow("notALayoutFile") << QStringList{QStringLiteral("联系人"), QStringLiteral("手机")};
    QTest::newRow("emptyFile") << QStringList{};
    QTest::newRow("widthNotANumber") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\twide\tleft\t1\t联系人")};
    QTest::newRow("negativeWidth") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t-5\tleft\t1\t联系人")};
    QTest::newRow("unknownAlignment") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tjustify\t1\t联系人")};
    QTest::newRow("visibilityNotAFlag") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tleft\tyes\t联系人")};
    QTest::newRow("missingTitle") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tleft\t1")};
    QTest::newRow("emptyFieldName") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("\t80\tleft\t1\t联系人")};
    // One malformed line rejects the file even when the lines before it parse.
    QTest::newRow("oneBadLineAmongGoodOnes")
        << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tleft\t1\t联系人"), QStringLiteral("手机\t80\tleft\t1")};
}

void GridLayoutFileTest::unusableFileGivesDefaultColumns()
{
    QFETCH(QStringList, lines);
    // The file is written directly, at the path save uses, after making the set folder.
    QVERIFY(settings::ProgramDir::ensureFolder(QStringLiteral("set")));
    QVERIFY(settings::ListFile::write(GridLayoutFile::path(table), lines));
    QString error;
    QVERIFY(!GridLayoutFile::read(GridLayoutFile::path(table), &error).has_value());
    QVERIFY(!error.isEmpty());
    // load hides the read error and returns no columns.
    QVERIFY(GridLayoutFile::load(table).isEmpty());
}

void GridLayoutFileTest::unstorableColumnLeavesFileAlone()
{
    QVERIFY(GridLayoutFile::save(table, sampleColumns()));
    // A tab or a line break in a title cannot be stored. save fails with a message, and the
    // earlier file still loads as before.
    for (const QString &title : {QStringLiteral("a\tb"), QStringLiteral("a\r\nb")}) {
        QList<GridColumn> columns = sampleColumns();
        columns[1].title = title;
        QString error;
        QVERIFY(!GridLayoutFile::save(table, columns, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(GridLayoutFile::load(table), sampleColumns());
    }
}

void GridLayoutFileTest::columnsForTheOpenTable_data()
{
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("shown");

    const QStringList fields{QStringLiteral("ID"), QStringLiteral("联系人"), QStringLiteral("手机")};
    // With no saved columns, or none that match, every field appears in table order with width 0
    // and its own name as title.
    QTest::newRow("emptyLayoutShowsEveryField") << QStringList() << fields
                                                << QStringList{u"ID/0/ID"_s, u"联系人/0/联系人"_s, u"手机/0/手机"_s};
    QTest::newRow("layoutOrderAndSettingsKept") << QStringList{QStringLiteral("手机"), QStringLiteral("ID")} << fields
                                                << QStringList{u"手机/100/标题手机"_s, u"ID/101/标题ID"_s};
    // A saved column whose field the table lacks is dropped, and the rest keep their saved widths
    // and titles.
    QTest::newRow("columnOfMissingFieldDropped") << QStringList{QStringLiteral("传真"), QStringLiteral("联系人")} << fields
                                                 << QStringList{u"联系人/101/标题联系人"_s};
    // Letter case is ignored when matching, and the saved spelling id is kept.
    QTest::newRow("letterCaseOfFieldIgnored") << QStringList{QStringLiteral("id")} << fields
                                              << QStringList{u"id/100/标题id"_s};
    QTest::newRow("noColumnFitsShowsEveryField") << QStringList{QStringLiteral("传真")} << fields
                                                 << QStringList{u"ID/0/ID"_s, u"联系人/0/联系人"_s, u"手机/0/手机"_s};
}

void GridLayoutFileTest::columnsForTheOpenTable()
{
    QFETCH(QStringList, layout);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, shown);
    QList<GridColumn> columns;
    // The widths 100, 101, … and the titles made of 标题 plus the field show which saved column was
    // kept. Visibility alternates, starting with visible.
    for (int i = 0; i < layout.size(); ++i)
        columns << GridColumn{layout.at(i), 100 + i, Qt::AlignRight, QStringLiteral("标题") + layout.at(i), i % 2 == 0};
    QStringList actual;
    for (const GridColumn &column : GridLayoutFile::columnsFor(columns, fields))
        actual << QStringLiteral("%1/%2/%3").arg(column.field).arg(column.width).arg(column.title);
    QCOMPARE(actual, shown);
}

// Widths over 200 become 200, while widths of 200, 30 and 0 stay as they are.
void GridLayoutFileTest::capWidthsAt200()
{
    QList<GridColumn> columns = sampleColumns();
    columns[0].width = 450;
    columns[1].width = 201;
    GridLayoutFile::capWidths(columns);
    QList<int> widths;
    for (const GridColumn &column : columns)
        widths << column.width;
    QCOMPARE(widths, (QList<int>{200, 200, 30, 0, 200}));
}

JIANJIE_TEST_MAIN_CORE(GridLayoutFileTest)
#include "GridLayoutFileTest.moc"
