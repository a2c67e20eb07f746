/*
 * Answers the field windows' questions about fields: the type names shown for a field, which
 * fields are indexed or system fields and so protected, and which a column change may rewrite.
 * typeNameOf and typeNames use the same five name constants.
 */
#include "FieldKinds.h"

#include "ServiceConnection.h"
#include "TableCatalogue.h"

namespace jianjie::tables::FieldKinds {

QStringList typeNames() { return {text, number, date, integer, unknown}; }

QString typeNameOf(const data::FieldDef &field)
{
    switch (field.type) {
    case data::FieldType::Text:
        return text;
    case data::FieldType::Real:
        return number;
    case data::FieldType::DateTime:
        return date;
    case data::FieldType::Integer:
        return integer;
    default:
        // Any other field type is shown as 未知类型, which typeNames lists last.
        return unknown;
    }
}

const QStringList &indexedFields()
{
    static const QStringList fields{
        QStringLiteral("行业名称"),  QStringLiteral("地区"),      QStringLiteral("省市"),      QStringLiteral("县市"),
        QStringLiteral("公司类型"),  QStringLiteral("数据分类1"), QStringLiteral("数据分类2"), QStringLiteral("数据分类3"),
        QStringLiteral("数据分类4"), QStringLiteral("ID"),        QStringLiteral("录入"),      QStringLiteral("密级"),
        QStringLiteral("录入组"),    QStringLiteral("权限组"),    QStringLiteral("行业代码"),  QStringLiteral("区号")};
    return fields;
}

bool isProtected(const QString &field)
{
    // Matching ignores case, so "id" is protected just as "ID" is.
    return indexedFields().contains(field, Qt::CaseInsensitive) || records::TableCatalogue::isSystemField(field);
}

QStringList changeableFields(const QStringList &fields, bool administrator)
{
    static const QStringList stamps{QStringLiteral("ID"),   QStringLiteral("录入"),     QStringLiteral("录入组"),
                                    QStringLiteral("录入日期"), QStringLiteral("修改"), QStringLiteral("修改日期")};
    static const QStringList marks{QStringLiteral("密级"), QStringLiteral("权限组")};
    QStringList changeable;
    for (const QString &field : fields) {
        // Stamps are always left out; the input order of the remaining fields is kept.
        if (stamps.contains(field, Qt::CaseInsensitive))
            continue;
        // For example, {备注, 密级, ID} gives {备注} for a non-administrator and {备注, 密级} for an
        // administrator.
        if (!administrator && marks.contains(field, Qt::CaseInsensitive))
            continue;
        changeable << field;
    }
    return changeable;
}

} // namespace jianjie::tables::FieldKinds
