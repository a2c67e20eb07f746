/*
 * Drives the designer page on the express template: items shown over the background picture,
 * dragging, nudging and undo, saving and reopening, fonts, the check boxes that bring items back,
 * paper size, pitch and feed settings, the background picture, the field definition dialog,
 * finding, adding and removing templates, and filling from customer records. Each test builds a
 * fresh DesignerDesk on a folder of ready templates, acts through named controls, the undo stack
 * or the scripted prompter, and checks the labels on screen, the record in memory and the bytes on
 * disk. On the fine scale the pixel values are millimetres times 3.78.
 */
#include "DesignerDesk.h"
#include "DesignerGeometry.h"
#include "DesignerRecord.h"
#include "DesignerScale.h"
#include "DesignerPage.h"
#include "PaperPanel.h"
#include "TemplateMessages.h"

#include "ServerFixture.h"
#include "TestMain.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStringEncoder>
#include <QUndoStack>

using namespace jianjie;
using namespace jianjie::templates;
using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;
using Line = ItemLabel::Line;

// Lets ItemRef travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(ItemRef)

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The template record as it sits in the install source folder, which no test changes, to compare
// against what the page shows.
TemplateRecord installed(const QString &name)
{
    return *TemplateRecord::fromBytes(fileBytes(QStringLiteral(JIANJIE_INSTALL_SOURCE "/danju/") + name + u".cs"_s));
}

// A postal row is placed by its first digit, any other item by its first-line label.
QPoint shownAt(test::DesignerDesk &desk, ItemRef ref)
{
    return (ref.isPost() ? desk.label(ref, Line::Digit, 1) : desk.label(ref))->pos();
}

// A small all-yellow JPEG held in memory, enough to serve as a background picture.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Writes raw bytes, used both for real pictures and for files that must fail to read.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class DesignerPageTest : public QObject
{
    Q_OBJECT

private slots:
    void openShowsItemsOverThePicture();
    void dragMovesAndUndoRestores_data();
    void dragMovesAndUndoRestores();
    void ctrlZUndoesTheLastDrag();
    void rightAlignedItem2KeepsItsRightEdge();
    void saveWritesWholeRecordAndReopenRestores();
    void offsetsThatAreNotNumbersSaveNothing();
    void nudgesInTenthsOfAMillimetre_data();
    void nudgesInTenthsOfAMillimetre();
    void fontChangeThroughTheFontDialog_data();
    void fontChangeThroughTheFontDialog();
    void checkBoxBringsItemsBack_data();
    void checkBoxBringsItemsBack();
    void paperLengthResizesAndCentres();
    void paperChoiceSetsLengthAndHeight_data();
    void paperChoiceSetsLengthAndHeight();
    void pitchMovesTheDigits();
    void feedDirectionSwitchesAutoPrinterOn();
    void backgroundPictureSwitchesTheScale();
    void pictureThatIsNotJpegIsRefused();
    void definitionDialogRebuildsTheLabels();
    void findOpensTheFirstMatch_data();
    void findOpensTheFirstMatch();
    void newDocumentStartsAsACopyAndSavesUnderItsName();
    void damagedTemplateKeepsThePreviousOpen();
    void fillShowsTheCurrentRecord();
    void screenshot();
};

void DesignerPageTest::openShowsItemsOverThePicture()
{
    test::DesignerDesk desk;
    const TemplateRecord expected = installed(u"快递单"_s);
    QCOMPARE(desk.page->document().name(), u"快递单"_s);
    QCOMPARE(desk.paper().scale(), DesignerScale::Fine);
    PaperPanel *panel = desk.paper().paper();
    // 2300 and 1270 tenths of a millimetre at 3.78: 230 × 3.78 = 869.4 gives 869 and 127 × 3.78 =
    // 480.06 gives 480.
    QCOMPARE(panel->size(), QSize(869, 480));
    QCOMPARE(panel->picture().size(), QSize(869, 480));

    QCOMPARE(desk.paper().labelCount(ItemGroup::Sxr), expected.sxrCount());
    QCOMPARE(desk.paper().labelCount(ItemGroup::Fxr), expected.fxrCount());
    QVERIFY(expected.sxrCount() > 0 && expected.fxrCount() > 0);
    for (int k = 1; k <= expected.sxrCount(); ++k) {
        ItemLabel *label = desk.label({ItemGroup::Sxr, k});
        QCOMPARE(label->text(), expected.sxrName(k));
        QCOMPARE(label->pos(), expected.sxrPos(k).toQPoint());
        // While items show their field names, no second line is visible.
        QVERIFY(!desk.label({ItemGroup::Sxr, k}, Line::Second)->isVisible());
    }
    for (int k = 1; k <= expected.fxrCount(); ++k)
        QCOMPARE(desk.label({ItemGroup::Fxr, k})->pos(), expected.fxrPos(k).toQPoint());
    // 联系人 at 134 mm, 16.5 mm of the form.
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->pos(), QPoint(507, 62));

    const auto post = expected.sxrPost();
    for (int n = 1; n <= 6; ++n) {
        ItemLabel *digit = desk.label(ItemRef::post(ItemGroup::Sxr), Line::Digit, n);
        QCOMPARE(digit->text(), QString::number(n));
        // The digits start at the row's stored position and step by its pitch, each rounded on its
        // own, all on the same line.
        QCOMPARE(digit->pos(), QPoint(DesignerGeometry::digitLeft(post.pos.x, n, expected.sxrPostJianJu(), 3.78), post.pos.y));
    }
    // Check box 01 stands for the postal row and 02 for item 1, so item k has box k + 1.
    auto *box = desk.page->findChild<QCheckBox *>(u"sxrcheckbox02"_s);
    QCOMPARE(box->text(), expected.sxrName(1));
    QVERIFY(box->isEnabled());
    QCOMPARE(desk.page->findChild<QCheckBox *>(u"sxrcheckbox01"_s)->text(), post.fieldName);
    QVERIFY(!desk.page->findChild<QCheckBox *>(u"fxrcheck16"_s)->isEnabled());
    // Paper length and height spin boxes hold tenths of a millimetre.
    QCOMPARE(desk.page->findChild<QSpinBox *>(u"UpDown1"_s)->value(), 2300);
    QCOMPARE(desk.page->findChild<QSpinBox *>(u"UpDown2"_s)->value(), 1270);
}

void DesignerPageTest::dragMovesAndUndoRestores_data()
{
    QTest::addColumn<ItemRef>("ref");
    QTest::addColumn<QPoint>("distance");
    QTest::newRow("recipientItem") << ItemRef{ItemGroup::Sxr, 1} << QPoint(40, 25);
    QTest::newRow("senderItem") << ItemRef{ItemGroup::Fxr, 3} << QPoint(-30, 11);
    QTest::newRow("recipientPostalRow") << ItemRef::post(ItemGroup::Sxr) << QPoint(21, -10);
    QTest::newRow("senderPostalRow") << ItemRef::post(ItemGroup::Fxr) << QPoint(-7, 13);
    // A drag far past the top-left corner is still taken as it is by the screen, the record and
    // undo; nothing clamps it.
    QTest::newRow("offThePaper") << ItemRef{ItemGroup::Sxr, 2} << QPoint(-900, -300);
}

void DesignerPageTest::dragMovesAndUndoRestores()
{
    QFETCH(ItemRef, ref);
    QFETCH(QPoint, distance);
    test::DesignerDesk desk;
    const TemplateRecord before = desk.page->document().record();
    const QPoint from = shownAt(desk, ref);
    const QList<QPoint> digitsFrom = [&] {
        QList<QPoint> at;
        for (int n = 1; ref.isPost() && n <= 6; ++n)
            at << desk.label(ref, Line::Digit, n)->pos();
        return at;
    }();

    // A postal row can be grabbed by any digit; grabbing digit 4 moves all six by the same
    // distance.
    ItemLabel *grabbed = ref.isPost() ? desk.label(ref, Line::Digit, 4) : desk.label(ref);
    desk.drag(grabbed, distance);

    const QPoint to = from + distance;
    QCOMPARE(shownAt(desk, ref), to);
    QCOMPARE(DesignerRecord::position(desk.page->document().record(), ref).toQPoint(), to);
    QCOMPARE(desk.lastPosition(), DesignerGeometry::positionText(to, 3.78));
    for (int n = 1; n <= digitsFrom.size(); ++n)
        QCOMPARE(desk.label(ref, Line::Digit, n)->pos(), digitsFrom.at(n - 1) + distance);
    // The recipient postal row's frame Image4 follows digit 3, 4 pixels left of and 3 above it.
    if (ref == ItemRef::post(ItemGroup::Sxr))
        QCOMPARE(desk.page->findChild<QLabel *>(u"Image4"_s)->pos(), desk.label(ref, Line::Digit, 3)->pos() - QPoint(4, 3));
    if (!ref.isPost()) {
        ItemLabel *second = desk.label(ref, Line::Second);
        // The second line hangs below the first by the label height plus the line gap the record
        // held before the drag.
        QCOMPARE(second->pos(), QPoint(to.x(), to.y() + grabbed->height() + DesignerRecord::lineGap(before, ref)));
    }
    // A whole drag is one undo command, and undoing it restores both the label and the record
    // exactly.
    QCOMPARE(desk.page->undoStack()->count(), 1);

    desk.page->undoStack()->undo();
    QCOMPARE(shownAt(desk, ref), from);
    QCOMPARE(desk.page->document().record(), before);
    desk.page->undoStack()->redo();
    QCOMPARE(shownAt(desk, ref), to);
}

void DesignerPageTest::ctrlZUndoesTheLastDrag()
{
    test::DesignerDesk desk;
    // Activation is awaited so the key press below reaches the page's undo shortcut.
    desk.page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk.page.get()));
    ItemLabel *label = desk.label({ItemGroup::Fxr, 1});
    const QPoint from = label->pos();
    desk.drag(label, {15, 15});
    label->setFocus();
    QTest::keyClick(label, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(label->pos(), from);
    QCOMPARE(desk.page->document().record().fxrPos(1).toQPoint(), from);
}

void DesignerPageTest::rightAlignedItem2KeepsItsRightEdge()
{
    test::DesignerDesk desk;
    TemplateRecord &record = desk.page->document().record();
    // Changing the alignment in memory shows only after createLabels rebuilds the recipient
    // labels.
    record.setSxrDuiQi(2, TemplateRecord::rightAligned);
    desk.paper().createLabels(ItemGroup::Sxr);
    const int right = record.sxrPos(2).x;
    ItemLabel *label = desk.label({ItemGroup::Sxr, 2});
    // For a right-aligned item the stored x is the right edge, so the label's left is x minus its
    // width.
    QCOMPARE(label->x() + label->width(), right);

    desk.drag(label, {-20, 6});
    // After the drag the record holds the new right edge, 20 pixels further left, and the label's
    // top as y.
    QCOMPARE(record.sxrPos(2).toQPoint(), QPoint(right - 20, label->y()));
    QCOMPARE(label->x() + label->width(), right - 20);
    QVERIFY(desk.page->saveTemplate());
    QCOMPARE(TemplateRecord::fromBytes(fileBytes(desk.path(u"danju/快递单.cs"_s)))->sxrPos(2).x, right - 20);
    // Opening another template and coming back reads the saved file again, so the right edge is
    // shown to survive the round trip.
    desk.openTemplate(u"信封"_s);
    desk.openTemplate(u"快递单"_s);
    QCOMPARE(desk.page->document().record().sxrPos(2).x, right - 20);
}

void DesignerPageTest::saveWritesWholeRecordAndReopenRestores()
{
    test::DesignerDesk desk;
    const QString file = desk.path(u"danju/快递单.cs"_s);
    const QByteArray original = fileBytes(file);
    ItemLabel *label = desk.label({ItemGroup::Sxr, 1});
    const QPoint moved = label->pos() + QPoint(40, 25);
    desk.drag(label, {40, 25});

    QVERIFY(desk.page->saveTemplate());
    const QByteArray saved = fileBytes(file);
    // Saving writes the express template at its full fixed length of 19448 bytes.
    QCOMPARE(saved.size(), 19448);
    // Only the first recipient position changed; reserved bytes stay as they were.
    QCOMPARE(saved.mid(8), original.mid(8));
    QCOMPARE(TemplateRecord::fromBytes(saved)->sxrPos(1).toQPoint(), moved);
    QVERIFY(desk.prompter.messages().isEmpty());

    desk.openTemplate(u"信封"_s);
    QCOMPARE(desk.page->document().name(), u"信封"_s);
    desk.openTemplate(u"快递单"_s);
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->pos(), moved);
}

void DesignerPageTest::offsetsThatAreNotNumbersSaveNothing()
{
    test::DesignerDesk desk;
    const QString file = desk.path(u"danju/快递单.cs"_s);
    const QByteArray original = fileBytes(file);
    desk.drag(desk.label({ItemGroup::Sxr, 1}), {40, 25});
    // A letter O in the left offset field makes the whole save fail with offsetsNotNumbers, so
    // even the dragged position stays unsaved on disk.
    desk.page->findChild<QLineEdit *>(u"ZuoBianJuEdit"_s)->setText(u"1O"_s);

    QVERIFY(!desk.page->saveTemplate());
    QCOMPARE(desk.prompter.messages(), QStringList{TemplateMessages::offsetsNotNumbers});
    QCOMPARE(fileBytes(file), original);
}

void DesignerPageTest::nudgesInTenthsOfAMillimetre_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("moved");
    // Each arrow key moves a tenth of a millimetre: one press is 0.378 pixel and rounds away, two
    // are 0.756 and round to 1, ten are 3.78 and round to 4.
    QTest::newRow("oneStepIsLessThanAPixel") << 1 << int(Qt::Key_Right) << QPoint(0, 0);
    QTest::newRow("twoStepsMoveAPixel") << 2 << int(Qt::Key_Right) << QPoint(1, 0);
    QTest::newRow("tenStepsAMillimetre") << 10 << int(Qt::Key_Down) << QPoint(0, 4);
    // Five presses left are 1.89 pixels and round to 2.
    QTest::newRow("leftAndUpToo") << 5 << int(Qt::Key_Left) << QPoint(-2, 0);
}

void DesignerPageTest::nudgesInTenthsOfAMillimetre()
{
    QFETCH(int, presses);
    QFETCH(int, key);
    QFETCH(QPoint, moved);
    test::DesignerDesk desk;
    ItemLabel *label = desk.label({ItemGroup::Sxr, 3});
    const QPoint from = label->pos();
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(label, Qt::Key(key));
    QCOMPARE(label->pos(), from + moved);
    QCOMPARE(desk.page->document().record().sxrPos(3).toQPoint(), from + moved);
    QCOMPARE(desk.lastPosition(), DesignerGeometry::positionText(from + moved, 3.78));
    // A run of nudges is undone at once.
    QVERIFY(desk.page->undoStack()->count() <= 1);
    if (desk.page->undoStack()->canUndo())
        desk.page->undoStack()->undo();
    QCOMPARE(label->pos(), from);
    QCOMPARE(desk.page->document().record().sxrPos(3).toQPoint(), from);
}

void DesignerPageTest::fontChangeThroughTheFontDialog_data()
{
    QTest::addColumn<ItemRef>("ref");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("recipientItem") << ItemRef{ItemGroup::Sxr, 1} << true;
    QTest::newRow("senderItem") << ItemRef{ItemGroup::Fxr, 2} << true;
    QTest::newRow("postalRowTakesItForAllDigits") << ItemRef::post(ItemGroup::Sxr) << true;
    QTest::newRow("cancelChangesNothing") << ItemRef{ItemGroup::Sxr, 1} << false;
}

void DesignerPageTest::fontChangeThroughTheFontDialog()
{
    QFETCH(ItemRef, ref);
    QFETCH(bool, chosen);
    test::DesignerDesk desk;
    const TemplateRecord before = desk.page->document().record();
    const auto stored = DesignerRecord::font(before, ref);
    QFont font(u"Noto Serif CJK SC"_s);
    font.setPointSize(20);
    font.setBold(true);
    // The prompter either answers the font dialog with this bold face in blue or cancels it.
    chosen ? desk.prompter.answerFont({font, QColor(0, 0, 200)}) : desk.prompter.cancelFont();

    ItemLabel *clicked = ref.isPost() ? desk.label(ref, Line::Digit, 5) : desk.label(ref);
    // Double-clicking any label of an item, here digit 5 of a postal row, opens the font dialog
    // for the whole item.
    desk.doubleClick(clicked);

    QCOMPARE(desk.prompter.calls().size(), 1);
    // The dialog opens with the stored size, not the size on screen.
    QFont offered;
    offered.fromString(desk.prompter.calls().constFirst().args.constFirst());
    QCOMPARE(offered.pointSize(), stored.size);
    if (!chosen) {
        // Cancelling leaves the record as it was and pushes no undo command.
        QCOMPARE(desk.page->document().record(), before);
        QCOMPARE(desk.page->undoStack()->count(), 0);
        return;
    }
    const auto after = DesignerRecord::font(desk.page->document().record(), ref);
    QCOMPARE(after.faceName, u"Noto Serif CJK SC"_s);
    QCOMPARE(after.size, 20);
    QCOMPARE(QColor(after.red, after.green, after.blue), QColor(0, 0, 200));
    // Labels that must show the new font: all six digits for a postal row, otherwise the first and
    // second lines.
    const QList<ItemLabel *> shown = ref.isPost() ? [&] {
        QList<ItemLabel *> digits;
        for (int n = 1; n <= 6; ++n)
            digits << desk.label(ref, Line::Digit, n);
        return digits;
    }() : QList<ItemLabel *>{desk.label(ref), desk.label(ref, Line::Second)};
    for (ItemLabel *label : shown) {
        QCOMPARE(label->font().pointSize(), 20);
        QVERIFY(label->font().bold());
        QCOMPARE(label->textColor(), QColor(0, 0, 200));
    }

    desk.page->undoStack()->undo();
    // Bytes after a face name carry no meaning; the font itself is restored.
    QCOMPARE(DesignerRecord::font(desk.page->document().record(), ref), stored);
    // After undo the on-screen size is derived again from the stored size at the fine scale.
    QCOMPARE(shown.constFirst()->font().pointSize(), DesignerGeometry::screenPointSize(stored.size, 3.78));
    QVERIFY(!shown.constFirst()->font().bold());
}

void DesignerPageTest::checkBoxBringsItemsBack_data()
{
    QTest::addColumn<ItemRef>("ref");
    QTest::addColumn<QString>("box");
    QTest::newRow("recipientItem2") << ItemRef{ItemGroup::Sxr, 2} << u"sxrcheckbox03"_s;
    QTest::newRow("senderItem1") << ItemRef{ItemGroup::Fxr, 1} << u"fxrcheck02"_s;
    QTest::newRow("recipientPostalRow") << ItemRef::post(ItemGroup::Sxr) << u"sxrcheckbox01"_s;
}

void DesignerPageTest::checkBoxBringsItemsBack()
{
    QFETCH(ItemRef, ref);
    QFETCH(QString, box);
    test::DesignerDesk desk;
    ItemLabel *grabbed = ref.isPost() ? desk.label(ref, Line::Digit, 1) : desk.label(ref);
    // Drags far off the paper, past the left edge and below the bottom.
    desk.drag(grabbed, {-2000, 900});
    // Clicking the item's check box brings it back to the point worked out below, as a step that
    // undo can reverse.
    desk.control<QCheckBox>(box)->click();

    // 869 × 480 paper: x = round(434.5), y = round(260).
    const QPoint back(434, 260);
    QCOMPARE(shownAt(desk, ref), back);
    QCOMPARE(DesignerRecord::position(desk.page->document().record(), ref).toQPoint(), back);
    if (ref.isPost()) {
        // A returned postal row lays its six digits out again from the new first position with its
        // pitch.
        const qint32 pitch = desk.page->document().record().sxrPostJianJu();
        QCOMPARE(desk.label(ref, Line::Digit, 6)->pos(), QPoint(DesignerGeometry::digitLeft(434, 6, pitch, 3.78), 260));
    }
    // For recipient item 2 the readout carries the label's text after the position.
    if (box == u"sxrcheckbox03"_s)
        QCOMPARE(desk.lastPosition(), DesignerGeometry::positionText(back, 3.78) + grabbed->text());
    desk.page->undoStack()->undo();
    QCOMPARE(shownAt(desk, ref), grabbed->pos());
    // Undo puts the item back off the paper, where the drag left it.
    QVERIFY(shownAt(desk, ref).x() < 0);
}

void DesignerPageTest::paperLengthResizesAndCentres()
{
    test::DesignerDesk desk;
    PaperPanel *panel = desk.paper().paper();
    QCOMPARE(panel->width(), 869);
    // The length steps by 10 tenths, 2300 to 2310, so the panel grows to 231 × 3.78 = 873.18,
    // shown as 873, and is centred again in the viewport.
    desk.control<QSpinBox>(u"UpDown1"_s)->stepUp();
    QCOMPARE(desk.page->document().record().changDu(), 2310);
    QCOMPARE(panel->size(), QSize(873, 480));
    QCOMPARE(panel->pos(), DesignerGeometry::centred(desk.paper().viewport()->size(), panel->size()));
    // The height spin box steps by one tenth: 1270 to 1269.
    desk.control<QSpinBox>(u"UpDown2"_s)->stepDown();
    QCOMPARE(desk.page->document().record().gaoDu(), 1269);
}

void DesignerPageTest::paperChoiceSetsLengthAndHeight_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSize>("size");
    QTest::newRow("paperWithSizeFile") << u"A4"_s << QSize(2100, 2970);
    QTest::newRow("envelope") << u"信封"_s << QSize(2200, 1100);
    QTest::newRow("paperWithoutSizeFileReadsAsDefault") << u"无尺寸"_s << QSize(2100, 2970);
}

void DesignerPageTest::paperChoiceSetsLengthAndHeight()
{
    QFETCH(QString, paper);
    QFETCH(QSize, size);
    test::DesignerDesk desk([](const QString &root) {
        QFile list(root + u"/set/paperList"_s);
        QVERIFY(list.open(QIODevice::Append));
        // Appends one more line, in the list's own byte encoding, to set/paperList before the page
        // reads it.
        list.write("\xce\xde\xb3\xdf\xb4\xe7\r\n");
    });
    auto *combo = desk.control<QComboBox>(u"ComboBox_Paper"_s);
    const int index = combo->findText(paper);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex alone doesn't emit activated, which a user's choice would, so the test emits
    // it.
    emit combo->activated(index);

    const TemplateRecord &record = desk.page->document().record();
    QCOMPARE(QSize(record.changDu(), record.gaoDu()), size);
    QCOMPARE(desk.control<QSpinBox>(u"UpDown1"_s)->value(), size.width());
    QCOMPARE(desk.paper().paper()->size(), QSize(DesignerScale::toPixels(size.width(), 3.78), DesignerScale::toPixels(size.height(), 3.78)));
    // A paper without a size file reads as 2100 × 2970, and choosing it creates no size file.
    QVERIFY(!QFile::exists(desk.path(u"set/无尺寸.p"_s)));
}

void DesignerPageTest::pitchMovesTheDigits()
{
    test::DesignerDesk desk;
    const ItemRef post = ItemRef::post(ItemGroup::Sxr);
    const QPoint first = desk.label(post, Line::Digit, 1)->pos();
    // A pitch of 100 tenths is 10 mm; every digit is placed again from the left of digit 1.
    desk.control<QSpinBox>(u"UpDown5"_s)->setValue(100);
    QCOMPARE(desk.page->document().record().sxrPostJianJu(), 100);
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(desk.label(post, Line::Digit, n)->pos(), QPoint(DesignerGeometry::digitLeft(first.x(), n, 100, 3.78), first.y()));
    // The frame Image7 follows digit 6 of the recipient row, 4 pixels left and 3 up.
    QCOMPARE(desk.page->findChild<QLabel *>(u"Image7"_s)->pos(), desk.label(post, Line::Digit, 6)->pos() - QPoint(4, 3));

    desk.control<QSpinBox>(u"UpDown7"_s)->setValue(50);
    const ItemRef senderPost = ItemRef::post(ItemGroup::Fxr);
    const QPoint senderFirst = desk.label(senderPost, Line::Digit, 1)->pos();
    // Sender pitch 50 tenths: 5 × 3.78 = 18.9, so digits stand 19 pixels apart.
    QCOMPARE(desk.label(senderPost, Line::Digit, 2)->pos(), senderFirst + QPoint(DesignerScale::round(5 * 3.78), 0));
}

void DesignerPageTest::feedDirectionSwitchesAutoPrinterOn()
{
    test::DesignerDesk desk;
    QSignalSpy autoPrinter(desk.page.get(), &DesignerPage::autoPrinterChanged);
    TemplateRecord &record = desk.page->document().record();
    // Switched off first, so the radio click must turn it on and emit autoPrinterChanged once with
    // true.
    record.setAutoPrinter(false);
    desk.control<QRadioButton>(u"RadioButton4"_s)->click();
    QCOMPARE(record.jinZhiFangXiang(), TemplateRecord::FeedDirection::Vertical);
    QVERIFY(record.autoPrinter());
    QCOMPARE(autoPrinter.size(), 1);
    QCOMPARE(autoPrinter.constFirst().constFirst().toBool(), true);

    // Opening a template shows its own direction and leaves it as it is.
    desk.openTemplate(u"信封"_s);
    QCOMPARE(desk.page->document().record(), installed(u"信封"_s));
    QCOMPARE(desk.control<QRadioButton>(u"RadioButton3"_s)->isChecked(),
             installed(u"信封"_s).jinZhiFangXiang() == TemplateRecord::FeedDirection::Horizontal);
}

void DesignerPageTest::backgroundPictureSwitchesTheScale()
{
    // Without its JPEG the envelope opens at the coarse scale with no picture; its 440 × 220 panel
    // is 220 × 110 mm at 2 pixels a millimetre.
    test::DesignerDesk desk([](const QString &root) { QFile::remove(root + u"/danju/信封.jpg"_s); });
    desk.openTemplate(u"信封"_s);
    QCOMPARE(desk.paper().scale(), DesignerScale::Coarse);
    QCOMPARE(desk.paper().paper()->size(), QSize(440, 220));
    QVERIFY(desk.paper().paper()->picture().isNull());

    const QString source = desk.path(u"scan.jpg"_s);
    writeFile(source, jpeg({300, 200}));
    desk.prompter.answerOpenFile(source);
    // MenuItem3 asks for a JPEG, copies it as the template's picture and switches to the fine
    // scale: 220 × 3.78 = 831.6 gives 832 and 110 × 3.78 = 415.8 gives 416.
    desk.control<QAction>(u"MenuItem3"_s)->trigger();

    const platform::ScriptedPrompter::Call expected{platform::ScriptedPrompter::Kind::OpenFile,
                                {u"请选择一个jpg图片文件"_s, QString(), u"图片文件(*.jpg)|*.jpg"_s}};
    QCOMPARE(desk.prompter.calls().constFirst(), expected);
    QCOMPARE(fileBytes(desk.path(u"danju/信封.jpg"_s)), fileBytes(source));
    QCOMPARE(desk.paper().scale(), DesignerScale::Fine);
    QCOMPARE(desk.paper().paper()->size(), QSize(832, 416));
    // The picture keeps its own 300 × 200 size; the panel's size follows the template's paper, not
    // the picture.
    QCOMPARE(desk.paper().paper()->picture().size(), QSize(300, 200));
    QVERIFY(desk.prompter.messages().isEmpty());
}

void DesignerPageTest::pictureThatIsNotJpegIsRefused()
{
    test::DesignerDesk desk;
    const QByteArray picture = fileBytes(desk.path(u"danju/快递单.jpg"_s));
    const QString source = desk.path(u"scan.jpg"_s);
    // A file named .jpg whose bytes are no image: one message appears and the template's picture
    // stays as it was.
    writeFile(source, "not a picture");
    desk.prompter.answerOpenFile(source);
    desk.control<QAction>(u"MenuItem3"_s)->trigger();
    QCOMPARE(desk.prompter.messages().size(), 1);
    QVERIFY(desk.prompter.messages().constFirst().startsWith(u"设置背景图片出错！"_s));
    QCOMPARE(fileBytes(desk.path(u"danju/快递单.jpg"_s)), picture);

    // An empty answer, as from a cancelled picker, shows no further message.
    desk.prompter.answerOpenFile(QString());
    desk.control<QAction>(u"MenuItem3"_s)->trigger();
    QCOMPARE(desk.prompter.messages().size(), 1);
}

void DesignerPageTest::definitionDialogRebuildsTheLabels()
{
    test::DesignerDesk desk;
    const TemplateRecord before = desk.page->document().record();
    ItemLabel *dragged = desk.label({ItemGroup::Sxr, 2});
    const QPoint moved = dragged->pos() + QPoint(10, 10);
    desk.drag(dragged, {10, 10});

    test::DesignerDesk::whenDialogOpens([](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), u"Tselectfield_dj"_s);
        // Deletes the first field in the list, then saves and closes.
        dialog->findChild<QListWidget *>(u"ListBox2"_s)->setCurrentRow(0);
        dialog->findChild<QPushButton *>(u"Button_ShanChu"_s)->click();
        dialog->findChild<QPushButton *>(u"Button_BaoCun"_s)->click();
        dialog->findChild<QPushButton *>(u"Button_FanHui"_s)->click();
    });
    desk.control<QPushButton>(u"Button12"_s)->click();

    const int count = before.sxrCount() - 1;
    QCOMPARE(desk.paper().labelCount(ItemGroup::Sxr), count);
    QCOMPARE(desk.page->document().record().sxrCount(), count);
    // Slot 1 now shows what slot 2 showed, where slot 1 stands.
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->text(), before.sxrName(2));
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->pos(), before.sxrPos(1).toQPoint());
    // The drag was taken into the record at once, so the rebuilt label stays where it went.
    QCOMPARE(desk.label({ItemGroup::Sxr, 2})->pos(), moved);
    QCOMPARE(desk.control<QCheckBox>(u"sxrcheckbox02"_s)->text(), before.sxrName(2));
    // Item k's box is numbered k + 1 from 01, so box count + 2 is the first past the last item and
    // must be disabled.
    QVERIFY(!desk.control<QCheckBox>(u"sxrcheckbox%1"_s.arg(count + 2, 2, 10, QLatin1Char('0')))->isEnabled());
    QCOMPARE(desk.paper().labelCount(ItemGroup::Fxr), before.fxrCount());
}

void DesignerPageTest::findOpensTheFirstMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("open");
    QTest::newRow("partOfAName") << u"款"_s << u"汇款单"_s;
    // Both 快递单 and 汇款单 contain 单; the first in tree order is opened.
    QTest::newRow("firstInTreeOrder") << u"单"_s << u"快递单"_s;
    QTest::newRow("noMatchKeepsTheOpenOne") << u"发票"_s << u"快递单"_s;
    // Empty text matches nothing, so the open template stays open.
    QTest::newRow("emptyTextFindsNothing") << QString() << u"快递单"_s;
}

void DesignerPageTest::findOpensTheFirstMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, open);
    test::DesignerDesk desk;
    // Return in the find field runs the search and makes the opened node current in the tree.
    desk.control<QLineEdit>(u"Edit11"_s)->setText(text);
    QTest::keyClick(desk.control<QLineEdit>(u"Edit11"_s), Qt::Key_Return);
    QCOMPARE(desk.page->document().name(), open);
    QCOMPARE(desk.control<QTreeWidget>(u"TreeView3"_s)->currentItem()->text(0), open);
}

void DesignerPageTest::newDocumentStartsAsACopyAndSavesUnderItsName()
{
    test::DesignerDesk desk;
    auto *tree = desk.control<QTreeWidget>(u"TreeView3"_s);
    // N24 adds a node named 新单据 at the end of the tree; renamed and opened, it shows a record
    // equal to the shipped express template.
    desk.control<QAction>(u"N24"_s)->trigger();
    QCOMPARE(tree->topLevelItemCount(), 5);
    QTreeWidgetItem *added = tree->topLevelItem(4);
    QCOMPARE(added->text(0), u"新单据"_s);
    added->setText(0, u"顺丰"_s);
    desk.openTemplate(u"顺丰"_s);

    QCOMPARE(desk.page->document().name(), u"顺丰"_s);
    QCOMPARE(desk.page->document().record(), installed(u"快递单"_s));
    QVERIFY(desk.page->saveTemplate());
    // The first save writes the new name's record file with the same bytes as the express
    // template's.
    QCOMPARE(fileBytes(desk.path(u"danju/顺丰.cs"_s)), fileBytes(desk.path(u"danju/快递单.cs"_s)));

    tree->setCurrentItem(tree->topLevelItem(1));
    // MenuItem2 takes the selected second node out of the tree; the stored tree then lacks 信封,
    // whose record file stays on disk, and the default name stays 顺丰.
    desk.control<QAction>(u"MenuItem2"_s)->trigger();
    QVERIFY(desk.page->saveTemplate());
    QCOMPARE(TemplateTree::defaultName(), std::optional<QString>(u"顺丰"_s));
    TemplateTree stored;
    QVERIFY(stored.load());
    QStringList names;
    for (const auto &node : stored.nodes())
        names << node.text;
    QCOMPARE(names, (QStringList{u"快递单"_s, u"汇款单"_s, u"A4地址标签"_s, u"顺丰"_s}));
    QVERIFY(QFile::exists(desk.path(u"danju/信封.cs"_s)));
}

void DesignerPageTest::damagedTemplateKeepsThePreviousOpen()
{
    // A record file of 100 bytes, too short to read as a template.
    test::DesignerDesk desk([](const QString &root) { writeFile(root + u"/danju/信封.cs"_s, QByteArray(100, 'x')); });
    const QPoint shown = desk.label({ItemGroup::Sxr, 1})->pos();
    desk.openTemplate(u"信封"_s);
    QCOMPARE(desk.prompter.messages().size(), 1);
    // The single message names the bad length; the express template stays open and remains the
    // default.
    QVERIFY(desk.prompter.messages().constFirst().contains(u"100"_s));
    QCOMPARE(desk.page->document().name(), u"快递单"_s);
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->pos(), shown);
    QCOMPARE(TemplateTree::defaultName(), std::optional<QString>(u"快递单"_s));
}

void DesignerPageTest::fillShowsTheCurrentRecord()
{
    test::DesignerDesk desk;
    test::ServerFixture server;
    desk.openRecords(server.host());
    data::DataModule &module = desk.module;
    // More than three rows, so rows 1 and 3 both exist.
    QVERIFY(module.khzl->recordCount() > 3);

    const TemplateRecord &record = desk.page->document().record();
    for (const int row : {1, 3}) {
        QVERIFY(module.khzl->moveTo(row));
        desk.page->fillFromRecord();
        int compared = 0;
        for (int k = 1; k <= record.sxrCount(); ++k) {
            const QString field = record.sxrName(k);
            if (module.khzl->fieldIndex(field) < 0)
                continue;
            ++compared;
            // A label may show only a leading part of its field value, and it is empty exactly
            // when the value is.
            QCOMPARE(desk.label({ItemGroup::Sxr, k})->text().isEmpty(), module.khzl->fieldValue(field).toString().isEmpty());
            QVERIFY(module.khzl->fieldValue(field).toString().startsWith(desk.label({ItemGroup::Sxr, k})->text()));
            QCOMPARE(desk.label({ItemGroup::Sxr, k})->pos(), record.sxrPos(k).toQPoint());
        }
        // At least five recipient items must map to table fields, so the loop can't pass by
        // checking nothing.
        QVERIFY(compared >= 5);
        const QString code = module.khzl->fieldValue(record.sxrPost().fieldName).toString();
        QCOMPARE(code.size(), 6);
        // Each postal digit shows one character of the 6-character code.
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(desk.label(ItemRef::post(ItemGroup::Sxr), Line::Digit, n)->text(), code.mid(n - 1, 1));
    }

    // Pressing a second line tells which item it belongs to and how long its text is.
    const int wrapped = [&] {
        for (int k = 1; k <= record.sxrCount(); ++k) {
            if (desk.label({ItemGroup::Sxr, k}, Line::Second)->isVisible())
                return k;
        }
        return 0;
    }();
    QVERIFY(wrapped > 0);
    ItemLabel *second = desk.label({ItemGroup::Sxr, wrapped}, Line::Second);
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The readout gives the item number and the second line's length in GBK bytes rather than
    // characters, then its position.
    QCOMPARE(desk.lastPosition(), DesignerGeometry::secondLinePositionText(
                                      wrapped, int(QByteArray(QStringEncoder("GBK").encode(second->text())).size()), second->pos(), 3.78));
    // A press and release without moving pushes no undo command.
    QCOMPARE(desk.page->undoStack()->count(), 0);

    module.khzl->close();
    // With the table closed, labels go back to field names and the postal digits to 1 to 6.
    desk.page->fillFromRecord();
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->text(), record.sxrName(1));
    QCOMPARE(desk.label(ItemRef::post(ItemGroup::Sxr), Line::Digit, 6)->text(), u"6"_s);
}

// For a look by eye: the page with the express template, in the build folder.
void DesignerPageTest::screenshot()
{
    test::DesignerDesk desk;
    // Saved beside the test program, replacing any earlier grab.
    const QString file = QCoreApplication::applicationDirPath() + u"/designer_page.png"_s;
    QVERIFY(desk.page->grab().save(file));
}

JIANJIE_TEST_MAIN(DesignerPageTest)
#include "DesignerPageTest.moc"
