/*
 * Picks the designer scale from the template name and whether it has a picture. It also converts
 * tenth-millimetre lengths to pixels with even rounding, clamping paper sizes into the designer's
 * range first.
 */
#include "DesignerScale.h"

#include "TemplateRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jianjie::templates {

bool DesignerScale::isLabelName(const QString &templateName)
{
    return templateName.contains(u"标签");
}

double DesignerScale::forTemplate(const QString &templateName, bool hasPicture)
{
    return isLabelName(templateName) || hasPicture ? Fine : Coarse;
}

int DesignerScale::round(double value)
{
    // NaN has no integer neighbour and would pass through the clamp unchanged, so it maps to 0
    // before the conversion.
    if (std::isnan(value))
        return 0;
    // The default floating-point rounding mode rounds halves to even.
    const double rounded = std::nearbyint(value);
    return int(std::clamp<double>(rounded, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

int DesignerScale::toPixels(qint32 tenthMm, double scale)
{
    // For example, 2100 at Fine gives 210 × 3.78 = 793.8, which rounds to 794.
    return round(tenthMm / 10.0 * scale);
}

qint32 DesignerScale::shownPaper(qint32 tenthMm)
{
    return std::clamp(tenthMm, PaperMin, PaperMax);
}

QSize DesignerScale::panelSize(const TemplateRecord &record, double scale)
{
    // Clamping comes before scaling, so a stored length of 50 is shown as 100 (10 mm), which is 20
    // pixels at Coarse.
    return {toPixels(shownPaper(record.changDu()), scale), toPixels(shownPaper(record.gaoDu()), scale)};
}

} // namespace jianjie::templates
