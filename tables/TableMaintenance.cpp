/*
 * Carries out the structure commands of the table window against the server. Each public command
 * checks the group's right through the data module, then the names and the current table list, and
 * reads field definitions with a zero-row query when it needs them. It sends its statements
 * through runStatement and writes an access record only after they succeed. Every refusal and
 * failure is told to the clerk here and answered with false, so callers only need the boolean to
 * decide whether to reload their lists. The members s3 and s4 of the module are each opened and
 * closed again within one method.
 */
#include "TableMaintenance.h"

#include "CarryOverSql.h"
#include "DataModule.h"
#include "FieldKinds.h"
#include "PlainNames.h"
#include "SqlText.h"

namespace jianjie::tables {

namespace {

// Columns and indexed fields of each new table come from this table, and its name also counts as
// taken when a new table is named.
const QString templateTable = QStringLiteral("默认表结构");
const QString noStructureRight = QStringLiteral("无权修改数据库结构　");

// The message for a name that PlainNames refuses: `what` names the kind of name, and the message
// gives the longest length PlainNames allows.
QString nameRule(const QString &what)
{
    return QStringLiteral("%1只能由汉字、字母、数字和下划线组成，不能以数字开头，最多%2个字！")
        .arg(what)
        .arg(dialect::PlainNames::maxLength);
}

} // namespace

// Any exception gives an empty list, which callers read as no tables. deleteTable and
// mayChangeFieldsOf then refuse every table, and createTable checks the new name only against the
// template.
QStringList TableMaintenance::tables()
{
    try {
        return m_module.sk().call(QStringLiteral("GetAllTables1"));
    } catch (const std::exception &) {
        return {};
    }
}

// A select of zero rows gives the column definitions without reading records; the fields are
// copied out before close.
QList<data::FieldDef> TableMaintenance::fieldsOf(const QString &table)
{
    m_module.openQuery(*m_module.s3, {QStringLiteral("select top 0 * from ") + table});
    const QList<data::FieldDef> fields = m_module.s3->fields();
    m_module.s3->close();
    return fields;
}

// Tells the clerk the rule itself, so callers just return false.
bool TableMaintenance::isPlainName(const QString &name, const QString &what)
{
    if (dialect::PlainNames::isPlain(name))
        return true;
    m_module.showMessage(nameRule(what));
    return false;
}

// Called only after the statements went through, with the SQL text that was sent.
void TableMaintenance::logAccess(const QString &content, const QString &sql)
{
    try {
        m_module.appendAccessRecord(content, sql);
    } catch (const std::exception &) {
        // The change is made; a lost access record must not report it as failed.
    }
}

// The right is checked before askName, so a clerk without it is never asked; the name is validated
// before the table list is read. For example, with tables A and B, typing "a" is refused as a
// duplicate because the comparison ignores case.
bool TableMaintenance::createTable(const std::function<QString()> &askName)
{
    if (!m_module.right(QStringLiteral("创建新表"))) {
        m_module.showMessage(QStringLiteral("无权新建表文件！"));
        return false;
    }
    const QString name = askName();
    if (name.isEmpty())
        return false;
    if (!isPlainName(name, QStringLiteral("表名称")))
        return false;
    const QStringList existing = tables();
    if (existing.contains(name, Qt::CaseInsensitive) || name.compare(templateTable, Qt::CaseInsensitive) == 0) {
        m_module.showMessage(QStringLiteral("表名称重复！"));
        return false;
    }
    // select top 0 into copies the template's columns with no rows, and the index statements
    // follow in the same list. Each name in FieldKinds::indexedFields that the template actually
    // has gets one index named after the field plus 索引; a field the template lacks gets none.
    QStringList statements{QStringLiteral("select top 0 *  into ") + name + QStringLiteral(" from  ") + templateTable};
    try {
        QStringList templateFields;
        for (const data::FieldDef &field : fieldsOf(templateTable))
            templateFields << field.name;
        for (const QString &field : FieldKinds::indexedFields()) {
            if (templateFields.contains(field, Qt::CaseInsensitive))
                statements << QStringLiteral("create index %1索引 on %2(%1)").arg(field, name);
        }
        // Table and indexes stand or fall together.
        m_module.runStatement(statements);
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("生成新表文件失败！"));
        return false;
    }
    logAccess(QStringLiteral("创建新数据表文件: ") + name + QStringLiteral(" 成功！"), data::SqlText::lines(statements));
    return true;
}

bool TableMaintenance::deleteTable(const QString &table)
{
    if (!m_module.right(QStringLiteral("删除旧表"))) {
        m_module.showMessage(QStringLiteral("无权删除表文件！"));
        return false;
    }
    const QStringList existing = tables();
    // An empty or unlisted name returns false without a message, and so does one whose case
    // differs from the list, because this comparison is exact.
    if (table.isEmpty() || !existing.contains(table))
        return false;
    // With only one table left the drop is refused, so the last table cannot be dropped here.
    if (existing.size() < 2) {
        m_module.showMessage(QStringLiteral("最少保留一个表文件！"));
        return false;
    }
    if (!m_module.confirm(QStringLiteral("删除表数据不能恢复，继续吗?")))
        return false;
    const QString sql = QStringLiteral("drop table ") + table;
    try {
        m_module.runStatement({sql});
    } catch (const data::ServiceException &error) {
        m_module.showMessage(error.error().message);
        return false;
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("删除表文件失败！"));
        return false;
    }
    logAccess(QStringLiteral("删除数据表文件: ") + table + QStringLiteral(" 成功！"), sql);
    return true;
}

bool TableMaintenance::mayChangeFieldsOf(const QString &table)
{
    if (!m_module.right(QStringLiteral("修改结构"))) {
        m_module.showMessage(noStructureRight);
        return false;
    }
    // Only the record tables listed; a name from anywhere else is no table of the window's.
    return !table.isEmpty() && tables().contains(table);
}

// Leading and trailing blanks are ignored. Text that is not an integer, such as "12a", or a number
// outside PlainNames' text widths is refused with a message giving the allowed range.
std::optional<int> TableMaintenance::textWidth(const QString &typed)
{
    bool number = false;
    const int width = typed.trimmed().toInt(&number);
    if (number && dialect::PlainNames::isTextWidth(width))
        return width;
    m_module.showMessage(QStringLiteral("字数只能是%1到%2之间的整数！")
                             .arg(dialect::PlainNames::minTextWidth)
                             .arg(dialect::PlainNames::maxTextWidth));
    return std::nullopt;
}

// Both "not found" and "server failed" return nullopt; `failed` tells them apart, and a failure's
// message has already been shown. Names compare ignoring case, and the returned definition keeps
// the server's spelling.
std::optional<data::FieldDef> TableMaintenance::findField(const QString &table, const QString &name, bool *failed)
{
    *failed = false;
    try {
        for (const data::FieldDef &field : fieldsOf(table)) {
            if (field.name.compare(name, Qt::CaseInsensitive) == 0)
                return field;
        }
    } catch (const std::exception &) {
        *failed = true;
        m_module.showMessage(QStringLiteral("数据打开失败!"));
    }
    return std::nullopt;
}

// Checks run cheapest first: right and table, type, name, width, and only then the server lookup
// for an existing field.
bool TableMaintenance::addField(const QString &table, const QString &name, const QString &typeName, const QString &width)
{
    if (!mayChangeFieldsOf(table))
        return false;
    if (typeName.isEmpty())
        return false;
    if (typeName != FieldKinds::text && typeName != FieldKinds::number) {
        m_module.showMessage(QStringLiteral("只能选择前两种数据类型！"));
        return false;
    }
    if (!isPlainName(name, QStringLiteral("字段名称")))
        return false;
    const bool text = typeName == FieldKinds::text;
    // A number field takes no width; 0 only lets it pass the check below and never reaches the
    // SQL.
    const std::optional<int> length = text ? textWidth(width) : std::optional<int>(0);
    if (!length)
        return false;
    bool failed = false;
    // A found field and a failed lookup both stop here; findField has already reported a failure.
    if (findField(table, name, &failed)) {
        m_module.showMessage(QStringLiteral("要增加的字段已经存在！"));
        return false;
    }
    if (failed)
        return false;
    // Text fields become nullable varchar of the checked width, number fields float. For example,
    // name 备注 with width 40 on table T gives "alter Table T add 备注 varchar(40) null".
    const QString sql = text ? QStringLiteral("alter Table %1 add %2 varchar(%3) null").arg(table, name).arg(*length)
                             : QStringLiteral("alter Table %1 add %2 float").arg(table, name);
    try {
        m_module.runStatement({sql});
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("增加字段出现错误！"));
        return false;
    }
    logAccess(QStringLiteral("增加字段: ") + table + u' ' + name + QStringLiteral(" 成功！"), sql);
    return true;
}

// The query asks for the single longest content over `width`; no row means every content fits. For
// width 20 and a longest content of 35 characters, the row holds 35 and that content, and the
// message names both together with 20.
bool TableMaintenance::fitsWidth(const QString &table, const QString &field, int width)
{
    const QString name = records::CarryOverSql::fieldName(field);
    m_module.openQuery(*m_module.s4, {QStringLiteral("select top 1 %1 as 内容, len(%1) as 字数 from %2").arg(name, table),
                                      QStringLiteral("where len(%1) > %2").arg(name).arg(width),
                                      QStringLiteral("order by len(%1) desc").arg(name)});
    const bool fits = m_module.s4->isEmpty();
    if (!fits)
        m_module.showMessage(QStringLiteral("字段“%1”中最长的内容有 %2 个字：\r%3\r不能改为 %4 个字！")
                                 .arg(field)
                                 .arg(m_module.s4->fieldValue(QStringLiteral("字数")).toLongLong())
                                 .arg(m_module.s4->fieldValue(QStringLiteral("内容")).toString())
                                 .arg(width));
    m_module.s4->close();
    return fits;
}

// Only a text field's width changes here: the type passed must be text, and the stored field must
// also be text.
bool TableMaintenance::changeField(const QString &table, const QString &name, const QString &typeName, const QString &width)
{
    if (!mayChangeFieldsOf(table))
        return false;
    if (typeName != FieldKinds::text)
        return false;
    bool failed = false;
    const std::optional<data::FieldDef> field = findField(table, name, &failed);
    // A missing field returns quietly; findField has already reported a lookup failure.
    if (!field)
        return false;
    if (FieldKinds::isProtected(field->name)) {
        m_module.showMessage(QStringLiteral("“%1”是受保护的字段，不能修改！").arg(field->name));
        return false;
    }
    if (FieldKinds::typeNameOf(*field) != FieldKinds::text) {
        m_module.showMessage(QStringLiteral("只能修改字符串字段的字数！"));
        return false;
    }
    const std::optional<int> length = textWidth(width);
    if (!length)
        return false;
    // The server's spelling of the field goes through CarryOverSql::fieldName, as in fitsWidth.
    const QString sql =
        QStringLiteral("alter Table %1 alter COLUMN  %2 varchar(%3) null").arg(table, records::CarryOverSql::fieldName(field->name)).arg(*length);
    try {
        // This sits inside the try because the longest-content query can throw. A width that is
        // too short returns false before anything is sent.
        if (!fitsWidth(table, field->name, *length))
            return false;
        m_module.runStatement({sql});
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("修改失败!"));
        return false;
    }
    logAccess(QStringLiteral("修改字段: ") + table + u' ' + field->name + QStringLiteral(" 成功！"), sql);
    return true;
}

bool TableMaintenance::dropField(const QString &table, const QString &name)
{
    if (!mayChangeFieldsOf(table))
        return false;
    bool failed = false;
    const std::optional<data::FieldDef> field = findField(table, name, &failed);
    if (!field)
        return false;
    // ID is refused by name before the protected check, whatever FieldKinds says about it.
    if (field->name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
        m_module.showMessage(QStringLiteral("ID不能删除！"));
        return false;
    }
    if (FieldKinds::isProtected(field->name)) {
        m_module.showMessage(QStringLiteral("“%1”是受保护的字段，不能删除！").arg(field->name));
        return false;
    }
    // The clerk is asked only after every check, so only a drop that could be sent is ever asked
    // about.
    if (!m_module.confirm(QStringLiteral("删除字段内容不能恢复，继续吗?")))
        return false;
    const QString sql = QStringLiteral("alter Table %1 DROP column %2").arg(table, records::CarryOverSql::fieldName(field->name));
    try {
        m_module.runStatement({sql});
    } catch (const std::exception &) {
        m_module.showMessage(QStringLiteral("删除字段操作失败！"));
        return false;
    }
    logAccess(QStringLiteral("删除字段: ") + table + u' ' + field->name + QStringLiteral(" 成功！"), sql);
    return true;
}

} // namespace jianjie::tables
