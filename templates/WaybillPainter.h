#pragma once

#include <QString>

class QPainter;

namespace jianjie::templates {

class FilledWaybill;
class PrintUnits;

// Draws a filled template on any painter: a printer page, a PDF, the preview sheet, the designer
// panel. Every canvas goes through this one routine, in the same order (postal digits, amount
// boxes, recipient items, sender items, message boxes, icon); the units decide where and how
// big, the mode what is drawn.
class WaybillPainter
{
public:
    enum class Mode {
        // What the printer gets: only items filled from the record or sender, an item named 收
        // as "收", the postal digits at their stored pitch, the amount boxes.
        Print,
        // The print preview: every item with its label text, no amount boxes.
        Preview,
        // The designer: every label where it stands, also the background picture, the postal
        // frames and the outlines of the message boxes and of an icon without picture.
        Design,
    };

    static void paint(QPainter &painter, const FilledWaybill &waybill, const PrintUnits &units, Mode mode);
    // One label of a sheet: drawn as the preview draws, except that an item named 标签序号
    // shows `counter` with two digits ("01" … "09", "10", …).
    static void paintLabel(QPainter &painter, const FilledWaybill &waybill, const PrintUnits &units, int counter);
    static QString counterText(int counter);
};

} // namespace jianjie::templates
