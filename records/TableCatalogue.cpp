/*
 * Asks the server for the record tables and resets the session's current table from the answer. It
 * also holds the fixed list of system fields, which isSystemField matches without regard to case.
 */
#include "TableCatalogue.h"

#include "DataModule.h"

namespace jianjie::records {

QStringList TableCatalogue::recordTables(data::DataModule &module)
{
    QStringList tables;
    try {
        tables = module.sk().call(QStringLiteral("GetAllTables"));
    } catch (const std::exception &) {
        module.showMessage(QStringLiteral("无表数据文件可操作！"));
    }
    // A failed call leaves the list empty, so CurrentTable is cleared rather than left naming an
    // earlier table.
    module.session().CurrentTable = tables.isEmpty() ? QString() : tables.constFirst();
    return tables;
}

const QStringList &TableCatalogue::systemFields()
{
    static const QStringList fields{
        QStringLiteral("ID"),        QStringLiteral("录入"),      QStringLiteral("录入组"),    QStringLiteral("录入日期"),
        QStringLiteral("修改"),      QStringLiteral("修改日期"),  QStringLiteral("密级"),      QStringLiteral("权限组"),
        QStringLiteral("数据分类1"), QStringLiteral("数据分类2"), QStringLiteral("数据分类3"), QStringLiteral("数据分类4"),
        QStringLiteral("备注"),      QStringLiteral("对勾")};
    return fields;
}

bool TableCatalogue::isSystemField(const QString &field) { return systemFields().contains(field, Qt::CaseInsensitive); }

} // namespace jianjie::records
