#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

namespace jianjie::server {

// Date or date-time kept as the text the database stores ("yyyy-mm-dd[ hh:mm:ss]").
struct DateTimeText {
    QString text;
    bool operator==(const DateTimeText &) const = default;
};

// One typed cell as it travels between the database and the client.
using Value = std::variant<std::monostate, qint64, double, QString, bool, DateTimeText, QByteArray>;
using ValueRow = QList<Value>;

inline bool isNull(const Value &v) { return std::holds_alternative<std::monostate>(v); }

enum class FieldType { Unknown, Integer, Real, Text, Boolean, DateTime, Blob };

// A result column: name, type from the declared type, declared size of text fields.
struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool operator==(const Column &) const = default;
};

// Maps a declared SQL type ("varchar(50)", "bit", "datetime") to a field type and size.
Column columnFromDeclaredType(const QString &name, const QString &declaredType);

} // namespace jianjie::server
