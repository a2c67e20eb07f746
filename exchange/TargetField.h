#pragma once

#include <QString>

namespace jianjie::exchange {

enum class FieldKind { Text, Integer, Real, DateTime, Bool };

// A field of the record table as the import checks it.
struct TargetField {
    QString name;
    FieldKind kind = FieldKind::Text;
    int maxLength = 0;  // characters a text field holds; 0 for no limit
    bool required = false;
};

} // namespace jianjie::exchange
