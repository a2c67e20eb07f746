#include "DesignerDesk.h"
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintRun.h"
#include "RecordingTarget.h"

#include "TestMain.h"

using namespace jianjie;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using printing::RecordingTarget;
using templates::ui::ItemGroup;
using templates::ui::ItemLabel;
using templates::ui::ItemRef;

Q_DECLARE_METATYPE(ItemRef)

// Bold and italic chosen in the designer's font dialog: the template cannot store them, but
// the form prints with them until the template is opened again.
class FontStylePrintTest : public QObject
{
    Q_OBJECT

private slots:
    void styleChosenInTheFontDialogPrints_data()
    {
        QTest::addColumn<ItemRef>("ref");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("printed");  // a text the chosen element prints

        // Item 1 of the express waybill is 联系人, sender item 5 店铺名称; the recipient's postal
        // code 310012 ends in the digit 2.
        QTest::newRow("boldRecipientItem") << ItemRef{ItemGroup::Sxr, 1} << true << false
                                           << test::recordValues(1).value(u"联系人"_s).toString();
        QTest::newRow("italicSenderItem") << ItemRef{ItemGroup::Fxr, 5} << false << true << u"笺捷小店"_s;
        QTest::newRow("boldItalicPostalDigits") << ItemRef::post(ItemGroup::Sxr) << true << true << u"2"_s;
    }

    void styleChosenInTheFontDialogPrints()
    {
        QFETCH(ItemRef, ref);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, printed);

        test::useCjkFonts();
        test::DesignerDesk desk;
        QCOMPARE(desk.page->document().name(), u"快递单"_s);
        QFont font(u"Noto Serif CJK SC"_s);
        font.setPointSize(14);
        font.setBold(bold);
        font.setItalic(italic);
        desk.prompter.answerFont({font, QColor(Qt::black)});
        desk.doubleClick(ref.isPost() ? desk.label(ref, ItemLabel::Line::Digit, 1) : desk.label(ref));

        FilledWaybill waybill = desk.page->waybill();
        RecordList records = test::recordList(1);
        RecordList sender = test::senderList();
        RecordingTarget target;
        PrintRun(desk.page->document(), waybill, records, &sender, target).run({{0}, 1, false, u"快递单"_s});

        const RecordingTarget::Page page = target.printedPages().constFirst();
        const RecordingTarget::Draw *chosen = page.text(printed);
        QVERIFY2(chosen, qPrintable(printed));
        QCOMPARE(chosen->bold, bold);
        QCOMPARE(chosen->italic, italic);
        QCOMPARE(chosen->pointSize, 14.0);
        // The other elements keep their plain face.
        const RecordingTarget::Draw *other = page.text(test::recordValues(1).value(u"手机"_s).toString());
        QVERIFY(other);
        QVERIFY(!other->bold && !other->italic);
    }
};

JIANJIE_TEST_MAIN(FontStylePrintTest)
#include "FontStylePrintTest.moc"
