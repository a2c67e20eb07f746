/*
 * Data-driven Qt Test cases for the two static helpers of FileFilter: turning a pipe-separated
 * "description|pattern" string into Qt name filters, and adding a default suffix to a chosen file
 * name. Each _data slot builds rows of input and expected output, and its matching slot fetches
 * one row and compares the result of a single call.
 */
#include "TestMain.h"

#include "FileFilter.h"

using namespace Qt::StringLiterals;
using jianjie::platform::FileFilter;

class TestFileFilter : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void defaultSuffix_data();
    void defaultSuffix();
};

void TestFileFilter::nameFilters_data()
{
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QStringList>("expected");

    // A description that already ends in a bracketed pattern is passed through unchanged, and the
    // pattern half adds nothing to it.
    QTest::newRow("descriptionAlreadyNamesPattern")
        << u"集铺数据文件(*.csv)|*.csv"_s << QStringList{u"集铺数据文件(*.csv)"_s};
    // A description without brackets gets the pattern half appended in brackets after a space.
    QTest::newRow("descriptionWithoutPattern")
        << u"Microsoft文件|*.xls"_s << QStringList{u"Microsoft文件 (*.xls)"_s};
    // Qt reads only the last brackets and splits them on spaces: the pattern half must win.
    QTest::newRow("describedPatternsDifferFromPatternHalf")
        << u"图形文件(*.jpg,*.bmp,*.ico)|*.jpg|*.bmp|*.ico"_s
        << QStringList{u"图形文件(*.jpg,*.bmp,*.ico) (*.jpg)"_s, u"*.bmp (*.ico)"_s};
    // When the bracketed list names the same patterns, the semicolon-separated half still becomes
    // a space-separated list in brackets after the description.
    QTest::newRow("commaListEqualToPatternHalf")
        << u"图片(*.jpg,*.bmp)|*.jpg;*.bmp"_s << QStringList{u"图片(*.jpg,*.bmp) (*.jpg *.bmp)"_s};
    QTest::newRow("semicolonSeparatedPatterns")
        << u"图片|*.jpg; *.bmp"_s << QStringList{u"图片 (*.jpg *.bmp)"_s};
    // Fields are read in description and pattern pairs, so a trailing description without a
    // pattern gets the catch-all (*).
    QTest::newRow("lastDescriptionWithoutPattern")
        << u"文本|*.txt|所有文件"_s << QStringList{u"文本 (*.txt)"_s, u"所有文件 (*)"_s};
    // An empty description leaves just the pattern, and a null string gives no filters at all.
    QTest::newRow("emptyDescription") << u"|*.txt"_s << QStringList{u"*.txt"_s};
    QTest::newRow("noFilter") << QString() << QStringList();
}

void TestFileFilter::nameFilters()
{
    QFETCH(QString, pairs);
    QFETCH(QStringList, expected);
    QCOMPARE(FileFilter::nameFilters(pairs), expected);
}

void TestFileFilter::defaultSuffix_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");

    // The suffix may be given as *.xls, .xls or xls, and each form adds exactly one dot and the
    // extension.
    QTest::newRow("wildcardSuffixAdded") << u"/tmp/导出"_s << u"*.xls"_s << u"/tmp/导出.xls"_s;
    QTest::newRow("dottedSuffixAdded") << u"/tmp/导出"_s << u".xls"_s << u"/tmp/导出.xls"_s;
    // Only the file's own name decides whether it already has a suffix: a typed .xlsx is kept, and
    // the dot in the folder a.b does not count.
    QTest::newRow("typedSuffixKept") << u"/tmp/导出.xlsx"_s << u"*.xls"_s << u"/tmp/导出.xlsx"_s;
    QTest::newRow("dotInFolderOnly") << u"/tmp/a.b/导出"_s << u"xls"_s << u"/tmp/a.b/导出.xls"_s;
    // A null name, as a cancelled dialog gives, stays null instead of becoming the bare suffix.
    QTest::newRow("cancelledStaysEmpty") << QString() << u"*.xls"_s << QString();
    QTest::newRow("noDefaultSuffix") << u"/tmp/导出"_s << QString() << u"/tmp/导出"_s;
}

void TestFileFilter::defaultSuffix()
{
    QFETCH(QString, fileName);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QCOMPARE(FileFilter::withDefaultSuffix(fileName, suffix), expected);
}

JIANJIE_TEST_MAIN_CORE(TestFileFilter)

#include "TestFileFilter.moc"
