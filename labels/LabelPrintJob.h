#pragma once

#include "LabelSheets.h"

namespace jianjie::data {
class DataModule;
}

namespace jianjie::labels {

// The print commands of the label sheet preview, without its window: the checks, the printer's
// paper or the printer set-up dialog, the run, and the messages the user must see, also what of
// the labels did not print, which go to the data module's message window. A null target means
// there is no printer. UI thread only.
class LabelPrintJob
{
public:
    LabelPrintJob(data::DataModule &module, const templates::TemplateDocument &document, LabelSheets &sheets);

    // "打印": with 自动设置打印机 the printer gets the sheet's paper, otherwise the printer set-up
    // dialog is shown; then sheet `sheet` is printed.
    LabelSheets::Report printSheet(printing::PrintTarget *target, qint64 sheet);
    // "打印全部" (or a click on "比例"): the printer set-up dialog, then every sheet in one
    // document; with 自动设置打印机 the printer gets the sheet's paper after the dialog.
    LabelSheets::Report printAll(printing::PrintTarget *target);

private:
    bool ready(printing::PrintTarget *target);
    // Labels of records printed before print again only when the clerk says so.
    bool reprintConfirmed(qint64 first, qint64 last);
    bool setUpPaper(printing::PrintTarget &target);
    // The printer set-up dialog; a file target takes the sheet's paper instead.
    bool choosePrinter(printing::PrintTarget &target);
    LabelSheets::Report run(printing::PrintTarget &target, qint64 first, qint64 last);

    data::DataModule &m_module;
    const templates::TemplateDocument &m_document;
    LabelSheets &m_sheets;
};

} // namespace jianjie::labels
