/*
 * Drives the designer page through its message boxes and its icon: boxes built from the template
 * record and per-box text files, the count dialog, dragging, the box and icon dialogs, saving,
 * printing, and filling the first box from a record's 备注 field. Each test builds a fresh
 * DesignerDesk whose prepare step edits the record or writes files before the page opens. Modal
 * dialogs are answered by a step set with whenDialogOpens before the click that opens them, and
 * pickers by the scripted prompter. Saved results are read back from the bytes of danju/快递单.cs.
 */
#include "DesignerDesk.h"
#include "DesignerGeometry.h"
#include "FieldSource.h"
#include "FileFilter.h"
#include "FilledWaybill.h"
#include "IconAndMessages.h"
#include "MessageFiles.h"
#include "MessageMemo.h"
#include "PaperPanel.h"
#include "PrintRun.h"
#include "RecordingTarget.h"
#include "MessageCountDialog.h"
#include "MessageBoxDialog.h"
#include "IconDialog.h"
#include "IconImage.h"

#include "ListFile.h"

#include "ServerFixture.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace jianjie;
using namespace jianjie::templates;
using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;
using settings::ListFile;

namespace {

// Name of the template the desk has open, used for its record file and its message text files.
const QString express = u"快递单"_s;

// Whole file contents, or an empty array when the file can't be opened, so a missing file never
// matches a saved one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of any length other than TemplateRecord::Size ends the test program before fromBytes is
// dereferenced.
TemplateRecord savedRecord(const test::DesignerDesk &desk)
{
    const QByteArray bytes = fileBytes(desk.path(u"danju/快递单.cs"_s));
    if (bytes.size() != TemplateRecord::Size)
        qFatal("template file of %d bytes", int(bytes.size()));
    return *TemplateRecord::fromBytes(bytes);
}

// The express template with `count` message boxes, box k at (40k, 30k), 120 × 40 pixels.
void withBoxes(const QString &root, int count)
{
    test::DesignerDesk::editTemplate(root, express, [count](TemplateRecord &record) {
        record.setMessageBoxCount(count);
        for (int k = 1; k <= count; ++k) {
            record.setMessageBoxPos(k, {40 * k, 30 * k});
            record.setMessageBoxSize(k, {120, 40});
            record.setMessageBoxFont(k, {u"宋体"_s, 12, 0, 0, 0});
        }
    });
}

void writeText(const QString &path, const QStringList &lines)
{
    QVERIFY(ListFile::write(path, lines));
}

void writePicture(const QString &path, QSize size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(path, "BMP"));
}

// Texts of boxes 1 to messageBoxCount in order, as the paper shows them now rather than as saved.
QStringList memoTexts(test::DesignerDesk &desk)
{
    QStringList texts;
    for (int k = 1; k <= desk.paper().messageBoxCount(); ++k)
        texts << desk.paper().messageBox(k)->toPlainText();
    return texts;
}

// Same lookup as DesignerDesk::control, but inside a dialog the page opened; a missing control
// ends the test program.
template<typename T>
T *in(QDialog *dialog, const QString &name)
{
    auto *found = dialog->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void click(QDialog *dialog, const QString &name)
{
    in<QPushButton>(dialog, name)->click();
}

// The count dialog: the arrows `steps` times (down when negative), then "返回".
void stepCount(test::DesignerDesk &desk, int steps)
{
    // The step is set before the click, since the dialog is modal and the click only returns after
    // Button_FanHui closes it.
    test::DesignerDesk::whenDialogOpens([steps](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), u"Tliuyanw"_s);
        QCOMPARE(dialog->windowTitle(), u"留言数量设置"_s);
        auto *spin = in<QSpinBox>(dialog, u"UpDown_ShuLiang"_s);
        for (int i = 0; i < std::abs(steps); ++i)
            steps > 0 ? spin->stepUp() : spin->stepDown();
        click(dialog, u"Button_FanHui"_s);
    });
    desk.control<QPushButton>(u"Button6"_s)->click();
}

} // namespace

// Message boxes and the icon on the designer's paper, their dialogs, and their way into the
// template files and onto the printed form.
class DesignerMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void boxTextsComeFromTheFiles_data();
    void boxTextsComeFromTheFiles();
    void boxPlaceIsKeptOnThePaper_data();
    void boxPlaceIsKeptOnThePaper();
    void lowerCountKeepsTheFilesForLater();
    void countDialogSave_data();
    void countDialogSave();
    void dragMovesBoxAndIcon_data();
    void dragMovesBoxAndIcon();
    void messageDialogSave_data();
    void messageDialogSave();
    void iconDialog_data();
    void iconDialog();
    void typedTextIsSavedAndPrinted();
    void memoFieldFillsTheFirstBox();
};

void DesignerMessagesTest::boxTextsComeFromTheFiles_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("danjuFile");
    QTest::addColumn<QString>("shown");
    // With no text file a box shows 留言 and its number; a danju/ file is read line by line and
    // joined with newlines, and a set/ file counts only when danju/ has none.
    QTest::newRow("noFileShowsItsNumber") << false << false << u"留言2"_s;
    QTest::newRow("danjuFile") << false << true << u"放门卫\n谢谢"_s;
    QTest::newRow("olderFileInSet") << true << false << u"旧留言"_s;
    QTest::newRow("danjuFileWinsOverTheOlder") << true << true << u"放门卫\n谢谢"_s;
}

void DesignerMessagesTest::boxTextsComeFromTheFiles()
{
    QFETCH(bool, oldFile);
    QFETCH(bool, danjuFile);
    QFETCH(QString, shown);
    test::DesignerDesk desk([&](const QString &root) {
        withBoxes(root, 3);
        if (oldFile)
            writeText(root + u"/set/快递单-2.留言"_s, {u"旧留言"_s});
        if (danjuFile)
            writeText(root + u"/danju/快递单-2.留言"_s, {u"放门卫"_s, u"谢谢"_s});
    });
    QCOMPARE(memoTexts(desk), (QStringList{u"留言1"_s, shown, u"留言3"_s}));
    // Boxes are children of the paper panel itself and are visible as soon as the page is built.
    QCOMPARE(desk.paper().messageBox(2)->parentWidget(), desk.paper().paper());
    QVERIFY(desk.paper().messageBox(2)->isVisible());
}

void DesignerMessagesTest::boxPlaceIsKeptOnThePaper_data()
{
    QTest::addColumn<QPoint>("storedPos");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<QRect>("shown");
    QTest::newRow("asStored") << QPoint(100, 50) << QSize(120, 40) << QRect(100, 50, 120, 40);
    // Sizes below 30 × 20 open at that least size; a left edge past the 869-pixel paper goes to 0
    // while 869 itself stays, and a negative left or top becomes 0.
    QTest::newRow("tooSmallOpensAtTheLeast") << QPoint(100, 50) << QSize(10, 5) << QRect(100, 50, 30, 20);
    QTest::newRow("leftBeyondThePaper") << QPoint(870, 50) << QSize(120, 40) << QRect(0, 50, 120, 40);
    QTest::newRow("leftAtThePaperEdgeStays") << QPoint(869, 50) << QSize(120, 40) << QRect(869, 50, 120, 40);
    QTest::newRow("negativeLeftAndTop") << QPoint(-5, -7) << QSize(120, 40) << QRect(0, 0, 120, 40);
}

void DesignerMessagesTest::boxPlaceIsKeptOnThePaper()
{
    QFETCH(QPoint, storedPos);
    QFETCH(QSize, storedSize);
    QFETCH(QRect, shown);
    test::DesignerDesk desk([&](const QString &root) {
        test::DesignerDesk::editTemplate(root, express, [&](TemplateRecord &record) {
            record.setMessageBoxCount(1);
            record.setMessageBoxPos(1, {storedPos.x(), storedPos.y()});
            record.setMessageBoxSize(1, storedSize);
            // The font block holds face, size, then red, green and blue, which gives the memo its
            // 200, 0, 0 colour.
            record.setMessageBoxFont(1, {u"宋体"_s, 14, 200, 0, 0});
        });
    });
    QCOMPARE(desk.paper().paper()->width(), 869);
    MessageMemo *memo = desk.paper().messageBox(1);
    QCOMPARE(memo->geometry(), shown);
    // The font as stored, not scaled to the designer.
    QCOMPARE(memo->font().pointSize(), 14);
    QCOMPARE(memo->textColor(), QColor(200, 0, 0));
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Building never writes the record.
    QCOMPARE(desk.page->document().record().messageBoxSize(1), storedSize);
}

void DesignerMessagesTest::lowerCountKeepsTheFilesForLater()
{
    test::DesignerDesk desk([](const QString &root) {
        withBoxes(root, 3);
        writeText(root + u"/danju/快递单-2.留言"_s, {u"第二个"_s});
        writeText(root + u"/danju/快递单-3.留言"_s, {u"第三个"_s});
    });
    // Typed but never saved; the rebuild after the count change shows the default text in its
    // place.
    desk.paper().messageBox(1)->setPlainText(u"没保存"_s);

    // Three boxes stepped down twice leaves one; only the record changes, and the text files of
    // boxes 2 and 3 stay on disk.
    stepCount(desk, -2);
    QCOMPARE(desk.page->document().record().messageBoxCount(), 1);
    QCOMPARE(memoTexts(desk), QStringList{u"留言1"_s});
    QVERIFY(desk.page->saveTemplate());
    QCOMPARE(savedRecord(desk).messageBoxCount(), 1);
    QVERIFY(QFile::exists(desk.path(u"danju/快递单-3.留言"_s)));

    // Raising the count again builds boxes 2 and 3 from those kept files, with no prompt.
    stepCount(desk, 2);
    QCOMPARE(memoTexts(desk), (QStringList{u"留言1"_s, u"第二个"_s, u"第三个"_s}));
    QVERIFY(desk.prompter.messages().isEmpty());
}

void DesignerMessagesTest::countDialogSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("saved");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("typedCountIsSaved") << u"2"_s << 2 << QStringList();
    // A count written as a Chinese numeral is no number: countNotNumber is shown once and neither
    // the record file nor the boxes change; an empty field is treated the same.
    QTest::newRow("notANumberWritesNothing") << u"二"_s << -1 << QStringList{MessageCountDialog::countNotNumber};
    QTest::newRow("emptyWritesNothing") << QString() << -1 << QStringList{MessageCountDialog::countNotNumber};
}

void DesignerMessagesTest::countDialogSave()
{
    QFETCH(QString, typed);
    QFETCH(int, saved);
    QFETCH(QStringList, messages);
    test::DesignerDesk desk([](const QString &root) { withBoxes(root, 3); });
    const QByteArray before = fileBytes(desk.path(u"danju/快递单.cs"_s));

    test::DesignerDesk::whenDialogOpens([typed](QDialog *dialog) {
        auto *spin = in<QSpinBox>(dialog, u"UpDown_ShuLiang"_s);
        // The dialog opens on the record's current count and allows at most 30 boxes.
        QCOMPARE(spin->value(), 3);
        QCOMPARE(spin->maximum(), 30);
        // Typing into the spin box's own line edit, with no stepping, tests what Button_BaoCun
        // parses from the text.
        spin->findChild<QLineEdit *>()->setText(typed);
        click(dialog, u"Button_BaoCun"_s);
        click(dialog, u"Button_FanHui"_s);
    });
    desk.control<QPushButton>(u"Button6"_s)->click();

    QCOMPARE(desk.prompter.messages(), messages);
    if (saved < 0) {
        QCOMPARE(fileBytes(desk.path(u"danju/快递单.cs"_s)), before);
        QCOMPARE(desk.paper().messageBoxCount(), 3);
        return;
    }
    const QByteArray after = fileBytes(desk.path(u"danju/快递单.cs"_s));
    QCOMPARE(after.size(), TemplateRecord::Size);
    // A saved count rewrites the whole record at its fixed size and the paper is rebuilt with that
    // many boxes.
    QCOMPARE(TemplateRecord::fromBytes(after)->messageBoxCount(), saved);
    QCOMPARE(desk.paper().messageBoxCount(), saved);
}

void DesignerMessagesTest::dragMovesBoxAndIcon_data()
{
    QTest::addColumn<bool>("icon");
    QTest::addColumn<QPoint>("distance");
    QTest::newRow("messageBox") << false << QPoint(35, 12);
    QTest::newRow("messageBoxUpAndLeft") << false << QPoint(-20, -9);
    QTest::newRow("icon") << true << QPoint(24, 30);
}

void DesignerMessagesTest::dragMovesBoxAndIcon()
{
    QFETCH(bool, icon);
    QFETCH(QPoint, distance);
    test::DesignerDesk desk([](const QString &root) {
        withBoxes(root, 2);
        test::DesignerDesk::editTemplate(root, express, [](TemplateRecord &record) {
            record.setIconVisible(true);
            record.setIconRect({300, 200, 40, 40});
        });
    });
    MessageMemo *memo = desk.paper().messageBox(2);
    QWidget *moved = icon ? static_cast<QWidget *>(desk.paper().icon()) : memo;
    // A box is grabbed by its viewport, where a text edit receives its mouse events; the icon
    // takes them itself.
    QWidget *grabbed = icon ? moved : memo->viewport();
    QVERIFY(moved->isVisible());
    const QPoint from = moved->pos();
    const QString typed = memo->toPlainText();

    desk.positions.clear();
    // Four moves after the press give five readouts, one for the press and one per move, so index
    // 2 is the half-way point.
    desk.drag(grabbed, distance, 4);

    const QPoint to = from + distance;
    QCOMPARE(moved->pos(), to);
    QCOMPARE(desk.positions.size(), 5);
    QCOMPARE(desk.positions.constFirst(), DesignerGeometry::positionText(from, 3.78));
    QCOMPARE(desk.positions.at(2), DesignerGeometry::positionText(from + distance / 2, 3.78));
    QCOMPARE(desk.lastPosition(), DesignerGeometry::positionText(to, 3.78));
    // A drag is no selection: the text stays as it was.
    QCOMPARE(memo->toPlainText(), typed);
    QVERIFY(!memo->textCursor().hasSelection());

    const TemplateRecord &record = desk.page->document().record();
    // The icon's new place stays out of the record until saving, while a box's place goes into the
    // record when the drag ends and box 1 is left as it was.
    if (icon) {
        QCOMPARE(record.iconRect().topLeft(), QPoint(300, 200));
        QVERIFY(desk.page->saveTemplate());
        QCOMPARE(savedRecord(desk).iconRect(), QRect(to, QSize(40, 40)));
    } else {
        QCOMPARE(record.messageBoxPos(2).toQPoint(), to);
        QCOMPARE(record.messageBoxPos(1).toQPoint(), QPoint(40, 30));
    }
    // The mouse over the bare paper ends the drag.
    QTest::mouseMove(desk.paper().paper(), QPoint(2, 2));
    QCOMPARE(moved->pos(), to);
}

void DesignerMessagesTest::messageDialogSave_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("saved");
    QTest::newRow("fontSizeAndPlaceAreSaved") << QString() << true;
    QTest::newRow("typedSizeIsSaved") << u"22"_s << true;
    // A letter O in place of a zero makes the size no integer: the message quotes the typed text
    // and the file keeps its bytes, though the box still shows the new font.
    QTest::newRow("sizeNotANumberWritesNothing") << u"1O"_s << false;
}

void DesignerMessagesTest::messageDialogSave()
{
    QFETCH(QString, size);
    QFETCH(bool, saved);
    test::DesignerDesk desk([](const QString &root) { withBoxes(root, 2); });
    const QByteArray before = fileBytes(desk.path(u"danju/快递单.cs"_s));
    QFont chosen(u"Noto Sans CJK SC Regular"_s, 16);
    chosen.setBold(true);
    // The answer for the font picker that Button_ZiTi opens inside the dialog.
    desk.prompter.answerFont({chosen, QColor(10, 20, 30)});

    test::DesignerDesk::whenDialogOpens([size](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), u"Tsetliuyan"_s);
        QCOMPARE(dialog->windowTitle(), u"留言内容调整"_s);
        auto *width = in<QSpinBox>(dialog, u"UpDown_Width"_s);
        auto *height = in<QSpinBox>(dialog, u"UpDown_Height"_s);
        // Fields open on the box's stored font, 宋体 at 12, and on its 120-pixel width.
        QCOMPARE(in<QLineEdit>(dialog, u"Edit_ZiTi"_s)->text(), u"宋体"_s);
        QCOMPARE(in<QLineEdit>(dialog, u"Edit_ChiCun"_s)->text(), u"12"_s);
        QCOMPARE(width->value(), 120);
        QCOMPARE(width->minimum(), 1);
        QCOMPARE(height->maximum(), 1000);
        click(dialog, u"Button_ZiTi"_s);
        QCOMPARE(in<QLineEdit>(dialog, u"Edit_ZiTi"_s)->text(), u"Noto Sans CJK SC Regular"_s);
        QCOMPARE(in<QLineEdit>(dialog, u"Edit_ChiCun"_s)->text(), u"16"_s);
        if (!size.isEmpty())
            in<QLineEdit>(dialog, u"Edit_ChiCun"_s)->setText(size);
        width->setValue(150);
        height->setValue(60);
        // Each arrow click moves the box one pixel: box 2 starts at 80, 60, and two rights and one
        // up bring it to 82, 59.
        click(dialog, u"Button_Right"_s);
        click(dialog, u"Button_Right"_s);
        click(dialog, u"Button_Up"_s);
        click(dialog, u"Button_BaoCun"_s);
        click(dialog, u"Button_FanHui"_s);
    });
    desk.doubleClick(desk.paper().messageBox(2)->viewport());

    // The box shows every change at once, saved or not.
    MessageMemo *memo = desk.paper().messageBox(2);
    QCOMPARE(memo->geometry(), QRect(82, 59, 150, 60));
    QCOMPARE(memo->font().family(), u"Noto Sans CJK SC Regular"_s);
    QVERIFY(memo->font().bold());
    QCOMPARE(memo->textColor(), QColor(10, 20, 30));
    if (!saved) {
        QCOMPARE(desk.prompter.messages(), QStringList{MessageBoxDialog::notAnInteger.arg(size)});
        QCOMPARE(fileBytes(desk.path(u"danju/快递单.cs"_s)), before);
        return;
    }
    QVERIFY(desk.prompter.messages().isEmpty());
    const TemplateRecord record = savedRecord(desk);
    // The record read back equals the page's record, so saving wrote everything the dialog changed
    // in memory.
    QCOMPARE(record, desk.page->document().record());
    QCOMPARE(record.messageBoxPos(2).toQPoint(), QPoint(82, 59));
    QCOMPARE(record.messageBoxSize(2), QSize(150, 60));
    // The face keeps the 20 characters a template stores.
    const TemplateRecord::FontBlock font{u"Noto Sans CJK SC Reg"_s, size.isEmpty() ? 16 : size.toInt(), 10, 20, 30};
    QCOMPARE(record.messageBoxFont(2), font);
    QCOMPARE(record.messageBoxPos(1).toQPoint(), QPoint(40, 30));
}

void DesignerMessagesTest::iconDialog_data()
{
    QTest::addColumn<bool>("readable");
    QTest::newRow("chosenPictureIsShownAndRemembered") << true;
    QTest::newRow("unreadablePictureKeepsTheIcon") << false;
}

void DesignerMessagesTest::iconDialog()
{
    QFETCH(bool, readable);
    test::DesignerDesk desk([](const QString &root) {
        // A 16 × 16 red picture, named in set/tubiaoName as the icon's file, which the page loads
        // when it is built.
        writePicture(root + u"/logo.bmp"_s, {16, 16}, Qt::red);
        writeText(root + u"/set/tubiaoName"_s, {root + u"/logo.bmp"_s});
        test::DesignerDesk::editTemplate(root, express, [](TemplateRecord &record) {
            record.setIconVisible(true);
            record.setIconRect({50, 60, 9, 9});
        });
    });
    IconImage *icon = desk.paper().icon();
    QVERIFY(icon->isVisible());
    QCOMPARE(icon->geometry(), QRect(50, 60, 9, 9));
    QCOMPARE(icon->picture().pixelColor(0, 0), QColor(Qt::red));
    const QString logo = desk.path(u"logo.bmp"_s);
    QCOMPARE(icon->path(), logo);

    const QString chosen = desk.path(u"photo.bmp"_s);
    if (readable)
        writePicture(chosen, {8, 4}, Qt::blue);
    else
        QVERIFY(ListFile::write(chosen, {u"不是图片"_s}));
    desk.prompter.answerOpenFile(chosen);

    test::DesignerDesk::whenDialogOpens([&](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), u"Ttbw"_s);
        QCOMPARE(dialog->windowTitle(), u"图表调整"_s);
        // Opening the dialog turns the stored 9 × 9 into 10 × 10, in the spin boxes and on the
        // icon alike.
        QCOMPARE(in<QSpinBox>(dialog, u"UpDown_Width"_s)->value(), 10);
        QCOMPARE(in<QSpinBox>(dialog, u"UpDown_Height"_s)->value(), 10);
        QCOMPARE(icon->size(), QSize(10, 10));
        QCOMPARE(in<QLineEdit>(dialog, u"Edit_TuBiaoName"_s)->text(), logo);
        // Opens the file prompt answered above with photo.bmp, before the size and place change.
        in<QAbstractButton>(dialog, u"SpeedButton_ChaZhao"_s)->click();
        in<QSpinBox>(dialog, u"UpDown_Width"_s)->stepUp();
        click(dialog, u"Button_Left"_s);
        click(dialog, u"Button_Down"_s);
        QVERIFY(in<QCheckBox>(dialog, u"CheckBox_ShiYong"_s)->isChecked());
        click(dialog, u"Button_FanHui"_s);
    });
    desk.doubleClick(icon);

    // The first prompter call is the open-file request; its third argument is the filter text,
    // which FileFilter::nameFilters splits into name filters.
    const platform::ScriptedPrompter::Call &asked = desk.prompter.calls().constFirst();
    QCOMPARE(asked.kind, platform::ScriptedPrompter::Kind::OpenFile);
    const QStringList filters = platform::FileFilter::nameFilters(asked.args.at(2));
    QVERIFY(filters.constFirst().startsWith(u"图形文件(*.jpg,*.bmp,*.ico)"_s));
    QVERIFY(filters.constFirst().endsWith(u"(*.jpg *.bmp *.ico)"_s));

    // An unreadable file leaves the old picture and path on the icon and in set/tubiaoName, with
    // one message shown.
    const QString kept = readable ? chosen : logo;
    QCOMPARE(icon->path(), kept);
    QCOMPARE(icon->picture().pixelColor(0, 0), QColor(readable ? Qt::blue : Qt::red));
    QCOMPARE(ListFile::read(desk.path(u"set/tubiaoName"_s)), std::optional<QStringList>(QStringList{kept}));
    QCOMPARE(desk.prompter.messages().size(), readable ? 0 : 1);
    // Width 10 stepped up to 11, then one Left and one Down: 50 − 1 and 60 + 1.
    QCOMPARE(icon->geometry(), QRect(49, 61, 11, 10));
    QVERIFY(desk.page->saveTemplate());
    QCOMPARE(savedRecord(desk).iconRect(), QRect(49, 61, 11, 10));

    // "使用图标" hides the icon, and the button opens the same dialog.
    test::DesignerDesk::whenDialogOpens([](QDialog *dialog) {
        in<QCheckBox>(dialog, u"CheckBox_ShiYong"_s)->click();
        click(dialog, u"Button_FanHui"_s);
    });
    // Button set_tb opens the same dialog; unticking 使用图标 hides the icon and clears its flag in
    // the record and in the waybill.
    desk.control<QPushButton>(u"set_tb"_s)->click();
    QVERIFY(icon->isHidden());
    QVERIFY(!desk.page->document().record().iconVisible());
    QVERIFY(!desk.page->waybill().icon.visible);
}

void DesignerMessagesTest::typedTextIsSavedAndPrinted()
{
    test::DesignerDesk desk([](const QString &root) { withBoxes(root, 2); });
    MessageMemo *memo = desk.paper().messageBox(1);
    // selectAll first, so the typed keys replace the box's default text instead of adding to it.
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, u"Leave it"_s);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, u"at the door"_s);
    const QString typed = u"Leave it\nat the door"_s;
    QCOMPARE(memo->toPlainText(), typed);

    QVERIFY(desk.page->saveTemplate());
    // Saving writes each box's text to danju/快递单-k.留言, one text line per file line; box 2 was
    // never edited and still reads as 留言2.
    QCOMPARE(ListFile::read(desk.path(u"danju/快递单-1.留言"_s)),
             std::optional<QStringList>(QStringList{u"Leave it"_s, u"at the door"_s}));
    QCOMPARE(MessageFiles::text(express, 2), u"留言2"_s);

    FilledWaybill waybill = desk.page->waybill();
    QCOMPARE(waybill.messages.size(), 2);
    QCOMPARE(waybill.messages.at(0).text, typed);
    // The waybill carries each box's text and on-screen rectangle, which the print run turns into
    // millimetres.
    QCOMPARE(waybill.messages.at(0).rect, memo->geometry());

    RecordList records({u"联系人"_s}, {{{u"联系人"_s, u"王小明"_s}}});
    printing::RecordingTarget target;
    PrintRun run(desk.page->document(), waybill, records, nullptr, target);
    // One form is printed from the single record into a target that records each text it draws.
    const PrintReport report = run.run({{0}, 1, false, express});
    QCOMPARE(report.forms, 1);
    const printing::RecordingTarget::Page page = target.printedPages().constFirst();
    const printing::RecordingTarget::Draw *first = page.text(u"Leave it"_s);
    const printing::RecordingTarget::Draw *second = page.text(u"at the door"_s);
    QVERIFY(first && second);
    // Box 1 at 40, 30 designer pixels, at 3.78 pixels a millimetre; lines 12 + 6 pixels apart.
    QVERIFY(qAbs(first->rectMm.left() - 40 / 3.78) < 0.2);
    QVERIFY(qAbs(first->rectMm.top() - 30 / 3.78) < 0.2);
    QVERIFY(qAbs(second->rectMm.top() - first->rectMm.top() - 18 / 3.78) < 0.2);
    // The recording splits a line where its script changes.
    QVERIFY(page.text(u"留言"_s));
}

void DesignerMessagesTest::memoFieldFillsTheFirstBox()
{
    test::DesignerDesk desk([](const QString &root) {
        withBoxes(root, 2);
        test::DesignerDesk::editTemplate(root, express, [](TemplateRecord &record) {
            // Appends a recipient item named 备注 after the existing ones, at 500, 300, and raises
            // the count to take it in.
            const int k = record.sxrCount() + 1;
            record.setSxrName(k, u"备注"_s);
            record.setSxrPos(k, {500, 300});
            record.setSxrCount(k);
        });
    });
    test::ServerFixture server;
    desk.openRecords(server.host());
    data::DataModule &module = desk.module;
    const QString memo = [&] {
        // Walks the customer rows until one has a non-empty 备注, so the fill below has text to
        // place.
        for (int row = 0; module.khzl->moveTo(row); ++row) {
            if (const QString text = module.khzl->fieldValue(u"备注"_s).toString(); !text.isEmpty())
                return text;
        }
        return QString();
    }();
    QVERIFY(!memo.isEmpty());

    // Filling puts the 备注 value into box 1 instead of the item's label, which stays empty; box 2
    // keeps its default text.
    desk.page->fillFromRecord();
    QCOMPARE(memoTexts(desk), (QStringList{memo, u"留言2"_s}));
    const int k = desk.page->document().record().sxrCount();
    QCOMPARE(desk.label({ItemGroup::Sxr, k})->text(), QString());
    QCOMPARE(desk.page->waybill().messages.at(0).text, memo);

    // Without records the items show their names again; the box keeps what it shows.
    module.khzl->close();
    // With the table closed the items show their field names again, while box 1 keeps the text it
    // was given.
    desk.page->fillFromRecord();
    QCOMPARE(desk.label({ItemGroup::Sxr, k})->text(), u"备注"_s);
    QCOMPARE(desk.paper().messageBox(1)->toPlainText(), memo);
}

JIANJIE_TEST_MAIN(DesignerMessagesTest)
#include "DesignerMessagesTest.moc"
