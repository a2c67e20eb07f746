/*
 * Builds the application's named ClientDatasets over one shared connection, gives the main ones
 * their commands, and attaches the record rules that check rights, stamp entering and changing
 * users, and ask before deletes. Helpers run ad-hoc SQL through s1 and runsql, keep a server clock
 * offset, build per-user temporary table names and map password-change failures to outcomes. The
 * rules read login and query state from m_session and write back into it (DataChanged,
 * ConfirmAnswer) and into changedResultIds and deletedResultIds. Permissions are read as boolean
 * columns of zh's current row, so zh must be open on the user's group row for any right to be
 * granted.
 */
#include "DataModule.h"

#include "Prompter.h"
#include "SqlText.h"

#include <functional>

namespace jianjie::data {

namespace {

using Verdict = ClientDataset::Verdict;

// Field holding the user who entered a row; enteredStamp writes it and the khzl post and delete
// rules compare it with the login user.
const QString recorder = QStringLiteral("录入");

// A number such as 0 converts to the non-empty text "0", so only null and empty text count as
// empty.
bool isEmptyValue(const QVariant &value) { return value.isNull() || value.toString().isEmpty(); }

} // namespace

DataModule::DataModule(QObject *parent)
    : QObject(parent)
    , khzl(makeDataset(QStringLiteral("khzl_dp")))
    , me(makeDataset(QStringLiteral("me_dp")))
    , s1(makeDataset(QStringLiteral("s1_dp")))
    , s2(makeDataset(QStringLiteral("s2_dp")))
    , s3(makeDataset(QStringLiteral("s3_dp")))
    , s4(makeDataset(QStringLiteral("s4_dp")))
    , zh(makeDataset(QStringLiteral("zh_dp")))
    , zidian(makeDataset(QStringLiteral("zidian_dp")))
    , ygzh(makeDataset(QStringLiteral("ygqx_dp")))
    , ygzm(makeDataset(QStringLiteral("zqx_dp")))
    , runsql(makeDataset(QStringLiteral("runsql_dp")))
    , fwjl(makeDataset(QStringLiteral("fwjl_dp")))
    , hydm(makeDataset(QStringLiteral("hydm_dp")))
    , Set_Table(makeDataset(QStringLiteral("Table_set_dp")))
    , post(makeDataset(QStringLiteral("post_dp")))
{
    // khzl fetches 500 rows per packet; the other datasets keep the default of -1 and fetch every
    // row on open. fwjl's "top 0" opens with field definitions and no rows, enough for appending
    // access records.
    khzl->setPacketRecords(500);
    khzl->setCommandText(QStringLiteral("select * from 客户基本数据"));
    me->setCommandText(QStringLiteral("Select * from 用户基本资料"));
    fwjl->setCommandText(QStringLiteral("Select top 0 * from 访问记录"));
    // The setters replace any earlier hook, so each event of each dataset ends up with the one
    // hook set here.
    attachRecordRules();
    attachOtherRules();
}

DataModule::~DataModule() = default;

ClientDataset *DataModule::makeDataset(const QString &provider)
{
    auto *dataset = new ClientDataset(&m_connection, provider, this);
    // The object name is the provider up to its first underscore: "khzl_dp" gives "khzl",
    // "Table_set_dp" gives "Table".
    dataset->setObjectName(provider.section(u'_', 0, 0));
    return dataset;
}

void DataModule::showMessage(const QString &text) { platform::Prompter::instance().showMessage(text); }

bool DataModule::confirm(const QString &text)
{
    // Reset first so the session never keeps the previous answer while the prompt is open.
    m_session.ConfirmAnswer = 0;
    const bool yes = platform::Prompter::instance().confirm(text);
    m_session.ConfirmAnswer = yes ? 1 : 0;
    return yes;
}

// Returns false, leaving the previous clock untouched, when the connection is closed, the reply
// has fewer than two parts, or the service throws.
bool DataModule::refreshServerClock()
{
    if (!m_connection.isOpen())
        return false;
    try {
        const QStringList clock = m_connection.call(QStringLiteral("getDateTime"));
        if (clock.size() < 2)
            return false;
        m_session.ServerDate = clock.at(0);
        m_session.ServerTime = clock.at(1);
        // If the text does not match this format the clock is invalid and serverNow returns a null
        // date-time.
        m_serverClock = QDateTime::fromString(clock.at(0) + u' ' + clock.at(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        m_sinceServerClock.start();
        return true;
    } catch (const ServiceException &) {
        return false;
    }
}

QDateTime DataModule::serverNow() const
{
    if (!m_serverClock.isValid())
        return {};
    // Server time at the last refresh plus local time elapsed since: fetched at 10:00:00 and 1500
    // ms later this gives 10:00:01.500.
    return m_serverClock.addMSecs(m_sinceServerClock.elapsed());
}

namespace {

// Keeps the user name usable inside a table name: underscores, ASCII letters and digits and
// non-ASCII letters pass, any other character becomes "_" plus four hex digits of its UTF-16 unit,
// so "a.b" becomes "a_002eb".
QString safeTableSuffix(const QString &user)
{
    QString safe;
    for (const QChar c : user) {
        if (c == u'_' || (c.unicode() < 128 ? c.isLetterOrNumber() : c.isLetter()))
            safe += c;
        else
            safe += QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return safe;
}

} // namespace

QString DataModule::resultTable() const { return u'#' + safeTableSuffix(m_session.LoginUser); }

// The "#2" prefix keeps this name apart from resultTable's "#" one for the same user.
QString DataModule::secondResultTable() const { return QStringLiteral("#2") + safeTableSuffix(m_session.LoginUser); }

bool DataModule::right(const QString &name) const
{
    // A closed or empty zh, or a right with no column, grants nothing.
    if (!zh->isOpen() || zh->isEmpty() || zh->fieldIndex(name) < 0)
        return false;
    return zh->fieldValue(name).toBool();
}

QString DataModule::groupName() const
{
    if (!zh->isOpen() || zh->isEmpty() || zh->fieldIndex(QStringLiteral("组名")) < 0)
        return {};
    return zh->fieldValue(QStringLiteral("组名")).toString();
}

void DataModule::openQuery(ClientDataset &dataset, const QStringList &lines)
{
    // Closed before the command text changes; open then runs the new text.
    dataset.close();
    dataset.setCommandText(SqlText::lines(lines));
    dataset.open();
}

qint64 DataModule::runStatement(const QStringList &lines)
{
    // execute requires a closed dataset, so any rows still held by runsql are dropped first.
    runsql->close();
    runsql->setCommandText(SqlText::lines(lines));
    return runsql->execute();
}

qint64 DataModule::queryNumber(const QStringList &lines)
{
    // Reuses s1, so whatever s1 held before is lost; the result is the first column of the first
    // row, or 0 when no row comes back.
    openQuery(*s1, lines);
    const qint64 value = s1->isEmpty() ? 0 : s1->value(0, 0).toLongLong();
    s1->close();
    return value;
}

int DataModule::saveDataset(ClientDataset &dataset)
{
    // The result is ignored: an edit a rule stopped stays open and is neither logged nor sent
    // here.
    dataset.checkBrowseMode();
    if (!dataset.hasChanges())
        return 0;
    const int refused = dataset.applyUpdates();
    // A refresh would drop what the user typed into the refused rows.
    if (refused == 0)
        dataset.refresh();
    return refused;
}

namespace {

PasswordChange::Outcome passwordOutcome(const std::function<void()> &call)
{
    // Only ServiceException is mapped; any other exception passes to the caller.
    try {
        call();
        return PasswordChange::Outcome::Changed;
    } catch (const ServiceException &e) {
        switch (e.error().kind) {
        case ServiceErrorKind::WrongAccount:
            return PasswordChange::Outcome::WrongOldPassword;
        case ServiceErrorKind::NotPermitted:
            return PasswordChange::Outcome::NotPermitted;
        case ServiceErrorKind::TooManyAttempts:
            return PasswordChange::Outcome::TooManyAttempts;
        default:
            return PasswordChange::Outcome::Failed;
        }
    }
}

} // namespace

PasswordChange::Outcome DataModule::setPassword(const QString &user, const QString &newPassword)
{
    return passwordOutcome([&] { m_connection.setPassword(user, newPassword); });
}

PasswordChange::Outcome DataModule::changeOwnPassword(const QString &oldPassword, const QString &newPassword)
{
    const auto outcome = passwordOutcome([&] { m_connection.changeOwnPassword(oldPassword, newPassword); });
    // The stored password follows only a confirmed change, so a failed attempt keeps the working
    // one.
    if (outcome == PasswordChange::Outcome::Changed)
        m_session.LoginPassword = newPassword;
    return outcome;
}

void DataModule::appendAccessRecord(const QString &content, const QString &sql)
{
    if (!fwjl->isOpen())
        fwjl->open();
    // append returns false when a rule stopped the insert; then no record is written.
    if (!fwjl->append())
        return;
    fwjl->setFieldValue(QStringLiteral("访问内容"), content);
    if (!sql.isEmpty())
        fwjl->setFieldValue(QStringLiteral("sql语句"), sql);
    // fwjl's before-post rule discards a row with empty 访问内容, so post returns false and nothing is
    // sent; rows the server refuses stay in the log for the next apply.
    if (fwjl->post())
        fwjl->applyUpdates();
}

QString DataModule::positionOf(const ClientDataset &dataset) const
{
    // Shows "3/120" for the third of 120 rows and "0/0" when empty; the count covers fetched rows
    // and any row being inserted.
    return QStringLiteral("%1/%2").arg(dataset.recordNumber()).arg(dataset.recordCount());
}

DataModule::FieldStamp DataModule::enteredStamp() const
{
    // 录入日期 is whatever refreshServerClock last stored, which may be stale or empty.
    return {{recorder, m_session.LoginUser},
            {QStringLiteral("录入组"), groupName()},
            {QStringLiteral("录入日期"), m_session.ServerDate},
            {QStringLiteral("密级"), 0},
            {QStringLiteral("对勾"), QStringLiteral("√")}};
}

DataModule::FieldStamp DataModule::changedStamp() const
{
    return {{QStringLiteral("修改"), m_session.LoginUser}, {QStringLiteral("修改日期"), m_session.ServerDate}};
}

void DataModule::attachRecordRules()
{
    // Stop here leaves no insert open, so the user sees only the message.
    khzl->setBeforeInsert([this](ClientDataset &) {
        if (!right(QStringLiteral("录入数据"))) {
            showMessage(QStringLiteral("无权录入新数据！"));
            return Verdict::Stop;
        }
        return Verdict::Proceed;
    });
    khzl->setAfterInsert([this](ClientDataset &ds) {
        for (const auto &[field, value] : enteredStamp())
            ds.setFieldValue(field, value);
    });
    // A refused edit is undone in front of the user, so the refusal is said, never silent.
    khzl->setBeforePost([this](ClientDataset &ds) {
        // A row this user just inserted carries their name in 录入 from the after-insert stamp, so
        // it passes this check; new rows still need 修改数据 below.
        if (!right(QStringLiteral("修改他人数据")) && ds.fieldValue(recorder).toString() != m_session.LoginUser) {
            showMessage(QStringLiteral("无权修改他人数据！"));
            return Verdict::Discard;
        }
        if (!right(QStringLiteral("修改数据"))) {
            showMessage(QStringLiteral("无权修改数据！"));
            return Verdict::Discard;
        }
        for (const auto &[field, value] : changedStamp())
            ds.setFieldValue(field, value);
        const QVariant id = ds.fieldValue(QStringLiteral("ID"));
        // New rows have no ID yet and are skipped; in query mode, edited rows with IDs up to
        // TempMaxID are listed for the result table.
        if (m_session.QueryMode && !isEmptyValue(id) && id.toLongLong() <= m_session.TempMaxID)
            changedResultIds << QString::number(id.toLongLong());
        return Verdict::Proceed;
    });
    const auto markChanged = [this](ClientDataset &) { m_session.DataChanged = true; };
    khzl->setAfterPost(markChanged);
    khzl->setAfterDelete(markChanged);
    khzl->setBeforeDelete([this](ClientDataset &ds) {
        if (!right(QStringLiteral("删除他人数据")) && ds.fieldValue(recorder).toString() != m_session.LoginUser) {
            showMessage(QStringLiteral("无权删除他人数据！"));
            return Verdict::Stop;
        }
        if (!right(QStringLiteral("删除数据"))) {
            showMessage(QStringLiteral("无权删除数据！"));
            return Verdict::Stop;
        }
        // The question is asked only once both rights checks pass.
        if (!confirm(QStringLiteral("删除当前客户数据记录?")))
            return Verdict::Stop;
        const QVariant id = ds.fieldValue(QStringLiteral("ID"));
        // Deleted rows with IDs up to TempMaxID are listed whether or not query mode is on, unlike
        // edits.
        if (!isEmptyValue(id) && id.toLongLong() <= m_session.TempMaxID)
            deletedResultIds << QString::number(id.toLongLong());
        return Verdict::Proceed;
    });
    const auto positionChanged = [this](ClientDataset &) { emit khzlPositionChanged(); };
    khzl->setAfterOpen(positionChanged);
    khzl->setAfterScroll(positionChanged);
}

void DataModule::attachOtherRules()
{
    // Builds one before-delete hook per question, capturing the question text by value.
    auto confirmDelete = [this](const QString &question) {
        return [this, question](ClientDataset &) { return confirm(question) ? Verdict::Proceed : Verdict::Stop; };
    };
    auto showPosition = [this](ClientDataset &ds) { emit positionText(positionOf(ds)); };

    me->setAfterInsert([this](ClientDataset &) {
        if (!m_session.InputWindowOpen)
            emit senderInputRequested();
    });
    me->setBeforeDelete(confirmDelete(QStringLiteral("删除当前发信人数据记录?")));
    me->setAfterScroll(showPosition);
    hydm->setAfterScroll(showPosition);
    post->setAfterScroll(showPosition);
    hydm->setBeforeDelete(confirmDelete(QStringLiteral("删除当前行业代码记录?")));

    zidian->setAfterInsert([this](ClientDataset &ds) { ds.setFieldValue(QStringLiteral("字段名称"), m_session.DictFieldName); });

    // A new account takes its 所属组名 from ygzm's current row, so there must be one.
    ygzh->setBeforeInsert([this](ClientDataset &) { return ygzm->isEmpty() ? Verdict::Stop : Verdict::Proceed; });
    ygzh->setAfterInsert([this](ClientDataset &ds) {
        ds.setFieldValue(QStringLiteral("用户名称"), QStringLiteral("新用户"));
        ds.setFieldValue(QStringLiteral("查询宽度"), 150);
        ds.setFieldValue(QStringLiteral("查询输入"), false);
        ds.setFieldValue(QStringLiteral("下载速度"), 1000);
        ds.setFieldValue(QStringLiteral("所属组名"), ygzm->fieldValue(QStringLiteral("组名")));
    });
    // 密码 is no field of the row: the server keeps it, and it is set through the server.
    ygzh->setBeforePost([this](ClientDataset &ds) {
        // Checked in order; the first empty field gives its message and Stop leaves the row open
        // for correction.
        const std::pair<const char16_t *, const char16_t *> required[] = {
            {u"用户名称", u"用户名称不能为空！"}, {u"所属组名", u"所属组名不能为空！"}};
        for (const auto &[field, message] : required) {
            if (isEmptyValue(ds.fieldValue(QString::fromUtf16(field)))) {
                showMessage(QString::fromUtf16(message));
                return Verdict::Stop;
            }
        }
        return Verdict::Proceed;
    });
    ygzh->setBeforeDelete([this](ClientDataset &ds) {
        // Refuses to delete the only row shown; these datasets fetch every row on open, so that is
        // the last account.
        if (ds.recordCount() == 1) {
            showMessage(QStringLiteral("只要有一个账号！"));
            return Verdict::Stop;
        }
        return confirm(QStringLiteral("删除当前帐户记录?")) ? Verdict::Proceed : Verdict::Stop;
    });

    ygzm->setAfterInsert([](ClientDataset &ds) {
        ds.setFieldValue(QStringLiteral("组名"), QStringLiteral("新组名"));
        const QStringList granted{QStringLiteral("录入数据"), QStringLiteral("查询数据"), QStringLiteral("修改数据"),
                                  QStringLiteral("限制查询")};
        const QStringList withheld{
            QStringLiteral("管理员"),   QStringLiteral("导入数据"),         QStringLiteral("导出数据"),
            QStringLiteral("删除数据"), QStringLiteral("清空数据"),         QStringLiteral("创建新表"),
            QStringLiteral("删除旧表"), QStringLiteral("修改结构"),         QStringLiteral("合并去重"),
            QStringLiteral("打印信封"), QStringLiteral("打印名录列表"),     QStringLiteral("修改一列字段内容"),
            QStringLiteral("组内共享"), QStringLiteral("修改他人数据"),     QStringLiteral("修改行业代码"),
            QStringLiteral("删除他人数据")};
        // Each permission column is looked up first, so a group table lacking one of them still
        // accepts the new row.
        for (const QString &name : granted)
            if (ds.fieldIndex(name) >= 0)
                ds.setFieldValue(name, true);
        for (const QString &name : withheld)
            if (ds.fieldIndex(name) >= 0)
                ds.setFieldValue(name, false);
        ds.setFieldValue(QStringLiteral("查看密级"), 0);
        ds.setFieldValue(QStringLiteral("显示数据"), 1000);
    });
    ygzm->setBeforePost([this](ClientDataset &ds) {
        if (isEmptyValue(ds.fieldValue(QStringLiteral("组名")))) {
            showMessage(QStringLiteral("组名不能为空！"));
            return Verdict::Stop;
        }
        return Verdict::Proceed;
    });
    ygzm->setBeforeDelete([this](ClientDataset &ds) {
        if (ds.recordCount() == 1) {
            showMessage(QStringLiteral("只要有一个组名！"));
            return Verdict::Stop;
        }
        return confirm(QStringLiteral("删除当前组记录?")) ? Verdict::Proceed : Verdict::Stop;
    });

    fwjl->setAfterInsert([this](ClientDataset &ds) {
        // If the refresh fails the previously stored date and time are stamped.
        refreshServerClock();
        ds.setFieldValue(QStringLiteral("访问人"), m_session.LoginUser);
        ds.setFieldValue(QStringLiteral("访问日期"), m_session.ServerDate);
        ds.setFieldValue(QStringLiteral("访问时间"), m_session.ServerTime);
    });
    fwjl->setBeforePost([](ClientDataset &ds) {
        // Discard cancels the insert, so an empty access record never stays in view or in the log.
        return isEmptyValue(ds.fieldValue(QStringLiteral("访问内容"))) ? Verdict::Discard : Verdict::Proceed;
    });
}

} // namespace jianjie::data
