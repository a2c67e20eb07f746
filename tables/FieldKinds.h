#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data {
struct FieldDef;
}

namespace jianjie::tables {

// What the field windows say about fields: the type names of "类型", which fields carry an
// index and may not be changed or dropped, and which a column change may rewrite.
namespace FieldKinds {

inline const QString text = QStringLiteral("字符串");
inline const QString number = QStringLiteral("数字");
inline const QString date = QStringLiteral("日期");
inline const QString integer = QStringLiteral("整数");
inline const QString unknown = QStringLiteral("未知类型");

// The choices of "类型" in their order.
QStringList typeNames();
QString typeNameOf(const data::FieldDef &field);

// The fields a new table gets an index on, in the order the indexes are made.
const QStringList &indexedFields();
// Indexed fields and the system fields the desk fills itself: never changed nor dropped.
bool isProtected(const QString &field);

// The fields a column change may rewrite: not ID nor the entry and change stamps, and the
// marks 密级 and 权限组 only for administrators, who alone set who may see a record.
QStringList changeableFields(const QStringList &fields, bool administrator);

} // namespace FieldKinds

} // namespace jianjie::tables
