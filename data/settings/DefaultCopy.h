#pragma once

#include <QString>

#include <optional>

namespace jianjie::settings {

// Per-table settings files "set\<table>_<name>" that start as a copy of the installed default
// "set\<name>" (the record input window's field lists).
class DefaultCopy
{
public:
    static QString tablePath(const QString &table, const QString &name);

    // The per-table path when that file exists afterwards: copied from the default when it was
    // missing, never overwritten when present. nullopt when neither file exists (error stays
    // empty) or the copy failed (error says why).
    static std::optional<QString> ensure(const QString &table, const QString &name,
                                         QString *error = nullptr);
};

} // namespace jianjie::settings
