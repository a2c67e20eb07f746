#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>

class QPaintDevice;

namespace jianjie::templates {

class LabelFont;
struct PrintCalibration;

// The one place where template lengths become device units. A designer point (x, y) in pixels
// at the scale S lands at round((x / S + ox + ZuoBianJu / 10) × fx) across and likewise down,
// rounded to the nearest unit with halves to even, where fx and fy are device units per
// millimetre and (ox, oy) an origin in millimetres. Also the point size each kind of canvas
// gives a label font.
class PrintUnits
{
public:
    // Device units per millimetre of a printer of `dpi` dots per inch: dpi / 180 × 7.1.
    static double printerFactor(int dpi);
    // Screen pixels per millimetre that the preview's font sizes are taken against.
    static constexpr double PreviewFontMm = 3.7776;

    // A printer page: fonts in true points.
    static PrintUnits forPrinter(double scale, QSize dpi, int zuoBianJu, int shangBianJu);
    // The preview sheet at `zoom` pixels per millimetre: point sizes round(size × zoom / 3.7776).
    static PrintUnits forPreview(double scale, double zoom, int zuoBianJu, int shangBianJu);
    // The designer's paper panel: one device pixel per designer pixel, no offsets, the labels'
    // own font sizes.
    static PrintUnits forDesigner(double scale);
    // The same, with everything moved by `originMm` (a label's cell on a sheet).
    PrintUnits withOrigin(QPointF originMm) const;
    // A printer page sent so that this printer places it where it was meant: a point meant for p
    // millimetres goes to (p − offset) / scale. Font sizes stay, on the preview too, since the
    // printer does not scale them.
    PrintUnits calibrated(const PrintCalibration &calibration) const;

    double scale() const { return m_scale; }
    double factorX() const { return m_fx; }
    double factorY() const { return m_fy; }

    QPoint toDevice(QPointF designer) const;
    // A width and height in designer pixels, without offsets: round(w / S × fx).
    QSize sizeToDevice(QSizeF designer) const;
    // The point size to give `font` on `device`.
    qreal pointSize(const LabelFont &font, const QPaintDevice &device) const;

private:
    enum class Fonts { Printer, Preview, Designer };
    PrintUnits(Fonts fonts, double scale, double fx, double fy, int zuoBianJu, int shangBianJu);

    Fonts m_fonts;
    double m_scale;
    double m_fx;
    double m_fy;
    // What preview font sizes are taken against: the zoom.
    double m_fontFactor;
    double m_offsetXMm;
    double m_offsetYMm;
    double m_calibrationXMm = 0;
    double m_calibrationYMm = 0;
};

} // namespace jianjie::templates
