#pragma once

#include <QSize>
#include <QString>

namespace jianjie::templates {

class TemplateRecord;

// The designer scale S of a template, in pixels per millimetre: what its pixel fields mean.
// S is never stored; it follows from the name and the background picture each time the
// template opens. Also the rounding that turns lengths into pixels.
class DesignerScale
{
public:
    static constexpr double Fine = 3.78;
    static constexpr double Coarse = 2.0;
    // Range of the paper length and height fields of the designer, 0.1 mm.
    static constexpr qint32 PaperMin = 100;
    static constexpr qint32 PaperMax = 9999;

    static bool isLabelName(const QString &templateName);
    // Fine for a label template or one with a background picture, else Coarse.
    static double forTemplate(const QString &templateName, bool hasPicture);

    // Nearest integer, halves to the even neighbour; clamped into the int range.
    static int round(double value);
    // round(tenthMm / 10 × scale).
    static int toPixels(qint32 tenthMm, double scale);
    // A stored paper length or height as the designer shows it, clamped into PaperMin..PaperMax.
    static qint32 shownPaper(qint32 tenthMm);
    // The paper panel in pixels, from the shown length and height.
    static QSize panelSize(const TemplateRecord &record, double scale);
};

} // namespace jianjie::templates
