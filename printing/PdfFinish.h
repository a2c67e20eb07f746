#pragma once

#include <QSizeF>
#include <QString>

namespace jianjie::printing {

// Corrects, in a PDF file Qt has written, what its writer leaves inexact: the page box in whole
// points, up to half a point off the paper, and the text map that names a Kangxi radical for
// the ideograph a CJK face draws with the same glyph, so that 文 copies as ⽂. Everything is
// patched in place at the same length, so no offset in the file moves, and the file is
// streamed, so a batch of any length fits in memory.
class PdfFinish
{
public:
    // `written`: the page as Qt wrote it, points; `exact`: the paper, points. Only Qt's page
    // boxes of that size change; they keep their top edge, where Qt's drawing starts.
    static bool apply(const QString &file, QSizeF written, QSizeF exact);
};

} // namespace jianjie::printing
