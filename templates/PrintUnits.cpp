/*
 * Maps template designer pixels to device units for the printer, the preview and the designer, and
 * chooses each canvas's font point size. The factory functions fix the kind of canvas and its
 * factors. withOrigin and calibrated return adjusted copies, and toDevice and sizeToDevice apply
 * the result.
 */
#include "PrintUnits.h"

#include "PrintCalibration.h"

#include "DesignerScale.h"
#include "LabelFont.h"

#include <QPaintDevice>

namespace jianjie::templates {

double PrintUnits::printerFactor(int dpi)
{
    // Grows linearly with the resolution; for example, 360 dpi gives twice the factor of 180 dpi.
    return dpi / 180.0 * 7.1;
}

PrintUnits::PrintUnits(Fonts fonts, double scale, double fx, double fy, int zuoBianJu, int shangBianJu)
    : m_fonts(fonts)
    , m_scale(scale > 0 ? scale : DesignerScale::Coarse)
    , m_fx(fx)
    , m_fy(fy)
    , m_fontFactor(fy)
    , m_offsetXMm(zuoBianJu / 10.0)
    , m_offsetYMm(shangBianJu / 10.0)
{
}

PrintUnits PrintUnits::forPrinter(double scale, QSize dpi, int zuoBianJu, int shangBianJu)
{
    return {Fonts::Printer, scale, printerFactor(dpi.width()), printerFactor(dpi.height()), zuoBianJu,
            shangBianJu};
}

PrintUnits PrintUnits::forPreview(double scale, double zoom, int zuoBianJu, int shangBianJu)
{
    return {Fonts::Preview, scale, zoom, zoom, zuoBianJu, shangBianJu};
}

PrintUnits PrintUnits::forDesigner(double scale)
{
    return {Fonts::Designer, scale, scale, scale, 0, 0};
}

PrintUnits PrintUnits::withOrigin(QPointF originMm) const
{
    PrintUnits moved = *this;
    moved.m_offsetXMm += originMm.x();
    moved.m_offsetYMm += originMm.y();
    return moved;
}

PrintUnits PrintUnits::calibrated(const PrintCalibration &calibration) const
{
    PrintUnits sent = *this;
    sent.m_calibrationXMm = calibration.offsetXMm;
    sent.m_calibrationYMm = calibration.offsetYMm;
    // Dividing by the printer's scale shortens the distances sent; a scaleX of 1.02 makes them
    // about 2% shorter. m_fontFactor is copied unchanged, so font sizes ignore calibration.
    sent.m_fx = m_fx / calibration.scaleX;
    sent.m_fy = m_fy / calibration.scaleY;
    return sent;
}

QPoint PrintUnits::toDevice(QPointF designer) const
{
    // The origin and the calibration offset are combined in millimetres before the factor is
    // applied, whereas sizeToDevice uses neither.
    return {DesignerScale::round((designer.x() / m_scale + m_offsetXMm - m_calibrationXMm) * m_fx),
            DesignerScale::round((designer.y() / m_scale + m_offsetYMm - m_calibrationYMm) * m_fy)};
}

QSize PrintUnits::sizeToDevice(QSizeF designer) const
{
    return {DesignerScale::round(designer.width() / m_scale * m_fx),
            DesignerScale::round(designer.height() / m_scale * m_fy)};
}

qreal PrintUnits::pointSize(const LabelFont &font, const QPaintDevice &device) const
{
    // Screen sizes are points on a 96-dpi screen; the device may have another resolution.
    const qreal toDevice = LabelFont::ScreenDpi / device.logicalDpiY();
    switch (m_fonts) {
    case Fonts::Printer:
        return font.printPoints();
    case Fonts::Preview:
        // Preview sizes are rounded to whole points at screen resolution first, then converted to
        // the device's logical dpi.
        return DesignerScale::round(font.printPoints() * m_fontFactor / PreviewFontMm) * toDevice;
    case Fonts::Designer:
        return (font.screenPoints > 0 ? font.screenPoints : LabelFont::DefaultPoints) * toDevice;
    }
    return font.printPoints();
}

} // namespace jianjie::templates
