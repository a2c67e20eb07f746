#pragma once

#include "PrinterTarget.h"

namespace jianjie::printing::ui {

// A printer of the system whose set-up dialog ("打印设置") works on the very settings it prints
// with, so the paper and orientation the clerk picks there are the ones the forms come out on.
class SystemPrinterTarget : public PrinterTarget
{
public:
    using PrinterTarget::PrinterTarget;

    Setup chooseSettings() override;
};

} // namespace jianjie::printing::ui
