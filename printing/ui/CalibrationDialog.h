#pragma once

#include "PrintCalibration.h"
#include "PrintTarget.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::printing::ui {

// "打印校准": prints the calibration sheet on a printer, takes where the clerk measured its two
// crosses with a ruler, and keeps the offset and scale for this printer and template.
class CalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    using TargetOpener = std::function<std::unique_ptr<PrintTarget>(const QString &printer)>;

    CalibrationDialog(data::DataModule &module, const QString &printer, const QString &templateName,
                      const PaperSetup &paper, QSizeF paperMm, TargetOpener openTarget, QWidget *parent = nullptr);

    // What is kept for the printer and template now.
    const templates::PrintCalibration &calibration() const { return m_calibration; }

private:
    void printSheet();
    void saveClick();
    void clearClick();
    bool keep(const templates::PrintCalibration &calibration);

    data::DataModule &m_module;
    QString m_printer;
    QString m_templateName;
    PaperSetup m_paper;
    QSizeF m_paperMm;
    TargetOpener m_openTarget;
    templates::PrintCalibration m_calibration;
    QLineEdit *m_firstX = nullptr;
    QLineEdit *m_firstY = nullptr;
    QLineEdit *m_secondX = nullptr;
    QLineEdit *m_secondY = nullptr;
    QLabel *m_current = nullptr;
};

} // namespace jianjie::printing::ui
