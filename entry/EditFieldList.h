#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::entry {

// The field lists of an input window: which fields get an edit row, in which order, and which
// of them offer ready-made values. Both are list files in the settings folder.
class EditFieldList
{
public:
    // An input window never builds more rows than this.
    static constexpr int MaxRows = 50;

    // The fields to show: the lines of the list file that are names of `fields`, in file order,
    // spelt as the dataset spells them. Names the dataset lacks are purged from the file for
    // good. Without a file, or when no line names a field, every field in dataset order.
    static QStringList shownFields(const QString &listPath, const QStringList &fields);

    // The record fields the system fills itself; a record input window gives them no row.
    static QStringList systemFields();

    // The fields whose edit box offers a drop-down; empty when the file is missing.
    static QStringList selectionFields(const QString &listPath);
};

} // namespace jianjie::entry
