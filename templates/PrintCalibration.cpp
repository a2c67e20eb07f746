/*
 * Turns two measured crosses into a per-printer, per-template correction, stores it in
 * set\printcal.cfg and prints the sheet that is measured. CalibrationSheet::print draws the
 * crosses uncorrected; the clerk measures the top-left and bottom-right ones; fromMeasurements
 * turns those into offset and scale; CalibrationStore::save writes them. When forms print,
 * forTarget and load return the stored values, and sentFor corrects each point. A stored line is
 * used only when all four numbers parse and both scales lie within MaxScaleError of 1.
 */
#include "PrintCalibration.h"

#include "PrintUnits.h"

#include "ListFile.h"
#include "PrintTarget.h"
#include "ProgramDir.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace jianjie::templates {

namespace {

const QChar separator = u'\t';

QString signedMm(double mm)
{
    // An explicit plus shows the direction: 1.5 gives "+1.5", -0.8 gives "-0.8", 0 gives "+0.0".
    return (mm >= 0 ? QStringLiteral("+") : QString()) + QString::number(mm, 'f', 1);
}

} // namespace

QPointF PrintCalibration::sentFor(QPointF wantedMm) const
{
    // Inverts landed = sent × scale + offset: with offset 2 mm and scale 1.01, a point wanted at
    // 102 mm is sent at (102 − 2) / 1.01 ≈ 99.01 mm.
    return {(wantedMm.x() - offsetXMm) / scaleX, (wantedMm.y() - offsetYMm) / scaleY};
}

QString PrintCalibration::text() const
{
    if (isNone())
        return QStringLiteral("未校准");
    return QStringLiteral("水平 %1 mm ×%2，垂直 %3 mm ×%4")
        .arg(signedMm(offsetXMm), QString::number(scaleX, 'f', 4), signedMm(offsetYMm), QString::number(scaleY, 'f', 4));
}

std::optional<PrintCalibration> PrintCalibration::fromMeasurements(QPointF firstMm, QPointF secondMm,
                                                                   QPointF measuredFirstMm, QPointF measuredSecondMm,
                                                                   QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // The distance between the crosses as sent must be positive on both axes, or the scale
    // division would be by zero or give a negative scale; paper of 20 mm or less on a side puts
    // the second cross at or before the first.
    const double sentX = secondMm.x() - firstMm.x();
    const double sentY = secondMm.y() - firstMm.y();
    if (sentX <= 0 || sentY <= 0)
        return fail(QStringLiteral("纸张太小，不能打印校准页！"));
    PrintCalibration calibration;
    // Scale is measured distance over sent distance: crosses sent at 10 and 200 mm and measured at
    // 11.5 and 201.9 give 190.4 / 190 ≈ 1.0021.
    calibration.scaleX = (measuredSecondMm.x() - measuredFirstMm.x()) / sentX;
    calibration.scaleY = (measuredSecondMm.y() - measuredFirstMm.y()) / sentY;
    if (std::abs(calibration.scaleX - 1) > MaxScaleError || std::abs(calibration.scaleY - 1) > MaxScaleError)
        return fail(QStringLiteral("量得的距离与校准页相差太多，请重新测量！"));
    // Solves measuredFirst = first × scale + offset for the offset: 11.5 − 10 × 1.0021 ≈ 1.479 mm.
    calibration.offsetXMm = measuredFirstMm.x() - firstMm.x() * calibration.scaleX;
    calibration.offsetYMm = measuredFirstMm.y() - firstMm.y() * calibration.scaleY;
    return calibration;
}

QString CalibrationStore::path()
{
    return settings::ProgramDir::path(QStringLiteral("set"), QStringLiteral("printcal.cfg"));
}

PrintCalibration CalibrationStore::load(const QString &printer, const QString &templateName)
{
    if (!QFileInfo(path()).isFile())
        return {};
    const std::optional<QStringList> lines = settings::ListFile::read(path());
    if (!lines)
        return {};
    for (const QString &line : *lines) {
        const QStringList parts = line.split(separator);
        // Lines with another field count, printer or template are skipped, and the first matching
        // line decides, even when it fails the check below.
        if (parts.size() != 6 || parts.at(0) != printer || parts.at(1) != templateName)
            continue;
        bool ok[4] = {};
        const PrintCalibration found{parts.at(2).toDouble(&ok[0]), parts.at(3).toDouble(&ok[1]),
                                     parts.at(4).toDouble(&ok[2]), parts.at(5).toDouble(&ok[3])};
        const bool sane = ok[0] && ok[1] && ok[2] && ok[3] && std::abs(found.scaleX - 1) <= PrintCalibration::MaxScaleError
                          && std::abs(found.scaleY - 1) <= PrintCalibration::MaxScaleError;
        // A line edited by hand into nonsense must not throw every form off the paper.
        return sane ? found : PrintCalibration();
    }
    return {};
}

PrintCalibration CalibrationStore::forTarget(const printing::PrintTarget &target, const QString &templateName)
{
    // Output to a file is never corrected, whatever is stored for any printer.
    return target.isFile() ? PrintCalibration() : load(target.printerName(), templateName);
}

bool CalibrationStore::save(const QString &printer, const QString &templateName,
                            const PrintCalibration &calibration, QString *error)
{
    QStringList lines;
    // A missing file starts an empty list, but a file that exists and cannot be read stops the
    // save, so the other pairs' lines are not overwritten.
    if (QFileInfo(path()).isFile()) {
        const std::optional<QStringList> kept = settings::ListFile::read(path(), error);
        if (!kept)
            return false;
        lines = *kept;
    }
    // The trailing separator keeps template "B" from matching lines of template "BC"; every line
    // with this key is removed, so duplicates go as well.
    const QString key = printer + separator + templateName + separator;
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&key](const QString &line) { return line.startsWith(key); }),
                lines.end());
    if (!calibration.isNone()) {
        // Ten significant digits in 'g' form keep the values close to what load() reads back.
        lines.append(key
                     + QStringList{QString::number(calibration.offsetXMm, 'g', 10),
                                   QString::number(calibration.offsetYMm, 'g', 10),
                                   QString::number(calibration.scaleX, 'g', 10),
                                   QString::number(calibration.scaleY, 'g', 10)}
                           .join(separator));
    }
    return settings::ListFile::write(path(), lines, error);
}

void CalibrationSheet::paint(QPainter &painter, QSizeF paperMm, QPointF unitsPerMm)
{
    // Converts millimetres to device units separately across and down, so a printer with different
    // resolutions on each axis still gets true millimetres.
    const auto at = [unitsPerMm](double xMm, double yMm) { return QPointF(xMm * unitsPerMm.x(), yMm * unitsPerMm.y()); };
    painter.save();
    QPen pen(Qt::black);
    // A 0.2 mm pen, sized by the horizontal factor.
    pen.setWidthF(0.2 * unitsPerMm.x());
    painter.setPen(pen);
    const double arm = 8;
    // One cross 10 mm in from each corner, in the order top-left, top-right, bottom-left,
    // bottom-right; only the first and last are the measured ones.
    const QList<QPointF> crosses{firstCross(), {paperMm.width() - InsetMm, InsetMm},
                                 {InsetMm, paperMm.height() - InsetMm}, secondCross(paperMm)};
    for (const QPointF &cross : crosses) {
        painter.drawLine(at(cross.x() - arm, cross.y()), at(cross.x() + arm, cross.y()));
        painter.drawLine(at(cross.x(), cross.y() - arm), at(cross.x(), cross.y() + arm));
        // Millimetre ticks along both arms, a longer one every 5 mm.
        for (int mm = -int(arm); mm <= int(arm); ++mm) {
            const double tick = mm % 5 == 0 ? 1.5 : 0.8;
            painter.drawLine(at(cross.x() + mm, cross.y() - tick), at(cross.x() + mm, cross.y() + tick));
            painter.drawLine(at(cross.x() - tick, cross.y() + mm), at(cross.x() + tick, cross.y() + mm));
        }
    }
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    painter.setFont(font);
    // The caption starts 4 mm past the end of each arm, 22 mm in from every edge, so it never
    // covers a cross.
    const QRectF caption(at(InsetMm + arm + 4, InsetMm + arm + 4),
                         at(paperMm.width() - InsetMm - arm - 4, paperMm.height() - InsetMm - arm - 4));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("校准页：用尺量出左上角和右下角十字中心到纸张左边和上边的距离（毫米），"
                                    "填入“打印校准”窗口。十字应在距纸边 %1 毫米处。")
                         .arg(InsetMm));
    painter.restore();
}

bool CalibrationSheet::print(printing::PrintTarget &target, QSizeF paperMm, QString *error)
{
    // A failed begin paints nothing; both begin and end report the target's own error text.
    if (!target.beginDocument(QStringLiteral("校准页"))) {
        if (error)
            *error = target.errorString();
        return false;
    }
    const QSize dpi = target.resolution();
    // PrintUnits::printerFactor turns each axis's dots per inch into the units-per-millimetre
    // factor paint() expects.
    paint(target.painter(), paperMm, {PrintUnits::printerFactor(dpi.width()), PrintUnits::printerFactor(dpi.height())});
    if (!target.endDocument()) {
        if (error)
            *error = target.errorString();
        return false;
    }
    return true;
}

} // namespace jianjie::templates
