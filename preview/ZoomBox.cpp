/*
 * Fills a non-editable combo from a fixed table of four zoom texts, each carrying its factor as
 * item data; zoom() reads the current item's factor, and zoomOf looks a text up in the same table
 * without a widget.
 */
#include "ZoomBox.h"

#include "PrintUnits.h"

#include <array>
#include <utility>

namespace jianjie::preview {

namespace {

const std::array<std::pair<QString, double>, 4> choices{{
    {QStringLiteral("25%"), 1.0},
    {QStringLiteral("50%"), 2.0},
    {QStringLiteral("75%"), 3.0},
    {QStringLiteral("100%"), templates::PrintUnits::PreviewFontMm},
}};

} // namespace

ZoomBox::ZoomBox(const QString &choice, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("zoomBox"));
    setEditable(false);
    for (const auto &[text, zoom] : choices)
        addItem(text, zoom);
    // findText gives -1 for a text not in the table, so an unknown choice falls back to the first
    // item, "25%".
    setCurrentIndex(qMax(0, findText(choice)));
}

double ZoomBox::zoom() const
{
    return currentData().toDouble();
}

double ZoomBox::zoomOf(const QString &choice)
{
    for (const auto &[text, zoom] : choices) {
        if (text == choice)
            return zoom;
    }
    return 0;
}

} // namespace jianjie::preview
