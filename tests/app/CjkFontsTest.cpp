/*
 * Checks that Chinese song-style font names resolve to an installed CJK font after
 * CjkFonts::install. It also checks that Latin letters, digits and Chinese text are all drawn from
 * a single face in the fonts used by grids, window fields, Qt's own dialogs, drop-down lists and
 * the application default. facesOf lays text out in a given font and reports the distinct family
 * names of the glyph runs that draw it.
 */
#include "CjkFonts.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QTableView>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// The faces the text is drawn in, by the characters each draws.
QStringList facesOf(const QString &text, const QFont &font)
{
    // One line holds the whole text, so glyphRuns covers every character.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName().toLower();
    // Duplicates are removed, so the list length is the number of distinct faces used.
    faces.removeDuplicates();
    return faces;
}

} // namespace

class CjkFontsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void songFontResolvesToCjkFont_data();
    void songFontResolvesToCjkFont();
    void lettersAndDigitsInOneFace();
};

void CjkFontsTest::initTestCase()
{
    if (!QFontDatabase::families().contains(u"Noto Serif CJK SC"_s))
        QSKIP("fonts-noto-cjk is not installed");
    jianjie::app::CjkFonts::install();
}

void CjkFontsTest::songFontResolvesToCjkFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("chineseName") << u"宋体"_s;
    QTest::newRow("latinName") << u"SimSun"_s;
}

void CjkFontsTest::songFontResolvesToCjkFont()
{
    QFETCH(QString, family);
    QFont font(family);
    font.setPixelSize(12);
    // QFontInfo reports the family actually matched, not the one requested.
    const QString resolved = QFontInfo(font).family();
    QVERIFY2(resolved.contains(u"CJK"_s), qPrintable(resolved));
    // The resolved font must also have a glyph for a Chinese character.
    QVERIFY(QFontMetrics(font).inFont(u'笺'));
}

void CjkFontsTest::lettersAndDigitsInOneFace()
{
    // A grid cell, a field of a window and the windows that set no font of their own: Qt's
    // dialogs, drop-down lists and tips.
    QTableView grid;
    grid.setFont(songFont(14));
    QDialog dialog;
    // The field takes its font from the dialog, and the combo box sets none, so both show what the
    // application default resolves to.
    QLineEdit field(&dialog);
    QComboBox list;
    const std::pair<const char *, QFont> fonts[] = {
        {"grid", grid.font()},
        {"field", songFont(12)},
        {"dialogWithoutFont", field.font()},
        {"dropDownList", list.font()},
        {"application", QApplication::font()},
    };

    QStringList faces;
    for (const auto &[where, font] : fonts) {
        // Names, codes and phone-like digit runs must each come from one single face.
        const QStringList latin = facesOf(u"panda8547 SF1234567890 13812345678"_s, font);
        QVERIFY2(latin.size() == 1, where);
        faces << latin;
        // Chinese beside them comes from the same face, so no line mixes two.
        QCOMPARE(facesOf(u"黄芳 panda8547"_s, font), latin);
    }
    faces.removeDuplicates();
    // All five places must share one face, and its lowercased name must contain "cjk".
    QVERIFY2(faces.size() == 1, qPrintable(faces.join(u", "_s)));
    QVERIFY2(faces.first().contains(u"cjk"_s), qPrintable(faces.first()));
}

JIANJIE_TEST_MAIN(CjkFontsTest)
#include "CjkFontsTest.moc"
