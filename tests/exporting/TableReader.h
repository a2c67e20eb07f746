#pragma once

#include <QList>
#include <QStringList>

namespace jianjie::test {

// An exported file as openpyxl (workbooks) or Python's csv module reads it.
struct ReadTable {
    int sheets = 0;
    QList<QStringList> rows;  // trailing empty cells of a row dropped
    int nonTextCells = 0;     // cells a spreadsheet would take as numbers or dates
    bool byteOrderMark = false;
};

class TableReader {
public:
    // A Python with openpyxl; empty when there is none (the tests then skip).
    static QString python();
    // Fails the calling test (QVERIFY) when the reader fails.
    static QList<ReadTable> read(const QStringList &files);
};

} // namespace jianjie::test
