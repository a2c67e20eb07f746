#pragma once

#include "CommandTable.h"
#include "PrintCheck.h"

#include <QMarginsF>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace jianjie::printing {
class PrintTarget;
}
namespace jianjie::printing::ui {
struct PrinterChoice;
}
namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}
namespace jianjie::templates::ui {
class DesignerPage;
}
namespace jianjie::journal {
struct JournalForm;
struct JournalRun;
}

namespace jianjie::printing::ui {

// The main window's print commands on the template the designer page has open:
// "打印当前快递单" (also the record page's "打印") and "批量打印快递单", and the print journal
// "打印记录" with its "重新打印".
class WaybillPrinting : public QObject
{
    Q_OBJECT

public:
    // Where forms can go and how a run gets its target.
    struct Destinations
    {
        std::function<QStringList()> choices;
        std::function<QString()> defaultChoice;
        std::function<std::unique_ptr<printing::PrintTarget>(const QString &choice)> open;
        // Millimetres the choice cannot print in from each edge; none when not set.
        std::function<QMarginsF(const QString &choice)> unprintable = {};
    };

    // Prints to the system's printers or a PDF file.
    WaybillPrinting(data::DataModule &module, templates::ui::DesignerPage &designer,
                    records::ui::RecordPage &records, QWidget *window);

    void setDestinations(Destinations destinations);

    // "打印当前快递单", "批量打印快递单", "打印记录" and the tool bar's "预览".
    platform::ui::CommandTable commands();

    void printCurrent();
    void printBatch();
    void showPrintJournal();
    // The toolbar's "预览": the label sheet preview for label templates, else the waybill preview.
    void preview();

signals:
    // The check mark of "自动设置打印机" follows the batch dialog's.
    void autoPrinterChanged(bool on);

private:
    // "打印当前快递单" onto `choice` with these offsets; the waybill preview's "打印" too.
    void printCurrentTo(const QString &choice, const QString &zuoBianJu, const QString &shangBianJu);
    bool templateOpen();
    // A past run again, on its own template: the open one, or the one of that name read from
    // its file.
    void reprint(const journal::JournalRun &run, const QList<journal::JournalForm> &forms);
    // The default printer's unprintable margins on the designer's paper.
    void showPrinterMargins();
    // Edits are saved before records are printed or previewed; false when some were not.
    bool recordsSaved();
    printing::ui::PrinterChoice printerChoice() const;
    // The check's problems in "打印前检查"; jumping to a record shows it in the grid.
    templates::ProblemChoice reviewProblems(const QList<templates::PrintProblem> &problems);

    data::DataModule &m_module;
    templates::ui::DesignerPage &m_designer;
    records::ui::RecordPage &m_records;
    QWidget *m_window;
    Destinations m_destinations;
};

} // namespace jianjie::printing::ui
