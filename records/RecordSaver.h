#pragma once

#include <QList>
#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::records {

class RecordBrowser;

// The commands that change records: add, delete, save the page's change log, and carry a
// query result's changes back to its record table. The record rules of the data module
// run on every add and delete; messages go through the data module. UI thread only.
class RecordSaver {
public:
    enum class Save { NothingToSave, Saved, Refused, Failed };
    enum class CarryOver {
        Done,
        MultiTable,   // a result of several tables is never carried over
        SaveFailed,   // the page's change log did not reach the result table; nothing carried
        StepsFailed,  // the record table is as it was; the ID lists are kept for another try
    };
    // Enter in the last row of the form view.
    enum class Advance { NextRecord, NewRecord, Stayed };

    RecordSaver(data::DataModule &module, RecordBrowser &browser);

    // A table chosen in the table list: it opens at page 1, and what the query result held
    // for carrying over is dropped. False when it did not open.
    bool chooseTable(const QString &table);

    // "添加": a new row at the end of the page; false when the rules refused it.
    bool add();
    // "删除": the current row, through the delete rule (which asks).
    bool deleteCurrent();
    // Ctrl+Y "删除当前记录数据": the same after refreshing the server clock.
    bool deleteCurrentRecord();
    // "删除选中的多条记录": `rows` of the page in selection order, one access record each,
    // without the delete rule's checks. Returns the rows deleted.
    int deleteSelected(const QList<int> &rows);
    // "删除所有数据": deletes what the base query selects. `tableSelected`: an entry of the
    // table list is selected.
    bool deleteAll(bool tableSelected);
    Advance nextRecordOrAdd();

    // Applies the change log of the record dataset and shows "保存数据失败！" when it fails;
    // rows the server refused stay as the user left them, and the message counts them.
    Save saveRecords();
    // Rows the last saveRecords() got to the server.
    int savedRows() const { return m_savedRows; }
    // Before a new search: offers the carry-over when a posted or deleted row is pending.
    // False when the carry-over failed and the search should not drop the result table.
    bool checkSave();
    // From a query result back to the whole record table at page 1, after offering to carry
    // the result's changes over; what is not carried over goes with the result. False when
    // the table did not open or the carry-over failed and the result stays.
    bool returnToTable();
    void forgetCarryOver();
    // The carry-over, sent as one text so the record table takes all of it or none.
    CarryOver carryOver();

    // Set by the search of several tables; such a result is never carried over.
    bool multiTableResult = false;

private:
    // A result of several tables is only looked at: says so and returns true.
    bool readOnlyResult();
    // Posts a pending edit; true when the page's change log is not empty.
    bool pageHoldsChanges();

    data::DataModule &m_module;
    RecordBrowser &m_browser;
    int m_savedRows = 0;
};

} // namespace jianjie::records
