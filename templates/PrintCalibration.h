#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace jianjie::printing {
class PrintTarget;
}

namespace jianjie::templates {

// How one printer places what it is sent: a point sent at p millimetres from the page's corner
// lands at p × scale + offset on the paper. Printing sends (p − offset) / scale instead, so the
// form lands where the template puts it.
struct PrintCalibration
{
    double offsetXMm = 0;
    double offsetYMm = 0;
    double scaleX = 1;
    double scaleY = 1;

    // Scales further from 1 than this are a misread ruler, not a printer.
    static constexpr double MaxScaleError = 0.1;

    bool isNone() const { return offsetXMm == 0 && offsetYMm == 0 && scaleX == 1 && scaleY == 1; }
    // Where a point meant for `wantedMm` must be sent.
    QPointF sentFor(QPointF wantedMm) const;
    // "水平 +1.5 mm ×1.0040，垂直 -0.8 mm ×0.9980"; "未校准" when there is none.
    QString text() const;

    // From the calibration sheet: the crosses printed at `firstMm` and `secondMm` were measured
    // at `measuredFirstMm` and `measuredSecondMm` from the paper's left and top edges. nullopt,
    // with the reason, when the measurements cannot be right.
    static std::optional<PrintCalibration> fromMeasurements(QPointF firstMm, QPointF secondMm, QPointF measuredFirstMm,
                                                            QPointF measuredSecondMm, QString *error = nullptr);

    bool operator==(const PrintCalibration &) const = default;
};

// The calibration of each printer and template on this workstation: set\printcal.cfg, one line
// "printer<TAB>template<TAB>offset x<TAB>offset y<TAB>scale x<TAB>scale y" each.
class CalibrationStore
{
public:
    static QString path();
    // None when the pair was never calibrated or the file cannot be read.
    static PrintCalibration load(const QString &printer, const QString &templateName);
    // What forms of the template sent to `target` are corrected by: none for a file, which is
    // the proof of the template itself.
    static PrintCalibration forTarget(const printing::PrintTarget &target, const QString &templateName);
    // Replaces the pair's line; a calibration of none removes it. False with the reason.
    static bool save(const QString &printer, const QString &templateName, const PrintCalibration &calibration,
                     QString *error = nullptr);
};

// The sheet the clerk measures: crosses with millimetre rulers 10 mm in from each corner of the
// paper. The top-left and bottom-right crosses are the two measured.
class CalibrationSheet
{
public:
    static constexpr double InsetMm = 10;
    static QPointF firstCross() { return {InsetMm, InsetMm}; }
    static QPointF secondCross(QSizeF paperMm) { return {paperMm.width() - InsetMm, paperMm.height() - InsetMm}; }

    // Draws the sheet sent as it is, without any calibration: `unitsPerMm` device units a
    // millimetre across and down.
    static void paint(QPainter &painter, QSizeF paperMm, QPointF unitsPerMm);
    // One page on a target whose paper is set up; false with the target's reason.
    static bool print(printing::PrintTarget &target, QSizeF paperMm, QString *error = nullptr);
};

} // namespace jianjie::templates
