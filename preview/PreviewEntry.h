#pragma once

#include "LabelPreview.h"

#include <QString>

#include <optional>

namespace jianjie::records {
class RecordBrowser;
}
namespace jianjie::templates {
class FilledWaybill;
class TemplateDocument;
}

namespace jianjie::preview {

// What the preview leaves for the main window's fields "左边距" and "上边距".
struct PreviewOffsets
{
    QString zuoBianJu;
    QString shangBianJu;
    // "打印" of the waybill preview was clicked: the main window stops fetching the page.
    bool printClicked = false;
};

// The system's printers, the default one chosen; no target when the system has none.
PreviewPrinting systemPrinter();

// The toolbar button "预览": takes the main window's offsets as typed into the template, then
// opens, modally, the label sheet preview (maximised, all records of the browser, one label
// each) for a template whose name holds "标签", else the waybill preview. Returns nullopt, after
// telling the user why, when nothing opened: offsets that are not numbers, labels that cannot
// be laid out on the default paper. `printing`: where the previews print and whose calibration
// they show; `paperWindow` is the label preview's "设置纸张".
std::optional<PreviewOffsets> openPreview(data::DataModule &module, records::RecordBrowser &browser,
                                          templates::TemplateDocument &document, templates::FilledWaybill &waybill,
                                          const QString &zuoBianJu, const QString &shangBianJu, QWidget *parent,
                                          const PreviewPrinting &printing = systemPrinter(),
                                          const std::function<void()> &paperWindow = {});

} // namespace jianjie::preview
