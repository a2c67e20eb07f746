/*
 * Shows the print journal as a dialog: a list of days, the runs of the chosen day in a grid,
 * today's and all-time form counts, and a reprint button. reload fills the days and counts.
 * showDay fills the grid and m_runs row for row, and runChosen enables the button only for a row
 * with a run behind it. Reprinting fetches the run's forms, hands run and forms to the Reprint
 * callback and reloads.
 */
#include "PrintJournalWindow.h"

#include "JournalMessages.h"

#include "DataModule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace jianjie::journal::ui {

PrintJournalWindow::PrintJournalWindow(data::DataModule &module, Reprint reprint, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_reprint(std::move(reprint))
    , m_journal(module)
{
    setObjectName(u"Tprintlogw"_s);
    setWindowTitle(u"打印记录"_s);
    buildControls();
    // Filled at once, so the window opens on today's counts and the newest day.
    reload();
}

void PrintJournalWindow::buildControls()
{
    dayList = new QListWidget(this);
    dayList->setObjectName(u"dayList"_s);
    dayList->setMaximumWidth(140);
    // Seven columns, in the order showDay writes its cells.
    runGrid = new QTableWidget(0, 7, this);
    runGrid->setObjectName(u"runGrid"_s);
    runGrid->setHorizontalHeaderLabels({u"时间"_s, u"模板"_s, u"打印机"_s, u"打印人"_s, u"数据表"_s, u"记录数"_s, u"份数"_s});
    runGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    runGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    runGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    runGrid->horizontalHeader()->setStretchLastSection(true);
    runGrid->verticalHeader()->hide();
    countsLabel = new QLabel(this);
    countsLabel->setObjectName(u"countsLabel"_s);
    reprintButton = new QPushButton(u"重新打印"_s, this);
    reprintButton->setObjectName(u"reprintButton"_s);
    // Off until a run is chosen.
    reprintButton->setEnabled(false);
    closeButton = new QPushButton(u"返回"_s, this);
    closeButton->setObjectName(u"closeButton"_s);

    auto *lists = new QHBoxLayout;
    lists->addWidget(dayList);
    lists->addWidget(runGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(countsLabel, 1);
    buttons->addWidget(reprintButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(dayList, &QListWidget::currentRowChanged, this, &PrintJournalWindow::showDay);
    connect(runGrid, &QTableWidget::itemSelectionChanged, this, &PrintJournalWindow::runChosen);
    connect(reprintButton, &QPushButton::clicked, this, &PrintJournalWindow::reprintChosenRun);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void PrintJournalWindow::reload()
{
    // The day on view is remembered by its text, so it stays chosen after the list is refilled.
    const QString shown = dayList->currentItem() ? dayList->currentItem()->text() : QString();
    // Today is the server's date, not the local clock's.
    m_module.refreshServerClock();
    const QString today = m_module.session().ServerDate;
    try {
        const QStringList days = m_journal.days();
        countsLabel->setText(u"今天打印：%1 份    累计打印：%2 份"_s.arg(m_journal.formsOn(today)).arg(m_journal.formsInTotal()));
        // Signals are held while the list is rebuilt, so showDay runs once below, not for each
        // change.
        const QSignalBlocker quiet(dayList);
        dayList->clear();
        dayList->addItems(days);
        const qsizetype chosen = days.indexOf(shown);
        // A day gone from the list falls back to the first row, the newest; on an empty list no
        // row is chosen.
        dayList->setCurrentRow(chosen >= 0 ? int(chosen) : 0);
    } catch (const std::exception &e) {
        m_module.showMessage(JournalMessages::notRead(QString::fromUtf8(e.what())));
    }
    // Runs even when the read failed, so the grid matches whatever day list is left.
    showDay();
}

void PrintJournalWindow::showDay()
{
    // Cleared first, so a failed read or no chosen day leaves an empty grid rather than the last
    // day's runs.
    m_runs.clear();
    if (QListWidgetItem *day = dayList->currentItem()) {
        try {
            m_runs = m_journal.runsOn(day->text());
        } catch (const std::exception &e) {
            m_module.showMessage(JournalMessages::notRead(QString::fromUtf8(e.what())));
        }
    }
    runGrid->setRowCount(int(m_runs.size()));
    for (int row = 0; row < m_runs.size(); ++row) {
        const JournalRun &run = m_runs.at(row);
        const QStringList cells{run.time,  run.templateName,           run.printer,
                                run.user,  run.table,                  QString::number(run.records),
                                QString::number(run.copies)};
        for (int column = 0; column < cells.size(); ++column)
            runGrid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // The rebuilt grid may have lost its selection, so the button state is checked again.
    runChosen();
}

void PrintJournalWindow::runChosen()
{
    reprintButton->setEnabled(runGrid->currentRow() >= 0 && runGrid->currentRow() < m_runs.size()
                              && !runGrid->selectedItems().isEmpty());
}

void PrintJournalWindow::reprintChosenRun()
{
    const int row = runGrid->currentRow();
    if (row < 0 || row >= m_runs.size())
        return;
    // Copied, since reload() below replaces m_runs.
    const JournalRun run = m_runs.at(row);
    QList<JournalForm> forms;
    try {
        forms = m_journal.formsOf(run.run);
    } catch (const std::exception &e) {
        m_module.showMessage(JournalMessages::notRead(QString::fromUtf8(e.what())));
        return;
    }
    m_reprint(run, forms);
    // The reprint is a run of its own.
    reload();
}

} // namespace jianjie::journal::ui
