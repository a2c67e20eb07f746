#include "GridLayoutFile.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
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
    void capWidthsAt200();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const QString table = QStringLiteral("客户基本数据");

QList<GridColumn> sampleColumns()
{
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

void GridLayoutFileTest::cleanup()
{
    settings::ProgramDir::setRoot(QString());
    m_dir.reset();
}

void GridLayoutFileTest::layoutSurvivesSaveAndLoad()
{
    QString error;
    QVERIFY2(GridLayoutFile::save(table, sampleColumns(), &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("set/客户基本数据DBGrid1.dat"))));
    QCOMPARE(GridLayoutFile::load(table), sampleColumns());
    // Another table has a layout of its own.
    QVERIFY(GridLayoutFile::load(QStringLiteral("订单2024")).isEmpty());
}

void GridLayoutFileTest::emptyColumnSetIsKept()
{
    QVERIFY(GridLayoutFile::save(table, sampleColumns()));
    QVERIFY(GridLayoutFile::save(table, {}));
    const auto columns = GridLayoutFile::read(GridLayoutFile::path(table));
    QVERIFY(columns.has_value());
    QVERIFY(columns->isEmpty());
}

void GridLayoutFileTest::unusableFileGivesDefaultColumns_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("notALayoutFile") << QStringList{QStringLiteral("联系人"), QStringLiteral("手机")};
    QTest::newRow("emptyFile") << QStringList{};
    QTest::newRow("widthNotANumber") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\twide\tleft\t1\t联系人")};
    QTest::newRow("negativeWidth") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t-5\tleft\t1\t联系人")};
    QTest::newRow("unknownAlignment") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tjustify\t1\t联系人")};
    QTest::newRow("visibilityNotAFlag") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tleft\tyes\t联系人")};
    QTest::newRow("missingTitle") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tleft\t1")};
    QTest::newRow("emptyFieldName") << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("\t80\tleft\t1\t联系人")};
    QTest::newRow("oneBadLineAmongGoodOnes")
        << QStringList{QStringLiteral("DBGrid1 1"), QStringLiteral("联系人\t80\tleft\t1\t联系人"), QStringLiteral("手机\t80\tleft\t1")};
}

void GridLayoutFileTest::unusableFileGivesDefaultColumns()
{
    QFETCH(QStringList, lines);
    QVERIFY(settings::ProgramDir::ensureFolder(QStringLiteral("set")));
    QVERIFY(settings::ListFile::write(GridLayoutFile::path(table), lines));
    QString error;
    QVERIFY(!GridLayoutFile::read(GridLayoutFile::path(table), &error).has_value());
    QVERIFY(!error.isEmpty());
    QVERIFY(GridLayoutFile::load(table).isEmpty());
}

void GridLayoutFileTest::unstorableColumnLeavesFileAlone()
{
    QVERIFY(GridLayoutFile::save(table, sampleColumns()));
    for (const QString &title : {QStringLiteral("a\tb"), QStringLiteral("a\r\nb")}) {
        QList<GridColumn> columns = sampleColumns();
        columns[1].title = title;
        QString error;
        QVERIFY(!GridLayoutFile::save(table, columns, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(GridLayoutFile::load(table), sampleColumns());
    }
}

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
