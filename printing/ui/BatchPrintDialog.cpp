/*
 * Builds and runs the batch print dialog. The constructor loads today's counters and builds the
 * controls. startClick turns the controls into a PrintCommands::Batch, opens a target through the
 * desk and hands both to PrintCommands::printBatch along with progress callbacks; those callbacks
 * update the count and pump the event loop between forms. While a run is on, m_running locks the
 * controls. 停止打印, Esc and closing the window only set m_stopAsked, which the run reads through
 * cancelRequested. The counters are saved once, by whichever of 返回, Esc or close comes first after
 * the run.
 */
#include "BatchPrintDialog.h"

#include "CalibrationDialog.h"
#include "DesignerScale.h"
#include "PrintCalibration.h"
#include "PrintMessages.h"
#include "PrintDestination.h"
#include "PrintRange.h"
#include "PrintTarget.h"

#include "BusyCursor.h"
#include "DataModule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace jianjie::printing::ui {

namespace {

using templates::PrintCommands;
using templates::PrintMessages;
using templates::PrintReport;
using FeedDirection = templates::TemplateRecord::FeedDirection;

QLineEdit *readOnlyField(const QString &name)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(true);
    // Starts at "0" so the count fields never show empty before the first count or run fills them.
    field->setText(u"0"_s);
    return field;
}

QLineEdit *numberField(const QString &name, const QString &text)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setMaximumWidth(70);
    return field;
}

// Trims before converting, so " 12 " gives 12. Empty text, "1.5" or "12a" give nullopt, which
// callers report with notANumber instead of printing.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString notANumber(const QString &text)
{
    return u"“%1”不是有效的整数！"_s.arg(text);
}

} // namespace

BatchPrintDialog::BatchPrintDialog(data::DataModule &module, templates::PrintCommands &commands,
                                   templates::TemplateRecord &record, const QString &templateName,
                                   BatchPrintDesk desk, const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_module(module)
    , m_commands(commands)
    , m_record(record)
    , m_desk(std::move(desk))
    , m_templateName(templateName)
    , m_counters(templates::PrintCounters::load(today))
{
    setObjectName(u"BatchPrintDialog"_s);
    setWindowTitle(u"批量打印:  "_s + templateName);
    // A default opener is set before buildControls and any click, because calibrateClick passes
    // m_desk.openTarget on and startClick calls it without checking it.
    if (!m_desk.openTarget)
        m_desk.openTarget = &PrintDestination::open;
    buildControls();
    // These three need the controls from buildControls. scopeChanged runs once so that from/to and
    // 继续打印 start disabled, since 当前记录 is the checked scope.
    showCalibration();
    showCounters();
    scopeChanged();

    // The timer is only created here; setRunning(true) starts it and setRunning(false) stops it,
    // so the status flashes only during a run.
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(500);
    connect(m_blinkTimer, &QTimer::timeout, this, &BatchPrintDialog::blink);
}

BatchPrintDialog::~BatchPrintDialog() = default;

void BatchPrintDialog::buildControls()
{
    m_destination = new QComboBox;
    m_destination->setObjectName(u"printerName"_s);
    m_destination->addItems(m_desk.destinations);
    // indexOf gives -1 when the current destination is not in the list, and std::max turns that
    // into the first entry rather than an empty selection.
    m_destination->setCurrentIndex(std::max(0, int(m_desk.destinations.indexOf(m_desk.currentDestination))));
    connect(m_destination, &QComboBox::activated, this, &BatchPrintDialog::destinationChosen);

    m_horizontalFeed = new QRadioButton(u"水平"_s);
    m_horizontalFeed->setObjectName(u"feedHorizontal"_s);
    m_verticalFeed = new QRadioButton(u"垂直"_s);
    m_verticalFeed->setObjectName(u"feedVertical"_s);
    (m_record.jinZhiFangXiang() == FeedDirection::Vertical ? m_verticalFeed : m_horizontalFeed)->setChecked(true);
    auto *feeds = new QButtonGroup(this);
    feeds->addButton(m_horizontalFeed);
    feeds->addButton(m_verticalFeed);
    // The feed buttons only report the choice to the main window through the desk; nothing here
    // stores it, and nothing is sent when chooseFeed is unset.
    connect(m_horizontalFeed, &QRadioButton::clicked, this, [this] {
        if (m_desk.chooseFeed)
            m_desk.chooseFeed(FeedDirection::Horizontal);
    });
    connect(m_verticalFeed, &QRadioButton::clicked, this, [this] {
        if (m_desk.chooseFeed)
            m_desk.chooseFeed(FeedDirection::Vertical);
    });

    // The correction fields start from the record's values; setCorrection can overwrite them.
    // startClick sends their text to the batch unchanged.
    m_correctX = numberField(u"correctX"_s, QString::number(m_record.zuoBianJu()));
    m_correctY = numberField(u"correctY"_s, QString::number(m_record.shangBianJu()));

    auto *printerBox = new QGroupBox(u"打印机"_s);
    auto *printerLayout = new QGridLayout(printerBox);
    printerLayout->addWidget(new QLabel(u"名称："_s), 0, 0);
    printerLayout->addWidget(m_destination, 0, 1, 1, 3);
    auto *feedBox = new QGroupBox(u"单据进纸方向"_s);
    auto *feedLayout = new QHBoxLayout(feedBox);
    feedLayout->addWidget(m_horizontalFeed);
    feedLayout->addWidget(m_verticalFeed);
    auto *correctBox = new QGroupBox(u"位置校正"_s);
    auto *correctLayout = new QHBoxLayout(correctBox);
    correctLayout->addWidget(new QLabel(u"水平"_s));
    correctLayout->addWidget(m_correctX);
    correctLayout->addWidget(new QLabel(u"垂直"_s));
    correctLayout->addWidget(m_correctY);
    printerLayout->addWidget(feedBox, 1, 0, 1, 2);
    printerLayout->addWidget(correctBox, 1, 2, 1, 2);
    m_calibration = new QLabel;
    m_calibration->setObjectName(u"calibrationText"_s);
    m_calibrate = new QPushButton(u"打印校准..."_s);
    m_calibrate->setObjectName(u"calibrate"_s);
    connect(m_calibrate, &QPushButton::clicked, this, &BatchPrintDialog::calibrateClick);
    printerLayout->addWidget(m_calibration, 2, 0, 1, 3);
    printerLayout->addWidget(m_calibrate, 2, 3);

    auto *rangeBox = new QGroupBox(u"打印范围"_s);
    auto *rangeLayout = new QGridLayout(rangeBox);
    m_scopes = new QButtonGroup(this);
    const struct {
        const char16_t *name, *caption;
        PrintCommands::Scope scope;
    } scopes[] = {
        {u"scopeAll", u"全部", PrintCommands::Scope::All},
        {u"scopeCurrent", u"当前记录", PrintCommands::Scope::Current},
        {u"scopeSelected", u"选定记录区域", PrintCommands::Scope::Selected},
        {u"scopeRange", u"记录范围", PrintCommands::Scope::Range},
    };
    int row = 0;
    for (const auto &entry : scopes) {
        auto *button = new QRadioButton(QString::fromUtf16(entry.caption));
        button->setObjectName(QString::fromUtf16(entry.name));
        // Each button's id is the integer of its Scope, which lets scope() cast checkedId()
        // straight back to a Scope.
        m_scopes->addButton(button, int(entry.scope));
        rangeLayout->addWidget(button, row++, 0);
    }
    m_scopes->button(int(PrintCommands::Scope::Current))->setChecked(true);
    connect(m_scopes, &QButtonGroup::idClicked, this, &BatchPrintDialog::scopeChanged);
    m_from = numberField(u"rangeFrom"_s, u"1"_s);
    m_to = numberField(u"rangeTo"_s, u"1"_s);
    auto *fromTo = new QHBoxLayout;
    fromTo->addWidget(new QLabel(u"从"_s));
    fromTo->addWidget(m_from);
    fromTo->addWidget(new QLabel(u"到"_s));
    fromTo->addWidget(m_to);
    fromTo->addStretch();
    rangeLayout->addLayout(fromTo, row, 0);

    m_copies = new QSpinBox;
    m_copies->setObjectName(u"copies"_s);
    m_copies->setRange(1, PrintCommands::MaxCopies);
    m_today = readOnlyField(u"todayCount"_s);
    m_total = readOnlyField(u"totalCount"_s);
    m_runCount = readOnlyField(u"runCount"_s);
    auto *parameterBox = new QGroupBox(u"打印参数"_s);
    auto *parameterLayout = new QGridLayout(parameterBox);
    parameterLayout->addWidget(new QLabel(u"打印份数："_s), 0, 0);
    parameterLayout->addWidget(m_copies, 0, 1);
    parameterLayout->addWidget(new QLabel(u"今天打印信封"_s), 1, 0);
    parameterLayout->addWidget(m_today, 1, 1);
    parameterLayout->addWidget(new QLabel(u"累计打印信封"_s), 2, 0);
    parameterLayout->addWidget(m_total, 2, 1);
    parameterLayout->addWidget(new QLabel(u"工作状态"_s), 3, 0);
    parameterLayout->addWidget(m_runCount, 3, 1);

    m_autoPrinter = new QCheckBox(u"自动设置打印机"_s);
    m_autoPrinter->setObjectName(u"autoPrinter"_s);
    // The box is checked when the record asks for it or the preset does. A click writes only the
    // record's flag, so unticking cannot clear the preset.
    m_autoPrinter->setChecked(m_record.autoPrinter() || PrintCommands::autoPrinterPreset());
    connect(m_autoPrinter, &QCheckBox::clicked, this, [this](bool on) {
        m_record.setAutoPrinter(on);
        if (m_desk.autoPrinterChanged)
            m_desk.autoPrinterChanged(on);
    });

    m_status = new QLabel(u"工作状态"_s);
    m_status->setObjectName(u"statusText"_s);
    m_status->setAutoFillBackground(true);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumWidth(200);

    m_start = new QPushButton(u"开始打印"_s);
    m_start->setObjectName(u"startPrint"_s);
    m_continue = new QPushButton(u"继续打印"_s);
    m_continue->setObjectName(u"continuePrint"_s);
    m_stop = new QPushButton(u"停止打印"_s);
    m_stop->setObjectName(u"stopPrint"_s);
    m_stop->setEnabled(false);
    m_back = new QPushButton(u"返回"_s);
    m_back->setObjectName(u"back"_s);
    connect(m_start, &QPushButton::clicked, this, &BatchPrintDialog::startClick);
    connect(m_continue, &QPushButton::clicked, this, &BatchPrintDialog::continueClick);
    connect(m_stop, &QPushButton::clicked, this, &BatchPrintDialog::stopClick);
    connect(m_back, &QPushButton::clicked, this, &BatchPrintDialog::backClick);

    auto *middle = new QHBoxLayout;
    middle->addWidget(rangeBox);
    middle->addWidget(parameterBox);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_autoPrinter);
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(middle);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
}

void BatchPrintDialog::setCorrection(const QString &horizontal, const QString &vertical)
{
    m_correctX->setText(horizontal);
    m_correctY->setText(vertical);
}

PrintCommands::Scope BatchPrintDialog::scope() const
{
    // Correct only while a button is checked; the constructor checks 当前记录 and the group keeps one
    // checked from then on.
    return PrintCommands::Scope(m_scopes->checkedId());
}

void BatchPrintDialog::scopeChanged()
{
    // From/to and 继续打印 are usable only with 记录范围 and no run going. setRunning calls this again so
    // the run state is taken into account.
    const bool range = scope() == PrintCommands::Scope::Range;
    m_from->setEnabled(range && !m_running);
    m_to->setEnabled(range && !m_running);
    m_continue->setEnabled(range && !m_running);
}

void BatchPrintDialog::showCounters()
{
    m_today->setText(QString::number(m_counters.today()));
    m_total->setText(QString::number(m_counters.total()));
}

void BatchPrintDialog::showCalibration()
{
    const QString printer = m_destination->currentText();
    // A PDF is written as the template stands, so calibrating is switched off and the stored
    // calibration is not looked up.
    const bool pdf = printer == PrintDestination::pdfChoice;
    m_calibrate->setEnabled(!pdf && !m_running);
    m_calibration->setText(pdf ? u"校准：PDF文件按模板原样输出，不校准"_s
                               : u"校准：%1"_s.arg(templates::CalibrationStore::load(printer, m_templateName).text()));
}

void BatchPrintDialog::calibrateClick()
{
    // The template's length and height as the designer shows them, divided by ten: a shown 2100
    // becomes 210 mm.
    const QSizeF paperMm(templates::DesignerScale::shownPaper(m_record.changDu()) / 10.0,
                         templates::DesignerScale::shownPaper(m_record.gaoDu()) / 10.0);
    CalibrationDialog dialog(m_module, m_destination->currentText(), m_templateName, PrintCommands::paperFor(m_record),
                             paperMm, m_desk.openTarget, this);
    // The dialog may have saved or cleared the calibration, so the label is reloaded when it
    // closes.
    dialog.exec();
    showCalibration();
}

void BatchPrintDialog::destinationChosen(int index)
{
    const QString chosen = m_destination->itemText(index);
    // The label follows the chosen entry even when it is the same destination as before.
    showCalibration();
    if (chosen == m_desk.currentDestination)
        return;
    m_desk.currentDestination = chosen;
    PrintDestination::choose(chosen);
    // A PDF cannot be the system printer, and an unset makeDefault means the desk does not offer
    // it. If the system refuses, the user is told, but the choice made above stays.
    if (!m_desk.makeDefault || chosen == PrintDestination::pdfChoice)
        return;
    QString error;
    if (!m_desk.makeDefault(chosen, &error))
        m_module.showMessage(PrintDestination::defaultRefused(chosen, error));
}

void BatchPrintDialog::setRunning(bool running)
{
    m_running = running;
    // Everything that shapes a run is locked while it goes, because printBatch has already taken
    // the values it was given.
    for (QWidget *control : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_back),
                             static_cast<QWidget *>(m_destination), static_cast<QWidget *>(m_copies),
                             static_cast<QWidget *>(m_correctX), static_cast<QWidget *>(m_correctY)})
        control->setEnabled(!running);
    for (QAbstractButton *button : m_scopes->buttons())
        button->setEnabled(!running);
    m_stop->setEnabled(running);
    // Both read m_running, so they must come after it is set.
    scopeChanged();
    showCalibration();
    QPalette palette = m_status->palette();
    if (running) {
        m_status->setText(PrintMessages::printing);
        // The first flash is drawn at once instead of after the first 500 ms tick.
        m_blinkOn = true;
        blink();
        m_blinkTimer->start();
    } else {
        m_blinkTimer->stop();
        // After a run the background goes back to the dialog's own colour. The text colour is left
        // for startClick to set by outcome.
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
        m_status->setPalette(palette);
    }
}

void BatchPrintDialog::showRunCount()
{
    // Until the first form, the records are being checked.
    if (m_runForms == 0 && m_checkedRecords > 0)
        m_status->setText(u"正在检查  %1"_s.arg(m_checkedRecords));
    else
        m_status->setText(u"%1  %2"_s.arg(PrintMessages::printing).arg(m_runForms));
}

void BatchPrintDialog::blink()
{
    QPalette palette = m_status->palette();
    // The background alternates between red and the dialog colour on each tick. The text stays
    // black so it can be read on both.
    palette.setColor(QPalette::Window, m_blinkOn ? QColor(Qt::red) : this->palette().color(QPalette::Window));
    palette.setColor(QPalette::WindowText, QColor(Qt::black));
    m_status->setPalette(palette);
    showRunCount();
    m_blinkOn = !m_blinkOn;
}

void BatchPrintDialog::startClick()
{
    // processEvents in the callbacks lets clicks through during a run; this guard stops a second
    // run from starting inside the first.
    if (m_running)
        return;
    PrintCommands::Batch batch;
    batch.scope = scope();
    batch.horizontal = m_correctX->text();
    batch.vertical = m_correctY->text();
    batch.copies = m_copies->value();
    if (batch.scope == PrintCommands::Scope::Range) {
        const std::optional<std::pair<qint64, qint64>> range = typedRange();
        if (!range)
            return;
        const auto [from, to] = *range;
        batch.from = from;
        batch.to = to;
        // From and to go into the batch before this check, but an empty or reversed range returns
        // first. For example, from 5 to 3, or from 0, gives 记录范围不正确.
        if (from < 1 || to < from) {
            m_module.showMessage(u"记录范围不正确！"_s);
            return;
        }
        // When the browser cannot show the page of the first record, the run is dropped without a
        // message of its own.
        if (m_desk.showPageOf && !m_desk.showPageOf(from))
            return;
    }
    if (batch.scope == PrintCommands::Scope::Selected && m_desk.selectedRows) {
        batch.selectedRows = m_desk.selectedRows();
        // An empty selection prints nothing and gives no message. When selectedRows is unset, the
        // batch is sent with no selected rows.
        if (batch.selectedRows.isEmpty())
            return;
    }
    if (m_desk.firstNumber)
        batch.firstNumber = m_desk.firstNumber();
    if (!m_commands.mayPrintBatch())
        return;

    const std::unique_ptr<PrintTarget> target = m_desk.openTarget(m_destination->currentText());
    // A null target, such as a cancelled PDF file choice, returns before the controls lock, so
    // nothing changes.
    if (!target)
        return;
    // The counts from the previous run are cleared before the status starts showing them.
    m_runForms = 0;
    m_checkedRecords = 0;
    m_runCount->setText(u"0"_s);
    m_stopAsked = false;
    setRunning(true);
    templates::PrintRun::Progress progress;
    progress.formDrawn = [this](int forms) {
        m_runForms = forms;
        m_runCount->setText(QString::number(forms));
        // The window answers between forms: the count shows and "停止打印" can be clicked.
        QCoreApplication::processEvents();
    };
    // The run reads the flag set by stopClick, reject or closeEvent, which only take effect
    // through the event pumping above.
    progress.cancelRequested = [this] { return m_stopAsked; };
    progress.recordChecked = [this](int records) {
        m_checkedRecords = records;
        // The status is refreshed and events are pumped only every 50th record (50, 100, …), so a
        // long check stays responsive without repainting for each record.
        if (records % 50 == 0) {
            showRunCount();
            QCoreApplication::processEvents();
        }
    };
    {
        // The busy cursor is released at the end of this block, before the results appear.
        const platform::BusyCursor busy;
        m_lastReport = m_commands.printBatch(*target, batch, m_counters, progress);
    }
    setRunning(false);
    // The report's form count replaces the live count. The counters are shown again because
    // printBatch was given them.
    m_runCount->setText(QString::number(m_lastReport.forms));
    showCounters();
    QPalette palette = m_status->palette();
    switch (m_lastReport.status) {
    // The finished and stopped outcomes show blue text and a failed one shows red, over the
    // background that setRunning restored.
    case PrintReport::Status::Done:
        m_status->setText(PrintMessages::finished);
        palette.setColor(QPalette::WindowText, QColor(Qt::blue));
        break;
    case PrintReport::Status::Cancelled:
        m_status->setText(u"打印已停止，已打印 %1 份"_s.arg(m_lastReport.forms));
        palette.setColor(QPalette::WindowText, QColor(Qt::blue));
        break;
    case PrintReport::Status::Failed:
        m_status->setText(u"打印未完成，已打印 %1 份"_s.arg(m_lastReport.forms));
        palette.setColor(QPalette::WindowText, QColor(Qt::red));
        break;
    }
    m_status->setPalette(palette);
}

std::optional<std::pair<qint64, qint64>> BatchPrintDialog::typedRange()
{
    const std::optional<qint64> from = wholeNumber(m_from->text());
    const std::optional<qint64> to = wholeNumber(m_to->text());
    if (!from || !to) {
        // From is checked first, so when both fields are wrong the message quotes the text of 从.
        m_module.showMessage(notANumber(!from ? m_from->text() : m_to->text()));
        return std::nullopt;
    }
    return std::pair{*from, *to};
}

void BatchPrintDialog::continueClick()
{
    if (scope() != PrintCommands::Scope::Range) {
        m_module.showMessage(PrintMessages::rangeOnly);
        return;
    }
    const std::optional<std::pair<qint64, qint64>> range = typedRange();
    if (!range)
        return;
    // Without recordTotal the total passed to PrintRange::next is 0.
    const qint64 total = m_desk.recordTotal ? m_desk.recordTotal() : 0;
    const auto next = templates::PrintRange::next(range->first, range->second, total);
    // When no next range is left, the fields keep their old values.
    if (!next) {
        m_module.showMessage(PrintMessages::allPrinted);
        return;
    }
    // The next range is written into the fields because startClick reads and checks them again
    // from there.
    m_from->setText(QString::number(next->first));
    m_to->setText(QString::number(next->second));
    startClick();
}

void BatchPrintDialog::stopClick()
{
    // The run is not stopped here; it ends when printBatch next asks cancelRequested.
    m_stopAsked = true;
}

void BatchPrintDialog::saveCounters()
{
    if (m_countersSaved)
        return;
    // The flag is set before saving, so a failed save is reported once and not tried again when
    // the dialog closes another way.
    m_countersSaved = true;
    QString error;
    if (!m_counters.save(&error))
        m_module.showMessage(u"打印统计不能保存：%1"_s.arg(error));
}

void BatchPrintDialog::backClick()
{
    saveCounters();
    accept();
}

void BatchPrintDialog::reject()
{
    // Esc during a run asks it to stop; the dialog closes afterwards with 返回.
    if (m_running) {
        // The dialog stays open so the run can end and its report show; 返回 is disabled until then.
        m_stopAsked = true;
        return;
    }
    saveCounters();
    QDialog::reject();
}

void BatchPrintDialog::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        m_stopAsked = true;
        // Closing the window during a run is refused and only asks the run to stop, just as Esc
        // does.
        event->ignore();
        return;
    }
    saveCounters();
    QDialog::closeEvent(event);
}

} // namespace jianjie::printing::ui
