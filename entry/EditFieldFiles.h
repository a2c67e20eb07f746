#pragma once

#include <QString>

namespace jianjie::entry {

// The two list files an input window and its field-selection window share, by the kind of
// record the window edits.
struct EditFieldFiles
{
    enum class Mode { Records = 1, Senders = 2 };

    Mode mode = Mode::Senders;
    // set\fxrFieldList.dat, or set\<table>_khzlFieldList.dat for records.
    QString editList;
    // set\fxrFieldList_select.dat, or set\<table>_khzlFieldList_select.dat.
    QString selectList;

    static EditFieldFiles senders();
    // `table` is the open record table.
    static EditFieldFiles records(const QString &table);
    // The record files of `table`, each copied from the installed default when missing.
    static EditFieldFiles ensuredRecords(const QString &table);
};

} // namespace jianjie::entry
