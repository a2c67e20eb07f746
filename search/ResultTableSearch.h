#pragma once

#include <QObject>
#include <QStringList>

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records {
class RecordBrowser;
class RecordSaver;
}

namespace jianjie::search {

// Fills the user's result table from a select and lets the browser page over it: the
// select is tried first, so a search the server cannot run leaves the old result where it
// was. Every record search (one field, a tree node, several conditions) ends here. UI thread only.
class ResultTableSearch : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Searched,
        Refused,  // the server cannot run the select; nothing changed
        Stayed,   // the carry-over of the last result failed; its table stays
    };

    struct Request {
        QStringList rows;       // the select whose rows fill the result table (a union too)
        QStringList queryText;  // what the browser keeps as its query text
        QString accessContent;  // 访问内容 of the access record
        QStringList accessSql;  // sql语句 of the access record
        bool multiTable = false;
    };

    ResultTableSearch(data::DataModule &module, records::RecordBrowser &browser, records::RecordSaver &saver,
                      QObject *parent = nullptr);

    Outcome run(const Request &request);

    static inline const QString refusedMessage = QStringLiteral("查询条件不正确，查询失败！\r请检查查询字段和查询内容。");

signals:
    void statusMessage(const QString &text);
    void titleChanged(const QString &title);

private:
    bool selectRuns(const QStringList &rows);

    data::DataModule &m_module;
    records::RecordBrowser &m_browser;
    records::RecordSaver &m_saver;
};

} // namespace jianjie::search
