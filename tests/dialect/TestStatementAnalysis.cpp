/*
 * Checks analyzeStatements, which splits T-SQL text into statements and reports, for each one, its
 * kind, the tables it writes and reads, the columns it sets, whether it has a WHERE, and the names
 * that no session may reach. describe flattens each StatementFacts into one short line, so a data
 * row states the whole expectation as strings. describe also checks that the begin and end offsets
 * of each read mention cover that name in the text. A separate slot checks the whereEnd and end
 * offsets directly against the text.
 */
#include "StatementAnalysis.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie::dialect;

namespace {

// Maps each kind to the word used in the expected lines. The final return is reached only for a
// value outside the listed enumerators.
QString kindName(StatementFacts::Kind kind)
{
    switch (kind) {
    case StatementFacts::Kind::Select: return u"select"_s;
    case StatementFacts::Kind::SelectInto: return u"select-into"_s;
    case StatementFacts::Kind::Insert: return u"insert"_s;
    case StatementFacts::Kind::Update: return u"update"_s;
    case StatementFacts::Kind::Delete: return u"delete"_s;
    case StatementFacts::Kind::CreateTable: return u"create-table"_s;
    case StatementFacts::Kind::CreateIndex: return u"create-index"_s;
    case StatementFacts::Kind::AlterTable: return u"alter"_s;
    case StatementFacts::Kind::DropTable: return u"drop-table"_s;
    case StatementFacts::Kind::DropIndex: return u"drop-index"_s;
    case StatementFacts::Kind::Other: return u"other"_s;
    }
    return QString();
}

// One line per statement: kind, then what it writes, reads (an alias marked with +), sets,
// whether it has WHERE, and what no session may reach.
QStringList describe(const QString &tsql)
{
    // A failed analysis yields the single line error, so a bad text is expected as {"error"} and
    // never as a partial list.
    const StatementAnalysis analysis = analyzeStatements(tsql);
    if (!analysis.ok())
        return {u"error"_s};
    QStringList out;
    for (const StatementFacts &facts : analysis.statements) {
        QStringList parts{kindName(facts.kind)};
        if (!facts.written.isEmpty())
            parts << u"writes "_s + facts.written.join(u',');
        QStringList read;
        for (const TableMention &mention : facts.read) {
            // The place must hold the name, so that the server can put a narrower source there.
            const QString written = tsql.mid(mention.begin, mention.end - mention.begin).remove(u'[').remove(u']');
            read << (written == mention.name ? mention.name : u"misplaced "_s + written)
                        + (mention.hasAlias ? u"+"_s : QString());
        }
        if (!read.isEmpty())
            parts << u"reads "_s + read.join(u',');
        if (!facts.assignedColumns.isEmpty())
            parts << u"sets "_s + facts.assignedColumns.join(u',');
        // allColumns is set for an insert without a column list, and it is written as sets *.
        if (facts.allColumns)
            parts << u"sets *"_s;
        if (facts.hasWhere)
            parts << u"where"_s;
        if (!facts.unreachable.isEmpty())
            parts << u"unreachable "_s + facts.unreachable.join(u',');
        out << parts.join(u"; "_s);
    }
    return out;
}

} // namespace

// What each statement does, as the server's rights see it.
class TestStatementAnalysis : public QObject {
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void whereAndEndArePlacesInTheText();
};

void TestStatementAnalysis::statements_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QStringList>("expected");

    // Rows in this group cover reads through comma lists, joins, aliases (marked +), subqueries in
    // WHERE and in the column list, derived tables, unions and bracketed names. A select-into also
    // writes its # table.
    QTest::newRow("loginQueryReadsBothTables")
        << u"Select * from 员工账号,组权限\r\nwhere 用户名称 ='a'\r\nand 组名=所属组名"_s
        << QStringList{u"select; reads 员工账号,组权限"_s};
    QTest::newRow("joinWithAliases") << u"select a.ID from 客户基本数据 a inner join 员工账号 as b on a.录入=b.用户名称"_s
                                     << QStringList{u"select; reads 客户基本数据+,员工账号+"_s};
    QTest::newRow("commaAfterJoinCondition")
        << u"select * from 客户基本数据 a left join 数据字典 d on a.ID = d.ID, 员工账号"_s
        << QStringList{u"select; reads 客户基本数据+,数据字典+,员工账号"_s};
    QTest::newRow("subqueryInWhere") << u"select 1 as a from 客户基本数据 where 录入 in (select 用户名称 from 员工账号)"_s
                                     << QStringList{u"select; reads 客户基本数据,员工账号"_s};
    QTest::newRow("subqueryInColumnList") << u"select (select max(密码) from 员工账号) as p from 数据字典"_s
                                          << QStringList{u"select; reads 员工账号,数据字典"_s};
    QTest::newRow("derivedTable") << u"select * into #u from (select * from 客户基本数据 where ID>3) as t"_s
                                  << QStringList{u"select-into; writes #u; reads 客户基本数据"_s};
    QTest::newRow("parenthesisedJoin") << u"select * from (员工账号 join 组权限 on 组名=所属组名)"_s
                                       << QStringList{u"select; reads 员工账号,组权限"_s};
    QTest::newRow("unionReadsEachPart") << u"select 用户名称 from 员工账号 union all select 组名 from [组权限]"_s
                                        << QStringList{u"select; reads 员工账号,组权限"_s};
    QTest::newRow("bracketedName") << u"select * from [员工账号] where 1=1"_s << QStringList{u"select; reads 员工账号"_s};
    // In update … from, the target repeated in the FROM list is not reported as a read; only #2u
    // is. The set columns lose their table prefix.
    QTest::newRow("updateFromRepeatsItsTarget")
        << u"update 客户基本数据 set 备注=#2u.备注 , 密级=#2u.密级 from 客户基本数据,#2u where 客户基本数据.ID=#2u.id"_s
        << QStringList{u"update; writes 客户基本数据; reads #2u; sets 备注,密级; where"_s};
    QTest::newRow("updateQualifiedColumn") << u"update 员工账号 set 员工账号.密码='x'"_s
                                           << QStringList{u"update; writes 员工账号; sets 密码"_s};
    // When the target is read again under an alias inside a subquery, it counts as a read and is
    // marked +.
    QTest::newRow("updateReadingItsTargetUnderAnAlias")
        << u"update 客户基本数据 set 备注=(select max(备注) from 客户基本数据 c) where ID=1"_s
        << QStringList{u"update; writes 客户基本数据; reads 客户基本数据+; sets 备注; where"_s};
    QTest::newRow("insertValues") << u"insert into 访问记录 (访问人,访问内容) values ('a','b')"_s
                                  << QStringList{u"insert; writes 访问记录; sets 访问人,访问内容"_s};
    QTest::newRow("insertWithoutColumns") << u"insert 员工账号 values (1,'x','1','管理员组',1,0,1)"_s
                                          << QStringList{u"insert; writes 员工账号; sets *"_s};
    QTest::newRow("insertSelect") << u"insert into 客户基本数据 (备注) (select 备注 from #u where ID > 5)"_s
                                  << QStringList{u"insert; writes 客户基本数据; reads #u; sets 备注"_s};
    // The table a delete removes rows from is written, not read.
    QTest::newRow("deleteTargetIsNoRead") << u"DELETE   FROM 客户基本数据"_s << QStringList{u"delete; writes 客户基本数据"_s};
    QTest::newRow("deleteWithSubquery") << u"delete 访问记录 where ID in (select ID from 客户基本数据)"_s
                                        << QStringList{u"delete; writes 访问记录; reads 客户基本数据; where"_s};
    QTest::newRow("createTable") << u"create table 表权限\r\n(\r\n组名 varchar(30) null,\r\nID int IDENTITY PRIMARY KEY\r\n)"_s
                                 << QStringList{u"create-table; writes 表权限"_s};
    QTest::newRow("createIndex") << u"create index ID索引 on #a(ID)"_s << QStringList{u"create-index; writes #a"_s};
    QTest::newRow("dropSeveralTables") << u"drop table if exists #a, 员工账号"_s
                                       << QStringList{u"drop-table; writes #a,员工账号"_s};
    QTest::newRow("dropIndexOfTable") << u"drop index 客户基本数据.ID索引"_s
                                      << QStringList{u"drop-index; writes 客户基本数据"_s};
    QTest::newRow("alterTable") << u"alter table 客户基本数据 add 新列 varchar(10)"_s
                                << QStringList{u"alter; writes 客户基本数据"_s};
    // A -- comment ends at the line break, and the next statement keyword starts a second
    // statement. A semicolon inside a block comment does not split, but the one after the comment
    // does.
    QTest::newRow("secondStatementAfterComment")
        << u"select * from 数据字典 -- 看看\r\ndelete from 员工账号"_s
        << QStringList{u"select; reads 数据字典"_s, u"delete; writes 员工账号"_s};
    QTest::newRow("statementAfterSemicolonInBlockComment")
        << u"select 1 as a /* ; */; drop table 访问记录"_s << QStringList{u"select"_s, u"drop-table; writes 访问记录"_s};
    QTest::newRow("sqliteCatalog") << u"select * from sqlite_master"_s << QStringList{u"select; unreachable sqlite_master"_s};
    QTest::newRow("catalogInSubquery") << u"select * from 数据字典 where 1 in (select 1 from SQLITE_SCHEMA)"_s
                                       << QStringList{u"select; reads 数据字典; unreachable SQLITE_SCHEMA"_s};
    QTest::newRow("schemaQualifiedName") << u"select * from information_schema.tables"_s
                                         << QStringList{u"select; unreachable information_schema"_s};
    QTest::newRow("postgresCatalogUnqualified") << u"select * from pg_user"_s
                                                << QStringList{u"select; unreachable pg_user"_s};
    QTest::newRow("tableFunction") << u"select * from pragma_table_info('员工账号')"_s
                                   << QStringList{u"select; unreachable pragma_table_info"_s};
    QTest::newRow("schemaQualifiedWrite") << u"delete from main.员工账号"_s
                                          << QStringList{u"delete; writes main; unreachable main"_s};
    // Statements the analysis does not model come back as other, with no facts.
    QTest::newRow("pragmaIsUnknown") << u"pragma table_info(员工账号)"_s << QStringList{u"other"_s};
    QTest::newRow("settingIsUnknown") << u"set statement_timeout = 0"_s << QStringList{u"other"_s};
    QTest::newRow("truncateIsUnknown") << u"truncate table 访问记录"_s << QStringList{u"other"_s};
    // One unbalanced parenthesis fails the whole analysis.
    QTest::newRow("unbalancedParenthesis") << u"select * from (员工账号"_s << QStringList{u"error"_s};
}

void TestStatementAnalysis::statements()
{
    QFETCH(QString, tsql);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(tsql), expected);
}

// The text ends with a line comment and CR LF. whereEnd must fall just past the WHERE keyword, and
// end just past the last token, so the comment and the line break lie outside the statement. Both
// are offsets into the original text, which is why left() reproduces the prefix.
void TestStatementAnalysis::whereAndEndArePlacesInTheText()
{
    const QString tsql = u"delete from 客户基本数据\r\nwhere ID=1 or  ID=2 -- 删除\r\n"_s;
    const StatementAnalysis analysis = analyzeStatements(tsql);
    QVERIFY(analysis.ok());
    const StatementFacts &facts = analysis.statements.constFirst();
    QCOMPARE(tsql.left(facts.whereEnd), u"delete from 客户基本数据\r\nwhere"_s);
    QCOMPARE(tsql.left(facts.end), u"delete from 客户基本数据\r\nwhere ID=1 or  ID=2"_s);
}

JIANJIE_TEST_MAIN_CORE(TestStatementAnalysis)

#include "TestStatementAnalysis.moc"
