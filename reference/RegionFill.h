#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace jianjie::data {
class ClientDataset;
class DataModule;
}

namespace jianjie::reference {

// "自动生成省市县市内容": every record whose 公司地址 begins with a province of the postal-code
// listing and contains one of its counties gets that 省市 and 县市; where several rows of the
// listing match, the last one wins. The records are read first, so the clerk is asked with the
// number that will change, and only the pairs that decide a changing record are sent, each
// in a transaction of its own. UI thread only.
class RegionFill {
public:
    struct Pair {
        QString province;
        QString county;
        bool operator==(const Pair &) const = default;
    };

    // Where the records are: the record table and, while a search result is shown, the
    // user's result table, whose records alone change.
    struct Target {
        QString table;
        QString resultTable;
    };

    struct Plan {
        QList<Pair> pairs;  // those that match a record, in the order of the listing
        int records = 0;    // records whose 省市 or 县市 will change
    };

    struct Progress {
        std::function<void(int pairsDone)> pairs;
        // Asked before each pair; true stops after the pairs already done.
        std::function<bool()> cancelled;
    };

    struct Report {
        int pairsDone = 0;
        int records = 0;  // records the finished pairs changed
        bool cancelled = false;
        bool failed = false;
    };

    // The distinct (省市, 县市) of the listing from its first row, in its order; a row with an
    // empty 省市 or 县市 would match every address and is left out.
    static QList<Pair> pairsOf(const data::ClientDataset &postalCodes);

    RegionFill(data::DataModule &module, const Target &target);

    // Reads 公司地址, 省市 and 县市 of the records and works out what the usable pairs of
    // `listed` will change. Throws when the server fails.
    Plan plan(const QList<Pair> &listed);
    // The statements of one pair, sent as one text so it changes all its records or none.
    QStringList statements(const Pair &pair) const;
    // Sends the pairs of the last plan in order and leaves an access record of what was done.
    Report run(const Progress &progress);

private:
    // Each pair once, from its first place; none with an empty 省市 or 县市.
    static QList<Pair> usable(const QList<Pair> &rows);

    struct Record {
        Pair before;
        QList<int> matches;  // indexes into the last plan's pairs, in order
    };

    // Records of the last plan whose values differ from before once its first `pairsDone` ran.
    int changedAfter(int pairsDone) const;

    data::DataModule &m_module;
    Target m_target;
    Plan m_plan;
    QList<Record> m_records;  // only those some pair matches
};

} // namespace jianjie::reference
