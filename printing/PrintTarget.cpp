/*
 * Asks the prompter for a printer and selects it on the target only when it differs from the
 * current one.
 */
#include "PrintTarget.h"

#include "Prompter.h"

namespace jianjie::printing {

PrintTarget::~PrintTarget() = default;

PrintTarget::Setup PrintTarget::chooseSettings()
{
    bool ok = false;
    const QString chosen = platform::Prompter::instance().choosePrinter(printerName(), &ok);
    if (!ok)
        return Setup::Cancelled;
    // An empty choice, or the current printer, keeps the target unchanged and still counts as
    // Chosen.
    if (!chosen.isEmpty() && chosen != printerName() && !selectPrinter(chosen))
        return Setup::Refused;
    return Setup::Chosen;
}

} // namespace jianjie::printing
