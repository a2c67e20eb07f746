#pragma once

#include "ServiceConnection.h"

#include <QString>
#include <QStringList>

namespace jianjie::records {

// Which fields the form view shows and where its captions and edit boxes go. The field
// list comes from set\khzlFieldList.dat, kept to the fields the open table has.
class FormViewFields {
public:
    static constexpr int maxRows = 80;
    static constexpr int labelLeft = 12;
    static constexpr int editLeft = 128;
    static constexpr int editHeight = 22;

    // What Enter in form-view row `row` (1-based) of `rowCount` does.
    enum class EnterStep { FocusNextRow, NextRecord };

    static QString listPath();
    // The lines of the list that name a field of `fields` (letter case aside), in list order.
    static QStringList keptLines(const QStringList &listLines, const QStringList &fields);
    // The form view's fields for a table with `fields`, at most maxRows. When the list file
    // at `path` exists and names fields the table lacks, it is rewritten without them; when
    // it names none of them, every field is shown.
    static QStringList fieldList(const QStringList &fields, const QString &path = listPath());

    static QString caption(const QString &field) { return field + QStringLiteral("："); }
    static int labelTop(int row) { return 25 * row - 11; }
    static int editTop(int row) { return 25 * row - 15; }
    // Width in pixels of the edit box of `field` in a font of `pointSize` points, in a form
    // view `viewWidth` pixels wide.
    static int editWidth(const data::FieldDef &field, int pointSize, int viewWidth);
    static EnterStep enterStep(int row, int rowCount);
};

} // namespace jianjie::records
