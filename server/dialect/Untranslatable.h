#pragma once

#include <QString>

namespace jianjie::dialect {

// Thrown for a statement shape the translator does not know; `reason` says what.
struct Untranslatable {
    QString reason;
};

[[noreturn]] inline void refuse(const QString &reason)
{
    throw Untranslatable{reason};
}

} // namespace jianjie::dialect
