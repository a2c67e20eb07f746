#pragma once

#include "PrintCommands.h"
#include "PrintCounters.h"
#include "TemplateRecord.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace jianjie::printing {
class PrintTarget;
}

namespace jianjie::printing::ui {

// What the batch dialog needs of the main window.
struct BatchPrintDesk
{
    // Rows of the record grid in the order they were selected.
    std::function<QList<int>()> selectedRows;
    // The browser shows the page that holds record number `a` (from 1); false when it stayed.
    std::function<bool(qint64 a)> showPageOf;
    // The record number of the first row of the page shown.
    std::function<qint64()> firstNumber;
    // Records in the table or result the browser pages through.
    std::function<qint64()> recordTotal;
    // The designer's feed direction button was chosen here.
    std::function<void(templates::TemplateRecord::FeedDirection)> chooseFeed;
    // The check mark of "自动设置打印机".
    std::function<void(bool)> autoPrinterChanged;
    // Where a run prints; nullptr when the user cancelled choosing the file. PrintDestination's
    // when not set.
    std::function<std::unique_ptr<PrintTarget>(const QString &destination)> openTarget;
    // Makes a printer the system's default; false with the reason.
    std::function<bool(const QString &printer, QString *error)> makeDefault;
    QStringList destinations;
    QString currentDestination;
};

// "批量打印:  <template>": prints all records, the current one, the selected ones or a range,
// each in as many copies as asked, to a printer or a PDF file, and keeps the daily and total
// counts. A run shows its count as it goes and stops between forms when asked.
class BatchPrintDialog : public QDialog
{
    Q_OBJECT

public:
    BatchPrintDialog(data::DataModule &module, templates::PrintCommands &commands,
                     templates::TemplateRecord &record, const QString &templateName, BatchPrintDesk desk,
                     const QDate &today, QWidget *parent = nullptr);
    ~BatchPrintDialog() override;

    // The "位置校正" fields start from the designer's "左边距" and "上边距".
    void setCorrection(const QString &horizontal, const QString &vertical);

    // The last run's report.
    const templates::PrintReport &lastReport() const { return m_lastReport; }
    bool running() const { return m_running; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void startClick();
    void continueClick();
    void stopClick();
    void backClick();
    void destinationChosen(int index);
    void scopeChanged();
    void blink();
    void showRunCount();
    void calibrateClick();
    // The calibration of the printer chosen for this template; none for a PDF.
    void showCalibration();

    void buildControls();
    templates::PrintCommands::Scope scope() const;
    // "从" and "到" as whole numbers; nullopt, after telling the user, when one is not.
    std::optional<std::pair<qint64, qint64>> typedRange();
    void runBatch();
    void showCounters();
    void setRunning(bool running);
    // Both counts are written once, however the dialog closes.
    void saveCounters();

    data::DataModule &m_module;
    templates::PrintCommands &m_commands;
    templates::TemplateRecord &m_record;
    BatchPrintDesk m_desk;
    QString m_templateName;
    templates::PrintCounters m_counters;
    templates::PrintReport m_lastReport;
    bool m_countersSaved = false;
    bool m_running = false;
    bool m_stopAsked = false;
    int m_runForms = 0;
    int m_checkedRecords = 0;
    bool m_blinkOn = false;

    QComboBox *m_destination = nullptr;
    QRadioButton *m_horizontalFeed = nullptr;
    QRadioButton *m_verticalFeed = nullptr;
    QLineEdit *m_correctX = nullptr;
    QLineEdit *m_correctY = nullptr;
    QLabel *m_calibration = nullptr;
    QPushButton *m_calibrate = nullptr;
    QButtonGroup *m_scopes = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QSpinBox *m_copies = nullptr;
    QLineEdit *m_today = nullptr;
    QLineEdit *m_total = nullptr;
    QLineEdit *m_runCount = nullptr;
    QCheckBox *m_autoPrinter = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_back = nullptr;
    QTimer *m_blinkTimer = nullptr;
};

} // namespace jianjie::printing::ui
