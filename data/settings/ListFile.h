#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace jianjie::settings {

// Reads and writes list files: GBK text, one entry per line, CR LF line ends, always read and
// written whole. Errors come back as text for the caller to show.
class ListFile
{
public:
    // All lines; nullopt when the file is missing, unreadable or not GBK text. A final line
    // break adds no entry; CR LF, LF and CR all end a line.
    static std::optional<QStringList> read(const QString &path, QString *error = nullptr);
    // Line 1 of a one-value file; nullopt as read(), and for an empty file.
    static std::optional<QString> readValue(const QString &path, QString *error = nullptr);

    // Replaces the file in one step; the old content survives any failure. Refuses text that
    // GBK cannot hold instead of writing '?' in its place, and entries holding a line break.
    [[nodiscard]] static bool write(const QString &path, const QStringList &lines,
                                    QString *error = nullptr);
    [[nodiscard]] static bool writeValue(const QString &path, const QString &value,
                                         QString *error = nullptr);
};

} // namespace jianjie::settings
