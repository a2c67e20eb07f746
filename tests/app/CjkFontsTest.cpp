#include "CjkFonts.h"
#include "TestMain.h"

#include <QFontDatabase>
#include <QFontInfo>

using namespace Qt::StringLiterals;

class CjkFontsTest : public QObject
{
    Q_OBJECT

private slots:
    void songFontResolvesToCjkFont_data();
    void songFontResolvesToCjkFont();
};

void CjkFontsTest::songFontResolvesToCjkFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("chineseName") << u"宋体"_s;
    QTest::newRow("latinName") << u"SimSun"_s;
}

void CjkFontsTest::songFontResolvesToCjkFont()
{
    QFETCH(QString, family);
    if (!QFontDatabase::families().contains(u"Noto Serif CJK SC"_s))
        QSKIP("fonts-noto-cjk is not installed");

    jianjie::app::CjkFonts::install();
    QFont font(family);
    font.setPixelSize(12);
    const QString resolved = QFontInfo(font).family();
    QVERIFY2(resolved.contains(u"CJK"_s), qPrintable(resolved));
    QVERIFY(QFontMetrics(font).inFont(u'笺'));
}

JIANJIE_TEST_MAIN(CjkFontsTest)
#include "CjkFontsTest.moc"
