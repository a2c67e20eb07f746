/*
 * Carries out the label preview's print commands. ready checks the grid, the sheet count and the
 * target, in that order, and shows the first problem it finds. reprintConfirmed asks before
 * printing labels of records printed before. Next the printer dialog runs or the printer gets the
 * sheet's paper. run prints through LabelSheets, writes the run to the print journal and shows any
 * failure or unprinted labels in one message.
 */
#include "LabelPrintJob.h"

#include "LabelMessages.h"

#include "PrintCommands.h"
#include "PrintMessages.h"
#include "TemplateDocument.h"

#include "DataModule.h"

namespace jianjie::labels {

LabelPrintJob::LabelPrintJob(data::DataModule &module, const templates::TemplateDocument &document,
                             LabelSheets &sheets)
    : m_module(module)
    , m_document(document)
    , m_sheets(sheets)
{
}

bool LabelPrintJob::ready(printing::PrintTarget *target)
{
    // Each check shows its own message and stops at the first that fails, so the user sees one
    // reason only.
    if (const QString problem = LabelMessages::of(m_sheets.grid().error()); !problem.isEmpty()) {
        m_module.showMessage(problem);
        return false;
    }
    if (m_sheets.sheetCount() == 0) {
        m_module.showMessage(LabelMessages::noRecords);
        return false;
    }
    if (!target) {
        m_module.showMessage(LabelMessages::noPrinter);
        return false;
    }
    return true;
}

bool LabelPrintJob::choosePrinter(printing::PrintTarget &target)
{
    // A file has no printer to choose; its paper is the sheet's.
    if (target.isFile())
        return setUpPaper(target);
    // Cancelled returns false without a message, as the user chose it; Refused falls through to
    // the printer-not-set message.
    switch (target.chooseSettings()) {
    case printing::PrintTarget::Setup::Chosen:
        return true;
    case printing::PrintTarget::Setup::Cancelled:
        return false;
    case printing::PrintTarget::Setup::Refused:
        break;
    }
    m_module.showMessage(templates::PrintMessages::printerNotSet);
    return false;
}

bool LabelPrintJob::setUpPaper(printing::PrintTarget &target)
{
    if (target.setUpPaper(m_sheets.grid().paperSetup()))
        return true;
    m_module.showMessage(templates::PrintMessages::printerNotSet);
    return false;
}

LabelSheets::Report LabelPrintJob::run(printing::PrintTarget &target, qint64 first, qint64 last)
{
    const LabelSheets::Report report = m_sheets.print(target, first, last, m_document.name());
    // The journal is written for every run, whatever its status, before any message is shown.
    journal::PrintJournal(m_module).recordAndReport(m_module.session().CurrentTable, m_document.name(),
                                                    templates::PrintCommands::journalPrinter(target),
                                                    templates::PrintCommands::journalForms(report.run));
    QStringList texts;
    if (report.status == LabelSheets::Report::Status::Failed)
        texts.append(LabelMessages::printFailed(report.error));
    if (report.run.hasUnprinted())
        texts.append(templates::PrintMessages::didNotPrint(report.run));
    // The failure and the unprinted labels share one message window, joined by "\r" so each starts
    // its own line.
    if (!texts.isEmpty())
        m_module.showMessage(texts.join(u'\r'));
    return report;
}

bool LabelPrintJob::reprintConfirmed(qint64 first, qint64 last)
{
    const QList<qint64> ids = m_sheets.recordIds(first, last);
    return journal::PrintJournal(m_module).confirmReprint(m_module.session().CurrentTable, ids);
}

LabelSheets::Report LabelPrintJob::printSheet(printing::PrintTarget *target, qint64 sheet)
{
    // A single sheet asks about reprinting before any dialog; with autoPrinter the paper is set
    // without showing the printer dialog.
    if (!ready(target) || !reprintConfirmed(sheet, sheet))
        return {};
    if (!(m_document.record().autoPrinter() ? setUpPaper(*target) : choosePrinter(*target)))
        return {};
    return run(*target, sheet, sheet);
}

LabelSheets::Report LabelPrintJob::printAll(printing::PrintTarget *target)
{
    if (!ready(target) || !reprintConfirmed(1, m_sheets.sheetCount()) || !choosePrinter(*target))
        return {};
    // printAll always shows the dialog first; with autoPrinter the sheet's paper is then applied,
    // except for a file, whose paper choosePrinter has already set.
    if (m_document.record().autoPrinter() && !target->isFile() && !setUpPaper(*target))
        return {};
    return run(*target, 1, m_sheets.sheetCount());
}

} // namespace jianjie::labels
