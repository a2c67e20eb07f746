/*
 * Checks WaybillPreview and LabelPreview over a bare DataModule with no desk behind them. The
 * tests cover sheet sizes at each zoom and feed direction, offset entry, the offsets that feeding
 * modes propose, printer calibration in what is shown, paging, and printing to a RecordingTarget.
 * Each test opens a template from a freshly installed copy and builds a FilledWaybill; label tests
 * also lay test::recordList records out with LabelSheets over a LabelGrid. A ScriptedPrompter,
 * installed as the Prompter instance, records messages and questions and hands out the confirm and
 * printer answers queued before the step that asks. init installs the prompter before creating the
 * module, and cleanup undoes both in reverse order.
 */
#include "PreviewEntry.h"
#include "SheetPanel.h"
#include "LabelPreview.h"
#include "WaybillPreview.h"
#include "ZoomBox.h"

#include "LabelMessages.h"
#include "LabelSheets.h"

#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PaperSizes.h"
#include "PrintCalibration.h"
#include "TemplateMessages.h"

#include "RecordBrowser.h"
#include "RecordingTarget.h"
#include "ScriptedPrompter.h"
#include "DataModule.h"

#include "TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace jianjie;
using namespace jianjie::preview;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using Feed = TemplateRecord::FeedDirection;
using printing::RecordingTarget;

// Lets QTest data columns and QFETCH carry the feed direction enum.
Q_DECLARE_METATYPE(Feed)

namespace {

// Looks a widget up by object name and logs the name when none is found, so a renamed widget shows
// in the test output. It still returns null in that case.
template <typename T>
T *child(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

// Selecting everything first makes the typed text replace the field's content. Return is the key
// on which the offset tests then expect the window to have taken the entry.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// The two preview windows on a desk without a server, the label sheets filled from records in
// memory: sheet sizes, offsets and their checks, paging and printing through a recording target.
class TestPreviewWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::InstalledCopy> m_copy;
    // Installed as the global Prompter in init, and removed from that role in cleanup before it is
    // destroyed.
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    // Every window in these tests is built over this module.
    std::unique_ptr<data::DataModule> m_module;

    // The sheet panel drawn onto a page larger than any sheet, at the screen's resolution.
    static RecordingTarget::Page renderedPanel(QWidget &window)
    {
        RecordingTarget screen(QSize(96, 96));
        screen.setUpPaper({QPageLayout::Portrait, 9999, 9999});
        screen.beginDocument(u"preview"_s);
        child<SheetPanel>(window, u"sheet"_s)->render(&screen.painter());
        screen.endDocument();
        return screen.printedPages().constFirst();
    }

    std::unique_ptr<WaybillPreview> waybillPreview(TemplateDocument &document, FilledWaybill &waybill)
    {
        auto window = std::make_unique<WaybillPreview>(*m_module, document, waybill);
        window->show();
        return window;
    }

private slots:
    void init()
    {
        m_copy = std::make_unique<test::InstalledCopy>();
        QVERIFY(m_copy->isValid());
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        platform::Prompter::setInstance(m_prompter.get());
        // The module is created only after the prompter is installed.
        m_module = std::make_unique<data::DataModule>();
    }

    void cleanup()
    {
        m_module.reset();
        // The instance is cleared before the prompter is destroyed, so within cleanup the global
        // never points at a freed object.
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        m_copy.reset();
    }

    void waybillSheetSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("form");  // null: the template's own paper
        QTest::addColumn<Feed>("direction");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QSize>("pixels");

        // A form that fits an A4 sheet shows on the sheet the feed direction chooses.
        const QSize small(2000, 1000);
        // At 100 % the panel uses 3.7776 pixels a millimetre: 210 × 3.7776 = 793.3 and 297 ×
        // 3.7776 = 1121.95, which gives 793 by 1122. The vertical feed turns the same sheet to
        // landscape.
        QTest::newRow("portraitAt100") << u"快递单"_s << small << Feed::Horizontal << u"100%"_s << QSize(793, 1122);
        QTest::newRow("landscapeAt100") << u"快递单"_s << small << Feed::Vertical << u"100%"_s << QSize(1122, 793);
        // When no zoom is chosen, the default 50 % applies: 2 pixels a millimetre, so 420 × 594.
        // At 25 % it is 1 pixel a millimetre.
        QTest::newRow("portraitAtDefault50") << u"快递单"_s << small << Feed::Horizontal << QString() << QSize(420, 594);
        QTest::newRow("portraitAt25") << u"快递单"_s << small << Feed::Horizontal << u"25%"_s << QSize(210, 297);
        // A form wider or longer than that sheet widens it: the 230 mm express waybill is
        // round(3.7776 × 230) = 869 pixels wide at 100 %.
        QTest::newRow("expressWaybillWiderThanA4") << u"快递单"_s << QSize() << Feed::Horizontal << u"100%"_s
                                                   << QSize(869, 1122);
        // The envelope's own paper widens the sheet to 220 mm, which is 440 pixels at 50 %.
        QTest::newRow("envelopeWiderThanA4At50") << u"信封"_s << QSize() << Feed::Horizontal << QString()
                                                 << QSize(440, 594);
        // A form 250 mm long on a landscape sheet 210 mm high lengthens the sheet to 500 pixels at
        // 50 %, while the width stays at the sheet's 594.
        QTest::newRow("formLongerThanLandscapeSheet") << u"快递单"_s << QSize(2000, 2500) << Feed::Vertical
                                                      << u"50%"_s << QSize(594, 500);
    }

    void waybillSheetSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, form);
        QFETCH(Feed, direction);
        QFETCH(QString, zoom);
        QFETCH(QSize, pixels);

        TemplateDocument document = m_copy->open(name);
        document.record().setJinZhiFangXiang(direction);
        // QSize() is invalid, so those rows keep the template's own ChangDu and GaoDu. The other
        // rows set width and height in tenths of a millimetre.
        if (form.isValid()) {
            document.record().setChangDu(form.width());
            document.record().setGaoDu(form.height());
        }
        FilledWaybill waybill = FilledWaybill::build(document);
        const auto window = waybillPreview(document, waybill);
        // An empty zoom leaves the window at its default.
        if (!zoom.isEmpty())
            child<ZoomBox>(*window, u"zoomBox"_s)->setCurrentText(zoom);
        QCOMPARE(child<SheetPanel>(*window, u"sheet"_s)->size(), pixels);
    }

    void waybillPreviewTitleNamesTheForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");

        QTest::newRow("expressWaybill") << u"快递单"_s << u"预览快递单打印效果"_s;
        QTest::newRow("envelope") << u"信封"_s << u"预览信封打印效果"_s;
        QTest::newRow("moneyOrder") << u"汇款单"_s << u"预览汇款单打印效果"_s;
        // These names get a form kind's title followed by the name itself in full-width brackets.
        QTest::newRow("ownNameOfAnEnvelope") << u"大信封"_s << u"预览信封打印效果（大信封）"_s;
        QTest::newRow("ownNameOfAWaybill") << u"顺丰"_s << u"预览快递单打印效果（顺丰）"_s;
    }

    void waybillPreviewTitleNamesTheForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        TemplateDocument document = m_copy->open(u"快递单"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        // titleFor is checked for every name. The opened window's own title is checked only for
        // 快递单, the template every row opens.
        QCOMPARE(WaybillPreview::titleFor(name), title);
        if (name == u"快递单"_s)
            QCOMPARE(waybillPreview(document, waybill)->windowTitle(), title);
    }

    void offsetThatIsNoNumberStays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("messages");

        // Letters and a decimal point are refused with a message, and the field goes back to 15. A
        // minus sign is accepted.
        QTest::newRow("letters") << u"abc"_s << u"15"_s << QStringList{u"请输入正确数字！"_s};
        QTest::newRow("decimalPoint") << u"1.5"_s << u"15"_s << QStringList{u"请输入正确数字！"_s};
        QTest::newRow("negativeNumber") << u"-30"_s << u"-30"_s << QStringList{};
    }

    void offsetThatIsNoNumberStays()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QStringList, messages);

        TemplateDocument document = m_copy->open(u"快递单"_s);
        document.record().setZuoBianJu(15);
        FilledWaybill waybill = FilledWaybill::build(document);
        const auto window = waybillPreview(document, waybill);
        // The spy is created before typing, so it counts only what the entry emits.
        QSignalSpy changed(window.get(), &WaybillPreview::offsetsChanged);
        QLineEdit *left = child<QLineEdit>(*window, u"zuoBianJu"_s);
        QCOMPARE(left->text(), u"15"_s);
        type(left, typed);

        QCOMPARE(m_prompter->messages(), messages);
        QCOMPARE(left->text(), kept);
        // Accepted text emits offsetsChanged once; refused text emits nothing.
        QCOMPARE(changed.size(), messages.isEmpty() ? 1 : 0);
        // Painting takes the window's offsets into the template.
        window->grab();
        // toInt turns the kept text into the template's value, 15 or -30.
        QCOMPARE(document.record().zuoBianJu(), kept.toInt());
    }

    void feedingModeProposesOffsets_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("leftAfter");
        QTest::addColumn<QStringList>("messages");

        // CD 2200, GD 1000 throughout.
        QTest::newRow("picture2EnvelopeShort") << 2 << 0 << 550 << true
                                               << QStringList{u"对于当前单据，左边距数值过小，需要软件自动调整吗？"_s}
                                               << u"670"_s << QStringList{u"软件调整左边距为670！"_s};
        // Declining leaves the left offset at 0 and shows no message.
        QTest::newRow("picture2Declined") << 2 << 0 << 550 << false
                                          << QStringList{u"对于当前单据，左边距数值过小，需要软件自动调整吗？"_s}
                                          << u"0"_s << QStringList{};
        // Picture 3 finds a left offset of 200 too large and proposes -10.
        QTest::newRow("picture3TooFarRight") << 3 << 200 << 0 << true
                                             << QStringList{u"对于当前单据，左边距数值过大，需要软件自动调整吗？"_s}
                                             << u"-10"_s << QStringList{u"软件调整左边距为-10！"_s};
        // Left 100 and top 0 raise no question with picture 3.
        QTest::newRow("picture3AsksNothing") << 3 << 100 << 0 << true << QStringList{} << u"100"_s << QStringList{};
        // Left is asked about before top. The left field shows only the left result, -10, while
        // the second message reports top set to -20.
        QTest::newRow("picture3BothChecks")
            << 3 << 200 << 151 << true
            << QStringList{u"对于当前单据，左边距数值过大，需要软件自动调整吗？"_s,
                           u"对于当前单据，上边距数值过大，需要软件自动调整吗？"_s}
            << u"-10"_s << QStringList{u"软件调整左边距为-10！"_s, u"软件调整上边距为-20！"_s};
    }

    void feedingModeProposesOffsets()
    {
        QFETCH(int, picture);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(bool, accept);
        QFETCH(QStringList, questions);
        QFETCH(QString, leftAfter);
        QFETCH(QStringList, messages);

        TemplateDocument document = m_copy->open(u"快递单"_s);
        document.record().setChangDu(2200);
        document.record().setGaoDu(1000);
        document.record().setZuoBianJu(left);
        document.record().setShangBianJu(top);
        FilledWaybill waybill = FilledWaybill::build(document);
        const auto window = waybillPreview(document, waybill);
        // One answer is queued per expected question before the click, because the questions are
        // asked during the click.
        for (qsizetype i = 0; i < questions.size(); ++i)
            m_prompter->answerConfirm(accept);
        QSignalSpy changed(window.get(), &WaybillPreview::offsetsChanged);
        // Clicking picture N's button chooses feeding mode N and runs that mode's offset checks.
        QTest::mouseClick(child<QToolButton>(*window, u"feedMode%1"_s.arg(picture)), Qt::LeftButton);

        QCOMPARE(m_prompter->questions(), questions);
        QCOMPARE(m_prompter->messages(), messages);
        QCOMPARE(child<QLineEdit>(*window, u"zuoBianJu"_s)->text(), leftAfter);
        QCOMPARE(window->zuoBianJuText(), leftAfter);
        // offsetsChanged fires once per accepted adjustment, which is once per message. A declined
        // question, or no question, emits nothing.
        QCOMPARE(changed.size(), messages.size());
        // Sheet sizes are in tenths of a millimetre: picture 3 gives portrait A4 and picture 2
        // gives landscape.
        QCOMPARE(window->sheetTenthMm(), picture == 3 ? QSize(2100, 2970) : QSize(2970, 2100));
        // The picture clicked is the one marked.
        for (int other = 1; other <= 6; ++other)
            QCOMPARE(child<QToolButton>(*window, u"feedMode%1"_s.arg(other))->autoRaise(), other != picture);
    }

    void instructionsFromTheSettingsFolder()
    {
        TemplateDocument document = m_copy->open(u"快递单"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        // Removing set/ems.jpg before the window opens is what leaves feeding mode 6 without its
        // picture below, while mode 3 keeps its own.
        QVERIFY(QFile::remove(m_copy->path(u"set/ems.jpg"_s)));
        const auto window = waybillPreview(document, waybill);
        QLabel *picture = child<QLabel>(*window, u"instructionPicture"_s);
        QLabel *text = child<QLabel>(*window, u"instructionText"_s);

        // Two declines are queued for any offset questions the mode 3 click raises, so the offsets
        // stay unchanged.
        m_prompter->answerConfirm(false);
        m_prompter->answerConfirm(false);
        QTest::mouseClick(child<QToolButton>(*window, u"feedMode3"_s), Qt::LeftButton);
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(!text->text().isEmpty());

        // A missing picture leaves the place empty; the text still shows.
        QTest::mouseClick(child<QToolButton>(*window, u"feedMode6"_s), Qt::LeftButton);
        QVERIFY(picture->pixmap().isNull());
        QVERIFY(!text->text().isEmpty());
    }

    void printButtonHandsTheOffsetsBack()
    {
        TemplateDocument document = m_copy->open(u"快递单"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        const auto window = waybillPreview(document, waybill);
        // The value is typed and taken on Return before the spy exists, so the spy counts only the
        // print click.
        type(child<QLineEdit>(*window, u"shangBianJu"_s), u"-25"_s);
        QSignalSpy printed(window.get(), &WaybillPreview::printClicked);
        QTest::mouseClick(child<QPushButton>(*window, u"printButton"_s), Qt::LeftButton);
        QCOMPARE(printed.size(), 1);
        // The second argument of printClicked carries the top offset as typed.
        QCOMPARE(printed.first().at(1).toString(), u"-25"_s);
    }

    // "打印" of the waybill preview prints the current form where the clerk chose, a PDF file
    // too, with the preview's offsets.
    void printButtonPrintsToTheChosenDestination()
    {
        TemplateDocument document = m_copy->open(u"快递单"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        PreviewPrinting printing;
        // fileChoice names which of the choices prints to a file. printWaybill receives the
        // destination and both offsets as text.
        printing.choices = QStringList{u"仓库打印机"_s, u"PDF文件"_s};
        printing.chosen = u"仓库打印机"_s;
        printing.fileChoice = u"PDF文件"_s;
        QStringList printedTo;
        printing.printWaybill = [&printedTo](const QString &choice, const QString &left, const QString &top) {
            printedTo << u"%1 %2 %3"_s.arg(choice, left, top);
        };
        WaybillPreview window(*m_module, document, waybill, nullptr, printing);
        window.show();
        type(child<QLineEdit>(window, u"zuoBianJu"_s), u"12"_s);
        QComboBox *destination = child<QComboBox>(window, u"printerName"_s);
        QVERIFY(destination->isVisible());
        // setCurrentIndex alone does not emit textActivated, which Qt sends only for a user's
        // choice, so the test emits it as a choice from the list would.
        destination->setCurrentIndex(1);
        emit destination->textActivated(destination->currentText());
        QTest::mouseClick(child<QPushButton>(window, u"printButton"_s), Qt::LeftButton);
        // The PDF entry receives left 12 as typed and top still at 0.
        QCOMPARE(printedTo, QStringList{u"PDF文件 12 0"_s});
    }

    // The waybill preview shows the form as the printer chosen to print it places it: with its
    // calibration for the template, none for a PDF file or a printer never calibrated. The
    // contact of the express waybill stands at (507, 62) designer pixels at 3.78 pixels a
    // millimetre, 134.127 and 16.402 mm; the offsets add 3 mm across and take 1 mm down.
    void previewAppliesThePrintersCalibration_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<QString>("calibration");
        // At 50 %, 2 pixels a millimetre: round(137.127 × 2) = 274, round(15.402 × 2) = 31.
        QTest::newRow("pdfTakesNone") << u"PDF文件"_s << QPoint(274, 31) << u"校准：PDF文件按模板原样输出，不校准"_s;
        QTest::newRow("printerNeverCalibrated") << u"前台打印机"_s << QPoint(274, 31) << u"校准：未校准"_s;
        // Shifted 2 mm right and 1.5 mm up: sent 2 mm further left and 1.5 mm lower,
        // round(135.127 × 2) = 270, round(16.902 × 2) = 34.
        QTest::newRow("shiftingPrinter") << u"仓库打印机"_s << QPoint(270, 34)
                                         << u"校准：水平 +2.0 mm ×1.0000，垂直 -1.5 mm ×1.0000"_s;
        // Shrinking 8 % across and 2 % down, shifted 1 mm right and 0.5 mm down:
        // round(136.127 / 0.92 × 2) = round(295.93) = 296, round(14.902 / 0.98 × 2) = round(30.41) = 30.
        QTest::newRow("shrinkingPrinter") << u"票据打印机"_s << QPoint(296, 30)
                                          << u"校准：水平 +1.0 mm ×0.9200，垂直 +0.5 mm ×0.9800"_s;
    }

    void previewAppliesThePrintersCalibration()
    {
        QFETCH(QString, chosen);
        QFETCH(QPoint, pixels);
        QFETCH(QString, calibration);
        // Calibrations are saved per printer and template as a shift across and down in mm
        // followed by the scale on each axis, as the expected 校准 labels spell out.
        QVERIFY(CalibrationStore::save(u"仓库打印机"_s, u"快递单"_s, {2.0, -1.5, 1, 1}));
        QVERIFY(CalibrationStore::save(u"票据打印机"_s, u"快递单"_s, {1.0, 0.5, 0.92, 0.98}));
        // Another template's calibration is not this one's.
        QVERIFY(CalibrationStore::save(u"前台打印机"_s, u"信封"_s, {5.0, 5.0, 1, 1}));

        TemplateDocument document = m_copy->open(u"快递单"_s);
        document.record().setZuoBianJu(30);
        document.record().setShangBianJu(-10);
        FilledWaybill waybill = FilledWaybill::build(document);
        const FilledItem *contact = nullptr;
        // Finds the recipients' 联系人 item; if there are several, the last one wins.
        for (const FilledItem &item : waybill.recipients) {
            if (item.fieldName == u"联系人")
                contact = &item;
        }
        QVERIFY(contact);
        // Pins the designer position that the data rows' arithmetic starts from.
        QCOMPARE(contact->line1.pos, QPoint(507, 62));
        const QString shown = contact->line1.text;

        PreviewPrinting printing;
        printing.choices = QStringList{u"前台打印机"_s, u"仓库打印机"_s, u"票据打印机"_s, u"PDF文件"_s};
        printing.chosen = chosen;
        printing.fileChoice = u"PDF文件"_s;
        WaybillPreview window(*m_module, document, waybill, nullptr, printing);
        window.show();
        // chosen is preselected in the printerName box, and the calibration label names what the
        // preview applies for that choice.
        QCOMPARE(child<QComboBox>(window, u"printerName"_s)->currentText(), chosen);
        QCOMPARE(child<QLabel>(window, u"calibration"_s)->text(), calibration);

        const RecordingTarget::Page page = renderedPanel(window);
        const RecordingTarget::Draw *drawn = page.text(shown);
        QVERIFY(drawn);
        // toPoint rounds, matching the rounded pixels given in the data rows.
        QCOMPARE(drawn->rect.topLeft().toPoint(), pixels);
        // The printer does not scale fonts, so neither does the preview: 12 points at 50 % are
        // round(12 × 2 / 3.7776) = 6, not round(12 × 2 / 0.92 / 3.7776) = 7.
        QCOMPARE(contact->font.printPoints(), 12);
        QCOMPARE(drawn->pointSize, 6.0);
    }

    void labelPreviewPagesAndPrints()
    {
        TemplateDocument document = m_copy->open(u"A4地址标签"_s);
        document.record().setAutoPrinter(true);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList records = test::recordList(30);
        // Labels of 70 × 30 mm on A4 fit 3 across and 9 down, 27 to a sheet, so 30 records make
        // two sheets.
        labels::LabelSheets sheets(document, waybill, records, 30, nullptr,
                                   labels::LabelGrid(QSize(700, 300), QSize(2100, 2970), Feed::Vertical));
        auto target = std::make_shared<RecordingTarget>();
        LabelPreview window(*m_module, document, sheets, PreviewPrinting::to(target));
        window.show();

        // Labels open at zoom 3.0, which is 3 pixels a millimetre: 630 × 891 is 210 × 297 mm.
        QCOMPARE(window.zoom(), 3.0);
        QCOMPARE(child<SheetPanel>(window, u"sheet"_s)->size(), QSize(630, 891));
        QLabel *number = child<QLabel>(window, u"pageNumber"_s);
        QCOMPARE(child<QLabel>(window, u"pageCount"_s)->text(), u"2"_s);
        QCOMPARE(number->text(), u"1"_s);
        // Prior on sheet 1 stays on 1. Of the two nexts that follow, the second finds no sheet 3
        // and the window stays on 2.
        QTest::mouseClick(child<QPushButton>(window, u"priorButton"_s), Qt::LeftButton);
        QCOMPARE(number->text(), u"1"_s);
        QTest::mouseClick(child<QPushButton>(window, u"nextButton"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(window, u"nextButton"_s), Qt::LeftButton);
        QCOMPARE(window.page(), 2);
        QCOMPARE(number->text(), u"2"_s);

        // "打印" prints the sheet shown.
        QTest::mouseClick(child<QPushButton>(window, u"printButton"_s), Qt::LeftButton);
        QCOMPARE(target->printedPages().size(), 1);
        // Record 28's label is on the second sheet, the one shown.
        QVERIFY(target->printedPages().first().text(u"王小明28"_s));

        // A click on the caption "比例" prints every sheet.
        m_prompter->answerPrinter(target->printerName());
        QTest::mouseClick(child<QLabel>(window, u"zoomCaption"_s), Qt::LeftButton);
        // The second document holds both sheets.
        QCOMPARE(target->documents().size(), 2);
        QCOMPARE(target->documents().last().pages.size(), 2);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    // "打印全部" beside "打印": every sheet in one job; 30 labels of 70 × 37 mm, 24 to an A4
    // sheet, give two pages, the second with 6 labels down its first column.
    void labelPreviewPrintsAllSheets_data()
    {
        QTest::addColumn<bool>("autoPrinter");
        QTest::newRow("withAutoPrinter") << true;
        QTest::newRow("withoutAutoPrinter") << false;
    }

    void labelPreviewPrintsAllSheets()
    {
        QFETCH(bool, autoPrinter);
        TemplateDocument document = m_copy->open(u"A4地址标签"_s);
        // Both rows expect the same outcome: one job, with the printer question asked and answered
        // either way.
        document.record().setAutoPrinter(autoPrinter);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList records = test::recordList(30);
        RecordList sender = test::senderList();
        labels::LabelSheets sheets(document, waybill, records, 30, &sender,
                                   labels::LabelGrid(QSize(700, 370), QSize(2100, 2970), Feed::Vertical));
        // The target records at a resolution of 600 by 600.
        auto target = std::make_shared<RecordingTarget>(QSize(600, 600));
        LabelPreview window(*m_module, document, sheets, PreviewPrinting::to(target));
        window.resize(1100, 800);
        window.show();
        QCOMPARE(child<QLabel>(window, u"pageCount"_s)->text(), u"2"_s);
        // Kept beside the test, for a person to look at.
        QVERIFY(window.grab().save(u"label-preview.png"_s));

        m_prompter->answerPrinter(target->printerName());
        QPushButton *printAll = child<QPushButton>(window, u"printAllButton"_s);
        QVERIFY(printAll->isVisible());
        QCOMPARE(printAll->text(), u"打印全部"_s);
        QTest::mouseClick(printAll, Qt::LeftButton);

        QCOMPARE(target->documents().size(), 1);
        // The job's paper is the label grid's A4, portrait, in tenths of a millimetre.
        QCOMPARE(target->documents().constFirst().paper, (printing::PaperSetup{QPageLayout::Portrait, 2100, 2970}));
        const QList<RecordingTarget::Page> pages = target->printedPages();
        QCOMPARE(pages.size(), 2);
        // Lists which of records 1 to 30 have their 联系人 drawn on a page.
        const auto contactsOn = [](const RecordingTarget::Page &page) {
            QList<int> numbers;
            for (int number = 1; number <= 30; ++number) {
                if (page.text(test::recordValues(number).value(u"联系人"_s).toString()))
                    numbers.append(number);
            }
            return numbers;
        };
        QCOMPARE(contactsOn(pages.at(1)), (QList<int>{25, 26, 27, 28, 29, 30}));
        // On the first page only the count of labels is checked.
        QCOMPARE(contactsOn(pages.at(0)).size(), 24);
        // Record 30 is the sixth label of the first column: 5 × 37 mm below the top.
        const RecordingTarget::Draw *last = pages.at(1).text(test::recordValues(30).value(u"联系人"_s).toString());
        const double factor = 600 / 180.0 * 7.1;
        QVERIFY(qAbs(last->rect.top() - (28 / 3.78 + 5 * 37.0) * factor) <= 1);
        for (const RecordingTarget::Page &page : pages)
            QVERIFY(page.cutOff().isEmpty());
        // The queued printer answer was used up in both rows.
        QCOMPARE(m_prompter->pendingAnswers(), 0);
        QVERIFY(m_prompter->messages().isEmpty());
        // "打印" still prints the sheet shown.
        m_prompter->answerPrinter(target->printerName());
        QTest::mouseClick(child<QPushButton>(window, u"printButton"_s), Qt::LeftButton);
        // The second job holds a single page.
        QCOMPARE(target->documents().size(), 2);
        QCOMPARE(target->documents().constLast().pages.size(), 1);
    }

    // Every label of a sheet stands wholly on the sheet panel, at every zoom.
    void labelSheetInsideItsPanel_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("at25") << u"25%"_s;
        QTest::newRow("at50") << u"50%"_s;
        QTest::newRow("at75") << u"75%"_s;
        QTest::newRow("at100") << u"100%"_s;
    }

    void labelSheetInsideItsPanel()
    {
        QFETCH(QString, zoom);
        TemplateDocument document = m_copy->open(u"A4地址标签"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        // 24 records at 24 labels of 70 × 37 mm fill exactly one sheet.
        RecordList records = test::recordList(24);
        RecordList sender = test::senderList();
        labels::LabelSheets sheets(document, waybill, records, 24, &sender,
                                   labels::LabelGrid(QSize(700, 370), QSize(2100, 2970), Feed::Vertical));
        LabelPreview window(*m_module, document, sheets, {});
        window.show();
        child<ZoomBox>(window, u"zoomBox"_s)->setCurrentText(zoom);
        const RecordingTarget::Page page = renderedPanel(window);
        // The sheet must show at least five texts per label, 120 in all.
        QVERIFY(page.texts().size() >= 24 * 5);
        for (const RecordingTarget::Draw &draw : page.cutOff())
            QFAIL(qPrintable(u"%1 is cut off"_s.arg(draw.text)));
    }

    // The label preview shows the labels as the chosen printer places them: a printer that
    // prints 2 mm right and 1 mm low gets, and shows, every label 2 mm further left and 1 mm
    // higher, 6 and 3 pixels at 75 %; the PDF file shows them as laid out.
    void labelPreviewAppliesThePrintersCalibration()
    {
        QVERIFY(CalibrationStore::save(u"标签打印机"_s, u"A4地址标签"_s, {2.0, 1.0, 1, 1}));
        TemplateDocument document = m_copy->open(u"A4地址标签"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList records = test::recordList(24);
        labels::LabelSheets sheets(document, waybill, records, 24, nullptr,
                                   labels::LabelGrid(QSize(700, 370), QSize(2100, 2970), Feed::Vertical));
        // The label of record 5 is the one compared.
        const QString contact = test::recordValues(5).value(u"联系人"_s).toString();
        // Builds a fresh window for each choice over the same sheets and returns where the contact
        // is drawn, or (-100, -100) when it is not drawn.
        const auto contactAt = [&](const QString &chosen) {
            PreviewPrinting printing;
            printing.choices = QStringList{u"标签打印机"_s, u"PDF文件"_s};
            printing.chosen = chosen;
            printing.fileChoice = u"PDF文件"_s;
            LabelPreview window(*m_module, document, sheets, printing);
            window.show();
            const RecordingTarget::Draw *drawn = renderedPanel(window).text(contact);
            return drawn ? drawn->rect.topLeft() : QPointF(-100, -100);
        };
        const QPointF asLaidOut = contactAt(u"PDF文件"_s);
        const QPointF calibrated = contactAt(u"标签打印机"_s);
        // A positive x shows that the contact was found rather than the fallback.
        QVERIFY(asLaidOut.x() > 0);
        // The PDF file's position minus the calibrated one must be 6 and 3 pixels, each within one
        // pixel.
        QVERIFY2(qAbs(asLaidOut.x() - calibrated.x() - 6) <= 1 && qAbs(asLaidOut.y() - calibrated.y() - 3) <= 1,
                 qPrintable(u"%1, %2 against %3, %4"_s.arg(calibrated.x()).arg(calibrated.y()).arg(asLaidOut.x()).arg(asLaidOut.y())));
    }

    void setPaperCountsTheSheetsAgain_data()
    {
        QTest::addColumn<QSize>("paper");
        QTest::addColumn<QString>("sheets");
        QTest::addColumn<QStringList>("messages");
        // A5: 2 across, 5 down, ten labels a sheet.
        QTest::newRow("smallerPaper") << QSize(1480, 2100) << u"3"_s << QStringList();
        // Labels of 700 by 370 are larger than paper of 500 by 300, so the error message shows and
        // the count stays at 2.
        QTest::newRow("paperNoLabelFits") << QSize(500, 300) << u"2"_s
                                          << QStringList{labels::LabelMessages::of(labels::LabelGrid::Error::LabelTooBig)};
    }

    void setPaperCountsTheSheetsAgain()
    {
        QFETCH(QSize, paper);
        QFETCH(QString, sheets);
        QFETCH(QStringList, messages);
        TemplateDocument document = m_copy->open(u"A4地址标签"_s);
        // The template's label size and feed match the grid the sheets start from.
        document.record().setChangDu(700);
        document.record().setGaoDu(370);
        document.record().setJinZhiFangXiang(Feed::Vertical);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList records = test::recordList(30);
        labels::LabelSheets labelSheets(document, waybill, records, 30, nullptr,
                                        labels::LabelGrid(QSize(700, 370), QSize(2100, 2970), Feed::Vertical));
        int opened = 0;
        // This callback is what SetPaper runs: it saves the row's paper under the name 纸, and the
        // window then counts its sheets again with that paper.
        LabelPreview window(*m_module, document, labelSheets, PreviewPrinting{},
                    [&] {
                        ++opened;
                        QVERIFY(templates::PaperSizes::save(u"纸"_s, paper));
                    });
        window.show();
        QCOMPARE(child<QLabel>(window, u"pageCount"_s)->text(), u"2"_s);
        QTest::mouseClick(child<QPushButton>(window, u"SetPaper"_s), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QCOMPARE(child<QLabel>(window, u"pageCount"_s)->text(), sheets);
        QCOMPARE(m_prompter->messages(), messages);
    }

    void labelPreviewWithoutPrinter()
    {
        TemplateDocument document = m_copy->open(u"A4地址标签"_s);
        FilledWaybill waybill = FilledWaybill::build(document);
        RecordList records = test::recordList(3);
        labels::LabelSheets sheets(document, waybill, records, 3, nullptr,
                                   labels::LabelGrid(QSize(700, 370), QSize(2100, 2970), Feed::Vertical));
        LabelPreview window(*m_module, document, sheets, PreviewPrinting{});
        window.show();
        // With an empty PreviewPrinting there is no printer, so "打印" only reports noPrinter.
        QTest::mouseClick(child<QPushButton>(window, u"printButton"_s), Qt::LeftButton);
        QCOMPARE(m_prompter->messages(), QStringList{labels::LabelMessages::noPrinter});
    }

    void toolbarButtonOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("waybillPreview") << u"快递单"_s << 0 << u"12"_s << u"Tylxfw"_s << QStringList{};
        QTest::newRow("labelPreviewMaximised") << u"A4地址标签"_s << 0 << u"12"_s << u"Tylw"_s << QStringList{};
        // A label 2500 wide does not fit the paper, so no window opens and labelTooBig is shown.
        QTest::newRow("labelWiderThanPaper") << u"A4地址标签"_s << 2500 << u"12"_s << QString()
                                             << QStringList{labels::LabelMessages::labelTooBig};
        // "1a" is not a number, so the offsets message shows and no window opens.
        QTest::newRow("offsetNoNumber") << u"快递单"_s << 0 << u"1a"_s << QString()
                                        << QStringList{TemplateMessages::offsetsNotNumbers};
    }

    void toolbarButtonOpens()
    {
        QFETCH(QString, name);
        QFETCH(int, labelWidth);
        QFETCH(QString, left);
        QFETCH(QString, window);
        QFETCH(QStringList, messages);

        TemplateDocument document = m_copy->open(name);
        // A width of zero keeps the template's own width.
        if (labelWidth > 0)
            document.record().setChangDu(labelWidth);
        FilledWaybill waybill = FilledWaybill::build(document);
        records::RecordBrowser browser(*m_module);
        QString opened;
        bool maximised = false;
        // Runs once openPreview's modal window is up. It notes the window's object name and
        // whether it is maximised, then closes it so openPreview returns. If no window opened,
        // both values stay as they were set.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                maximised = modal->windowState().testFlag(Qt::WindowMaximized);
                modal->close();
            }
        });
        // Offsets come back only when a window opened. The top offset, -7, is passed as text.
        const std::optional<PreviewOffsets> offsets
            = openPreview(*m_module, browser, document, waybill, left, u"-7"_s, nullptr, {});

        QCOMPARE(opened, window);
        // Only Tylw, the label preview, opens maximised.
        QCOMPARE(maximised, window == u"Tylw");
        QCOMPARE(m_prompter->messages(), messages);
        QCOMPARE(offsets.has_value(), !window.isEmpty());
        if (offsets) {
            QCOMPARE(offsets->zuoBianJu, left);
            QCOMPARE(offsets->shangBianJu, u"-7"_s);
            // The top offset is also written into the template as a number.
            QCOMPARE(document.record().shangBianJu(), -7);
        }
    }
};

JIANJIE_TEST_MAIN(TestPreviewWindows)
#include "TestPreviewWindows.moc"
