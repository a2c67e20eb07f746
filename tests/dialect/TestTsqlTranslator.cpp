/*
 * Checks translate, which turns the client's T-SQL into statements for SQLite or PostgreSQL,
 * together with updateTableOfQuery and targetIdentifier, all on text alone with no database.
 * describe prints each TranslatedStatement as its kind and SQL. For a SELECT … INTO it adds the
 * target table and a temp mark, and for a column rebuild it adds the table, column, type, not null
 * and text width. The conformance slots compare these lines with the expected output for each
 * target. The refused slots require a failed translation with no statements and an error that
 * names both the reason and the offending part. The remaining slots check the original text kept
 * per statement, all-or-nothing failure, PostgreSQL index name lengths, the table a query can
 * edit, and identifier quoting.
 */
#include "TestMain.h"
#include "TsqlTranslator.h"

using namespace Qt::StringLiterals;
using namespace jianjie::dialect;

namespace {

// The client joins its lines with CR LF.
QString lines(const QStringList &parts)
{
    return parts.join(u"\r\n"_s);
}

// One line per translated statement: its kind, for SELECT … INTO the table, then the SQL.
QStringList describe(const Translation &translation)
{
    QStringList out;
    for (const TranslatedStatement &statement : translation.statements) {
        // The switch has no default, so a kind without a case prints no line for that statement.
        switch (statement.kind) {
        case TranslatedStatement::Kind::Query:
            out << u"query: "_s + statement.sql;
            break;
        case TranslatedStatement::Kind::Command:
            out << u"command: "_s + statement.sql;
            break;
        case TranslatedStatement::Kind::SelectInto:
            out << u"into %1%2: %3"_s.arg(statement.intoTable, statement.intoTemporary ? u" temp"_s : QString(),
                                          statement.sql);
            break;
        // A rebuild prints only its change record, not SQL. Two arg calls fill it: the first fills
        // %1 to %4 and the second fills %5 with the width, giving for example 客户基本数据.联系人
        // varchar(100) width 100.
        case TranslatedStatement::Kind::ColumnRebuild: {
            const auto &change = statement.columnChange;
            out << u"rebuild: %1.%2 %3%4 width %5"_s.arg(change.table, change.column, change.type,
                                                        change.notNull ? u" not null"_s : QString())
                       .arg(change.textWidth);
            break;
        }
        }
    }
    return out;
}

} // namespace

class TestTsqlTranslator : public QObject {
    Q_OBJECT

private slots:
    void conformance_data();
    void conformance();
    void refused_data();
    void refused();
    void originalIsTheStatementText();
    void failedStatementLeavesNothingToRun();
    void postgresConformance_data();
    void postgresConformance();
    void postgresRefused_data();
    void postgresRefused();
    void postgresLongIndexNamesStayApart();
    void updateTable_data();
    void updateTable();
    void updateTableRefused_data();
    void updateTableRefused();
    void identifiers_data();
    void identifiers();
    void postgresIdentifiers_data();
    void postgresIdentifiers();
};

void TestTsqlTranslator::conformance_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QStringList>("expected");

    // Record browser pages.
    QTest::newRow("pageOneTopInsideSubquery")
        << lines({u"select top 3000 * from 客户基本数据"_s, u"where id>="_s, u"(select max(ID) from "_s,
                  u"(select top 1 ID from 客户基本数据  order by ID) as T)"_s, u" order by id"_s})
        << QStringList{u"query: select * from 客户基本数据 where id>= (select max(ID) from (select ID from "
                       u"客户基本数据 order by ID LIMIT 1) as T) order by id LIMIT 3000"_s};
    // A # name is written in double quotes wherever it appears.
    QTest::newRow("pageTwoOfResultTable")
        << lines({u"select top 3000 * from #jianjie"_s, u"where id>"_s, u"(select max(ID) from "_s,
                  u"(select top 3000 ID from #jianjie  order by ID) as T)"_s, u" order by id"_s})
        << QStringList{u"query: select * from \"#jianjie\" where id> (select max(ID) from (select ID from "
                       u"\"#jianjie\" order by ID LIMIT 3000) as T) order by id LIMIT 3000"_s};
    // OFFSET m ROWS FETCH NEXT n ROWS ONLY becomes LIMIT n OFFSET m.
    QTest::newRow("pageStartSoughtByOffsetFromAnchor")
        << lines({u"select top 3000 * from 客户基本数据"_s, u"where id>="_s,
                  u"(select ID from 客户基本数据 where ID>=3001 order by ID asc offset 6000 rows fetch next 1 rows only)"_s,
                  u" order by id"_s})
        << QStringList{u"query: select * from 客户基本数据 where id>= (select ID from 客户基本数据 where ID>=3001 "
                       u"order by ID asc LIMIT 1 OFFSET 6000) order by id LIMIT 3000"_s};
    // SQLite needs a LIMIT before OFFSET, so OFFSET alone becomes LIMIT -1, which SQLite reads as
    // no limit.
    QTest::newRow("offsetWithoutFetchHasNoLimit")
        << u"select a from T order by a offset 5 rows"_s
        << QStringList{u"query: select a from T order by a LIMIT -1 OFFSET 5"_s};
    // OFFSET and FETCH after the last part of a union apply to the whole union.
    QTest::newRow("offsetFetchEndsAUnion")
        << u"select a from T union select a from S order by a offset 2 rows fetch first 5 row only"_s
        << QStringList{u"query: select a from T union select a from S order by a LIMIT 5 OFFSET 2"_s};
    // Used as a column name, offset is quoted rather than read as the clause.
    QTest::newRow("offsetIsAlsoAColumnName")
        << u"select offset from T order by offset"_s
        << QStringList{u"query: select \"offset\" from T order by \"offset\""_s};
    // TOP 0 becomes LIMIT 0, an empty result that still carries the table's columns.
    QTest::newRow("topZeroForEmptyDataset")
        << u"Select top 0 * from 访问记录"_s << QStringList{u"query: Select * from 访问记录 LIMIT 0"_s};
    QTest::newRow("topInParentheses")
        << u"select top (5) 公司名称 from 客户基本数据"_s
        << QStringList{u"query: select 公司名称 from 客户基本数据 LIMIT 5"_s};
    // With DISTINCT, TOP still moves to a LIMIT after ORDER BY, so it limits the distinct rows.
    QTest::newRow("distinctTopLimitAfterOrderBy")
        << u"select distinct top 10 省市 from 邮政编码 order by 省市"_s
        << QStringList{u"query: select distinct 省市 from 邮政编码 order by 省市 LIMIT 10"_s};
    QTest::newRow("accessRecordsNewestFirst")
        << lines({u"Select top 10000 * from 访问记录"_s, u"where 访问人='张三'"_s, u"order by ID desc"_s})
        << QStringList{u"query: Select * from 访问记录 where 访问人='张三' order by ID desc LIMIT 10000"_s};
    QTest::newRow("topInExistsSubquery")
        << u"select * from 表一 where exists (select top 1 * from 表二 where 表二.a = 表一.a)"_s
        << QStringList{u"query: select * from 表一 where exists (select * from 表二 where 表二.a = 表一.a LIMIT 1)"_s};

    // Counting and scratch queries.
    QTest::newRow("countAsCount1OfResultTable")
        << u"Select  count(*) as count1 from #jianjie"_s
        << QStringList{u"query: Select count(*) as count1 from \"#jianjie\""_s};
    QTest::newRow("maxIdAsCount1")
        << u"Select  max(ID) as count1 from #jianjie"_s
        << QStringList{u"query: Select max(ID) as count1 from \"#jianjie\""_s};
    QTest::newRow("distinctCascadeOrderByThreeBlanks")
        << lines({u"Select distinct 行业名称2 from 行业代码"_s, u"where 行业名称1 = '服装'"_s,
                  u"order by   行业名称2"_s})
        << QStringList{u"query: Select distinct 行业名称2 from 行业代码 where 行业名称1 = '服装' order by 行业名称2"_s};
    QTest::newRow("loginJoinsTwoTables")
        << lines({u"Select * from 员工账号,组权限"_s, u"where 用户名称 ='张三'"_s, u"and 密码 ='1'"_s,
                  u"and 组名=所属组名"_s})
        << QStringList{u"query: Select * from 员工账号,组权限 where 用户名称 ='张三' and 密码 ='1' and 组名=所属组名"_s};
    QTest::newRow("duplicatesGroupByHaving")
        << u"select 公司名称, count(*) from 客户基本数据 group by 公司名称 having count(*)>1"_s
        << QStringList{u"query: select 公司名称, count(*) from 客户基本数据 group by 公司名称 having count(*)>1"_s};
    QTest::newRow("inAndBetween")
        << u"select * from 客户基本数据 where ID in (1,2,3) and 金额 between 1 and 5"_s
        << QStringList{u"query: select * from 客户基本数据 where ID in (1,2,3) and 金额 between 1 and 5"_s};
    QTest::newRow("caseLeftJoin")
        << u"select case when a.x = 1 then 'y' else 'n' end as c from 表一 a left outer join 表二 b on a.id = b.id"_s
        << QStringList{u"query: select case when a.x = 1 then 'y' else 'n' end as c from 表一 a left outer join "
                       u"表二 b on a.id = b.id"_s};

    // Search conditions.
    QTest::newRow("notLikeTwoBlanks")
        << lines({u"select * from  客户基本数据"_s, u"where 公司名称 not like  '%北京%'"_s})
        << QStringList{u"query: select * from 客户基本数据 where 公司名称 not like '%北京%'"_s};
    QTest::newRow("notEqualTwoBlanks")
        << lines({u"select * from  邮政编码"_s, u"where 省市 <>  '北京'"_s})
        << QStringList{u"query: select * from 邮政编码 where 省市 <> '北京'"_s};
    QTest::newRow("apostropheInValue")
        << u"select * from 客户基本数据 where 联系人='O''Brien'"_s
        << QStringList{u"query: select * from 客户基本数据 where 联系人='O''Brien'"_s};
    // Everything inside a string literal is copied unchanged: keywords, brackets, function names,
    // semicolons and comment markers.
    QTest::newRow("keywordsInsideStringUntouched")
        << u"select * from T where 备注 = 'select top 5 * into #x; [a] getdate() isnull(a,b) -- no comment'"_s
        << QStringList{u"query: select * from T where 备注 = 'select top 5 * into #x; [a] getdate() isnull(a,b) -- "
                       u"no comment'"_s};
    // A line break inside a string stays in it and starts no new statement.
    QTest::newRow("lineBreakInsideStringKept")
        << u"select * from T where 备注 = 'a\r\nselect b'"_s
        << QStringList{u"query: select * from T where 备注 = 'a\r\nselect b'"_s};
    // The N prefix is dropped, and the doubled apostrophe stays as it is.
    QTest::newRow("nationalString")
        << u"select * from T where 联系人 = N'张''三'"_s
        << QStringList{u"query: select * from T where 联系人 = '张''三'"_s};
    // [[] is a class holding only [, so it becomes a plain [. The ] that follows outside any class
    // stays as it is.
    QTest::newRow("likeClassOfOneCharacter")
        << u"select * from T where 公司名称 like '[[]特价]%'"_s
        << QStringList{u"query: select * from T where 公司名称 like '[特价]%'"_s};
    // Traced: [%] becomes \%, the plain backslash becomes \\, the last % stays a wildcard, and
    // ESCAPE '\' is added. The backslash has to be doubled because a T-SQL pattern treats it as an
    // ordinary character.
    QTest::newRow("likePercentInClassNeedsEscape")
        << u"select * from T where 备注 like '100[%]\\%'"_s
        << QStringList{u"query: select * from T where 备注 like '100\\%\\\\%' ESCAPE '\\'"_s};
    // !< becomes >= and !> becomes <=.
    QTest::newRow("notLessThan")
        << u"select * from T where a !< 3 and b !> 4"_s
        << QStringList{u"query: select * from T where a >= 3 and b <= 4"_s};

    // Names.
    QTest::newRow("bracketedNames")
        << u"select [客户 名称], [a]]b] from [订单 表]"_s
        << QStringList{u"query: select \"客户 名称\", \"a]b\" from \"订单 表\""_s};
    QTest::newRow("keywordInsideBracketsIsName")
        << u"select [top], [from] from [select]"_s
        << QStringList{u"query: select \"top\", \"from\" from \"select\""_s};
    QTest::newRow("doubleQuotedNameKept")
        << u"select \"a \"\"b\"\"\" from T"_s << QStringList{u"query: select \"a \"\"b\"\"\" from T"_s};
    // limit and temp are SQLite keywords, so they are quoted; 行 stays bare.
    QTest::newRow("nameThatSqliteReserves")
        << u"select limit, temp, 行 from T"_s << QStringList{u"query: select \"limit\", \"temp\", 行 from T"_s};
    QTest::newRow("commentsDropped")
        << lines({u"select * -- all"_s, u"from T /* x /* nested */ y */ where a=1"_s})
        << QStringList{u"query: select * from T where a=1"_s};

    // Functions and operators.
    QTest::newRow("isnullLenGetdate")
        << u"select isnull(a, '') , len(b), getdate(), CURRENT_TIMESTAMP from T"_s
        << QStringList{u"query: select ifnull(a, '') , length(rtrim(b,' ')), datetime('now','localtime'), "
                       u"datetime('now','localtime') from T"_s};
    // + becomes || when an operand is known to be text, such as a string literal. A parenthesised
    // group that is itself a concatenation counts as text for the + after it.
    QTest::newRow("plusOnTextIsConcatenation")
        << u"select '省' + 省市 + '市' as 地址 from T"_s
        << QStringList{u"query: select '省' || 省市 || '市' as 地址 from T"_s};
    QTest::newRow("plusAfterConcatenatedGroup")
        << u"select (a + 'x') + b from T"_s << QStringList{u"query: select (a || 'x') || b from T"_s};
    // With no text operand, + stays addition.
    QTest::newRow("plusOnNumbersStays")
        << u"select ID + 1, 金额*2 from T where ID+1 > 2"_s
        << QStringList{u"query: select ID + 1, 金额*2 from T where ID+1 > 2"_s};
    QTest::newRow("countDistinct")
        << u"select count(distinct 省市) from T"_s << QStringList{u"query: select count(distinct 省市) from T"_s};

    // Query result table and carry-over.
    QTest::newRow("searchIntoResultTableWithIndex")
        << lines({u"select  *  into #jianjie from"_s, u" (select * from  客户基本数据"_s,
                  u"where 公司名称 like '%北京%'"_s, u") as t"_s, u"create index ID索引 on #jianjie(ID)"_s})
        << QStringList{u"into \"#jianjie\" temp: select * from (select * from 客户基本数据 where 公司名称 like "
                       u"'%北京%' ) as t"_s,
                       u"command: CREATE INDEX temp.\"#jianjie_ID索引\" ON \"#jianjie\"(ID)"_s};
    QTest::newRow("multiTableSearchUnion")
        << lines({u"select  *  into #jianjie  from "_s, u"("_s, u"Select  * from 表一"_s, u"where 省市 = '北京'"_s,
                  u"union"_s, u"Select  * from 表二"_s, u"where 省市 = '北京'"_s, u") as t"_s,
                  u"create index ID索引 on #jianjie(ID)"_s})
        << QStringList{u"into \"#jianjie\" temp: select * from ( Select * from 表一 where 省市 = '北京' union "
                       u"Select * from 表二 where 省市 = '北京' ) as t"_s,
                       u"command: CREATE INDEX temp.\"#jianjie_ID索引\" ON \"#jianjie\"(ID)"_s};
    // In UPDATE … FROM, the target is taken out of the FROM list and only #2jianjie remains. The
    // comma that stood on its own line becomes ' , '.
    QTest::newRow("carryOverChangeStepOneText")
        << lines({u"select  *  into #2jianjie from"_s, u"(select * from #jianjie"_s, u"where ID=3"_s, u"or ID=5"_s,
                  u") as t"_s, u"update 客户基本数据 set "_s, u"公司名称=#2jianjie.公司名称"_s, u","_s,
                  u"联系人=#2jianjie.联系人"_s, u" from "_s, u"客户基本数据,#2jianjie"_s,
                  u"where 客户基本数据.ID=#2jianjie.id"_s})
        << QStringList{u"into \"#2jianjie\" temp: select * from (select * from \"#jianjie\" where ID=3 or ID=5 ) "
                       u"as t"_s,
                       u"command: update 客户基本数据 set 公司名称=\"#2jianjie\".公司名称 , "
                       u"联系人=\"#2jianjie\".联系人 from \"#2jianjie\" where 客户基本数据.ID=\"#2jianjie\".id"_s};
    QTest::newRow("updateFromWithoutTarget")
        << u"update T set f=S.f from S where T.ID=S.ID"_s
        << QStringList{u"command: update T set f=S.f from S where T.ID=S.ID"_s};
    // When the target is the whole FROM list, FROM is dropped entirely.
    QTest::newRow("updateFromOnlyTarget")
        << u"update T set f=1 from T where ID=2"_s << QStringList{u"command: update T set f=1 where ID=2"_s};
    // A set column qualified by the target loses its qualifier, and isnull in the value still
    // becomes ifnull.
    QTest::newRow("updateSetQualifiedByTarget")
        << u"update T set T.a = 1, b = isnull(b, 0)"_s
        << QStringList{u"command: update T set a = 1, b = ifnull(b, 0)"_s};
    // The parentheses around the select of an INSERT … SELECT are removed.
    QTest::newRow("carryOverNewRowsParenthesisedSelect")
        << lines({u"insert  into 客户基本数据"_s, u"("_s, u"公司名称"_s, u","_s, u"联系人"_s, u")"_s, u"(select "_s,
                  u"公司名称"_s, u","_s, u"联系人"_s, u" from #jianjie"_s, u"where ID > 12)"_s})
        << QStringList{u"command: insert into 客户基本数据 ( 公司名称 , 联系人 ) select 公司名称 , 联系人 from "
                       u"\"#jianjie\" where ID > 12"_s};
    QTest::newRow("insertSelectWithTop")
        << u"insert into T (a) (select top 5 a from S order by a)"_s
        << QStringList{u"command: insert into T (a) select a from S order by a LIMIT 5"_s};
    QTest::newRow("insertSelectWithoutParentheses")
        << lines({u"insert into T"_s, u"select * from #u"_s})
        << QStringList{u"command: insert into T select * from \"#u\""_s};
    QTest::newRow("insertValues")
        << u"insert into 表权限 (组名,表名) values ('管理员','客户基本数据'), (N'组', getdate())"_s
        << QStringList{u"command: insert into 表权限 (组名,表名) values ('管理员','客户基本数据'), ('组', "
                       u"datetime('now','localtime'))"_s};
    // INSERT without INTO, and DELETE without FROM further on, get the missing keyword added.
    QTest::newRow("insertWithoutInto")
        << u"insert T (a) values (1)"_s << QStringList{u"command: insert INTO T (a) values (1)"_s};
    QTest::newRow("carryOverDeleteStep")
        << lines({u"delete from 客户基本数据"_s, u"where id=3"_s, u"or  id=5"_s})
        << QStringList{u"command: delete from 客户基本数据 where id=3 or id=5"_s};
    QTest::newRow("deleteAllOddSpacing")
        << lines({u"DELETE   FROM 客户基本数据"_s, u"where 省市 = '北京'"_s, u""_s})
        << QStringList{u"command: DELETE FROM 客户基本数据 where 省市 = '北京'"_s};
    QTest::newRow("deleteWithoutFrom")
        << u"delete 表权限 where 组名='a'"_s << QStringList{u"command: delete FROM 表权限 where 组名='a'"_s};
    // Dropping a # table names the temp schema, so only the temporary table of that name can be
    // dropped.
    QTest::newRow("dropResultTable")
        << u"drop table #jianjie"_s << QStringList{u"command: DROP TABLE temp.\"#jianjie\""_s};

    // Table maintenance.
    QTest::newRow("newTableFromTemplate")
        << u"select top 0 *  into 新表 from  默认表结构"_s
        << QStringList{u"into \"新表\": select * from 默认表结构 LIMIT 0"_s};
    // Index names get their table name and an underscore in front. SQLite index names must be
    // unique across a schema, while T-SQL's only need to be unique within their table.
    QTest::newRow("indexNamedPerTable")
        << u"create index 省市索引 on 新表(省市)"_s
        << QStringList{u"command: CREATE INDEX \"新表_省市索引\" ON 新表(省市)"_s};
    // UNIQUE is kept, NONCLUSTERED is dropped, and the column list keeps the sort direction and
    // the quoting.
    QTest::newRow("uniqueNonclusteredIndex")
        << u"create unique nonclustered index k on T (a desc, [b c])"_s
        << QStringList{u"command: CREATE UNIQUE INDEX \"T_k\" ON T(a DESC, \"b c\")"_s};
    // The table.index form is turned into the same prefixed name that create index produced.
    QTest::newRow("dropIndexTableDotIndex")
        << u"drop index 新表.省市索引"_s << QStringList{u"command: DROP INDEX \"新表_省市索引\""_s};
    QTest::newRow("dropIndexOnTempTable")
        << u"drop index ID索引 on #u"_s << QStringList{u"command: DROP INDEX temp.\"#u_ID索引\""_s};
    QTest::newRow("dropTable") << u"drop table 新表"_s << QStringList{u"command: DROP TABLE 新表"_s};
    // A DROP TABLE naming several tables gives one statement for each table.
    QTest::newRow("dropTwoTablesIfExists")
        << u"drop table if exists a, [b c]"_s
        << QStringList{u"command: DROP TABLE IF EXISTS a"_s, u"command: DROP TABLE IF EXISTS \"b c\""_s};
    QTest::newRow("addTextField")
        << u"alter Table 客户基本数据 add 微信 varchar(60) null"_s
        << QStringList{u"command: ALTER TABLE 客户基本数据 ADD COLUMN 微信 varchar(60) NULL"_s};
    QTest::newRow("addNumberField")
        << u"alter Table 客户基本数据 add 积分 float"_s
        << QStringList{u"command: ALTER TABLE 客户基本数据 ADD COLUMN 积分 float"_s};
    // Each added field becomes its own ALTER TABLE … ADD COLUMN.
    QTest::newRow("addTwoFieldsTwoStatements")
        << u"alter table T add c1 int not null default 0, c2 nvarchar(10)"_s
        << QStringList{u"command: ALTER TABLE T ADD COLUMN c1 int NOT NULL DEFAULT 0"_s,
                       u"command: ALTER TABLE T ADD COLUMN c2 nvarchar(10)"_s};
    // SQLite's ALTER TABLE cannot change a column, so the change is reported as a rebuild. The
    // width is taken from varchar(100) as 100, and null adds no mark.
    QTest::newRow("alterColumnRebuildsTheTable")
        << u"alter Table 客户基本数据 alter COLUMN  联系人 varchar(100) null"_s
        << QStringList{u"rebuild: 客户基本数据.联系人 varchar(100) width 100"_s};
    QTest::newRow("dropField")
        << u"alter Table 客户基本数据 DROP column 微信"_s
        << QStringList{u"command: ALTER TABLE 客户基本数据 DROP COLUMN 微信"_s};
    // identity(1,1) primary key becomes INTEGER PRIMARY KEY AUTOINCREMENT. NULL, NOT NULL and
    // DEFAULT are upper-cased, and decimal(10, 2) loses its blank.
    QTest::newRow("createTableIdentityBecomesAutoincrement")
        << u"create table 访问记录 (ID int identity(1,1) primary key, 访问人 varchar(20) null, 访问日期 datetime, "
           u"金额 decimal(10, 2) not null default 0, 照片 image, 标记 bit default (1))"_s
        << QStringList{u"command: CREATE TABLE 访问记录 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 访问人 varchar(20) "
                       u"NULL, 访问日期 datetime, 金额 decimal(10,2) NOT NULL DEFAULT 0, 照片 image, 标记 bit "
                       u"DEFAULT (1))"_s};
    // A table-level primary key on the identity column is folded into the column, and the
    // constraint is dropped.
    QTest::newRow("createTableKeyConstraintOfIdentity")
        << u"create table T (ID int identity not null, a ntext, constraint pk primary key clustered (ID))"_s
        << QStringList{u"command: CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, a ntext)"_s};
    // A # table becomes CREATE TEMP TABLE. The getdate() default is wrapped in parentheses,
    // because SQLite accepts an expression as a default only in parentheses.
    QTest::newRow("createTempTable")
        << u"create table #t (ID int, a nvarchar(10), d datetime default getdate())"_s
        << QStringList{u"command: CREATE TEMP TABLE \"#t\" (ID int, a nvarchar(10), d datetime DEFAULT "
                       u"(datetime('now','localtime')))"_s};

    // Splitting.
    QTest::newRow("semicolonSplits")
        << u"delete from a; delete from b;"_s
        << QStringList{u"command: delete from a"_s, u"command: delete from b"_s};
    // A keyword that starts a statement splits even in the middle of a line.
    QTest::newRow("statementKeywordOnSameLineSplits")
        << u"drop table #u select * from T"_s
        << QStringList{u"command: DROP TABLE temp.\"#u\""_s, u"query: select * from T"_s};
    QTest::newRow("unionAllIsNoSplit")
        << lines({u"select a from T"_s, u"union all"_s, u"select a from S"_s})
        << QStringList{u"query: select a from T union all select a from S"_s};
    // An update at the start of a new line begins a new statement. The select inside parentheses
    // does not.
    QTest::newRow("updateAfterUpdateSplits")
        << lines({u"update T set a=1"_s, u"update S set b=2 where c in (select c from T)"_s})
        << QStringList{u"command: update T set a=1"_s, u"command: update S set b=2 where c in (select c from T)"_s};
}

void TestTsqlTranslator::conformance()
{
    QFETCH(QString, tsql);
    QFETCH(QStringList, expected);
    const Translation translation = translate(tsql, Target::Sqlite);
    // The translator's error is printed when a row fails, so the output shows why.
    QVERIFY2(translation.ok(), qPrintable(translation.error));
    QCOMPARE(describe(translation), expected);
}

// Each row gives part of the expected message and the piece of the text the message must quote.
// For an empty text that piece is an empty string, which any message contains.
void TestTsqlTranslator::refused_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("reason");  // part of the message
    QTest::addColumn<QString>("named");   // the statement the message names

    // The line number counts from 1, and the message quotes the whole offending line.
    QTest::newRow("unterminatedString")
        << lines({u"select * from T"_s, u"where 联系人='O'Brien'"_s}) << u"unterminated string at line 2"_s
        << u"where 联系人='O'Brien'"_s;
    QTest::newRow("unterminatedBracket") << u"select [a from T"_s << u"unterminated quoted name"_s << u"[a"_s;
    QTest::newRow("unterminatedComment") << u"select a /* from T"_s << u"unterminated comment"_s << u"/*"_s;
    QTest::newRow("missingParenthesis")
        << u"select * from (select * from T"_s << u"missing ')'"_s << u"select * from (select * from T"_s;
    QTest::newRow("strayParenthesis") << u"select a) from T"_s << u"unmatched ')'"_s << u"select a) from T"_s;
    QTest::newRow("strayCharacter") << u"select ? from T"_s << u"unexpected character '?'"_s << u"?"_s;
    // TOP forms with no LIMIT equivalent (PERCENT, WITH TIES, a variable), TOP in the first part
    // of a union, and misplaced OFFSET or FETCH are all refused.
    QTest::newRow("topPercent") << u"select top 10 percent * from T"_s << u"PERCENT"_s << u"top 10 percent"_s;
    QTest::newRow("topWithTies")
        << u"select top 1 with ties * from T order by a"_s << u"WITH TIES"_s << u"with ties"_s;
    QTest::newRow("topVariable") << u"select top (@n) * from T"_s << u"TOP needs a whole number"_s << u"@n"_s;
    QTest::newRow("topInsideUnion")
        << u"select top 1 a from T union select a from S"_s << u"TOP inside a UNION"_s << u"union"_s;
    QTest::newRow("topWithOffset")
        << u"select top 3 a from T order by a offset 1 rows"_s << u"TOP cannot be used with OFFSET"_s << u"top 3"_s;
    QTest::newRow("fetchWithoutOffset")
        << u"select a from T order by a fetch next 3 rows only"_s << u"FETCH needs OFFSET"_s << u"fetch next"_s;
    QTest::newRow("fetchWithoutOnly")
        << u"select a from T order by a offset 1 rows fetch next 3 rows"_s << u"FETCH NEXT n ROWS ONLY"_s
        << u"fetch next 3"_s;
    QTest::newRow("textAfterFetch")
        << u"select a from T order by a offset 1 rows fetch next 3 rows only desc"_s << u"nothing may follow"_s
        << u"only desc"_s;
    QTest::newRow("variable") << u"select * from T where a = @a"_s << u"variables"_s << u"@a"_s;
    QTest::newRow("execute") << u"exec sp_who"_s << u"not supported"_s << u"exec sp_who"_s;
    QTest::newRow("truncate") << u"truncate table T"_s << u"not supported"_s << u"truncate table T"_s;
    QTest::newRow("unknownFunction")
        << u"select substring(a, 1, 2) from T"_s << u"function substring"_s << u"substring"_s;
    QTest::newRow("convert") << u"select convert(int, a) from T"_s << u"CONVERT"_s << u"convert"_s;
    // + between text and a number, or over operands whose types cannot be told before a text
    // operand, is refused because neither || nor addition can be chosen.
    QTest::newRow("textPlusNumber") << u"select '1' + 1"_s << u"text and a number"_s << u"'1' + 1"_s;
    QTest::newRow("plusOfUnknownTypesBeforeText")
        << u"select a + b + 'x' from T"_s << u"may be text or numbers"_s << u"a + b + 'x'"_s;
    QTest::newRow("textPlusNextToMultiplication")
        << u"select 'a' + b * 2 from T"_s << u"other arithmetic"_s << u"'a' + b * 2"_s;
    QTest::newRow("doublePipeIsNotTsql") << u"select a || b from T"_s << u"operator ||"_s << u"a || b"_s;
    // Only single-character classes such as [%] or [[] are translated; a range class is refused.
    QTest::newRow("likeRangeClass")
        << u"select * from T where a like '[a-c]%'"_s << u"LIKE pattern classes"_s << u"[a-c]"_s;
    QTest::newRow("selectIntoInsideSubquery")
        << u"select * from (select * into #x from T) as t"_s << u"SELECT … INTO"_s << u"into #x"_s;
    QTest::newRow("aliasByAssignment")
        << u"select n = count(*) from T"_s << u"name = expression"_s << u"n = count(*)"_s;
    // UPDATE … FROM is accepted only when the target is neither aliased nor joined and every set
    // column belongs to it. DELETE with a second FROM is refused.
    QTest::newRow("updateAliasedTargetInFrom")
        << u"update T set a=1 from T t where t.b=2"_s << u"alias or join"_s << u"from T t"_s;
    QTest::newRow("updateJoinedTarget")
        << u"update T set a = S.a from S join T on T.id = S.id"_s << u"joining the target"_s << u"join T"_s;
    QTest::newRow("updateColumnOfOtherTable")
        << u"update T set S.a = 1 from S"_s << u"another table"_s << u"S.a = 1"_s;
    QTest::newRow("deleteWithJoin")
        << u"delete from T from T, S where T.id = S.id"_s << u"alias, a join"_s << u"from T, S"_s;
    // ## names are refused, while single # names are the temporary tables.
    QTest::newRow("globalTemporaryTable") << u"select * from ##x"_s << u"global temporary"_s << u"##x"_s;
    QTest::newRow("schemaQualifiedTable")
        << u"insert into dbo.T (a) values (1)"_s << u"with a schema"_s << u"dbo.T"_s;
    // IDENTITY is accepted only as (1,1), only on an integer column, and only without a second
    // primary key.
    QTest::newRow("identitySeedOtherThanOne")
        << u"create table T (ID int identity(100,1))"_s << u"IDENTITY other than (1,1)"_s << u"identity(100,1)"_s;
    QTest::newRow("identityOnText")
        << u"create table T (ID varchar(10) identity)"_s << u"IDENTITY on a column of type varchar"_s
        << u"varchar(10) identity"_s;
    QTest::newRow("secondPrimaryKeyBesideIdentity")
        << u"create table T (ID int identity, a int primary key)"_s << u"besides the IDENTITY"_s
        << u"a int primary key"_s;
    QTest::newRow("unknownColumnType") << u"create table T (a xml)"_s << u"type xml"_s << u"a xml"_s;
    QTest::newRow("maxSize") << u"create table T (a nvarchar(max))"_s << u"whole-number sizes"_s << u"(max)"_s;
    QTest::newRow("addConstraint")
        << u"alter table T add constraint u unique (a)"_s << u"constraint"_s << u"add constraint"_s;
    QTest::newRow("addIdentityColumn")
        << u"alter table T add n int identity(1,1)"_s << u"IDENTITY column can only"_s << u"identity(1,1)"_s;
    QTest::newRow("createView") << u"create view V as select 1"_s << u"CREATE"_s << u"create view V"_s;
    QTest::newRow("insertExec") << u"insert into T exec p"_s << u"INSERT … exec"_s << u"exec p"_s;
    QTest::newRow("filteredIndex")
        << u"create index i on T(a) where a > 1"_s << u"CREATE INDEX options"_s << u"where a > 1"_s;
    QTest::newRow("semicolonInsideParentheses") << u"select (1;2)"_s << u"operator ;"_s << u"(1;2)"_s;
    QTest::newRow("statementStartingWithParenthesis")
        << u"(select 1)"_s << u"not supported"_s << u"(select 1)"_s;
    // 300 nested parentheses go deeper than the translator allows, and the message quotes the
    // start of the text.
    QTest::newRow("nestingTooDeep")
        << u"select "_s + QString(300, u'(') + u"1"_s + QString(300, u')') << u"nested deeper"_s << u"select ((("_s;
    QTest::newRow("emptyText") << u"  -- nothing\r\n"_s << u"no SQL statement"_s << QString();
}

void TestTsqlTranslator::refused()
{
    QFETCH(QString, tsql);
    QFETCH(QString, reason);
    QFETCH(QString, named);
    const Translation translation = translate(tsql, Target::Sqlite);
    QVERIFY(!translation.ok());
    // A refused text must yield no statements at all, so nothing from it can be run.
    QVERIFY(translation.statements.isEmpty());
    QVERIFY2(translation.error.contains(reason), qPrintable(translation.error));
    QVERIFY2(translation.error.contains(named), qPrintable(translation.error));
}

// original keeps each statement exactly as written, with its blanks and inner line breaks, but
// without the CR LF that separates statements.
void TestTsqlTranslator::originalIsTheStatementText()
{
    const QString text = lines({u"drop table #u"_s, u"select  *  into #u from"_s, u"(select * from T) as t"_s,
                                u"create index ID索引 on #u(ID)"_s});
    const Translation translation = translate(text, Target::Sqlite);
    QVERIFY2(translation.ok(), qPrintable(translation.error));
    QCOMPARE(translation.statements.size(), 3);
    QCOMPARE(translation.statements.at(0).original, u"drop table #u"_s);
    QCOMPARE(translation.statements.at(1).original, lines({u"select  *  into #u from"_s, u"(select * from T) as t"_s}));
    QCOMPARE(translation.statements.at(2).original, u"create index ID索引 on #u(ID)"_s);
}

// One bad statement fails the whole text. The delete before it is not returned, and the message
// quotes only the failing statement.
void TestTsqlTranslator::failedStatementLeavesNothingToRun()
{
    const Translation translation =
        translate(lines({u"delete from 客户基本数据"_s, u"select * from T where a = @b"_s}), Target::Sqlite);
    QVERIFY(!translation.ok());
    QVERIFY(translation.statements.isEmpty());
    QVERIFY2(translation.error.contains(u"select * from T where a = @b"_s), qPrintable(translation.error));
    QVERIFY2(!translation.error.contains(u"delete"_s), qPrintable(translation.error));
}

void TestTsqlTranslator::postgresConformance_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("pageOneTopInsideSubquery")
        << lines({u"select top 3000 * from 客户基本数据"_s, u"where id>="_s, u"(select max(ID) from "_s,
                  u"(select top 1 ID from 客户基本数据  order by ID) as T)"_s, u" order by id"_s})
        << QStringList{u"query: select * from 客户基本数据 where id>= (select max(ID) from (select ID from "
                       u"客户基本数据 order by ID LIMIT 1) as T) order by id LIMIT 3000"_s};
    // PostgreSQL accepts OFFSET on its own, so no LIMIT is added.
    QTest::newRow("offsetWithoutFetch")
        << u"select a from T order by a offset 5 rows"_s << QStringList{u"query: select a from T order by a OFFSET 5"_s};
    QTest::newRow("offsetFetch")
        << u"select ID from T where ID<9 order by ID desc offset 2 rows fetch next 1 rows only"_s
        << QStringList{u"query: select ID from T where ID<9 order by ID desc LIMIT 1 OFFSET 2"_s};
    // LIKE becomes ILIKE to ignore case, and the left side is cast to text. ESCAPE '' turns off
    // PostgreSQL's default backslash escape, so the backslash stays a literal as in T-SQL.
    QTest::newRow("likeIgnoresCaseAndHasNoEscape")
        << lines({u"select * from  客户基本数据"_s, u"where 公司名称 not like  '%a\\b%'"_s})
        << QStringList{u"query: select * from 客户基本数据 where CAST(公司名称 AS text) not ILIKE '%a\\b%' ESCAPE ''"_s};
    QTest::newRow("likeExpressionPatternHasNoEscape")
        << u"select * from T where a like '%' + b + '%' and c = 1"_s
        << QStringList{u"query: select * from T where CAST(a AS text) ILIKE '%' || b || '%' ESCAPE '' and c = 1"_s};
    // An ESCAPE clause written in the text is kept as given.
    QTest::newRow("likeExplicitEscapeKept")
        << u"select * from T where a like 'x!%' escape '!'"_s
        << QStringList{u"query: select * from T where CAST(a AS text) ILIKE 'x!%' escape '!'"_s};
    // With a [%] class, the backslash escape is used instead: [%] becomes \% and ESCAPE '\' is
    // added.
    QTest::newRow("likePercentClassEscaped")
        << u"select * from T where 备注 like '100[%]%'"_s
        << QStringList{u"query: select * from T where CAST(备注 AS text) ILIKE '100\\%%' ESCAPE '\\'"_s};
    // The cast wraps any left operand, whether a qualified column, a concatenation or a bracketed
    // name, so numbers and dates are matched as text.
    QTest::newRow("likeOnNumberOrDateReadsItAsText")
        << u"select * from T where (T.金额 like '%5%' or isnull(x.d, '') + 'a' like 'b%') and [数量] not like '1%'"_s
        << QStringList{u"query: select * from T where (CAST(T.金额 AS text) ILIKE '%5%' ESCAPE '' or "
                       u"CAST(coalesce(x.d, '') || 'a' AS text) ILIKE 'b%' ESCAPE '') and CAST(\"数量\" AS text) not "
                       u"ILIKE '1%' ESCAPE ''"_s};
    // Quoted and bracketed names are lower-cased so they refer to the same tables as bare names.
    // The bare Abc is left for the server to fold.
    QTest::newRow("quotedNamesFoldLikeBareOnes")
        << u"select [ID], \"Name\", Abc from [My Table]"_s
        << QStringList{u"query: select \"id\", \"name\", Abc from \"my table\""_s};
    QTest::newRow("nameThatPostgresReserves")
        << u"select limit, offset, returning, 行 from T"_s
        << QStringList{u"query: select \"limit\", \"offset\", \"returning\", 行 from T"_s};
    // Folding reaches the into table and the index name: #Admin becomes #admin and the ID in the
    // prefix becomes id, while the indexed column stays as written.
    QTest::newRow("resultTableIsTemporaryWithIndex")
        << lines({u"select  *  into #Admin from"_s, u" (select * from  客户基本数据"_s,
                  u"where 公司名称 like '%北京%'"_s, u") as t"_s, u"create index ID索引 on #Admin(ID)"_s})
        << QStringList{u"into \"#admin\" temp: select * from (select * from 客户基本数据 where CAST(公司名称 AS text) ILIKE "
                       u"'%北京%' ESCAPE '' ) as t"_s,
                       u"command: CREATE INDEX \"#admin_id索引\" ON \"#admin\"(ID)"_s};
    // The pg_temp schema limits the drop to the session's own temporary table.
    QTest::newRow("dropResultTableOnlyTemporary")
        << u"drop table #jianjie"_s << QStringList{u"command: DROP TABLE pg_temp.\"#jianjie\""_s};
    QTest::newRow("dropIndexOfTemporaryTable")
        << u"drop index ID索引 on #u"_s << QStringList{u"command: DROP INDEX pg_temp.\"#u_id索引\""_s};
    QTest::newRow("carryOverUpdateFromWithoutTarget")
        << lines({u"update 客户基本数据 set "_s, u"公司名称=#2jianjie.公司名称"_s, u" from "_s,
                  u"客户基本数据,#2jianjie"_s, u"where 客户基本数据.ID=#2jianjie.id"_s})
        << QStringList{u"command: update 客户基本数据 set 公司名称=\"#2jianjie\".公司名称 from \"#2jianjie\" where "
                       u"客户基本数据.ID=\"#2jianjie\".id"_s};
    // Traced types: identity becomes GENERATED ALWAYS AS IDENTITY, datetime timestamp(3), decimal
    // numeric, image bytea, and bit boolean with defaults 1 and 0 as TRUE and FALSE. money becomes
    // numeric(19,4), bare varchar varchar(1), tinyint smallint, float(10) real and ntext text.
    QTest::newRow("createTableMapsTypes")
        << u"create table 访问记录 (ID int identity(1,1) primary key, 访问人 varchar(20) null, 访问日期 datetime, "
           u"金额 decimal(10, 2) not null default 0, 照片 image, 标记 bit default (1), 否 bit default 0, "
           u"金 money, 短 varchar, 小 tinyint, 浮 float(10), 长 ntext)"_s
        << QStringList{u"command: CREATE TABLE 访问记录 (ID integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, 访问人 "
                       u"varchar(20) NULL, 访问日期 timestamp(3), 金额 numeric(10,2) NOT NULL DEFAULT 0, 照片 bytea, "
                       u"标记 boolean DEFAULT TRUE, 否 boolean DEFAULT FALSE, 金 numeric(19,4), 短 varchar(1), 小 "
                       u"smallint, 浮 real, 长 text)"_s};
    QTest::newRow("createTempTableDefaultNow")
        << u"create table #t (a nvarchar(10), d datetime default getdate())"_s
        << QStringList{u"command: CREATE TEMP TABLE \"#t\" (a varchar(10), d timestamp(3) DEFAULT (LOCALTIMESTAMP(0)))"_s};
    QTest::newRow("addFieldMapsType")
        << u"alter Table 客户基本数据 add 积分 float, 已付 bit not null default 0"_s
        << QStringList{u"command: ALTER TABLE 客户基本数据 ADD COLUMN 积分 double precision"_s,
                       u"command: ALTER TABLE 客户基本数据 ADD COLUMN 已付 boolean NOT NULL DEFAULT FALSE"_s};
    // PostgreSQL changes the column in place, setting the type and then the nullability in one
    // ALTER TABLE.
    QTest::newRow("alterColumnChangesTypeInPlace")
        << u"alter Table 客户基本数据 alter COLUMN  联系人 varchar(100) null"_s
        << QStringList{u"command: ALTER TABLE 客户基本数据 ALTER COLUMN 联系人 TYPE varchar(100), ALTER COLUMN 联系人 "
                       u"DROP NOT NULL"_s};
    // The change to integer adds USING CAST so stored values are converted; the varchar change
    // above gets none.
    QTest::newRow("alterColumnNotNull")
        << u"alter table T alter column n int not null"_s
        << QStringList{u"command: ALTER TABLE T ALTER COLUMN n TYPE integer USING CAST(n AS integer), ALTER COLUMN n "
                       u"SET NOT NULL"_s};
    QTest::newRow("isnullLenGetdate")
        << u"select isnull(a, '') , len(b), getdate(), CURRENT_TIMESTAMP from T"_s
        << QStringList{u"query: select coalesce(a, '') , length(rtrim(CAST(b AS text), ' ')), LOCALTIMESTAMP(0), "
                       u"LOCALTIMESTAMP(0) from T"_s};
    QTest::newRow("newTableFromTemplate")
        << u"select top 0 *  into 新表 from  默认表结构"_s
        << QStringList{u"into \"新表\": select * from 默认表结构 LIMIT 0"_s};
}

void TestTsqlTranslator::postgresConformance()
{
    QFETCH(QString, tsql);
    QFETCH(QStringList, expected);
    const Translation translation = translate(tsql, Target::Postgres);
    QVERIFY2(translation.ok(), qPrintable(translation.error));
    QCOMPARE(describe(translation), expected);
}

void TestTsqlTranslator::postgresRefused_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("reason");

    // A bit default has to be a number to become TRUE or FALSE. After the type, ALTER COLUMN may
    // only give NULL or NOT NULL.
    QTest::newRow("bitDefaultNotANumber") << u"create table T (a bit default 'x')"_s << u"bit column"_s;
    QTest::newRow("alterColumnWithDefault")
        << u"alter table T alter column a int default 0"_s << u"NULL or NOT NULL only"_s;
}

void TestTsqlTranslator::postgresRefused()
{
    QFETCH(QString, tsql);
    QFETCH(QString, reason);
    const Translation translation = translate(tsql, Target::Postgres);
    QVERIFY(!translation.ok());
    QVERIFY2(translation.error.contains(reason), qPrintable(translation.error));
}

void TestTsqlTranslator::postgresLongIndexNamesStayApart()
{
    // PostgreSQL cuts names after 63 bytes; two long index names sharing their start must not meet.
    const QString table = QString(18, QChar(0x8868));
    QStringList names;
    for (const QString &index : {u"联系人地址索引"_s, u"联系人电话索引"_s}) {
        const Translation translation =
            translate(u"create index %1 on %2(a)"_s.arg(index, table), Target::Postgres);
        QVERIFY2(translation.ok(), qPrintable(translation.error));
        const QString sql = translation.statements.constFirst().sql;
        // section takes the text between the first and second double quote, which is the index
        // name.
        const QString name = sql.section(u'"', 1, 1);
        QVERIFY2(name.toUtf8().size() <= 63, qPrintable(name));
        names << name;
    }
    QVERIFY(names.at(0) != names.at(1));
}

// Each row gives a query and the quoted name of the table updateTableOfQuery must return. That is
// the table of the outer select, not of a subquery. For joined tables it is the first one, and for
// several statements it comes from the last.
void TestTsqlTranslator::updateTable_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("table");

    QTest::newRow("pageQueryNotSubquery")
        << lines({u"select top 3000 * from 客户基本数据"_s, u"where id>="_s, u"(select max(ID) from "_s,
                  u"(select top 1 ID from 表二  order by ID) as T)"_s, u" order by id"_s})
        << u"\"客户基本数据\""_s;
    QTest::newRow("resultTable") << u"select * from #jianjie where ID > 3"_s << u"\"#jianjie\""_s;
    QTest::newRow("bracketedTable") << u"Select top 0 * from [访问 记录]"_s << u"\"访问 记录\""_s;
    QTest::newRow("firstOfJoinedTables") << u"Select * from 员工账号,组权限 where 组名=所属组名"_s << u"\"员工账号\""_s;
    QTest::newRow("lastStatementOfText")
        << lines({u"drop table #x"_s, u"select * from 用户基本资料"_s}) << u"\"用户基本资料\""_s;
}

void TestTsqlTranslator::updateTable()
{
    QFETCH(QString, tsql);
    QFETCH(QString, table);
    // error starts non-empty, so the check after the call shows that success clears it.
    QString error = u"stale"_s;
    QCOMPARE(updateTableOfQuery(tsql, Target::Sqlite, &error), table);
    QVERIFY(error.isEmpty());
}

void TestTsqlTranslator::updateTableRefused_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("reason");

    // Without one plain table to edit (a derived table, a union, no FROM, a statement that is not
    // a select, or text that fails to parse), the name comes back empty and the error gives the
    // reason.
    QTest::newRow("derivedTable") << u"select * from (select * from T) as t"_s << u"derived table"_s;
    QTest::newRow("union") << u"select * from a union select * from b"_s << u"several selects"_s;
    QTest::newRow("noFrom") << u"select 1"_s << u"without FROM"_s;
    QTest::newRow("notAQuery") << u"delete from T"_s << u"not a select"_s;
    QTest::newRow("unterminatedString") << u"select * from T where a = 'x"_s << u"unterminated string"_s;
}

void TestTsqlTranslator::updateTableRefused()
{
    QFETCH(QString, tsql);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(updateTableOfQuery(tsql, Target::Sqlite, &error).isEmpty());
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// For SQLite every name is quoted, even a plain one. Brackets become quotes, an inner " is
// doubled, ]] becomes ], and an already quoted name is kept.
void TestTsqlTranslator::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("temporary") << u"#jianjie"_s << u"\"#jianjie\""_s;
    QTest::newRow("bracketed") << u"[a b]"_s << u"\"a b\""_s;
    QTest::newRow("chinese") << u"客户基本数据"_s << u"\"客户基本数据\""_s;
    QTest::newRow("quoteInsideDoubled") << u"a\"b"_s << u"\"a\"\"b\""_s;
    QTest::newRow("alreadyQuoted") << u"\"x y\""_s << u"\"x y\""_s;
    QTest::newRow("bracketInsideBracket") << u"[a]]b]"_s << u"\"a]b\""_s;
}

void TestTsqlTranslator::identifiers()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(targetIdentifier(name, Target::Sqlite), expected);
}

// For PostgreSQL the name is also lower-cased, but only ASCII letters, so Ä and the Chinese
// characters stay as they are.
void TestTsqlTranslator::postgresIdentifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upperCaseFolds") << u"ID"_s << u"\"id\""_s;
    QTest::newRow("temporaryFolds") << u"#Admin"_s << u"\"#admin\""_s;
    QTest::newRow("bracketedFolds") << u"[Sql语句]"_s << u"\"sql语句\""_s;
    QTest::newRow("nonAsciiUntouched") << u"Ä客户"_s << u"\"Ä客户\""_s;
}

void TestTsqlTranslator::postgresIdentifiers()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(targetIdentifier(name, Target::Postgres), expected);
}

JIANJIE_TEST_MAIN_CORE(TestTsqlTranslator)
#include "TestTsqlTranslator.moc"
