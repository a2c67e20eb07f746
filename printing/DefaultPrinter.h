#pragma once

#include <QString>

namespace jianjie::printing {

// Makes a printer the default one of the system through CUPS's lpoptions, which keeps the
// choice for the user and announces it to every program that asks CUPS.
class DefaultPrinter
{
public:
    // `program` is the lpoptions to run, found on PATH unless given with a folder.
    [[nodiscard]] static bool set(const QString &printerName, QString *error = nullptr,
                                  const QString &program = QStringLiteral("lpoptions"));
};

} // namespace jianjie::printing
