/*
 * Holds the column lists of the server tables, the indexes a freshly made table gets, and the
 * group rights shared by the group table and its default row. all() gives the tables in the order
 * prepareDatabase creates them, and for each table it creates, prepareDatabase then asks indexes()
 * for that table's extra indexes. groupRights() fixes the order of the right columns both here and
 * in the default group row built in Seed.cpp, so the two stay in step.
 */
#include "SeedTables.h"

namespace jianjie::seed {

using namespace Qt::StringLiterals;
using server::ColumnDef;
using server::TableDef;

namespace {

// Every table starts with this column, so IDs begin at 1 and grow by 1 under the T-SQL identity
// type.
const ColumnDef idColumn{u"ID"_s, u"int identity(1,1)"_s};

// Shared by 客户基本数据 and 默认表结构, so the template has exactly the columns of the record table.
QList<ColumnDef> recordColumns()
{
    return {
        idColumn,
        {u"数据编号"_s, u"varchar(20)"_s},
        {u"订单编号"_s, u"varchar(30)"_s},
        {u"买家昵称"_s, u"varchar(50)"_s},
        {u"联系人"_s, u"varchar(50)"_s},
        {u"公司名称"_s, u"varchar(100)"_s},
        {u"公司类型"_s, u"varchar(30)"_s},
        {u"手机"_s, u"varchar(20)"_s},
        {u"区号"_s, u"varchar(10)"_s},
        {u"电话"_s, u"varchar(30)"_s},
        {u"邮政编码"_s, u"varchar(10)"_s},
        {u"地区"_s, u"varchar(20)"_s},
        {u"省市"_s, u"varchar(50)"_s},
        {u"县市"_s, u"varchar(50)"_s},
        {u"公司地址"_s, u"varchar(200)"_s},
        {u"货号"_s, u"varchar(30)"_s},
        {u"商品名称"_s, u"varchar(200)"_s},
        {u"数量"_s, u"int"_s},
        {u"单价"_s, u"money"_s},
        {u"运费"_s, u"money"_s},
        {u"金额小写"_s, u"money"_s},
        {u"金额大写"_s, u"varchar(50)"_s},
        {u"重量"_s, u"float"_s},
        {u"付款方式"_s, u"varchar(20)"_s},
        {u"订单日期"_s, u"datetime"_s},
        {u"订单状态"_s, u"varchar(20)"_s},
        {u"快递公司"_s, u"varchar(30)"_s},
        {u"快递单号"_s, u"varchar(30)"_s},
        {u"发货日期"_s, u"datetime"_s},
        {u"买家留言"_s, u"varchar(500)"_s},
        {u"行业代码"_s, u"varchar(10)"_s},
        {u"行业名称"_s, u"varchar(100)"_s},
        {u"照片路径"_s, u"varchar(200)"_s},
        {u"录入"_s, u"varchar(50)"_s},
        {u"录入组"_s, u"varchar(30)"_s},
        {u"录入日期"_s, u"datetime"_s},
        {u"修改"_s, u"varchar(50)"_s},
        {u"修改日期"_s, u"datetime"_s},
        {u"密级"_s, u"int"_s},
        {u"权限组"_s, u"varchar(255)"_s},
        {u"数据分类1"_s, u"varchar(50)"_s},
        {u"数据分类2"_s, u"varchar(50)"_s},
        {u"数据分类3"_s, u"varchar(50)"_s},
        {u"数据分类4"_s, u"varchar(50)"_s},
        {u"备注"_s, u"text"_s},
        {u"对勾"_s, u"varchar(2)"_s},
    };
}

QList<ColumnDef> groupColumns()
{
    // 组名 comes first; hasRows in Seed.cpp looks up the default group by this column.
    QList<ColumnDef> columns{idColumn, {u"组名"_s, u"varchar(30)"_s}};
    // One bit column per right, in groupRights() order; defaultGroupRow appends a true value for
    // each right in the same order, so its values line up with these columns.
    for (const QString &right : SeedTables::groupRights())
        columns << ColumnDef{right, u"bit"_s};
    // These two int columns must come after the rights, because defaultGroupRow appends 9 and
    // 1000000 last, in this order.
    columns << ColumnDef{u"查看密级"_s, u"int"_s} << ColumnDef{u"显示数据"_s, u"int"_s};
    return columns;
}

} // namespace

// Each index is named table_columns by createIndexes, for example 邮政编码_省市_县市 for the second entry
// of postalCodes.
QList<QStringList> SeedTables::indexes(const QString &table)
{
    // Lookups by code, and the county list of one province that the record input window fills.
    if (table == postalCodes)
        return {{u"邮政编码"_s}, {u"省市"_s, u"县市"_s}};
    // How often records were printed, and the runs of one day.
    if (table == printLog)
        return {{u"表名"_s, u"记录ID"_s}, {u"打印日期"_s}};
    // Other tables get no index here; the ID index of 客户基本数据 is added by createIndexes itself.
    return {};
}

const QStringList &SeedTables::groupRights()
{
    // Twenty rights in a function-local static, so the returned reference stays valid for the
    // whole program and every caller sees the same order.
    static const QStringList rights{
        u"管理员"_s, u"录入数据"_s, u"查询数据"_s, u"修改数据"_s,
        u"打印信封"_s, u"修改一列字段内容"_s, u"打印名录列表"_s, u"导入数据"_s,
        u"导出数据"_s, u"删除数据"_s, u"清空数据"_s, u"创建新表"_s,
        u"修改结构"_s, u"合并去重"_s, u"删除旧表"_s, u"限制查询"_s,
        u"修改他人数据"_s, u"删除他人数据"_s, u"组内共享"_s, u"修改行业代码"_s,
    };
    return rights;
}

QList<TableDef> SeedTables::all()
{
    // The list order is the creation order. 访问记录 and 打印记录 keep dates and times as varchar text, so
    // the 打印日期 index compares strings. The 密码 column holds the output of PasswordHash::make. The
    // last columns of 邮政编码 match the Region fields, and 行业名称1 to 4 hold the four names of an
    // Industry.
    return {
        {records, recordColumns()},
        {recordTemplate, recordColumns()},
        {senders,
         {idColumn,
          {u"店铺名称"_s, u"varchar(100)"_s},
          {u"公司名称"_s, u"varchar(100)"_s},
          {u"联系人"_s, u"varchar(50)"_s},
          {u"手机"_s, u"varchar(20)"_s},
          {u"区号"_s, u"varchar(10)"_s},
          {u"电话"_s, u"varchar(30)"_s},
          {u"邮政编码"_s, u"varchar(10)"_s},
          {u"省市"_s, u"varchar(50)"_s},
          {u"县市"_s, u"varchar(50)"_s},
          {u"公司地址"_s, u"varchar(200)"_s},
          {u"备注"_s, u"text"_s}}},
        {accounts,
         {idColumn,
          {u"用户名称"_s, u"varchar(50)"_s},
          {u"密码"_s, u"varchar(128)"_s},
          {u"所属组名"_s, u"varchar(30)"_s},
          {u"查询宽度"_s, u"int"_s},
          {u"查询输入"_s, u"bit"_s},
          {u"下载速度"_s, u"int"_s}}},
        {groups, groupColumns()},
        {tableRights, {idColumn, {u"组名"_s, u"varchar(30)"_s}, {u"表名"_s, u"varchar(100)"_s}}},
        {accessLog,
         {idColumn,
          {u"访问人"_s, u"varchar(50)"_s},
          {u"访问日期"_s, u"varchar(10)"_s},
          {u"访问时间"_s, u"varchar(20)"_s},
          {u"访问内容"_s, u"text"_s},
          {u"sql语句"_s, u"text"_s}}},
        {printLog,
         {idColumn,
          {u"运行号"_s, u"varchar(40)"_s},
          {u"表名"_s, u"varchar(100)"_s},
          {u"记录ID"_s, u"int"_s},
          {u"模板"_s, u"varchar(100)"_s},
          {u"打印机"_s, u"varchar(255)"_s},
          {u"份数"_s, u"int"_s},
          {u"打印人"_s, u"varchar(50)"_s},
          {u"打印日期"_s, u"varchar(10)"_s},
          {u"打印时间"_s, u"varchar(20)"_s}}},
        {dictionary, {idColumn, {u"字段名称"_s, u"varchar(50)"_s}, {u"字典内容"_s, u"varchar(200)"_s}}},
        {classifications,
         {idColumn,
          {u"数据分类1"_s, u"varchar(50)"_s},
          {u"数据分类2"_s, u"varchar(50)"_s},
          {u"数据分类3"_s, u"varchar(50)"_s},
          {u"数据分类4"_s, u"varchar(50)"_s}}},
        {postalCodes,
         {idColumn,
          {u"邮政编码"_s, u"varchar(10)"_s},
          {u"省市"_s, u"varchar(50)"_s},
          {u"县市"_s, u"varchar(50)"_s},
          {u"区号"_s, u"varchar(10)"_s},
          {u"地级市"_s, u"varchar(50)"_s},
          {u"行政区划代码"_s, u"varchar(12)"_s}}},
        {industryCodes,
         {idColumn,
          {u"行业代码"_s, u"varchar(10)"_s},
          {u"行业名称1"_s, u"varchar(100)"_s},
          {u"行业名称2"_s, u"varchar(100)"_s},
          {u"行业名称3"_s, u"varchar(100)"_s},
          {u"行业名称4"_s, u"varchar(100)"_s}}},
    };
}

} // namespace jianjie::seed
