#pragma once

#include "CentredDialog.h"
#include "PrintJournal.h"

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::journal::ui {

// The window "打印记录": the days with print runs, the runs of the chosen day (time, template,
// printer, user, table, records, copies), the forms printed today and in total, and
// "重新打印", which hands the chosen run and its records to the print commands.
class PrintJournalWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    using Reprint = std::function<void(const JournalRun &run, const QList<JournalForm> &forms)>;

    PrintJournalWindow(data::DataModule &module, Reprint reprint, QWidget *parent = nullptr);

    QListWidget *dayList = nullptr;
    QTableWidget *runGrid = nullptr;
    QLabel *countsLabel = nullptr;
    QPushButton *reprintButton = nullptr;
    QPushButton *closeButton = nullptr;

private:
    void buildControls();
    // Days and counts read again, the day shown before still chosen where it has runs.
    void reload();
    void showDay();
    void reprintChosenRun();
    void runChosen();

    data::DataModule &m_module;
    Reprint m_reprint;
    PrintJournal m_journal;
    QList<JournalRun> m_runs;
};

} // namespace jianjie::journal::ui
