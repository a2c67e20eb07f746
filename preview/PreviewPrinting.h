#pragma once

#include "PrintCalibration.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace jianjie::printing {
class PrintTarget;
}

namespace jianjie::preview {

// Where a preview prints: the printers and the PDF file the clerk can choose from, the one
// chosen, and how a run gets its target. The preview shows the forms as the chosen printer will
// place them, its calibration for the template applied; a file takes none.
struct PreviewPrinting
{
    // Empty: the preview shows no choice and `open` gets the empty choice.
    QStringList choices;
    QString chosen;
    // The choice that writes a PDF file.
    QString fileChoice;
    // A new target for each run; null when there is none (no printer, the file name cancelled).
    std::function<std::shared_ptr<printing::PrintTarget>(const QString &choice)> open;
    // The waybill preview's "打印": the current record's form, as "打印当前快递单" prints it,
    // with the preview's offsets. Not set: "打印" only hands the offsets back.
    std::function<void(const QString &choice, const QString &zuoBianJu, const QString &shangBianJu)> printWaybill;

    // Always `target`, no choice shown: for a desk with one fixed target.
    static PreviewPrinting to(std::shared_ptr<printing::PrintTarget> target);
    std::shared_ptr<printing::PrintTarget> openChosen() const;
    // What forms of `templateName` sent to the chosen destination are corrected by.
    templates::PrintCalibration calibration(const QString &templateName) const;
};

} // namespace jianjie::preview
