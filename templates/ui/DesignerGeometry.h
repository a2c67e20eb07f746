#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace jianjie::templates::ui {

// Where the designer puts things on the paper panel and how it reports them: the rules for
// item and postal-row positions, centring, screen font sizes and the status-line texts.
// Positions are designer pixels at the template's scale S (pixels per millimetre).
class DesignerGeometry
{
public:
    static constexpr int DigitCount = 6;
    static constexpr QSize frameSize{20, 22};

    // An item's first line as it is created: nothing left of or above the paper, nothing beyond
    // its far edges (such a position comes back 8 pixels inside).
    static QPoint clampedIntoPaper(QPoint pos, QSize paper);
    // An item brought back by its check box: an edge outside the paper goes to the middle.
    static QPoint broughtBack(QPoint pos, QSize paper);
    // Left of postal digit n (1..DigitCount) of a row whose first digit is at `firstLeft`.
    static int digitLeft(int firstLeft, int n, qint32 pitch, double scale);
    // Frame n of the recipient row, around digit n.
    static QPoint frameTopLeft(int digitLeft, int firstDigitTop);
    // The paper panel's top-left corner in a box of the given size.
    static QPoint centred(QSize box, QSize panel);
    // Point size on screen of a font stored with `size` points; 0 for no size.
    static int screenPointSize(qint32 size, double scale);
    // `origin` moved by whole steps of 0.1 mm.
    static QPoint nudged(QPoint origin, QPoint steps, double scale);

    // Millimetres with two decimals and no leading zero: 0.5 mm reads ".50".
    static QString millimetres(int pixels, double scale);
    static QString positionText(QPoint pos, double scale);
    // The second line of recipient item k, whose text takes `textBytes` bytes.
    static QString secondLinePositionText(int k, int textBytes, QPoint pos, double scale);
};

} // namespace jianjie::templates::ui
