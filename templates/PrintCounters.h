#pragma once

#include <QDate>
#include <QString>

namespace jianjie::templates {

// The print statistics below the program folder: tj\<date>.txt holds the forms printed on that
// day ("今天打印信封"), tj\heji.txt those printed in all ("累计打印信封"); one decimal count each,
// the date written yyyy-mm-dd.
class PrintCounters
{
public:
    static QString dayPath(const QDate &day);
    static QString totalPath();

    // A missing file, or one that does not hold a count, counts 0.
    static PrintCounters load(const QDate &today);

    qint64 today() const { return m_today; }
    qint64 total() const { return m_total; }
    // Forms that printed; nothing else may be counted.
    void add(int forms);
    // Writes both files, creating tj when missing.
    [[nodiscard]] bool save(QString *error = nullptr) const;

private:
    QDate m_day;
    qint64 m_today = 0;
    qint64 m_total = 0;
};

} // namespace jianjie::templates
