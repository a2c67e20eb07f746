#pragma once

#include "TargetField.h"

#include <QVariant>

namespace jianjie::exchange {

// Turns the text of one cell into the value stored in a field, converting it only to the
// field's own type: text stays exactly as read, an empty cell is a null value. A cell that
// does not fit comes back refused, with the reason as the report shows it.
class FieldConverter {
public:
    struct Result {
        QVariant value;
        QString refusal;
        bool ok() const { return refusal.isEmpty(); }
    };

    static Result convert(const QString &text, const TargetField &field);

    // yyyy-mm-dd or yyyy/mm/dd, optionally followed by hh:mm or hh:mm:ss: a QDate without a
    // time of day, else a QDateTime; an invalid QVariant when the text is no such date.
    static QVariant parseDate(const QString &text);
    static bool isNumber(const QString &text);
};

} // namespace jianjie::exchange
