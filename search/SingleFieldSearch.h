#pragma once

#include "ResultTableSearch.h"
#include "SearchCondition.h"

#include <QObject>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::search {

// The search operation of one field and one value: the matching records are copied
// into the user's result table and the browser pages over it; on the sender page the
// sender records are filtered instead. UI thread only.
class SingleFieldSearch : public QObject {
    Q_OBJECT

public:
    // The main window's page the search starts from.
    enum class View { Records, Templates, Senders, Other };
    enum class Outcome {
        Searched,
        Refused,      // the condition cannot run on this table; nothing changed
        Stayed,       // the carry-over of the last result failed; its table stays
        NotSearched,  // a page without searching
    };

    SingleFieldSearch(data::DataModule &module, records::RecordBrowser &browser, records::RecordSaver &saver,
                      QObject *parent = nullptr);

    // The operator list's choice; every way in searches with it.
    SearchOperator searchOperator = SearchOperator::Contains;

    Outcome searchOneField(View view, const QString &field, const QString &value);

    // The remembered field of the record search / the sender search, empty when none.
    QString rememberedField(bool senders) const;
    void rememberField(bool senders, const QString &field) const;

    static inline const QString &refusedMessage = ResultTableSearch::refusedMessage;

signals:
    void statusMessage(const QString &text);  // status panel 1
    void titleChanged(const QString &title);  // the main window's caption in the query state

private:
    Outcome searchRecords(const QString &field, const QString &value);
    Outcome searchSenders(const QString &field, const QString &value);
    QString rememberedFieldPath(bool senders) const;
    // Status panel 1 after a search: how many were found and, for records, the way back.
    QString foundText(bool records) const;

    data::DataModule &m_module;
    ResultTableSearch *m_results;
};

} // namespace jianjie::search
