#include "Value.h"

#include <QRegularExpression>

namespace jianjie::server {

Column columnFromDeclaredType(const QString &name, const QString &declaredType)
{
    Column column{name, FieldType::Unknown, 0};
    const QString type = declaredType.trimmed().toLower();
    static const QRegularExpression sized(QStringLiteral(R"(^\s*([a-z ]+?)\s*\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))"));
    QString base = type;
    int size = 0;
    if (const auto m = sized.match(type); m.hasMatch()) {
        base = m.captured(1);
        size = m.captured(2).toInt();
    } else {
        base = type.section(QLatin1Char(' '), 0, 0);
    }
    if (base.isEmpty()) {
        column.type = FieldType::Unknown;
    } else if (base == u"bit" || base == u"bool" || base == u"boolean") {
        column.type = FieldType::Boolean;
    } else if (base.contains(u"int")) {
        column.type = FieldType::Integer;
    } else if (base.contains(u"char") || base == u"text" || base == u"ntext" || base.contains(u"clob")) {
        column.type = FieldType::Text;
        column.size = size;
    } else if (base.contains(u"date") || base.contains(u"time")) {
        column.type = FieldType::DateTime;
    } else if (base == u"float" || base == u"real" || base == u"double" || base.contains(u"money")
               || base == u"decimal" || base == u"numeric") {
        column.type = FieldType::Real;
    } else if (base == u"image" || base.contains(u"binary") || base == u"blob") {
        column.type = FieldType::Blob;
    } else {
        column.type = FieldType::Text;
    }
    return column;
}

} // namespace jianjie::server
