/*
 * Runs the "预览" button and builds the default printing setup. openPreview parses the typed offsets
 * and stores them in the template record. It then picks the waybill or the label preview by
 * template name, runs it modally, and returns the offsets the main window should show.
 * systemPrinter wraps the installed printers in a PreviewPrinting.
 */
#include "PreviewEntry.h"

#include "WaybillPreview.h"

#include "BrowserRecords.h"
#include "LabelMessages.h"
#include "LabelSheets.h"

#include "DatasetRecords.h"
#include "DesignerScale.h"
#include "PaperSizes.h"
#include "TemplateDocument.h"
#include "TemplateMessages.h"

#include "PrinterTarget.h"

#include "DataModule.h"

namespace jianjie::preview {

PreviewPrinting systemPrinter()
{
    PreviewPrinting system;
    system.choices = printing::PrinterTarget::printerNames();
    system.chosen = printing::PrinterTarget::defaultPrinterName();
    // The printer list is queried again on each run, so printers that disappear after the preview
    // opened give a null target instead of a target for a stale name.
    system.open = [](const QString &choice) -> std::shared_ptr<printing::PrintTarget> {
        if (printing::PrinterTarget::printerNames().isEmpty())
            return nullptr;
        return std::make_shared<printing::PrinterTarget>(choice);
    };
    return system;
}

std::optional<PreviewOffsets> openPreview(data::DataModule &module, records::RecordBrowser &browser,
                                          templates::TemplateDocument &document, templates::FilledWaybill &waybill,
                                          const QString &zuoBianJu, const QString &shangBianJu, QWidget *parent,
                                          const PreviewPrinting &printing, const std::function<void()> &paperWindow)
{
    // Both values are parsed before either is stored, so a single bad value leaves the record
    // untouched.
    const std::optional<qint32> left = templates::TemplateDocument::parseOffset(zuoBianJu);
    const std::optional<qint32> top = templates::TemplateDocument::parseOffset(shangBianJu);
    if (!left || !top) {
        module.showMessage(templates::TemplateMessages::offsetsNotNumbers);
        return std::nullopt;
    }
    templates::TemplateRecord &record = document.record();
    record.setZuoBianJu(*left);
    record.setShangBianJu(*top);

    if (!templates::DesignerScale::isLabelName(document.name())) {
        WaybillPreview window(module, document, waybill, parent, printing);
        // The offsets start as the typed text; printClicked becomes true only if the window emits
        // printClicked during exec.
        PreviewOffsets offsets{zuoBianJu, shangBianJu, false};
        QObject::connect(&window, &WaybillPreview::printClicked, &window, [&offsets] { offsets.printClicked = true; });
        window.exec();
        // Read after exec returns, while the window still exists, so edits made in the preview
        // come back however it was closed.
        offsets.zuoBianJu = window.zuoBianJuText();
        offsets.shangBianJu = window.shangBianJuText();
        return offsets;
    }

    // The grid lays label-sized cells onto the default paper in the template's feed direction; an
    // empty message from LabelMessages means the layout worked.
    const labels::LabelGrid grid(QSize(record.changDu(), record.gaoDu()), templates::PaperSizes::defaultSize(),
                                 record.jinZhiFangXiang());
    if (const QString problem = labels::LabelMessages::of(grid.error()); !problem.isEmpty()) {
        module.showMessage(problem);
        return std::nullopt;
    }
    labels::BrowserRecords records(module, browser);
    templates::DatasetRecords sender(*module.me);
    labels::LabelSheets sheets(document, waybill, records, records.total(), &sender, grid);
    LabelPreview window(module, document, sheets, printing, paperWindow, parent);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
    // The label preview does not edit offsets, so the text passed in is returned unchanged with
    // printClicked false.
    return PreviewOffsets{zuoBianJu, shangBianJu, false};
}

} // namespace jianjie::preview
