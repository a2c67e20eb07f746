#include "LabelFont.h"

#include "DesignerScale.h"

#include <QFontMetrics>
#include <QImage>
#include <QtMath>

namespace jianjie::templates {

namespace {

int orDefault(int points)
{
    return points > 0 ? points : LabelFont::DefaultPoints;
}

LabelFont fromBlock(const TemplateRecord::FontBlock &block, int screenPoints)
{
    LabelFont font;
    if (!block.faceName.isEmpty())
        font.face.setFamily(block.faceName);
    font.points = block.size;
    font.screenPoints = screenPoints;
    font.colour = QColor(block.red, block.green, block.blue);
    return font;
}

} // namespace

LabelFont LabelFont::scaled(const TemplateRecord::FontBlock &block, double scale)
{
    return fromBlock(block, DesignerScale::round(block.size * scale / DesignerScale::Fine));
}

LabelFont LabelFont::unscaled(const TemplateRecord::FontBlock &block)
{
    return fromBlock(block, block.size);
}

int LabelFont::printPoints() const
{
    return orDefault(points);
}

QFont LabelFont::screenFont() const
{
    return sized(orDefault(screenPoints));
}

QFont LabelFont::sized(qreal pointSize) const
{
    QFont font = face;
    font.setPointSizeF(pointSize > 0 ? pointSize : DefaultPoints);
    // Forms hold Chinese and Latin only, which need no shaping; shaped glyphs (the digits after
    // a letter in a CJK face) are missing from a PDF's text map and cannot be copied or found.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void LabelFont::takeStyle(const QFont &style)
{
    face.setBold(style.bold());
    face.setItalic(style.italic());
    face.setUnderline(style.underline());
    face.setStrikeOut(style.strikeOut());
}

QSize LabelFont::labelSize(const QString &text) const
{
    const QFont font = screenFont();
    // Rounded up, so a text laid out in a box as wide as its label never breaks.
    const int width = text.isEmpty() ? 0 : qCeil(QFontMetricsF(font, &screen()).horizontalAdvance(text));
    return {width, QFontMetrics(font, &screen()).height()};
}

const QPaintDevice &LabelFont::screen()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(ScreenDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace jianjie::templates
