#pragma once

#include "DryRun.h"
#include "OrderImport.h"

#include <QStringList>

namespace jianjie::exchange {

// What the check and the import say to a clerk, the same in the window and on the command line.
struct ImportReportText {
    static QStringList checkLines(const DryRunSummary &summary);
    static QString question(const DryRunSummary &summary);
    static QStringList resultLines(const OrderImport::Report &report);
    // OrderImport::missingRight() as the clerk is told it.
    static QString missingRight(const QString &right);
    // The column that most likely holds the order number (订单…号), or -1.
    static int guessOrderColumn(const QStringList &headers);
};

} // namespace jianjie::exchange
