/*
 * Lets the user calibrate one printer for one template. The constructor loads the stored
 * calibration and fills four fields with where the sheet's two crosses should fall. printSheet
 * prints the calibration sheet on the printer with the template's paper. The user then measures
 * the crosses on paper and types the distances in. saveClick compares them with the expected
 * crosses through PrintCalibration::fromMeasurements. keep stores the result, or a default
 * PrintCalibration for 清除校准, under the printer and template name, and shows it as the current
 * calibration.
 */
#include "CalibrationDialog.h"

#include "BusyCursor.h"
#include "DataModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace jianjie::printing::ui {

using templates::CalibrationSheet;
using templates::CalibrationStore;
using templates::PrintCalibration;

namespace {

QLineEdit *millimetres(const QString &name, double value)
{
    // Prefilled with the expected value, so a cross that printed where it should needs no typing.
    auto *field = new QLineEdit(QString::number(value));
    field->setObjectName(name);
    field->setMaximumWidth(80);
    return field;
}

} // namespace

CalibrationDialog::CalibrationDialog(data::DataModule &module, const QString &printer, const QString &templateName,
                                     const PaperSetup &paper, QSizeF paperMm, TargetOpener openTarget, QWidget *parent)
    : QDialog(parent)
    , m_module(module)
    , m_printer(printer)
    , m_templateName(templateName)
    , m_paper(paper)
    , m_paperMm(paperMm)
    , m_openTarget(std::move(openTarget))
    , m_calibration(CalibrationStore::load(printer, templateName))
{
    setObjectName(u"CalibrationDialog"_s);
    setWindowTitle(u"打印校准:  "_s + printer);

    const QPointF first = CalibrationSheet::firstCross();
    // The second cross depends on the paper size, and saveClick recomputes it from the same
    // m_paperMm so the expected and measured values match.
    const QPointF second = CalibrationSheet::secondCross(paperMm);
    m_firstX = millimetres(u"firstCrossX"_s, first.x());
    m_firstY = millimetres(u"firstCrossY"_s, first.y());
    m_secondX = millimetres(u"secondCrossX"_s, second.x());
    m_secondY = millimetres(u"secondCrossY"_s, second.y());

    auto *steps = new QLabel(u"1. 用普通纸打印校准页；\n2. 用尺量出左上角和右下角十字中心到纸张左边和上边的距离（毫米），填入下面；\n"
                             u"3. 点“保存校准”。以后用这台打印机打印“%1”时自动校正，打印到PDF文件不校正。"_s.arg(templateName));
    steps->setWordWrap(true);
    auto *measured = new QGridLayout;
    measured->addWidget(new QLabel(u"左上十字：距左边"_s), 0, 0);
    measured->addWidget(m_firstX, 0, 1);
    measured->addWidget(new QLabel(u"毫米  距上边"_s), 0, 2);
    measured->addWidget(m_firstY, 0, 3);
    measured->addWidget(new QLabel(u"毫米"_s), 0, 4);
    measured->addWidget(new QLabel(u"右下十字：距左边"_s), 1, 0);
    measured->addWidget(m_secondX, 1, 1);
    measured->addWidget(new QLabel(u"毫米  距上边"_s), 1, 2);
    measured->addWidget(m_secondY, 1, 3);
    measured->addWidget(new QLabel(u"毫米"_s), 1, 4);
    m_current = new QLabel(u"当前校准：%1"_s.arg(m_calibration.text()));
    m_current->setObjectName(u"currentCalibration"_s);

    auto *print = new QPushButton(u"打印校准页"_s);
    print->setObjectName(u"printSheet"_s);
    auto *save = new QPushButton(u"保存校准"_s);
    save->setObjectName(u"saveCalibration"_s);
    auto *clear = new QPushButton(u"清除校准"_s);
    clear->setObjectName(u"clearCalibration"_s);
    auto *back = new QPushButton(u"返回"_s);
    back->setObjectName(u"back"_s);
    connect(print, &QPushButton::clicked, this, &CalibrationDialog::printSheet);
    connect(save, &QPushButton::clicked, this, &CalibrationDialog::saveClick);
    connect(clear, &QPushButton::clicked, this, &CalibrationDialog::clearClick);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(steps);
    layout->addLayout(measured);
    layout->addWidget(m_current);
    layout->addLayout(buttons);
}

void CalibrationDialog::printSheet()
{
    const std::unique_ptr<PrintTarget> target = m_openTarget(m_printer);
    if (!target)
        return;
    QString error;
    bool printed = false;
    {
        const platform::BusyCursor busy;
        // The paper is set first, and the sheet is not printed when the target refuses it.
        printed = target->setUpPaper(m_paper) && CalibrationSheet::print(*target, m_paperMm, &error);
    }
    if (!printed)
        m_module.showMessage(u"校准页没有打印：%1"_s.arg(error.isEmpty() ? target->errorString() : error));
}

void CalibrationDialog::saveClick()
{
    std::array<double, 4> values{};
    const std::array<QLineEdit *, 4> fields{m_firstX, m_firstY, m_secondX, m_secondY};
    for (size_t i = 0; i < fields.size(); ++i) {
        bool ok = false;
        // Trimmed text must convert fully to a double; the first field that fails gets focus and
        // nothing is saved.
        values[i] = fields[i]->text().trimmed().toDouble(&ok);
        if (!ok) {
            m_module.showMessage(u"量得的距离应该填写数字!"_s);
            fields[i]->setFocus();
            return;
        }
    }
    QString error;
    const std::optional<PrintCalibration> found = PrintCalibration::fromMeasurements(
        CalibrationSheet::firstCross(), CalibrationSheet::secondCross(m_paperMm), {values[0], values[1]},
        {values[2], values[3]}, &error);
    if (!found) {
        m_module.showMessage(error);
        return;
    }
    // The dialog closes only when the calibration was stored; a failed save leaves it open with
    // the message shown.
    if (keep(*found))
        accept();
}

void CalibrationDialog::clearClick()
{
    // The dialog stays open and the label shows the cleared state.
    keep({});
}

bool CalibrationDialog::keep(const PrintCalibration &calibration)
{
    QString error;
    if (!CalibrationStore::save(m_printer, m_templateName, calibration, &error)) {
        m_module.showMessage(u"校准没有保存：%1"_s.arg(error));
        return false;
    }
    // The held calibration and its label change only after the store accepted it, so the two never
    // disagree.
    m_calibration = calibration;
    m_current->setText(u"当前校准：%1"_s.arg(m_calibration.text()));
    return true;
}

} // namespace jianjie::printing::ui
