#pragma once

#include "TemplateDocument.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

namespace jianjie::test {

// One text a printed form should show: where its top-left corner lies on the paper, in
// millimetres, and its size in points.
struct ExpectedText
{
    QString text;
    QPointF mm;
    int points = 0;
};

// What a form of `document` filled with `record` and `sender` should print, in the order it is
// drawn, read straight from the template record: designer pixels / S plus the offsets, in the
// printer's millimetres of 7.1 / 180 inch. Values must fit their items without wrapping.
QList<ExpectedText> expectedForm(const templates::TemplateDocument &document, const QVariantMap &record,
                                 const QVariantMap &sender);

// Millimetres on the paper of a printer millimetre.
constexpr double paperMmPerPrinterMm = 7.1 / 180 * 25.4;

} // namespace jianjie::test
