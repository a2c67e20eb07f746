/*
 * Turns a preview's destination choice into a print target and the calibration to apply. `to` pins
 * every run to one target.
 */
#include "PreviewPrinting.h"

#include "PrintTarget.h"

namespace jianjie::preview {

PreviewPrinting PreviewPrinting::to(std::shared_ptr<printing::PrintTarget> target)
{
    PreviewPrinting printing;
    // The lambda ignores the choice and returns the same shared target every time; `choices` stays
    // empty, so no picker shows.
    printing.open = [target](const QString &) { return target; };
    return printing;
}

std::shared_ptr<printing::PrintTarget> PreviewPrinting::openChosen() const
{
    return open ? open(chosen) : nullptr;
}

templates::PrintCalibration PreviewPrinting::calibration(const QString &templateName) const
{
    // No choice, or the PDF file: a default-constructed calibration is returned instead of loading
    // one from the store.
    if (chosen.isEmpty() || chosen == fileChoice)
        return {};
    return templates::CalibrationStore::load(chosen, templateName);
}

} // namespace jianjie::preview
