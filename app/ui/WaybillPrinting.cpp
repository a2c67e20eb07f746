/*
 * Drives waybill printing from the template open in the designer: printing the current record,
 * batch printing through a dialog, and preview. Each entry point first requires an open template,
 * then builds PrintCommands from the module, the template document and the designer's filled
 * waybill. Batch printing and preview also require the record page's pending edits to be saved.
 * Printers come from a Destinations triple of choices, default choice and opener; it defaults to
 * PrintDestination's functions, and setDestinations can replace it. Each path that passes its
 * checks ends by refilling the designer from the current record.
 */
#include "WaybillPrinting.h"

#include "BatchPrintDialog.h"
#include "DefaultPrinter.h"
#include "DesignerPage.h"
#include "FilledWaybill.h"
#include "PrintCommands.h"
#include "PrintDestination.h"
#include "PrintMessages.h"
#include "PreviewEntry.h"
#include "PrintRange.h"
#include "RecordGrid.h"
#include "RecordPage.h"
#include "TDataModule1.h"
#include "TemplateDocument.h"
#include "Tselectpaperw.h"

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

using printing::ui::PrintDestination;
using templates::PrintCommands;

WaybillPrinting::WaybillPrinting(data::TDataModule1 &module, templates::ui::DesignerPage &designer,
                                 records::ui::RecordPage &records, QWidget *window)
    : QObject(window)
    , m_module(module)
    , m_designer(designer)
    , m_records(records)
    , m_window(window)
    , m_destinations{&PrintDestination::choices, &PrintDestination::defaultChoice, &PrintDestination::open}
{
}

void WaybillPrinting::setDestinations(Destinations destinations)
{
    m_destinations = std::move(destinations);
}

bool WaybillPrinting::templateOpen()
{
    if (m_designer.document().isOpen())
        return true;
    // Callers return as soon as this is false, so this message is the only feedback the user gets.
    m_module.ShowMessage_jd(u"请先在“快递单设置”中打开一个快递单模板！"_s);
    return false;
}

printing::ui::PrinterChoice WaybillPrinting::printerChoice() const
{
    QStringList printers = m_destinations.choices();
    // The default-printer choice lists real printers only, so the PDF destination is dropped here,
    // while the batch desk below still offers it.
    printers.removeAll(PrintDestination::pdfChoice);
    return {printers, m_destinations.defaultChoice(),
            [](const QString &printer, QString *error) { return printing::DefaultPrinter::set(printer, error); }};
}

bool WaybillPrinting::recordsSaved()
{
    // What was typed prints only once it is saved, and moving through pages must not ask.
    if (!m_records.hasUnsentChanges())
        return true;
    // Saving may leave changes behind, so the second check decides; false makes the caller abort
    // without printing.
    m_records.save();
    return !m_records.hasUnsentChanges();
}

void WaybillPrinting::printCurrent()
{
    if (!templateOpen())
        return;
    templates::TemplateDocument &document = m_designer.document();
    templates::FilledWaybill waybill = m_designer.waybill();
    PrintCommands commands(m_module, document, waybill);
    if (!commands.mayPrintCurrent())
        return;
    m_records.settleTyping();
    // A null target stops here, before printing, and the designer is not refilled.
    const std::unique_ptr<printing::PrintTarget> target = m_destinations.open(m_destinations.defaultChoice());
    if (!target)
        return;
    commands.printCurrent(*target, m_designer.zuoBianJuText(), m_designer.shangBianJuText());
    m_designer.fillFromRecord();
}

void WaybillPrinting::printBatch()
{
    if (!templateOpen())
        return;
    templates::TemplateDocument &document = m_designer.document();
    templates::FilledWaybill waybill = m_designer.waybill();
    PrintCommands commands(m_module, document, waybill);
    if (!commands.mayPrintBatch())
        return;
    if (!recordsSaved())
        return;
    // Both offset texts must parse as numbers before the batch dialog opens; otherwise the
    // correction message is shown and nothing prints.
    if (!templates::TemplateDocument::parseOffset(m_designer.zuoBianJuText())
        || !templates::TemplateDocument::parseOffset(m_designer.shangBianJuText())) {
        m_module.ShowMessage_jd(templates::PrintMessages::correctionNotNumbers);
        return;
    }

    printing::ui::BatchPrintDesk desk;
    desk.selectedRows = [this] { return m_records.grid()->selectedRecordRows(); };
    // Turns a record number into its page with the session's PageSize, and succeeds at once when
    // that page is already showing.
    desk.showPageOf = [this](qint64 a) {
        const qint64 page = templates::PrintRange::pageOf(a, m_module.session().PageSize);
        return m_records.browser().currentPage() == page || m_records.browser().setCurrentPage(page);
    };
    desk.firstNumber = [this] {
        // First record number on the current 1-based page; for example, page 3 with PageSize 100
        // gives (3-1)*100+1 = 201.
        return (m_records.browser().currentPage() - 1) * m_module.session().PageSize + 1;
    };
    desk.recordTotal = [this] { return m_module.session().RecordTotal; };
    desk.chooseFeed = [this](templates::TDanJuCanShu::FeedDirection direction) {
        m_designer.chooseFeedDirection(direction);
    };
    desk.autoPrinterChanged = [this](bool on) { emit autoPrinterChanged(on); };
    const printing::ui::PrinterChoice printers = printerChoice();
    desk.makeDefault = printers.makeDefault;
    // The desk opens its targets through the same opener as the other paths, so a replaced
    // Destinations also applies to batch printing.
    desk.openTarget = m_destinations.open;
    desk.destinations = m_destinations.choices();
    desk.currentDestination = m_destinations.defaultChoice();

    printing::ui::BatchPrintDialog dialog(m_module, commands, document.record(), document.name(), std::move(desk),
                                          QDate::currentDate(), m_window);
    dialog.setCorrection(m_designer.zuoBianJuText(), m_designer.shangBianJuText());
    dialog.exec();
    // Runs however the dialog was closed.
    m_designer.fillFromRecord();
}

void WaybillPrinting::preview()
{
    if (!templateOpen() || !recordsSaved())
        return;
    templates::FilledWaybill waybill = m_designer.waybill();
    // A desk without a printer prints into a PDF file.
    const preview::TargetFactory targets = [this]() -> std::shared_ptr<printing::PrintTarget> {
        return m_destinations.open(m_destinations.defaultChoice());
    };
    const auto paperWindow = [this] {
        printing::ui::Tselectpaperw window(m_module, &m_designer.document().record(), printerChoice(), m_window);
        window.exec();
    };
    const std::optional<preview::PreviewOffsets> offsets =
        preview::openPreview(m_module, m_records.browser(), m_designer.document(), waybill,
                             m_designer.zuoBianJuText(), m_designer.shangBianJuText(), m_window, targets, paperWindow);
    // Without offsets the designer keeps its texts; with them, the preview's edited offsets are
    // written back, and a print from the preview stops the browser's fetching.
    if (offsets) {
        m_designer.setOffsetTexts(offsets->zuoBianJu, offsets->shangBianJu);
        if (offsets->printClicked)
            m_records.browser().stopFetching();
    }
    m_designer.fillFromRecord();
}

} // namespace jianjie::app::ui
