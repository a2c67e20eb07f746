/*
 * Drives the record input window through its widgets on a record table seeded once per test case.
 * It checks the layout, which fields become rows, Enter navigation and saving, the query input
 * with its duplicate window, dictionary and classification editing, and the opening command. Each
 * test gets a temporary program folder holding the set/ list files, a scripted prompter, and a
 * fresh Desk opened on the table, with query input switched off on the server for every account.
 * The window reaches its page only through the RecordEntryDesk callbacks built by desk(), which
 * count saves and log search and page calls. Modal windows are checked by a zero-time timer armed
 * with onModalWindow before the step that opens them.
 */
#include "DBComboBox.h"
#include "DataModule.h"
#include "Desk.h"
#include "EditRows.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "RecordEntryCommands.h"
#include "RecordInputWindow.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using data::ClientDataset;
using entry::ui::DBComboBox;
using entry::ui::RecordInputWindow;

namespace {

const QString table = u"录入表"_s;

// Lists the item texts of a combo box in its own order, and tests sort the result wherever the
// server's order is not fixed.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Runs `check` on the modal window that the next step opens, then closes it.
void onModalWindow(QObject *context, bool *ran, const std::function<void(QWidget *)> &check)
{
    // The opening step blocks in the modal window's event loop, and the zero timer fires inside
    // that loop. QVERIFY here returns only from the lambda, so callers check ran afterwards.
    QTimer::singleShot(0, context, [ran, check] {
        QWidget *window = QApplication::activeModalWidget();
        QVERIFY(window);
        *ran = true;
        check(window);
        // The check may already have closed the window through one of its buttons, so it is closed
        // here only if it is still shown.
        if (window->isVisible())
            window->close();
    });
}

} // namespace

// The record input window on a record table, as 输入客户数据 opens it.
class RecordInputWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowIsBuilt();
    void rowsFollowTheFieldList_data();
    void rowsFollowTheFieldList();
    void enterWalksDownAndStartsTheNextRecord();
    void enterOnTheLastRowSavesWithQueryInput();
    void queryInputWithoutMatchStartsOneRecord();
    void queryInputShowsTheMatchesReadOnly_data();
    void queryInputShowsTheMatchesReadOnly();
    void returnDropsOnlyABlankRecord_data();
    void returnDropsOnlyABlankRecord();
    void rowsAreBuiltOnce();
    void selectionFieldsOfferAndEditTheDictionary();
    void countyFollowsTheProvince_data();
    void countyFollowsTheProvince();
    void classificationRowLevelByLevel();
    void classificationDoubleClickEditsItsLevel();
    void queryInputChoiceIsStored();
    void searchAndPagesLeaveNoBlankRecord();
    void multiTableResultHasNoQueryInput();
    void commandOpensTheWindowOnANewRecord();
    void screenshot();

private:
    // With newRecord false the window opens without startRecord, which leaves khzl in the state it
    // was in.
    void openWindow(bool newRecord = true);
    // qFatal ends the whole run rather than failing one test, so a missing control stops the run
    // at once.
    template<typename T>
    T *control(const QString &name)
    {
        auto *object = m_window->findChild<T *>(name);
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    entry::ui::EditRows &rows() { return m_window->rows(); }
    QStringList rowFields();
    void writeList(const QString &name, const QStringList &lines);
    void type(QWidget *box, const QString &text);
    void enterQuery(const QString &field, const QString &text);
    entry::ui::RecordEntryDesk desk();

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<test::Desk> m_desk;
    std::unique_ptr<RecordInputWindow> m_window;
    // Counts the calls the window makes to the save callback of desk().
    int m_saves = 0;
    // Search, first-page and last-page calls, in the order the window made them.
    QStringList m_calls;
    // Returned by the last callback of desk(), and reset to false by init.
    bool m_multiTable = false;
};

void RecordInputWindowTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    // Two names contain 小王 for the duplicate window, with distinct 录入 and 修改 stamps to show. The
    // 行业代码 rows give 茶叶 two second levels and 茶具 no third level.
    test::makeRecordTable(m_server->host(), table, 0);
    test::runAsOtherDesk(
        m_server->host(),
        {u"insert into 录入表 (买家昵称,手机,录入,修改) values ('茶友小王','13900000001','张三','李四')"_s,
         u"insert into 录入表 (买家昵称,手机,录入,修改) values ('小王的店','13900000002','赵六','钱七')"_s,
         u"insert into 录入表 (买家昵称,手机,录入) values ('老李','13900000003','admin')"_s,
         u"delete from 邮政编码"_s,
         u"insert into 邮政编码 (邮政编码,省市,县市) values ('1','甲省','甲一县')"_s,
         u"insert into 邮政编码 (邮政编码,省市,县市) values ('2','甲省','甲二县')"_s,
         u"insert into 邮政编码 (邮政编码,省市,县市) values ('3','乙省','乙一县')"_s,
         u"delete from 行业代码"_s,
         u"insert into 行业代码 (行业名称1,行业名称2,行业名称3) values ('茶叶','绿茶','龙井')"_s,
         u"insert into 行业代码 (行业名称1,行业名称2,行业名称3) values ('茶叶','绿茶','碧螺春')"_s,
         u"insert into 行业代码 (行业名称1,行业名称2,行业名称3) values ('茶叶','红茶','祁门')"_s,
         u"insert into 行业代码 (行业名称1,行业名称2) values ('茶具','紫砂')"_s});
}

void RecordInputWindowTest::cleanupTestCase() { m_server.reset(); }

void RecordInputWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // The root is set before any list file is written, and the files live under its set/ folder.
    settings::ProgramDir::setRoot(m_folder->path());
    QVERIFY(QDir().mkpath(m_folder->filePath(u"set"_s)));
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    platform::Prompter::setInstance(m_prompter.get());
    // Each test starts with the query input off, whatever the one before stored.
    test::runAsOtherDesk(m_server->host(), {u"update 员工账号 set 查询输入 = 0"_s});
    // The desk is built after query input has been reset, so it starts with the choice off.
    m_desk = std::make_unique<test::Desk>(m_server->host());
    QVERIFY(m_desk->open(table));
    m_saves = 0;
    m_calls.clear();
    m_multiTable = false;
}

void RecordInputWindowTest::cleanup()
{
    // The window was built on the desk's module, so it is destroyed before the desk.
    m_window.reset();
    m_desk.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    // An empty root undoes the setRoot made in init before the temporary folder is removed.
    settings::ProgramDir::setRoot(QString());
    m_folder.reset();
}

entry::ui::RecordEntryDesk RecordInputWindowTest::desk()
{
    // Brace initialisation fills RecordEntryDesk's members in declaration order, so these
    // callbacks must stay in that order: field names, the last single-field search field, save,
    // search, first page, last page and the multi-table flag.
    return {
        [this] { return m_desk->browser.fieldNames(); },
        [] { return u"手机"_s; },
        [this] {
            ++m_saves;
            m_desk->saver.saveRecords();
        },
        [this](const QString &field, const QString &value) { m_calls << u"search %1 %2"_s.arg(field, value); },
        [this] { m_calls << u"firstPage"_s; },
        [this] { m_calls << u"lastPage"_s; },
        [this] { return m_multiTable; },
    };
}

void RecordInputWindowTest::openWindow(bool newRecord)
{
    m_window = std::make_unique<RecordInputWindow>(m_desk->module, desk());
    if (newRecord)
        QVERIFY(m_window->startRecord());
    m_window->show();
    // Waits until the window is active, so the focus checks in the tests hold.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList RecordInputWindowTest::rowFields()
{
    QStringList fields;
    // Row labels are numbered from 1, as khzlLabel1, khzlLabel2 and so on, one per row.
    for (int row = 1; row <= rows().count(); ++row)
        fields << control<QLabel>(u"khzlLabel%1"_s.arg(row))->text();
    return fields;
}

void RecordInputWindowTest::writeList(const QString &name, const QStringList &lines)
{
    QVERIFY(settings::ListFile::write(m_folder->filePath(u"set/"_s + name), lines));
}

void RecordInputWindowTest::type(QWidget *box, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(box);
    // A combo box is typed into through its line edit, and any other widget passed in must be a
    // QLineEdit.
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(box);
    edit->setFocus();
    // Selecting all first makes the committed text replace whatever the field held.
    edit->selectAll();
    // As an input method hands typed Chinese over.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    // sendEvent delivers the event synchronously, so the field holds the text when type returns.
    QApplication::sendEvent(edit, &typed);
}

void RecordInputWindowTest::enterQuery(const QString &field, const QString &text)
{
    // ComboBox2 picks the query field and Edit4 takes the query text, and Return then runs the
    // query.
    auto *fields = control<QComboBox>(u"ComboBox2"_s);
    fields->setCurrentIndex(fields->findText(field));
    auto *query = control<QLineEdit>(u"Edit4"_s);
    // Edit4 is enabled only while query input is on, so the caller must have ticked CheckBox2
    // first.
    QVERIFY(query->isEnabled());
    type(query, text);
    QTest::keyClick(query, Qt::Key_Return);
}

void RecordInputWindowTest::windowIsBuilt()
{
    openWindow();
    QCOMPARE(m_window->objectName(), u"Tkhzl_inputw"_s);
    QCOMPARE(m_window->windowTitle(), u"客户数据录入"_s);
    // The window opens at a fixed 682 by 487.
    QCOMPARE(m_window->size(), QSize(682, 487));
    // InputWindowOpen is set while the window is shown and is cleared again by 返回.
    QVERIFY(m_desk->module.session().InputWindowOpen);

    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"nbPrior", u"前一个记录"}, {u"nbNext", u"后一个记录"}, {u"nbInsert", u"添加数据"},
        {u"nbDelete", u"删除数据"},  {u"nbPost", u"确认数据"},   {u"nbCancel", u"取消数据"}};
    auto *navigator = control<QWidget>(u"DBNavigator1"_s);
    // The navigator holds exactly these six buttons.
    QCOMPARE(navigator->findChildren<QToolButton *>().size(), 6);
    for (const auto &[name, hint] : buttons)
        QCOMPARE(navigator->findChild<QToolButton *>(QString::fromUtf16(name))->toolTip(), QString::fromUtf16(hint));
    QCOMPARE(control<QToolButton>(u"BitBtn32"_s)->toolTip(), u"第一页"_s);
    QCOMPARE(control<QToolButton>(u"BitBtn35"_s)->toolTip(), u"最后一页"_s);

    const QStringList fields = m_desk->browser.fieldNames();
    QCOMPARE(itemsOf(control<QComboBox>(u"ComboBox1"_s)), fields);
    // The single-field search's last field; the query input's first field without a file.
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentText(), u"手机"_s);
    QCOMPARE(control<QComboBox>(u"ComboBox2"_s)->currentText(), fields.first());
    QVERIFY(control<QWidget>(u"ScrollBox1"_s)->isAncestorOf(control<QWidget>(u"Panel6"_s)));
    QCOMPARE(control<QCheckBox>(u"CheckBox2"_s)->text(), u"使用查询输入"_s);
    QVERIFY(!control<QCheckBox>(u"CheckBox2"_s)->isChecked());
    QVERIFY(!control<QLineEdit>(u"Edit4"_s)->isEnabled());
    // The four classification levels map to DBComboBox1 to DBComboBox4.
    for (int box = 1; box <= 4; ++box)
        QCOMPARE(m_window->classificationBox(box)->objectName(), u"DBComboBox%1"_s.arg(box));
    // The stamps of the new record show; only an administrator may change 密级.
    QCOMPARE(control<QLineEdit>(u"DBEdit12"_s)->text(), u"admin"_s);
    // DBEdit2 holds 0 on a new record.
    QCOMPARE(control<QLineEdit>(u"DBEdit2"_s)->text(), u"0"_s);
    // The stamp fields are shown read-only, while DBEdit2 stays editable for this login.
    for (const QString &name : {u"DBEdit4"_s, u"DBEdit12"_s, u"DBEdit3"_s, u"DBEdit14"_s})
        QVERIFY(!control<QLineEdit>(name)->isEnabled());
    QVERIFY(control<QLineEdit>(u"DBEdit2"_s)->isEnabled());
    QCOMPARE(control<QToolButton>(u"SpeedButton1"_s)->text(), u"保存"_s);
    QCOMPARE(control<QToolButton>(u"SpeedButton3"_s)->text(), u"选择项目编辑"_s);
    QCOMPARE(control<QToolButton>(u"SpeedButton2"_s)->text(), u"返回"_s);
    QCOMPARE(m_desk->module.khzl->state(), ClientDataset::State::Insert);
    // Focus starts on the first row, so typing can begin at once.
    QVERIFY(rows().edit(1)->hasFocus());

    QTest::mouseClick(control<QToolButton>(u"SpeedButton1"_s), Qt::LeftButton);
    // 保存 calls the save callback exactly once.
    QCOMPARE(m_saves, 1);
    QTest::mouseClick(control<QToolButton>(u"SpeedButton2"_s), Qt::LeftButton);
    // 返回 hides the window.
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_desk->module.session().InputWindowOpen);
}

void RecordInputWindowTest::rowsFollowTheFieldList_data()
{
    // A missing list is nullopt, and ListFile::read is compared the same way, so nullopt there
    // means the file does not exist.
    QTest::addColumn<std::optional<QStringList>>("defaultList");
    QTest::addColumn<std::optional<QStringList>>("tableList");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<std::optional<QStringList>>("tableListAfter");

    const std::optional<QStringList> none;
    // Without a table list, the default list is copied into the table's file, and the copy drops
    // 传真. 录入 stays in the file but gets no row.
    QTest::newRow("defaultCopiedOnceAndPurged")
        << std::optional<QStringList>({u"买家昵称"_s, u"录入"_s, u"传真"_s, u"手机"_s}) << none
        << QStringList{u"买家昵称"_s, u"手机"_s} << std::optional<QStringList>({u"买家昵称"_s, u"录入"_s, u"手机"_s});
    // When a table list exists, it decides the rows and the default list is ignored.
    QTest::newRow("tableListWins") << std::optional<QStringList>(QStringList{u"买家昵称"_s})
                                   << std::optional<QStringList>({u"手机"_s, u"联系人"_s})
                                   << QStringList{u"手机"_s, u"联系人"_s}
                                   << std::optional<QStringList>({u"手机"_s, u"联系人"_s});
    // 录入, 备注 and ID give no rows, and the file is left as written.
    QTest::newRow("onlySystemFieldsGiveNoRows") << none << std::optional<QStringList>({u"录入"_s, u"备注"_s, u"ID"_s})
                                                << QStringList() << std::optional<QStringList>({u"录入"_s, u"备注"_s, u"ID"_s});
}

void RecordInputWindowTest::rowsFollowTheFieldList()
{
    QFETCH(std::optional<QStringList>, defaultList);
    QFETCH(std::optional<QStringList>, tableList);
    QFETCH(QStringList, shown);
    QFETCH(std::optional<QStringList>, tableListAfter);
    if (defaultList)
        writeList(u"khzlFieldList.dat"_s, *defaultList);
    if (tableList)
        writeList(table + u"_khzlFieldList.dat"_s, *tableList);
    openWindow();
    QCOMPARE(rowFields(), shown);
    // The table's list file is read back to see what the window left in it.
    QCOMPARE(settings::ListFile::read(m_folder->filePath(u"set/"_s + table + u"_khzlFieldList.dat"_s)), tableListAfter);
}

void RecordInputWindowTest::enterWalksDownAndStartsTheNextRecord()
{
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s, u"手机"_s});
    openWindow();
    ClientDataset &khzl = *m_desk->module.khzl;
    const int before = khzl.recordCount();
    type(rows().edit(1), u"新买家"_s);
    QTest::keyClick(rows().edit(1), Qt::Key_Return);
    // Enter moves focus down one row.
    QVERIFY(rows().edit(2)->hasFocus());
    type(rows().edit(2), u"13800000000"_s);
    QTest::keyClick(rows().edit(2), Qt::Key_Return);

    // The typed record is posted and waits for 保存; the next one is started.
    QCOMPARE(khzl.changeCount(), 1);
    QCOMPARE(khzl.state(), ClientDataset::State::Insert);
    QCOMPARE(khzl.recordCount(), before + 1);
    QVERIFY(rows().edit(1)->hasFocus());
    QCOMPARE(rows().edit(1)->currentText(), QString());
    // Without query input, Enter on the last row posts the record and starts a new one but does
    // not save.
    QCOMPARE(m_saves, 0);
}

void RecordInputWindowTest::enterOnTheLastRowSavesWithQueryInput()
{
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s, u"手机"_s});
    openWindow();
    // Ticking the box turns query input on and moves focus to Edit4.
    QTest::mouseClick(control<QCheckBox>(u"CheckBox2"_s), Qt::LeftButton);
    QVERIFY(control<QLineEdit>(u"Edit4"_s)->hasFocus());
    // Stale text in Edit4, so the test can see it cleared after saving.
    control<QLineEdit>(u"Edit4"_s)->setText(u"上一个"_s);
    type(rows().edit(1), u"保存的买家"_s);
    // With query input on, Enter on the last row saves: the record reaches the server, and Edit4
    // is emptied and takes focus for the next lookup.
    QTest::keyClick(rows().edit(2), Qt::Key_Return);
    QCOMPARE(m_saves, 1);
    QCOMPARE(m_desk->number(u"select count(*) from 录入表 where 买家昵称 = '保存的买家'"_s), 1);
    QCOMPARE(control<QLineEdit>(u"Edit4"_s)->text(), QString());
    QVERIFY(control<QLineEdit>(u"Edit4"_s)->hasFocus());
}

void RecordInputWindowTest::queryInputWithoutMatchStartsOneRecord()
{
    // The field order puts 买家昵称 in row 2, so edit(2) is checked below.
    writeList(table + u"_khzlFieldList.dat"_s, {u"手机"_s, u"买家昵称"_s});
    openWindow();
    control<QCheckBox>(u"CheckBox2"_s)->click();
    ClientDataset &khzl = *m_desk->module.khzl;
    const int before = khzl.recordCount();
    // A quote in the text neither breaks the query nor matches anything else.
    enterQuery(u"买家昵称"_s, u"O'Neil 100%"_s);
    // The blank record the window opened on made way for this one.
    QCOMPARE(khzl.recordCount(), before);
    QCOMPARE(khzl.state(), ClientDataset::State::Insert);
    QCOMPARE(khzl.fieldValue(u"买家昵称"_s).toString(), u"O'Neil 100%"_s);
    QCOMPARE(rows().edit(2)->currentText(), u"O'Neil 100%"_s);
    // Focus goes back to row 1, ready for the remaining fields.
    QVERIFY(rows().edit(1)->hasFocus());
    // The query field that was used is written to a file under set/, and 买家昵称 is read back from
    // it.
    QCOMPARE(settings::ListFile::readValue(m_folder->filePath(u"set/morensearch_lrs_fieldadmin1"_s)), u"买家昵称"_s);
}

void RecordInputWindowTest::queryInputShowsTheMatchesReadOnly_data()
{
    QTest::addColumn<bool>("enterAnyway");
    QTest::newRow("enteredAnyway") << true;
    QTest::newRow("leftAlone") << false;
}

void RecordInputWindowTest::queryInputShowsTheMatchesReadOnly()
{
    QFETCH(bool, enterAnyway);
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s, u"手机"_s, u"备注"_s});
    openWindow();
    control<QCheckBox>(u"CheckBox2"_s)->click();
    ClientDataset &khzl = *m_desk->module.khzl;
    // Text typed into the current record before the query lets the declined case show that record
    // untouched.
    type(rows().edit(1), u"正在输入"_s);
    const int before = khzl.recordCount();

    bool ran = false;
    onModalWindow(this, &ran, [](QWidget *shown) {
        QCOMPARE(shown->objectName(), u"Tshow"_s);
        QCOMPARE(shown->windowTitle(), u"重复记录显示窗口"_s);
        QCOMPARE(shown->size(), QSize(739, 534));
        QStringList captions;
        // The loop's condition declares label, so it stops at the first missing showLabel number.
        for (int row = 1; auto *label = shown->findChild<QLabel *>(u"showLabel%1"_s.arg(row)); ++row)
            captions << label->text();
        // 备注 stays here, unlike in the input window.
        QCOMPARE(captions, (QStringList{u"买家昵称"_s, u"手机"_s, u"备注"_s}));
        auto *name = shown->findChild<DBComboBox *>(u"showEdit1"_s);
        auto *phone = shown->findChild<DBComboBox *>(u"showEdit2"_s);
        QCOMPARE(name->currentText(), u"茶友小王"_s);
        QCOMPARE(phone->currentText(), u"13900000001"_s);
        QVERIFY(name->isReadOnly());
        QCOMPARE(shown->findChild<QLineEdit *>(u"DBEdit12"_s)->text(), u"张三"_s);
        QCOMPARE(shown->findChild<QLineEdit *>(u"DBEdit14"_s)->text(), u"李四"_s);
        // Typing into a read-only field leaves its text as it was.
        QTest::keyClicks(name->lineEdit(), u"x"_s);
        QCOMPARE(name->currentText(), u"茶友小王"_s);
        // nbNext moves to the second match, together with its own stamps.
        QTest::mouseClick(shown->findChild<QToolButton *>(u"nbNext"_s), Qt::LeftButton);
        QCOMPARE(name->currentText(), u"小王的店"_s);
        QCOMPARE(phone->currentText(), u"13900000002"_s);
        QCOMPARE(shown->findChild<QLineEdit *>(u"DBEdit12"_s)->text(), u"赵六"_s);
        // SpeedButton2 closes the duplicate window, after which the prompter's question follows.
        QTest::mouseClick(shown->findChild<QToolButton *>(u"SpeedButton2"_s), Qt::LeftButton);
    });
    // The answer is queued before the query runs, because the question is asked while enterQuery
    // is still in progress.
    m_prompter->answerConfirm(enterAnyway);
    enterQuery(u"买家昵称"_s, u"小王"_s);
    QVERIFY(ran);
    // The question gives the number of matches and the typed text.
    QCOMPARE(m_prompter->questions(), QStringList{u"已有 2 条记录的买家昵称包含“小王”，仍然输入新记录吗?"_s});
    // Nothing of the matches changed.
    QCOMPARE(m_desk->number(u"select count(*) from 录入表 where 买家昵称 in ('茶友小王','小王的店')"_s), 2);
    // s4 is expected to have no pending changes.
    QVERIFY(!m_desk->module.s4->hasChanges());
    if (enterAnyway) {
        // Entering anyway leaves one more record and one pending change, and the record now being
        // inserted holds the query text.
        QCOMPARE(khzl.recordCount(), before + 1);
        QCOMPARE(khzl.changeCount(), 1);
        QCOMPARE(khzl.state(), ClientDataset::State::Insert);
        QCOMPARE(khzl.fieldValue(u"买家昵称"_s).toString(), u"小王"_s);
        QCOMPARE(m_window->focusWidget(), rows().edit(1));
    } else {
        // The record being typed stays as it was; the clerk goes on with the query input.
        QCOMPARE(khzl.recordCount(), before);
        QCOMPARE(khzl.fieldValue(u"买家昵称"_s).toString(), u"正在输入"_s);
        QCOMPARE(m_window->focusWidget(), control<QLineEdit>(u"Edit4"_s));
    }
}

void RecordInputWindowTest::returnDropsOnlyABlankRecord_data()
{
    QTest::addColumn<QString>("typed");
    // An untouched record must leave no record behind when the window is closed.
    QTest::newRow("nothingTypedLeavesNoRecord") << QString();
    QTest::newRow("typedRecordStaysForSaving") << u"留下"_s;
}

void RecordInputWindowTest::returnDropsOnlyABlankRecord()
{
    QFETCH(QString, typed);
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s});
    ClientDataset &khzl = *m_desk->module.khzl;
    const int before = khzl.recordCount();
    openWindow();
    if (!typed.isEmpty())
        type(rows().edit(1), typed);
    QTest::mouseClick(control<QToolButton>(u"SpeedButton2"_s), Qt::LeftButton);
    // What the record page does next: a move posts what is pending.
    QVERIFY(khzl.checkBrowseMode());
    // The blank insert leaves nothing, while a typed one is posted as one change.
    QCOMPARE(khzl.changeCount(), typed.isEmpty() ? 0 : 1);
    QCOMPARE(khzl.recordCount(), typed.isEmpty() ? before : before + 1);
}

void RecordInputWindowTest::rowsAreBuiltOnce()
{
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s, u"快递公司"_s});
    writeList(table + u"_khzlFieldList_select.dat"_s, {u"快递公司"_s});
    openWindow();
    // A QPointer becomes null if the widget is deleted, so the checks after the double-click prove
    // that row 1 survived.
    const QPointer<DBComboBox> first = rows().edit(1);
    // Hiding and showing the window again must reuse the same row widgets.
    m_window->hide();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(rows().edit(1), first.data());

    // The dictionary window closes from the row's own double-click; the row survives it.
    bool ran = false;
    // The check leaves Tzidianw open, so onModalWindow closes it.
    onModalWindow(this, &ran, [](QWidget *window) { QCOMPARE(window->objectName(), u"Tzidianw"_s); });
    // Row 2 is 快递公司, the selection field, so this double-click opens the dictionary window.
    QTest::mouseDClick(rows().edit(2)->lineEdit(), Qt::LeftButton);
    QVERIFY(ran);
    QVERIFY(first);
    QCOMPARE(rows().edit(1), first.data());
    // No rows were added by showing the window again or by the dictionary window.
    QCOMPARE(rows().count(), 2);
}

void RecordInputWindowTest::selectionFieldsOfferAndEditTheDictionary()
{
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s, u"快递公司"_s});
    writeList(table + u"_khzlFieldList_select.dat"_s, {u"快递公司"_s});
    openWindow();
    // Only fields listed in the _select file get a drop-down.
    QVERIFY(!rows().edit(1)->hasDropDown());
    DBComboBox *carrier = rows().edit(2);
    QVERIFY(carrier->hasDropDown());
    const QStringList seeded = itemsOf(carrier);
    QVERIFY(seeded.contains(u"顺丰速运"_s));

    // A double-click on the row that is not a selection field opens nothing.
    QTest::mouseDClick(rows().edit(1)->lineEdit(), Qt::LeftButton);

    bool ran = false;
    onModalWindow(this, &ran, [](QWidget *window) {
        QCOMPARE(window->windowTitle(), u"字典管理"_s);
        // After Button1, the current cell is in the 字典内容 column and takes the new value. After
        // Button3, the value is found on the server.
        window->findChild<QPushButton *>(u"Button1"_s)->click();
        auto *grid = window->findChild<QTableView *>(u"DBGrid1"_s);
        const QModelIndex value = grid->currentIndex();
        QCOMPARE(grid->model()->headerData(value.column(), Qt::Horizontal).toString(), u"字典内容"_s);
        QVERIFY(grid->model()->setData(value, u"笺捷快运"_s));
        window->findChild<QPushButton *>(u"Button3"_s)->click();
    });
    QTest::mouseDClick(carrier->lineEdit(), Qt::LeftButton);
    QVERIFY(ran);
    // The new entry is appended after the items the row already offered.
    QCOMPARE(itemsOf(carrier), seeded + QStringList{u"笺捷快运"_s});
    QCOMPARE(m_desk->number(u"select count(*) from 数据字典 where 字段名称 = '快递公司' and 字典内容 = '笺捷快运'"_s), 1);

    carrier->setCurrentIndex(carrier->findText(u"笺捷快运"_s));
    // setCurrentIndex does not emit textActivated, which QComboBox emits only for user choices, so
    // the test emits it to stand for a user's pick.
    emit carrier->textActivated(u"笺捷快运"_s);
    QCOMPARE(m_desk->module.khzl->fieldValue(u"快递公司"_s).toString(), u"笺捷快运"_s);
}

void RecordInputWindowTest::countyFollowsTheProvince_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("countiesAfter");
    // 县市 counts as a selection field only when it is listed in the _select file.
    QTest::newRow("countyIsASelectionField") << QStringList{u"县市"_s} << QStringList{u"乙一县"_s};
    QTest::newRow("countyIsNoSelectionField") << QStringList() << QStringList();
}

void RecordInputWindowTest::countyFollowsTheProvince()
{
    QFETCH(QStringList, selection);
    QFETCH(QStringList, countiesAfter);
    writeList(table + u"_khzlFieldList.dat"_s, {u"省市"_s, u"县市"_s});
    writeList(table + u"_khzlFieldList_select.dat"_s, selection);
    openWindow();
    // The province row offers items although it has no drop-down.
    QStringList provinces = itemsOf(rows().edit(1));
    provinces.sort();
    QCOMPARE(provinces, (QStringList{u"乙省"_s, u"甲省"_s}));
    // A new record has no province: no county yet.
    QCOMPARE(itemsOf(rows().edit(2)), QStringList());
    QVERIFY(!rows().edit(1)->hasDropDown());
    type(rows().edit(1), u"乙省"_s);
    QCOMPARE(m_desk->module.khzl->fieldValue(u"省市"_s).toString(), u"乙省"_s);
    // After typing 乙省, the county row offers 乙一县 only when 县市 is a selection field, and otherwise
    // offers nothing.
    QCOMPARE(itemsOf(rows().edit(2)), countiesAfter);
    QCOMPARE(rows().edit(2)->hasDropDown(), !selection.isEmpty());
}

void RecordInputWindowTest::classificationRowLevelByLevel()
{
    openWindow();
    DBComboBox *first = m_window->classificationBox(1);
    QStringList level1 = itemsOf(first);
    level1.sort();
    QCOMPARE(level1, (QStringList{u"茶具"_s, u"茶叶"_s}));
    // The second level stays empty until a first level is chosen.
    QCOMPARE(itemsOf(m_window->classificationBox(2)), QStringList());

    first->setCurrentIndex(first->findText(u"茶叶"_s));
    // textActivated is emitted by hand for the same reason as in
    // selectionFieldsOfferAndEditTheDictionary.
    emit first->textActivated(u"茶叶"_s);
    QStringList level2 = itemsOf(m_window->classificationBox(2));
    level2.sort();
    QCOMPARE(level2, (QStringList{u"红茶"_s, u"绿茶"_s}));
    // Typing into level 2 writes 数据分类2 and refills level 3 with what lies under 茶叶/绿茶.
    type(m_window->classificationBox(2), u"绿茶"_s);
    QStringList level3 = itemsOf(m_window->classificationBox(3));
    level3.sort();
    QCOMPARE(level3, (QStringList{u"碧螺春"_s, u"龙井"_s}));
    const ClientDataset &khzl = *m_desk->module.khzl;
    QCOMPARE(khzl.fieldValue(u"数据分类1"_s).toString(), u"茶叶"_s);
    QCOMPARE(khzl.fieldValue(u"数据分类2"_s).toString(), u"绿茶"_s);
}

void RecordInputWindowTest::classificationDoubleClickEditsItsLevel()
{
    openWindow();
    // A first level that is not in the seed, set directly on the record, so the level-2 editor
    // opens under it.
    m_desk->module.khzl->setFieldValue(u"数据分类1"_s, u"零售客户"_s);
    bool ran = false;
    onModalWindow(this, &ran, [this](QWidget *window) {
        QCOMPARE(window->objectName(), u"Tkhflzdw"_s);
        QCOMPARE(window->windowTitle(), u"客户分类字典编辑"_s);
        auto *grid = window->findChild<QTableView *>(u"DBGrid1"_s);
        window->findChild<QPushButton *>(u"Button1"_s)->click();
        const ClientDataset &zidian = *m_desk->module.zidian;
        // The row added by Button1 carries the record's first level.
        QCOMPARE(zidian.fieldValue(u"数据分类1"_s).toString(), u"零售客户"_s);
        QVERIFY(grid->model()->setData(grid->currentIndex(), u"茶馆"_s));
        window->findChild<QPushButton *>(u"Button3"_s)->click();
    });
    QTest::mouseDClick(m_window->classificationBox(2)->lineEdit(), Qt::LeftButton);
    QVERIFY(ran);
    // The new pair is found on the server after Button3.
    QCOMPARE(m_desk->number(u"select count(*) from 数据分类 where 数据分类1 = '零售客户' and 数据分类2 = '茶馆'"_s), 1);
    // New rows of the field dictionary carry a field's name again.
    QVERIFY(!m_desk->module.zidian->isSuspended(ClientDataset::Event::AfterInsert));
}

void RecordInputWindowTest::queryInputChoiceIsStored()
{
    openWindow();
    auto *choice = control<QCheckBox>(u"CheckBox2"_s);
    QTest::mouseClick(choice, Qt::LeftButton);
    QVERIFY(control<QLineEdit>(u"Edit4"_s)->isEnabled());
    // Each click stores the choice for admin on the server at once.
    QCOMPARE(m_desk->number(u"select count(*) from 员工账号 where 用户名称 = 'admin' and 查询输入 = 1"_s), 1);
    QTest::mouseClick(choice, Qt::LeftButton);
    QVERIFY(!control<QLineEdit>(u"Edit4"_s)->isEnabled());
    QCOMPARE(m_desk->number(u"select count(*) from 员工账号 where 用户名称 = 'admin' and 查询输入 = 1"_s), 0);

    // sk is closed, so the next click's store fails.
    m_desk->module.sk().close();
    QTest::mouseClick(choice, Qt::LeftButton);
    QCOMPARE(m_prompter->messages(), QStringList{u"查询输入设置保存失败！"_s});
    // The failure is reported, yet the choice still holds for this login, and Edit4 stays enabled.
    QVERIFY(control<QLineEdit>(u"Edit4"_s)->isEnabled());
}

void RecordInputWindowTest::searchAndPagesLeaveNoBlankRecord()
{
    openWindow();
    ClientDataset &khzl = *m_desk->module.khzl;
    const int before = khzl.recordCount();
    auto *fields = control<QComboBox>(u"ComboBox1"_s);
    // ComboBox1 and Edit3 form the single-field search, separate from the query input.
    fields->setCurrentIndex(fields->findText(u"买家昵称"_s));
    auto *value = control<QLineEdit>(u"Edit3"_s);
    type(value, u"小王"_s);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(m_calls, QStringList{u"search 买家昵称 小王"_s});
    QCOMPARE(khzl.state(), ClientDataset::State::Browse);
    // The blank record the window opened on is dropped before searching, so the count is one
    // lower.
    QCOMPARE(khzl.recordCount(), before - 1);

    value->clear();
    // An empty value starts no search, so no call is logged.
    QTest::keyClick(value, Qt::Key_Return);
    QTest::mouseClick(control<QToolButton>(u"BitBtn32"_s), Qt::LeftButton);
    QTest::mouseClick(control<QToolButton>(u"BitBtn35"_s), Qt::LeftButton);
    QCOMPARE(m_calls, (QStringList{u"search 买家昵称 小王"_s, u"firstPage"_s, u"lastPage"_s}));
    // After searching and paging, nothing is left pending.
    QVERIFY(!khzl.hasChanges());
}

void RecordInputWindowTest::multiTableResultHasNoQueryInput()
{
    m_multiTable = true;
    openWindow();
    // A multi-table result disables the query-input panel.
    QVERIFY(!control<QWidget>(u"Panel6"_s)->isEnabled());
}

void RecordInputWindowTest::commandOpensTheWindowOnANewRecord()
{
    QWidget owner;
    int shown = 0;
    // The callback counts its calls and reports true, and the command list must hold the single
    // command N68.
    const auto commands = entry::ui::recordEntryCommands(
        m_desk->module, [&shown] { return ++shown, true; }, desk(), &owner);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().name, u"N68"_s);
    bool ran = false;
    onModalWindow(this, &ran, [this](QWidget *window) {
        QCOMPARE(window->objectName(), u"Tkhzl_inputw"_s);
        QCOMPARE(m_desk->module.khzl->state(), ClientDataset::State::Insert);
    });
    // run blocks until the modal window has closed.
    commands.first().run();
    QVERIFY(ran);
    QCOMPARE(shown, 1);
    // Closed untouched: no empty record is left to be saved.
    QCOMPARE(m_desk->module.khzl->state(), ClientDataset::State::Browse);
    QVERIFY(!m_desk->module.khzl->hasChanges());
}

void RecordInputWindowTest::screenshot()
{
    writeList(table + u"_khzlFieldList.dat"_s, {u"买家昵称"_s, u"联系人"_s, u"手机"_s, u"省市"_s, u"县市"_s, u"公司地址"_s,
                                                 u"快递公司"_s, u"订单日期"_s, u"数量"_s});
    writeList(table + u"_khzlFieldList_select.dat"_s, {u"快递公司"_s, u"县市"_s});
    openWindow();
    // Saved next to the test binary.
    const QString path = QCoreApplication::applicationDirPath() + u"/Tkhzl_inputw.png"_s;
    QVERIFY(m_window->grab().save(path));
}

JIANJIE_TEST_MAIN(RecordInputWindowTest)
#include "RecordInputWindowTest.moc"
