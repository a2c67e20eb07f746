/*
 * Drives SenderInputWindow over the desk's me dataset and checks its controls, row layout,
 * keyboard flow, postal lookup, dictionary drop-downs, field chooser and top-bar search.
 * initTestCase creates one server for the whole run, seeded with three postal codes and two 数据字典
 * entries for 联系人. init gives each test a fresh temporary program root holding a set folder, a
 * scripted prompter and a new desk, and cleanup tears these down in reverse order. Each test
 * writes the list files it needs under set before openWindow builds the window, because the window
 * reads them as it is built. Modal dialogs are driven from zero-delay timers that run inside their
 * event loops.
 */
#include "DBComboBox.h"
#include "DataModule.h"
#include "Desk.h"
#include "EditRows.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SenderInputWindow.h"
#include "ServerFixture.h"
#include "SingleFieldSearch.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using data::ClientDataset;
using entry::ui::DBComboBox;
using senders::ui::SenderInputWindow;

namespace {

// The sender record's fields in table order. Combo counts, row labels and field-chooser indexes
// are checked against this list.
const QStringList senderFields{u"ID"_s,   u"店铺名称"_s, u"公司名称"_s, u"联系人"_s, u"手机"_s,     u"区号"_s,
                               u"电话"_s, u"邮政编码"_s, u"省市"_s,     u"县市"_s,   u"公司地址"_s, u"备注"_s};

} // namespace

// The sender input window on the sender records, as the sender page opens it.
class SenderInputWindowTest : public QObject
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
    void enterWalksDownAndStartsTheNextSender();
    void enterOnTheLastRowSavesWithQueryInput();
    void postalCodeFillsProvinceAndCounty_data();
    void postalCodeFillsProvinceAndCounty();
    void selectionFieldsOfferTheDictionary();
    void doubleClickEditsTheDictionary();
    void choosingFieldsRebuildsTheRows();
    void searchFromTheTopBar();
    void navigatorInsertOpensNoSecondWindow();
    void screenshot();

private:
    // The save callback only counts calls, so tests can tell a save from an insert. The window is
    // waited on until active, because the focus checks depend on that.
    void openWindow();
    template<typename T>
    T *control(const QString &name)
    {
        // A missing control ends the whole run at once, instead of letting a null pointer reach
        // the checks that follow.
        auto *object = m_window->findChild<T *>(name);
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    entry::ui::EditRows &rows() { return m_window->rows(); }
    // Row labels are named fxrLabel1 to fxrLabelN, matching the 1-based row numbers that EditRows
    // uses.
    QStringList rowFields();
    // Writes a list file into the set folder under the current test's temporary root.
    void writeList(const QString &name, const QStringList &lines);

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<test::Desk> m_desk;
    std::unique_ptr<search::SingleFieldSearch> m_search;
    std::unique_ptr<SenderInputWindow> m_window;
    // Counts save callbacks. init resets it so each test starts from zero.
    int m_saves = 0;
};

void SenderInputWindowTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    // Two dictionary entries for 联系人 are the items offered by the selection-field tests.
    // doubleClickEditsTheDictionary deletes the one it adds, so later tests still see only these
    // two.
    test::runAsOtherDesk(m_server->host(),
                         {u"delete from 邮政编码"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('991200','乙省','丙县')"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('991010','甲省','乙县')"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('991000','甲省','甲县')"_s,
                          u"insert into 数据字典 (字段名称,字典内容) values ('联系人','王小二')"_s,
                          u"insert into 数据字典 (字段名称,字典内容) values ('联系人','赵大')"_s});
}

void SenderInputWindowTest::cleanupTestCase() { m_server.reset(); }

void SenderInputWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // A fresh root for each test keeps one test's list files out of the next.
    settings::ProgramDir::setRoot(m_folder->path());
    QVERIFY(QDir().mkpath(m_folder->filePath(u"set"_s)));
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Dialogs ask the scripted prompter, which is registered as the instance before the desk and
    // window can use it.
    platform::Prompter::setInstance(m_prompter.get());
    m_desk = std::make_unique<test::Desk>(m_server->host());
    // Opens me over 用户基本资料. The insert and save tests below expect it to hold three records.
    m_desk->module.openQuery(*m_desk->module.me, {u"Select * from 用户基本资料"_s});
    m_search = std::make_unique<search::SingleFieldSearch>(m_desk->module, m_desk->browser, m_desk->saver);
    m_saves = 0;
}

void SenderInputWindowTest::cleanup()
{
    // The window goes before the search and desk it references.
    m_window.reset();
    m_search.reset();
    m_desk.reset();
    // The instance is cleared before the prompter is destroyed, so no dangling pointer stays
    // registered.
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    settings::ProgramDir::setRoot(QString());
    m_folder.reset();
}

void SenderInputWindowTest::openWindow()
{
    m_window = std::make_unique<SenderInputWindow>(m_desk->module, *m_search, [this] { ++m_saves; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QStringList SenderInputWindowTest::rowFields()
{
    QStringList fields;
    for (int row = 1; row <= rows().count(); ++row)
        fields << control<QLabel>(u"fxrLabel%1"_s.arg(row))->text();
    return fields;
}

void SenderInputWindowTest::writeList(const QString &name, const QStringList &lines)
{
    QVERIFY(settings::ListFile::write(m_folder->filePath(u"set/"_s + name), lines));
}

void SenderInputWindowTest::windowIsBuilt()
{
    // The session flag is false before the window opens, true while it is shown, and false again
    // after 返回 hides it.
    QVERIFY(!m_desk->module.session().InputWindowOpen);
    openWindow();
    QCOMPARE(m_window->objectName(), u"Tfxrinputw"_s);
    QCOMPARE(m_window->windowTitle(), u"录入发信人数据"_s);
    QCOMPARE(m_window->size(), QSize(688, 466));
    QVERIFY(m_desk->module.session().InputWindowOpen);

    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"nbFirst", u"第一个记录"}, {u"nbPrior", u"前一个记录"}, {u"nbNext", u"后一个记录"}, {u"nbLast", u"最后一个记录"},
        {u"nbInsert", u"添加数据"},  {u"nbDelete", u"删除数据"},  {u"nbPost", u"确认数据"},  {u"nbCancel", u"取消数据"}};
    auto *navigator = control<QWidget>(u"DBNavigator1"_s);
    // The navigator holds exactly the eight buttons listed above, each with its tooltip.
    QCOMPARE(navigator->findChildren<QToolButton *>().size(), 8);
    for (const auto &[name, hint] : buttons)
        QCOMPARE(navigator->findChild<QToolButton *>(QString::fromUtf16(name))->toolTip(), QString::fromUtf16(hint));

    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->count(), senderFields.size());
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentText(), u"ID"_s);
    QCOMPARE(control<QComboBox>(u"ComboBox2"_s)->count(), senderFields.size());
    QVERIFY(control<QLineEdit>(u"Edit3"_s)->isEnabled());
    // Edit3, the search value, is usable, while Edit4 stays disabled.
    QVERIFY(!control<QLineEdit>(u"Edit4"_s)->isEnabled());
    // admin's 查询输入 is off.
    QVERIFY(!control<QCheckBox>(u"CheckBox2"_s)->isChecked());
    QCOMPARE(control<QCheckBox>(u"CheckBox2"_s)->text(), u"使用查询输入"_s);
    QVERIFY(control<QWidget>(u"ScrollBox1"_s)->isAncestorOf(control<QWidget>(u"Panel6"_s)));
    QCOMPARE(control<QToolButton>(u"SpeedButton1"_s)->text(), u"保存"_s);
    QCOMPARE(control<QToolButton>(u"SpeedButton3"_s)->text(), u"选择项目编辑"_s);
    QCOMPARE(control<QToolButton>(u"SpeedButton2"_s)->text(), u"返回"_s);
    // Opening the window puts focus on the first row.
    QVERIFY(rows().edit(1)->hasFocus());

    // 保存 runs the save callback exactly once.
    QTest::mouseClick(control<QToolButton>(u"SpeedButton1"_s), Qt::LeftButton);
    QCOMPARE(m_saves, 1);
    QTest::mouseClick(control<QToolButton>(u"SpeedButton2"_s), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_desk->module.session().InputWindowOpen);
}

void SenderInputWindowTest::rowsFollowTheFieldList_data()
{
    QTest::addColumn<std::optional<QStringList>>("list");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<std::optional<QStringList>>("listAfter");

    // An empty optional means no list file is written, and none is expected to exist afterwards.
    QTest::newRow("noListShowsEveryFieldInTableOrder") << std::optional<QStringList>() << senderFields
                                                       << std::optional<QStringList>();
    // 传真 is not a sender field, so it is not shown and the file is rewritten without it, keeping
    // the list's order.
    QTest::newRow("listOrderWithGoneFieldsPurged")
        << std::optional<QStringList>({u"手机"_s, u"传真"_s, u"联系人"_s}) << QStringList{u"手机"_s, u"联系人"_s}
        << std::optional<QStringList>({u"手机"_s, u"联系人"_s});
    // No field is a system field for senders: 备注 and ID stay.
    QTest::newRow("systemNamesStay") << std::optional<QStringList>({u"备注"_s, u"ID"_s})
                                     << QStringList{u"备注"_s, u"ID"_s}
                                     << std::optional<QStringList>({u"备注"_s, u"ID"_s});
    // When no listed field remains, every field is shown and the file is rewritten as an empty
    // list rather than removed.
    QTest::newRow("onlyGoneFieldsShowEveryField") << std::optional<QStringList>(QStringList{u"传真"_s}) << senderFields
                                                  << std::optional<QStringList>(QStringList());
}

void SenderInputWindowTest::rowsFollowTheFieldList()
{
    QFETCH(std::optional<QStringList>, list);
    QFETCH(QStringList, shown);
    QFETCH(std::optional<QStringList>, listAfter);
    if (list)
        writeList(u"fxrFieldList.dat"_s, *list);
    openWindow();
    QCOMPARE(rowFields(), shown);
    QCOMPARE(settings::ListFile::read(m_folder->filePath(u"set/fxrFieldList.dat"_s)), listAfter);
    // Every row shows the current sender.
    for (int row = 1; row <= rows().count(); ++row)
        QCOMPARE(rows().edit(row)->currentText(), m_desk->module.me->fieldValue(rows().field(row)).toString());
}

void SenderInputWindowTest::enterWalksDownAndStartsTheNextSender()
{
    writeList(u"fxrFieldList.dat"_s, {u"联系人"_s, u"手机"_s});
    openWindow();
    ClientDataset &me = *m_desk->module.me;
    QSignalSpy requested(&m_desk->module, &data::DataModule::senderInputRequested);
    // Enter on a row other than the last moves focus down and leaves the record in Browse.
    QTest::keyClick(rows().edit(1), Qt::Key_Return);
    QVERIFY(rows().edit(2)->hasFocus());
    QCOMPARE(me.state(), ClientDataset::State::Browse);

    // Enter on the last row, with query input off, appends a record after the three existing ones
    // (current row 3, counted from 0). Focus returns to an empty row 1, and no second input window
    // is requested and no save is made.
    QTest::keyClick(rows().edit(2), Qt::Key_Return);
    QCOMPARE(me.state(), ClientDataset::State::Insert);
    QCOMPARE(me.recordCount(), 4);
    QCOMPARE(me.currentRow(), 3);
    QVERIFY(rows().edit(1)->hasFocus());
    QCOMPARE(rows().edit(1)->currentText(), QString());
    QCOMPARE(requested.count(), 0);
    QCOMPARE(m_saves, 0);
}

void SenderInputWindowTest::enterOnTheLastRowSavesWithQueryInput()
{
    writeList(u"fxrFieldList.dat"_s, {u"联系人"_s, u"手机"_s});
    openWindow();
    // Checking the box mirrors the setting only. Edit4 stays disabled even though text is placed
    // in it.
    control<QCheckBox>(u"CheckBox2"_s)->setChecked(true);
    control<QLineEdit>(u"Edit4"_s)->setText(u"旧的"_s);
    // The box only mirrors the setting here: the query input stays off.
    QVERIFY(!control<QLineEdit>(u"Edit4"_s)->isEnabled());
    // Enter on the last row now saves once instead of inserting, so the count stays at 3 and Edit4
    // is emptied.
    QTest::keyClick(rows().edit(2), Qt::Key_Return);
    QCOMPARE(m_saves, 1);
    QCOMPARE(m_desk->module.me->recordCount(), 3);
    QCOMPARE(control<QLineEdit>(u"Edit4"_s)->text(), QString());
}

void SenderInputWindowTest::postalCodeFillsProvinceAndCounty_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("county");
    // The first sender is 310000 浙江省 杭州市.
    QTest::newRow("exactCode") << u"991010"_s << u"甲省"_s << u"乙县"_s;
    QTest::newRow("firstThreeDigits") << u"991"_s << u"甲省"_s << u"甲县"_s;
    QTest::newRow("longestSharedBeginning") << u"991019"_s << u"甲省"_s << u"乙县"_s;
    // When nothing matches, province and county keep the first sender's values while the typed
    // code is still stored.
    QTest::newRow("oneDigitChangesNothing") << u"9"_s << u"浙江省"_s << u"杭州市"_s;
    QTest::newRow("lettersChangeNothing") << u"99a010"_s << u"浙江省"_s << u"杭州市"_s;
    QTest::newRow("noMatchChangesNothing") << u"980000"_s << u"浙江省"_s << u"杭州市"_s;
}

void SenderInputWindowTest::postalCodeFillsProvinceAndCounty()
{
    QFETCH(QString, code);
    QFETCH(QString, province);
    QFETCH(QString, county);
    writeList(u"fxrFieldList.dat"_s, {u"邮政编码"_s, u"省市"_s, u"县市"_s});
    openWindow();
    QLineEdit *postal = rows().edit(1)->lineEdit();
    // Selecting everything first makes the typed code replace the stored one instead of appending
    // to it.
    postal->selectAll();
    QTest::keyClicks(postal, code);
    // Enter commits the code, fills rows 2 and 3 from the lookup, and moves focus to row 2.
    QTest::keyClick(rows().edit(1), Qt::Key_Return);

    const ClientDataset &me = *m_desk->module.me;
    QCOMPARE(me.fieldValue(u"邮政编码"_s).toString(), code);
    QCOMPARE(me.fieldValue(u"省市"_s).toString(), province);
    QCOMPARE(me.fieldValue(u"县市"_s).toString(), county);
    QCOMPARE(rows().edit(2)->currentText(), province);
    QCOMPARE(rows().edit(3)->currentText(), county);
    QVERIFY(rows().edit(2)->hasFocus());
}

void SenderInputWindowTest::selectionFieldsOfferTheDictionary()
{
    writeList(u"fxrFieldList.dat"_s, {u"手机"_s, u"联系人"_s});
    // Listing 联系人 in the _select file makes it the only row with a drop-down holding the 联系人
    // dictionary entries. Its shown text stays the record's own value.
    writeList(u"fxrFieldList_select.dat"_s, {u"联系人"_s});
    openWindow();
    QVERIFY(!rows().edit(1)->hasDropDown());
    QCOMPARE(rows().edit(1)->count(), 0);
    DBComboBox *contact = rows().edit(2);
    QVERIFY(contact->hasDropDown());
    QStringList items;
    for (int i = 0; i < contact->count(); ++i)
        items << contact->itemText(i);
    QCOMPARE(items, (QStringList{u"王小二"_s, u"赵大"_s}));
    QCOMPARE(contact->currentText(), u"沈嘉怡"_s);
}

void SenderInputWindowTest::doubleClickEditsTheDictionary()
{
    writeList(u"fxrFieldList.dat"_s, {u"手机"_s, u"联系人"_s});
    writeList(u"fxrFieldList_select.dat"_s, {u"联系人"_s});
    openWindow();
    // Not a selection field: no dictionary.
    QTest::mouseDClick(rows().edit(1)->lineEdit(), Qt::LeftButton);
    DBComboBox *contact = rows().edit(2);
    bool ran = false;
    // The zero-delay timer fires inside the modal loop that the double-click starts. A failed
    // check there only leaves the lambda, so ran confirms it reached its steps.
    QTimer::singleShot(0, this, [&ran] {
        QWidget *window = QApplication::activeModalWidget();
        QVERIFY(window);
        QCOMPARE(window->objectName(), u"Tzidianw"_s);
        ran = true;
        window->findChild<QPushButton *>(u"Button1"_s)->click();
        auto *grid = window->findChild<QTableView *>(u"DBGrid1"_s);
        // Writes 钱三 into the grid's current cell after Button1. The double-click returns only once
        // Button4 has ended the modal loop.
        QVERIFY(grid->model()->setData(grid->currentIndex(), u"钱三"_s));
        window->findChild<QPushButton *>(u"Button3"_s)->click();
        window->findChild<QPushButton *>(u"Button4"_s)->click();
    });
    QTest::mouseDClick(contact->lineEdit(), Qt::LeftButton);
    QVERIFY(ran);
    // The same row, with the new value offered at once.
    QCOMPARE(rows().edit(2), contact);
    QCOMPARE(contact->count(), 3);
    QCOMPARE(contact->itemText(2), u"钱三"_s);
    // Removes the added entry so later tests still see two dictionary items.
    test::runAsOtherDesk(m_server->host(), {u"delete from 数据字典 where 字典内容 = '钱三'"_s});
}

void SenderInputWindowTest::choosingFieldsRebuildsTheRows()
{
    writeList(u"fxrFieldList.dat"_s, {u"联系人"_s, u"手机"_s});
    openWindow();
    bool ran = false;
    QTimer::singleShot(0, this, [&ran] {
        QWidget *window = QApplication::activeModalWidget();
        QVERIFY(window);
        QCOMPARE(window->objectName(), u"TEditFieldSelect"_s);
        ran = true;
        // The chooser offers every sender field. The picks below use senderFields indexes, which
        // rely on ListBox1 listing the fields in that same order.
        auto *available = window->findChild<QListWidget *>(u"ListBox1"_s);
        QCOMPARE(available->count(), senderFields.size());
        // Button8 comes before the picks, and the expected rows are only 省市 and 电话, so the earlier
        // 联系人 and 手机 do not remain.
        window->findChild<QPushButton *>(u"Button8"_s)->click();
        available->setCurrentRow(int(senderFields.indexOf(u"省市"_s)));
        window->findChild<QPushButton *>(u"Button1"_s)->click();
        available->setCurrentRow(int(senderFields.indexOf(u"电话"_s)));
        window->findChild<QPushButton *>(u"Button1"_s)->click();
        window->findChild<QPushButton *>(u"Button5"_s)->click();
        window->findChild<QPushButton *>(u"Button6"_s)->click();
    });
    QTest::mouseClick(control<QToolButton>(u"SpeedButton3"_s), Qt::LeftButton);
    QVERIFY(ran);
    QCOMPARE(rowFields(), (QStringList{u"省市"_s, u"电话"_s}));
    // Only two combo boxes remain, so the old rows' editors were destroyed and not merely hidden.
    QCOMPARE(m_window->findChildren<DBComboBox *>().size(), 2);
    // Row 1 takes the keys as soon as the window is active again.
    QCOMPARE(m_window->focusWidget(), rows().edit(1));
    // The chosen fields are written back to the list file in the order picked.
    QCOMPARE(settings::ListFile::read(m_folder->filePath(u"set/fxrFieldList.dat"_s)),
             std::optional<QStringList>({u"省市"_s, u"电话"_s}));
}

void SenderInputWindowTest::searchFromTheTopBar()
{
    openWindow();
    auto *fields = control<QComboBox>(u"ComboBox1"_s);
    fields->setCurrentIndex(fields->findText(u"联系人"_s));
    auto *value = control<QLineEdit>(u"Edit3"_s);
    value->setText(u"林"_s);
    // Searching 联系人 for 林 leaves one record, 林志强, which the row for that field then shows.
    QTest::keyClick(value, Qt::Key_Return);
    const ClientDataset &me = *m_desk->module.me;
    QCOMPARE(me.recordCount(), 1);
    QCOMPARE(me.fieldValue(u"联系人"_s).toString(), u"林志强"_s);
    QCOMPARE(rows().edit(rows().rowOfField(u"联系人"_s))->currentText(), u"林志强"_s);
    // The chosen search field is kept in a per-user file under set.
    QCOMPARE(settings::ListFile::readValue(m_folder->filePath(u"set/morensearch_fxrone_fieldadmin1"_s)), u"联系人"_s);

    // An empty value searches nothing.
    value->clear();
    // An empty value runs no search, so the previous single-record result stays.
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(me.recordCount(), 1);
}

void SenderInputWindowTest::navigatorInsertOpensNoSecondWindow()
{
    writeList(u"fxrFieldList.dat"_s, {u"联系人"_s, u"手机"_s});
    openWindow();
    QSignalSpy requested(&m_desk->module, &data::DataModule::senderInputRequested);
    // Starts from row 2 to show that inserting from the navigator moves focus back to row 1.
    rows().focusRow(2);
    QTest::mouseClick(control<QWidget>(u"DBNavigator1"_s)->findChild<QToolButton *>(u"nbInsert"_s), Qt::LeftButton);
    QCOMPARE(m_desk->module.me->state(), ClientDataset::State::Insert);
    QCOMPARE(requested.count(), 0);
    QVERIFY(rows().edit(1)->hasFocus());
}

void SenderInputWindowTest::screenshot()
{
    // Marks 联系人 as a selection field so the grabbed image shows a drop-down row. The image is
    // saved beside the test executable.
    writeList(u"fxrFieldList_select.dat"_s, {u"联系人"_s});
    openWindow();
    QVERIFY(m_window->grab().save(QCoreApplication::applicationDirPath() + u"/Tfxrinputw.png"_s));
}

JIANJIE_TEST_MAIN(SenderInputWindowTest)
#include "SenderInputWindowTest.moc"
