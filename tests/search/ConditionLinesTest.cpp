/*
 * Checks, without a database server, the text builders behind the multi-condition search and the
 * query tree. It covers condition rows turned into where/and/or lines, bracket balance, a union
 * over several tables, the visibility lines, tree nodes assembled from result rows, node
 * conditions, the caption text, and the tree file round trip. Each data-driven slot has a `_data`
 * function that fills QTest columns and a slot that fetches them and compares one function's
 * result. The two file tests point ProgramDir at a temporary directory and clear the root again at
 * the end.
 */
#include "ConditionRows.h"
#include "QueryTree.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "QueryTreeFile.h"
#include "TestMain.h"
#include "VisibilityLines.h"

using namespace jianjie;
using search::ConditionRow;
using search::SearchOperator;
using search::Viewer;
using settings::TreeLine;

// The lines multi-condition searches and the query tree write, and the tree file, without a server.
class ConditionLinesTest : public QObject {
    Q_OBJECT

private slots:
    void conditionLines_data();
    void conditionLines();
    void brackets_data();
    void brackets();
    void unionReadsColumnsByName();
    void missingColumn();
    void visibility_data();
    void visibility();
    void treeAssembly_data();
    void treeAssembly();
    void nodeConditions_data();
    void nodeConditions();
    void currentDataText_data();
    void currentDataText();
    void treeFileKeepsEveryValue_data();
    void treeFileKeepsEveryValue();
    void treeFileWithoutLevelsIsOutdated();
};

namespace {

// Brace order is open bracket, field, operator, value, close bracket, or-flag; -1 for either
// bracket index means no bracket.
ConditionRow row(const QString &field, SearchOperator op, const QString &value, int open = -1, int close = -1,
                 bool orRelation = false)
{
    return {open, field, op, value, close, orRelation};
}

} // namespace

void ConditionLinesTest::conditionLines_data()
{
    QTest::addColumn<QList<ConditionRow>>("rows");
    QTest::addColumn<QStringList>("lines");
    // The two empty rows write nothing, so the third row is the first one written and starts with
    // "where".
    QTest::newRow("onlyRow3Equal10") << QList<ConditionRow>{row(u"联系人"_qs, SearchOperator::Contains, {}),
                                                            row(u"省市"_qs, SearchOperator::Contains, {}),
                                                            row(u"数量"_qs, SearchOperator::Equal, u"10"_qs)}
                                     << QStringList{u"where 数量 = '10'"_qs};
    // The first row's or-flag is ignored, because the first written line always starts with
    // "where"; the second row's flag gives "or". Prefix writes value%, and Suffix writes %value.
    QTest::newRow("secondRowOr") << QList<ConditionRow>{row(u"省市"_qs, SearchOperator::Prefix, u"北京"_qs, -1, -1, true),
                                                        row(u"县市"_qs, SearchOperator::Suffix, u"区"_qs, -1, -1, true)}
                                 << QStringList{u"where 省市 like '北京%'"_qs, u"or 县市 like '%区'"_qs};
    // Open index 6 puts "((" before the field and close index 1 puts "))" after the value; the
    // double blank before the quote for NotContains and NotEqual is part of the expected text.
    QTest::newRow("bracketsAroundField") << QList<ConditionRow>{row(u"省市"_qs, SearchOperator::NotContains, u"浙"_qs, 6),
                                                                row(u"县市"_qs, SearchOperator::NotEqual, u"x"_qs, -1, 1)}
                                         << QStringList{u"where ((省市 not like  '%浙%'"_qs, u"and 县市 <>  'x'))"_qs};
    // The apostrophe is doubled, so O'Brien becomes 'O''Brien' and the literal is not ended early.
    QTest::newRow("apostropheStaysInsideTheValue")
        << QList<ConditionRow>{row(u"联系人"_qs, SearchOperator::LessOrEqual, u"O'Brien"_qs)}
        << QStringList{u"where 联系人 <= 'O''Brien'"_qs};
    // A field name containing a blank is wrapped in square brackets.
    QTest::newRow("oddFieldNameBracketed") << QList<ConditionRow>{row(u"a b"_qs, SearchOperator::Greater, u"1"_qs)}
                                           << QStringList{u"where [a b] > '1'"_qs};
    // With no filled row the result is empty, not a bare "where".
    QTest::newRow("nothingFilled") << QList<ConditionRow>{row(u"省市"_qs, SearchOperator::Contains, {})} << QStringList{};
}

void ConditionLinesTest::conditionLines()
{
    QFETCH(QList<ConditionRow>, rows);
    QFETCH(QStringList, lines);
    QCOMPARE(search::conditionLines(rows), lines);
}

void ConditionLinesTest::brackets_data()
{
    QTest::addColumn<QList<ConditionRow>>("rows");
    QTest::addColumn<bool>("balanced");
    // Every row built here has the value "x", so its brackets are written and counted.
    const auto filled = [](int open, int close) { return row(u"省市"_qs, SearchOperator::Contains, u"x"_qs, open, close); };
    // open index 6 = "((", 7 = "("; close index 0 = ")", 1 = "))".
    QTest::newRow("twoOpenedClosedOverTwoRows") << QList<ConditionRow>{filled(6, -1), filled(-1, 0), filled(-1, 0)} << true;
    // The totals match, but the close comes first and drops the depth below zero, so the rows are
    // refused.
    QTest::newRow("closedBeforeOpened") << QList<ConditionRow>{filled(-1, 0), filled(7, -1)} << false;
    QTest::newRow("leftOpen") << QList<ConditionRow>{filled(6, -1), filled(-1, 0)} << false;
    QTest::newRow("openAndCloseInOneRow") << QList<ConditionRow>{filled(7, 0)} << true;
    // The second row has no value, so its ")" is not written and the "(" on the first row stays
    // open.
    QTest::newRow("bracketOnAnEmptyRowIsNotWritten")
        << QList<ConditionRow>{filled(7, -1), row(u"省市"_qs, SearchOperator::Contains, {}, -1, 0)} << false;
    // Following the 6/7 and 0/1 pattern above, open index 0 and close index 7 each stand for eight
    // brackets, which cancel out.
    QTest::newRow("eightDeep") << QList<ConditionRow>{filled(0, -1), filled(-1, 7)} << true;
}

void ConditionLinesTest::brackets()
{
    QFETCH(QList<ConditionRow>, rows);
    QFETCH(bool, balanced);
    QCOMPARE(search::bracketsBalanced(rows), balanced);
}

void ConditionLinesTest::unionReadsColumnsByName()
{
    // The query has a lowercase "select  *" head followed by two condition lines.
    const QStringList query{u"select  * from 甲"_qs, u"where 省市 like '%京%'"_qs, u"and 密级<=0"_qs};
    // With one table and no columns, only "select" becomes "Select" and every other line is kept.
    QCOMPARE(search::unionText({u"甲"_qs}, {}, query),
             (QStringList{u"Select  * from 甲"_qs, u"where 省市 like '%京%'"_qs, u"and 密级<=0"_qs}));
    // With two tables, the column list replaces *, with "县 市" bracketed. The condition lines are
    // repeated for each table, and a "union" line joins the blocks, so columns line up by name
    // rather than by table order.
    QCOMPARE(search::unionText({u"甲"_qs, u"乙"_qs}, {u"ID"_qs, u"省市"_qs, u"县 市"_qs}, query),
             (QStringList{u"Select  ID, 省市, [县 市] from 甲"_qs, u"where 省市 like '%京%'"_qs, u"and 密级<=0"_qs, u"union"_qs,
                          u"Select  ID, 省市, [县 市] from 乙"_qs, u"where 省市 like '%京%'"_qs, u"and 密级<=0"_qs}));
}

void ConditionLinesTest::missingColumn()
{
    // "ID" matches "id", so the comparison ignores case; extra columns in the second list do no
    // harm.
    QCOMPARE(search::missingColumn({u"ID"_qs, u"省市"_qs}, {u"省市"_qs, u"id"_qs, u"县市"_qs}), std::nullopt);
    // The required column that the second list lacks is returned.
    QCOMPARE(search::missingColumn({u"ID"_qs, u"省市"_qs, u"县市"_qs}, {u"ID"_qs, u"县市"_qs}), std::optional<QString>(u"省市"_qs));
}

void ConditionLinesTest::visibility_data()
{
    // A Viewer's fields are the user, the group, a restricted flag, a sharing flag and a level, as
    // the rows below show.
    QTest::addColumn<Viewer>("viewer");
    QTest::addColumn<bool>("afterConditions");
    QTest::addColumn<QStringList>("lines");
    // afterConditions true starts the first line with "and", false with "where". An unrestricted
    // viewer gets only the level cap.
    QTest::newRow("unrestrictedOnlyLevel") << Viewer{u"张三"_qs, u"销售"_qs, false, true, 3} << true
                                           << QStringList{u"and 密级<=3"_qs};
    QTest::newRow("unrestrictedWithoutConditionsStartsWithWhere")
        << Viewer{u"张三"_qs, u"销售"_qs, false, false, 2} << false << QStringList{u"where 密级<=2"_qs};
    // A restricted viewer sees its own entries, its entering group's entries when sharing, rows
    // whose 权限组 holds the group as a blank-padded whole word, and rows for 所有人. All of these are
    // bracketed into one term before the level cap.
    QTest::newRow("restrictedSharing") << Viewer{u"张三"_qs, u"销售"_qs, true, true, 1} << true
                                       << QStringList{u"and (录入='张三'"_qs, u"or 录入组='销售'"_qs,
                                                      u"or ' '+权限组+' ' like '% 销售 %'"_qs,
                                                      u"or 权限组 = '所有人')"_qs, u"and 密级<=1"_qs};
    // Without sharing, the 录入组 line is left out.
    QTest::newRow("restrictedNotSharingNoConditions")
        << Viewer{u"张三"_qs, u"销售"_qs, true, false, 0} << false
        << QStringList{u"where (录入='张三'"_qs, u"or ' '+权限组+' ' like '% 销售 %'"_qs, u"or 权限组 = '所有人')"_qs,
                       u"and 密级<=0"_qs};
    // A null level is written as 0.
    QTest::newRow("nullLevelCountsAsZero") << Viewer{u"张三"_qs, u"销售"_qs, false, false, QVariant()} << true
                                           << QStringList{u"and 密级<=0"_qs};
    // Apostrophes are doubled in both the user and the group.
    QTest::newRow("quotesInNamesStayInside")
        << Viewer{u"o'neil"_qs, u"A'B"_qs, true, true, 0} << true
        << QStringList{u"and (录入='o''neil'"_qs, u"or 录入组='A''B'"_qs, u"or ' '+权限组+' ' like '% A''B %'"_qs,
                       u"or 权限组 = '所有人')"_qs, u"and 密级<=0"_qs};
    // The LIKE wildcards %, _ and [ in the group are each wrapped in brackets: 5%_[x becomes
    // 5[%][_][[]x.
    QTest::newRow("wildcardsInGroupTakenLiterally")
        << Viewer{u"u"_qs, u"5%_[x"_qs, true, false, 0} << true
        << QStringList{u"and (录入='u'"_qs, u"or ' '+权限组+' ' like '% 5[%][_][[]x %'"_qs, u"or 权限组 = '所有人')"_qs,
                       u"and 密级<=0"_qs};
    // A null group drops both group lines, even with sharing on.
    QTest::newRow("noGroupGrantsNothingByGroup") << Viewer{u"u"_qs, QString(), true, true, 0} << true
                                                 << QStringList{u"and (录入='u'"_qs, u"or 权限组 = '所有人')"_qs, u"and 密级<=0"_qs};
}

void ConditionLinesTest::visibility()
{
    QFETCH(Viewer, viewer);
    QFETCH(bool, afterConditions);
    QFETCH(QStringList, lines);
    QCOMPARE(search::visibilityLines(viewer, afterConditions), lines);
}

void ConditionLinesTest::treeAssembly_data()
{
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<TreeLine>>("nodes");
    // Nodes are (depth, text) lines in depth-first order. Parents keep their first-seen order, and
    // children are gathered under their parent even when the rows interleave.
    QTest::newRow("levelsGroupUnderTheirParents")
        << QList<QVariantList>{{u"浙江"_qs, u"杭州"_qs}, {u"北京"_qs, u"海淀"_qs}, {u"浙江"_qs, u"宁波"_qs}, {u"北京"_qs, u"朝阳"_qs}}
        << QList<TreeLine>{{0, u"浙江"_qs}, {1, u"杭州"_qs}, {1, u"宁波"_qs}, {0, u"北京"_qs}, {1, u"海淀"_qs}, {1, u"朝阳"_qs}};
    // A null or empty value ends the row, so nothing below it is added; a row whose first value is
    // empty adds nothing at all.
    QTest::newRow("emptyValueAddsNothingBelow")
        << QList<QVariantList>{{u"浙江"_qs, QString(), u"x"_qs}, {QVariant(), u"杭州"_qs, u"y"_qs}, {u""_qs, u"z"_qs, u"w"_qs}}
        << QList<TreeLine>{{0, u"浙江"_qs}};
    // Numbers and dates become text (2.5 gives "2.5"), and matching leading values are merged into
    // one branch.
    QTest::newRow("fourLevelsAndNumbers")
        << QList<QVariantList>{{u"a"_qs, 1, 2.5, u"2024-01-02"_qs}, {u"a"_qs, 1, 2.5, u"2024-01-03"_qs}}
        << QList<TreeLine>{{0, u"a"_qs}, {1, u"1"_qs}, {2, u"2.5"_qs}, {3, u"2024-01-02"_qs}, {3, u"2024-01-03"_qs}};
    // Equal text under different parents stays as separate nodes.
    QTest::newRow("sameTextUnderDifferentParents")
        << QList<QVariantList>{{u"a"_qs, u"x"_qs}, {u"b"_qs, u"x"_qs}}
        << QList<TreeLine>{{0, u"a"_qs}, {1, u"x"_qs}, {0, u"b"_qs}, {1, u"x"_qs}};
}

void ConditionLinesTest::treeAssembly()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<TreeLine>, nodes);
    QCOMPARE(search::QueryTree::assemble(rows), nodes);
}

void ConditionLinesTest::nodeConditions_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<std::optional<QStringList>>("lines");
    const QStringList four{u"省市"_qs, u"县市"_qs, u"快递公司"_qs, u"订单状态"_qs};
    // The levels list gives the field name for each depth of the path.
    QTest::newRow("root") << four << QStringList{u"浙江"_qs} << std::optional<QStringList>(QStringList{u"where 省市='浙江'"_qs});
    // Conditions run from the deepest level up to the root: "where" for the deepest, then "and"
    // for each parent.
    QTest::newRow("levelFourFourConditions")
        << four << QStringList{u"浙江"_qs, u"杭州"_qs, u"顺丰"_qs, u"已发货"_qs}
        << std::optional<QStringList>(QStringList{u"where 订单状态='已发货'"_qs, u"and 快递公司='顺丰'"_qs,
                                                   u"and 县市='杭州'"_qs, u"and 省市='浙江'"_qs});
    QTest::newRow("apostropheInValue") << four << QStringList{u"O'x"_qs} << std::optional<QStringList>(QStringList{u"where 省市='O''x'"_qs});
    // A path longer than the levels list gives no conditions, and so does an empty levels list.
    QTest::newRow("deeperThanTheLevels") << QStringList{u"省市"_qs} << QStringList{u"浙江"_qs, u"杭州"_qs}
                                         << std::optional<QStringList>();
    QTest::newRow("noLevels") << QStringList{} << QStringList{u"浙江"_qs} << std::optional<QStringList>();
}

void ConditionLinesTest::nodeConditions()
{
    QFETCH(QStringList, levels);
    QFETCH(QStringList, path);
    QFETCH(std::optional<QStringList>, lines);
    QCOMPARE(search::QueryTree::nodeConditions(levels, path), lines);
}

void ConditionLinesTest::currentDataText_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("text");
    // An empty path gives the all-data caption. Two blanks follow the label, and the parts are
    // separated by five blanks at depth 1 and four at depth 2.
    QTest::newRow("none") << QStringList{} << u"当前数据：  所有数据"_qs;
    QTest::newRow("root") << QStringList{u"浙江"_qs} << u"当前数据：  浙江"_qs;
    QTest::newRow("depth1FiveBlanks") << QStringList{u"浙江"_qs, u"杭州"_qs} << u"当前数据：  浙江     杭州"_qs;
    QTest::newRow("depth2FourBlanks") << QStringList{u"浙江"_qs, u"杭州"_qs, u"顺丰"_qs} << u"当前数据：  浙江    杭州    顺丰"_qs;
}

void ConditionLinesTest::currentDataText()
{
    QFETCH(QStringList, path);
    QFETCH(QString, text);
    QCOMPARE(search::QueryTree::currentDataText(path), text);
}

void ConditionLinesTest::treeFileKeepsEveryValue_data()
{
    QTest::addColumn<QString>("value");
    // Each value is something a line-based, tab-indented file could lose or misread: leading
    // blanks, line breaks, tabs and backslashes, characters outside GBK, and text that looks like
    // the levels line or an escape.
    QTest::newRow("leadingBlanks") << u"  北京"_qs;
    QTest::newRow("lineBreaks") << u"第一行\r\n第二行\n"_qs;
    QTest::newRow("tabsAndBackslashes") << u"a\tb\\t\\"_qs;
    QTest::newRow("notInGbk") << u"笑😀ğ"_qs;
    QTest::newRow("looksLikeTheLevelsLine") << u"\\L\t省市"_qs;
    QTest::newRow("looksLikeAnEscape") << u"\\u{41}\\s"_qs;
}

void ConditionLinesTest::treeFileKeepsEveryValue()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    settings::ProgramDir::setRoot(dir.path());
    // The value is used both as a level name and as nodes at depths 0 and 2.
    const search::QueryTreeData tree{{u"省 市"_qs, value}, {{0, value}, {1, u"子"_qs}, {2, value}, {0, u"后"_qs}}};
    QString error;
    QVERIFY2(search::QueryTreeFile::write(u"客户"_qs, tree, &error), qPrintable(error));
    QCOMPARE(search::QueryTreeFile::read(u"客户"_qs), std::optional(tree));
    // Each node stays on a line of its own.
    QCOMPARE(settings::ListFile::read(search::QueryTreeFile::path(u"客户"_qs))->size(), 5);
    settings::ProgramDir::setRoot({});
}

void ConditionLinesTest::treeFileWithoutLevelsIsOutdated()
{
    QTemporaryDir dir;
    settings::ProgramDir::setRoot(dir.path());
    // ListFile::write is called directly here, so the set folder is made by hand first.
    QVERIFY(QDir(dir.path()).mkpath(u"set"_qs));
    // Only node lines are written, with a tab for depth 1 and no levels line.
    QVERIFY(settings::ListFile::write(search::QueryTreeFile::path(u"客户"_qs), {u"浙江"_qs, u"\t杭州"_qs}));
    const auto tree = search::QueryTreeFile::read(u"客户"_qs);
    // A file without levels is still read: levels come back empty, and the tab gives the depth.
    QVERIFY(tree);
    QVERIFY(tree->levels.isEmpty());
    QCOMPARE(tree->nodes, (QList<TreeLine>{{0, u"浙江"_qs}, {1, u"杭州"_qs}}));
    settings::ProgramDir::setRoot({});
}

JIANJIE_TEST_MAIN_CORE(ConditionLinesTest)
#include "ConditionLinesTest.moc"
