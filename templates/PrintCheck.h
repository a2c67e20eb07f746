#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace jianjie::templates {

class FieldSource;
class FilledWaybill;
class RecordSource;
class TemplateDocument;

// What would print wrong on one record, or on every record of the run (row -1).
struct PrintProblem
{
    enum class Kind {
        // A text needs more lines than its item prints; the rest would be cut.
        TextCut,
        // The recipient postal code is not six digits.
        PostalCode,
        // An address item is empty, or every phone item of the form is.
        EmptyItem,
        // The money order's amount does not fit its boxes.
        AmountDoesNotFit,
        // A field the template names that the table lacks.
        MissingField,
        // A field a sender item names that the sender lacks.
        MissingSenderField,
        // A picture or list file that could not be read; `value` says which and why.
        Unreadable,
    };
    Kind kind = Kind::TextCut;
    int row = -1;
    QString field;
    QString value;

    // The problem in the clerk's words.
    QString text() const;
    bool operator==(const PrintProblem &) const = default;
};

// What the clerk decides on seeing a run's problems.
enum class ProblemChoice { Fix, Skip, PrintAnyway };

// Fills the records of a run once, without drawing, and lists what would print wrong: cut texts,
// bad postal codes, empty addresses, forms without a phone number, amounts too large, missing fields. Problems
// of the template itself are listed once with row -1. UI thread only.
class PrintCheck
{
public:
    PrintCheck(const TemplateDocument &document, const FilledWaybill &waybill, RecordSource &records,
               const FieldSource *sender);

    void setNow(const QDateTime &now);

    // Problems of the whole template first, then those of each record in row order.
    // `cancelRequested`, asked before each record, stops the check and sets *cancelled;
    // `checked` hears the number of records checked so far.
    QList<PrintProblem> run(const QList<int> &rows, const std::function<bool()> &cancelRequested = {},
                            bool *cancelled = nullptr, const std::function<void(int)> &checked = {});

    // The rows that have a problem of their own, in order, each once.
    static QList<int> rowsWithProblems(const QList<PrintProblem> &problems);
    // Names that hold a phone number, an address, a postal code.
    static bool isPhone(const QString &fieldName);
    static bool isAddress(const QString &fieldName);
    static bool isPostalCode(const QString &fieldName);

private:
    void checkRecord(FilledWaybill &waybill, int row, QList<PrintProblem> &problems,
                     QList<PrintProblem> &everyRecord);

    const TemplateDocument &m_document;
    const FilledWaybill &m_waybill;
    RecordSource &m_records;
    const FieldSource *m_sender;
    QDateTime m_now;
};

} // namespace jianjie::templates
