#include "DesignerDesk.h"

#include "DesignerPage.h"
#include "DesignerScale.h"
#include "PaperPanel.h"
#include "PaperView.h"
#include "TemplateDocument.h"

#include "TestMain.h"

using namespace jianjie;
using namespace jianjie::templates;
using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;

// The printer's unprintable margins as a grey band on the designer's paper, on every ready
// template: the band covers the margins and nothing of the printable part changes.
class UnprintableBandTest : public QObject
{
    Q_OBJECT

private slots:
    void bandOverTheMarginsOnly_data()
    {
        QTest::addColumn<QString>("templateName");
        for (const QString &name : {u"快递单"_s, u"信封"_s, u"汇款单"_s, u"A4地址标签"_s})
            QTest::newRow(qPrintable(name)) << name;
    }

    void bandOverTheMarginsOnly()
    {
        QFETCH(QString, templateName);
        test::DesignerDesk desk;
        desk.openTemplate(templateName);
        PaperPanel *panel = desk.paper().paper();
        desk.paper().setUnprintableMargins({});
        const QImage plain = panel->grab().toImage();
        // A printer that cannot reach the outer 4.2 mm at the sides, 3 mm at the top and
        // 12.7 mm at the bottom.
        desk.paper().setUnprintableMargins({4.2, 3, 4.2, 12.7});
        const QImage banded = panel->grab().toImage();
        QCOMPARE(banded.size(), plain.size());

        const double scale = desk.page->document().scale();
        const QMargins band(DesignerScale::toPixels(42, scale), DesignerScale::toPixels(30, scale),
                            DesignerScale::toPixels(42, scale), DesignerScale::toPixels(127, scale));
        QVERIFY(band.left() > 0 && band.top() > 0 && band.bottom() > band.top());
        const QRect printable = QRect(QPoint(0, 0), plain.size()).marginsRemoved(band);
        int inBand = 0;
        int changedInBand = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const bool changed = plain.pixel(x, y) != banded.pixel(x, y);
                if (printable.contains(x, y)) {
                    if (changed)
                        QFAIL(qPrintable(u"the printable point %1, %2 changed"_s.arg(x).arg(y)));
                } else {
                    ++inBand;
                    changedInBand += changed ? 1 : 0;
                }
            }
        }
        // Labels lying in the band stay on top of it; the rest of the band is grey.
        QVERIFY2(changedInBand * 10 > inBand * 8, qPrintable(u"%1 of %2"_s.arg(changedInBand).arg(inBand)));
    }
};

JIANJIE_TEST_MAIN(UnprintableBandTest)
#include "UnprintableBandTest.moc"
