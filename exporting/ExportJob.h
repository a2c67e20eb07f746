#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exporting {

// Writes the whole listing of a record table or of a query result into workbooks or CSV
// files: a query of its own reads the chosen fields in ID order, packet by packet, and the
// files are split by the records actually written. Only a complete export gives the files
// their names and leaves an access record. UI thread only; the files are written on a thread
// of their own while the next packet comes.
class ExportJob {
public:
    struct Request {
        QString table;      // the record table, named in the access record
        QString source;     // where the rows are read: the table (as SQL spells it) or the query result
        QString condition;  // a where condition, or empty
        QStringList fields;
        int limit = 0;      // records per file in units of 10,000; 0 for no limit
        QString path;       // as chosen; numbered names are formed from it
        QString listing;    // the query text the access record keeps; the export's own when empty
    };

    enum class Outcome {
        Done,
        Cancelled,
        ReadFailed,   // the server did not deliver the records
        WriteFailed,  // a file could not be created, written or named
        CellTooLong,  // a value longer than a workbook cell holds
    };

    struct Report {
        Outcome outcome = Outcome::Done;
        qint64 records = 0;  // written; for CellTooLong the record that did not fit
        QStringList files;   // the files written, once done
        QString field;       // for CellTooLong, the field that did not fit
        bool accessRecordFailed = false;
    };

    struct Progress {
        std::function<void(qint64 records)> records;
        // Asked after every packet; true stops and removes what was written.
        std::function<bool()> cancelled;
    };

    explicit ExportJob(data::DataModule &module);

    Report run(const Request &request, const Progress &progress = {});

private:
    data::DataModule &m_module;
};

} // namespace jianjie::exporting
