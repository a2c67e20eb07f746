/*
 * Exercises EditRows, which builds one label and one DBComboBox per chosen field on a canvas
 * widget bound to a ClientDataset, and EditFieldSelectWindow, which edits the list files naming
 * the fields an input window shows and those that offer value lists. An admin desk on a server
 * fixture opens 用户基本资料 once into module.me, whose current record supplies field sizes and shown
 * values. Each test gets a fresh temporary program root with a set folder, where EditFieldFiles
 * places its list files, and a fresh 688-pixel-wide canvas in the input windows' font. cleanup
 * cancels any edit left on me, so the next test starts in browse state.
 */
#include "AdminDesk.h"
#include "DBComboBox.h"
#include "EditFieldFiles.h"
#include "EditFieldSelectWindow.h"
#include "EditRows.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "ServerFixture.h"
#include "TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace jianjie;
using entry::EditFieldFiles;
using entry::ui::DBComboBox;
using entry::ui::EditFieldSelectWindow;
using entry::ui::EditRows;

namespace {

// The input windows' font: 宋体 at 14 pixels, 11 points at 96 dpi.
QWidget *inputCanvas()
{
    // The 688 width matches the width the tests pass to build, and the font gives 11 points as
    // EditBoxWidth::pointSize computes it.
    auto *canvas = new QWidget;
    QFont font(u"宋体"_s);
    font.setPixelSize(14);
    canvas->setFont(font);
    canvas->resize(688, 400);
    return canvas;
}

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

} // namespace

// The rows an input window builds for its fields, and the window that chooses them.
class EditRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rowsStandWhereTheWindowPutsThem_data();
    void rowsStandWhereTheWindowPutsThem();
    void recordRulesGiveNarrowerBoxesAndReadOnlyFields();
    void noMoreThanFiftyRows();
    void rebuildFromARowsOwnKeyIsSafe();
    void enterAndDoubleClickNameTheirRow();
    void typingWritesTheField();
    void selectionFieldsGetTheirValues();

    void fieldSelectionButtons();
    void fieldSelectionMessagesWithoutAChoice_data();
    void fieldSelectionMessagesWithoutAChoice();
    void fieldSelectionWritesOnlyOnSave();
    void recordModeOffersNoSystemFieldsAndUsesTheTableFiles();

private:
    QPushButton *button(QWidget *window, const QString &name) { return window->findChild<QPushButton *>(name); }
    // Clicks the centre of the item's rectangle on the viewport; with twice, a double click
    // follows the single click.
    void clickItem(QListWidget *list, const QString &text, bool twice = false);

    // Server and desk live for the whole class; the folder and canvas are remade for every test.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QWidget> m_canvas;
};

void EditRowsTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    m_desk = std::make_unique<test::AdminDesk>(m_server->host());
    // Opened once, so every test reads the same current record of me.
    m_desk->module.openQuery(*m_desk->module.me, {u"Select * from 用户基本资料"_s});
}

void EditRowsTest::cleanupTestCase()
{
    m_desk.reset();
    m_server.reset();
}

void EditRowsTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // List-file paths resolve under this root; the set folder must exist before the select window
    // can write into it.
    settings::ProgramDir::setRoot(m_folder->path());
    QVERIFY(QDir().mkpath(m_folder->filePath(u"set"_s)));
    m_canvas.reset(inputCanvas());
    // The desk is shared across tests, so its prompter's record is cleared before each one.
    m_desk->prompter.clearCalls();
}

void EditRowsTest::cleanup()
{
    // The canvas, which holds the rows' widgets, goes before the dataset is reset.
    m_canvas.reset();
    // Only a test that typed leaves me outside Browse, and cancel discards that edit.
    if (m_desk->module.me->state() != data::ClientDataset::State::Browse)
        m_desk->module.me->cancel();
    settings::ProgramDir::setRoot(QString());
    m_folder.reset();
}

void EditRowsTest::rowsStandWhereTheWindowPutsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("readOnly");

    // At 11 points; the scroll box of 688 leaves 688 − 104 − 30 = 554.
    QTest::newRow("textWiderThanTheRoomIsCut") << u"店铺名称"_s << 554 << false;   // 100 × 11 × 0.9 = 990
    QTest::newRow("textBySize") << u"联系人"_s << 495 << false;                    // 50 × 11 × 0.9
    QTest::newRow("shortTextBySize") << u"邮政编码"_s << 99 << false;              // 10 × 11 × 0.9
    QTest::newRow("idIsANumberAndNeverTyped") << u"ID"_s << 154 << true;           // 20 × 11 × 0.7
    QTest::newRow("memoWithoutSizeGetsTheMinimum") << u"备注"_s << 70 << false;
}

void EditRowsTest::rowsStandWhereTheWindowPutsThem()
{
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(bool, readOnly);
    // Across these tests the three settings act as the object-name prefix, the minimum box width
    // and the read-only field names.
    EditRows rows(m_canvas.get(), *m_desk->module.me, {u"fxr"_s, 70, {}});
    const QStringList fields{u"联系人"_s, field};
    rows.build(fields, 688);

    QCOMPARE(rows.count(), 2);
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(rows.label(i)->text(), fields.at(i - 1));
        // Row i puts its label at y = 25i + 21 and its edit at y = 25i + 17, so row 1 has the
        // label at 46 and the edit at 42.
        QCOMPARE(rows.label(i)->pos(), QPoint(12, 25 * i + 21));
        QCOMPARE(rows.edit(i)->pos(), QPoint(104, 25 * i + 17));
        QCOMPARE(rows.edit(i)->height(), 22);
        QCOMPARE(rows.label(i)->objectName(), u"fxrLabel%1"_s.arg(i));
        QCOMPARE(rows.edit(i)->objectName(), u"fxrEdit%1"_s.arg(i));
        QVERIFY(!rows.edit(i)->hasDropDown());
    }
    QCOMPARE(rows.edit(2)->width(), width);
    QCOMPARE(rows.edit(2)->isReadOnly(), readOnly);
    // The edit starts out showing the record's current value for that field.
    QCOMPARE(rows.edit(2)->currentText(), m_desk->module.me->fieldValue(field).toString());
}

void EditRowsTest::recordRulesGiveNarrowerBoxesAndReadOnlyFields()
{
    EditRows rows(m_canvas.get(), *m_desk->module.me, {u"khzl"_s, 60, {u"县市"_s}});
    // A name the dataset lacks has no size: the narrowest box.
    rows.build({u"传真"_s, u"县市"_s, u"省市"_s}, 688);
    QCOMPARE(rows.edit(1)->width(), 60);
    QVERIFY(rows.edit(2)->isReadOnly());
    QVERIFY(!rows.edit(3)->isReadOnly());
}

void EditRowsTest::noMoreThanFiftyRows()
{
    EditRows rows(m_canvas.get(), *m_desk->module.me, {u"fxr"_s, 70, {}});
    QStringList fields;
    for (int i = 1; i <= 60; ++i)
        fields << u"字段%1"_s.arg(i);
    // Of 60 names only the first 50 become rows; the canvas is tall enough for the last edit's
    // bottom, 25 × 50 + 17 + 22 = 1289.
    rows.build(fields, 688);
    QCOMPARE(rows.count(), 50);
    QCOMPARE(rows.field(50), u"字段50"_s);
    QCOMPARE(m_canvas->findChildren<DBComboBox *>().size(), 50);
    QVERIFY(m_canvas->minimumHeight() >= 25 * 50 + 17 + 22);

    // Right after this rebuild exactly one combo and one label remain, so the earlier rows are no
    // longer children of the canvas.
    rows.build({u"联系人"_s}, 688);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(m_canvas->findChildren<DBComboBox *>().size(), 1);
    QCOMPARE(m_canvas->findChildren<QLabel *>().size(), 1);
}

void EditRowsTest::rebuildFromARowsOwnKeyIsSafe()
{
    EditRows rows(m_canvas.get(), *m_desk->module.me, {u"fxr"_s, 70, {}});
    rows.build({u"联系人"_s, u"手机"_s}, 688);
    // The handler rebuilds while row 2's edit is still handling Return; flushing deferred deletes
    // afterwards lets anything scheduled for deletion go before the counts are checked.
    connect(&rows, &EditRows::enterPressed, this, [&rows] { rows.build({u"省市"_s}, 688); });
    m_canvas->show();
    QTest::keyClick(rows.edit(2), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.field(1), u"省市"_s);
}

void EditRowsTest::enterAndDoubleClickNameTheirRow()
{
    EditRows rows(m_canvas.get(), *m_desk->module.me, {u"fxr"_s, 70, {}});
    rows.build({u"联系人"_s, u"手机"_s, u"省市"_s}, 688);
    m_canvas->show();
    QSignalSpy entered(&rows, &EditRows::enterPressed);
    QSignalSpy doubled(&rows, &EditRows::doubleClicked);
    QTest::keyClick(rows.edit(2), Qt::Key_Return);
    QTest::keyClick(rows.edit(3), Qt::Key_Enter);
    QTest::mouseDClick(rows.edit(1)->lineEdit(), Qt::LeftButton);
    // Return and keypad Enter both report their row number, 1-based, and a double click reports
    // row 1.
    QCOMPARE(entered, (QList<QList<QVariant>>{{2}, {3}}));
    QCOMPARE(doubled, (QList<QList<QVariant>>{{1}}));
    QCOMPARE(rows.rowOfField(u"省市"_s), 3);
    // A field with no row gives 0.
    QCOMPARE(rows.rowOfField(u"传真"_s), 0);
}

void EditRowsTest::typingWritesTheField()
{
    data::ClientDataset &me = *m_desk->module.me;
    EditRows rows(m_canvas.get(), me, {u"fxr"_s, 70, {}});
    rows.build({u"联系人"_s}, 688);
    m_canvas->show();
    // The existing text is selected, so the typed keys replace it.
    rows.edit(1)->lineEdit()->selectAll();
    QTest::keyClicks(rows.edit(1)->lineEdit(), u"Zhao"_s);
    // Typing alone puts me into Edit; cleanup cancels it.
    QCOMPARE(me.state(), data::ClientDataset::State::Edit);
    QCOMPARE(me.fieldValue(u"联系人"_s).toString(), u"Zhao"_s);
}

void EditRowsTest::selectionFieldsGetTheirValues()
{
    EditRows rows(m_canvas.get(), *m_desk->module.me, {u"fxr"_s, 70, {}});
    rows.build({u"联系人"_s, u"省市"_s}, 688);
    QStringList asked;
    // The callback is asked once, only for the offered field that has a row, and only that row
    // gets a drop-down.
    rows.offerValues({u"省市"_s}, [&asked](const QString &field) {
        asked << field;
        return QStringList{u"浙江省"_s, u"福建省"_s};
    });
    QCOMPARE(asked, QStringList{u"省市"_s});
    QVERIFY(!rows.edit(1)->hasDropDown());
    QCOMPARE(rows.edit(1)->count(), 0);
    QVERIFY(rows.edit(2)->hasDropDown());
    QCOMPARE(rows.edit(2)->count(), 2);
    QCOMPARE(rows.edit(2)->itemText(1), u"福建省"_s);
    // The record's own value stays on show.
    QCOMPARE(rows.edit(2)->currentText(), m_desk->module.me->fieldValue(u"省市"_s).toString());
}

void EditRowsTest::clickItem(QListWidget *list, const QString &text, bool twice)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.constFirst()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void EditRowsTest::fieldSelectionButtons()
{
    const EditFieldFiles files = EditFieldFiles::senders();
    QVERIFY(settings::ListFile::write(files.editList, {u"联系人"_s, u"手机"_s}));
    EditFieldSelectWindow window(files, {u"ID"_s, u"联系人"_s, u"手机"_s, u"省市"_s, u"备注"_s});
    window.show();
    QCOMPARE(window.objectName(), u"TEditFieldSelect"_s);
    QCOMPARE(window.windowTitle(), u"定义显示的编辑字段数量和顺序"_s);
    QCOMPARE(window.size(), QSize(430, 375));
    QListWidget *shown = window.shownList();
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s}));
    // Sender fields are offered whole, the system's names too.
    QCOMPARE(itemsOf(window.availableList()), (QStringList{u"ID"_s, u"联系人"_s, u"手机"_s, u"省市"_s, u"备注"_s}));

    clickItem(window.availableList(), u"省市"_s);
    // Adding 省市 twice leaves it in the shown list once.
    QTest::mouseClick(button(&window, u"Button1"_s), Qt::LeftButton);
    QTest::mouseClick(button(&window, u"Button1"_s), Qt::LeftButton);
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s, u"省市"_s}));
    // A double click on an available field adds it just as Button1 does.
    clickItem(window.availableList(), u"备注"_s, true);
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s, u"省市"_s, u"备注"_s}));

    clickItem(shown, u"联系人"_s);
    QTest::mouseClick(button(&window, u"Button2"_s), Qt::LeftButton);  // 上移 on the first
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s, u"省市"_s, u"备注"_s}));
    QTest::mouseClick(button(&window, u"Button3"_s), Qt::LeftButton);  // 下移
    QCOMPARE(itemsOf(shown), (QStringList{u"手机"_s, u"联系人"_s, u"省市"_s, u"备注"_s}));
    // The moved item stays current, so the next 上移 moves it straight back.
    QCOMPARE(shown->currentItem()->text(), u"联系人"_s);
    QTest::mouseClick(button(&window, u"Button2"_s), Qt::LeftButton);
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s, u"省市"_s, u"备注"_s}));
    clickItem(shown, u"备注"_s);
    QTest::mouseClick(button(&window, u"Button3"_s), Qt::LeftButton);  // 下移 on the last
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s, u"省市"_s, u"备注"_s}));
    QTest::mouseClick(button(&window, u"Button4"_s), Qt::LeftButton);  // 删除
    QCOMPARE(itemsOf(shown), (QStringList{u"联系人"_s, u"手机"_s, u"省市"_s}));

    // A repeated double click does not list 省市 twice, and a double click in the selection list
    // removes it.
    clickItem(shown, u"省市"_s, true);
    clickItem(shown, u"省市"_s, true);
    clickItem(shown, u"手机"_s, true);
    QCOMPARE(itemsOf(window.selectionList()), (QStringList{u"省市"_s, u"手机"_s}));
    clickItem(window.selectionList(), u"省市"_s, true);
    QCOMPARE(itemsOf(window.selectionList()), QStringList{u"手机"_s});

    QTest::mouseClick(button(&window, u"Button8"_s), Qt::LeftButton);  // 全删除
    QCOMPARE(shown->count(), 0);
    // 全选 fills the shown list with every available field, in the same order.
    QTest::mouseClick(button(&window, u"Button7"_s), Qt::LeftButton);  // 全选
    QCOMPARE(itemsOf(shown), itemsOf(window.availableList()));
    // None of the moves above raised a message.
    QCOMPARE(m_desk->prompter.messages(), QStringList());
}

void EditRowsTest::fieldSelectionMessagesWithoutAChoice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("addWithoutALeftChoice") << u"Button1"_s << u"请在左边列表中选择一个字段！"_s;
    QTest::newRow("upWithoutARightChoice") << u"Button2"_s << u"请在右边的列表中选择一个字段！"_s;
    QTest::newRow("downWithoutARightChoice") << u"Button3"_s << u"请在右边的列表中选择一个字段！"_s;
    QTest::newRow("deleteWithoutARightChoice") << u"Button4"_s << u"请在右边的列表中选择一个字段！"_s;
}

void EditRowsTest::fieldSelectionMessagesWithoutAChoice()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    const EditFieldFiles files = EditFieldFiles::senders();
    QVERIFY(settings::ListFile::write(files.editList, {u"联系人"_s, u"手机"_s}));
    EditFieldSelectWindow window(files, {u"联系人"_s, u"手机"_s});
    window.show();
    // this-> is needed because the fetched QString named button hides the helper.
    QTest::mouseClick(this->button(&window, button), Qt::LeftButton);
    QCOMPARE(m_desk->prompter.messages(), QStringList{message});
    QCOMPARE(itemsOf(window.shownList()), (QStringList{u"联系人"_s, u"手机"_s}));
}

void EditRowsTest::fieldSelectionWritesOnlyOnSave()
{
    const EditFieldFiles files = EditFieldFiles::senders();
    {
        // Button6 leaves without writing, so after this block neither list file exists; only
        // Button5 saves.
        EditFieldSelectWindow window(files, {u"联系人"_s, u"手机"_s});
        window.show();
        QTest::mouseClick(button(&window, u"Button7"_s), Qt::LeftButton);
        QTest::mouseClick(button(&window, u"Button6"_s), Qt::LeftButton);
    }
    QVERIFY(!QFile::exists(files.editList));
    QVERIFY(!QFile::exists(files.selectList));

    EditFieldSelectWindow window(files, {u"联系人"_s, u"手机"_s});
    window.show();
    QTest::mouseClick(button(&window, u"Button7"_s), Qt::LeftButton);
    clickItem(window.shownList(), u"手机"_s, true);
    QTest::mouseClick(button(&window, u"Button5"_s), Qt::LeftButton);
    // Sender lists sit under the program root at set/fxrFieldList.dat, with the selection list
    // adding _select to the name.
    QCOMPARE(files.editList, m_folder->filePath(u"set/fxrFieldList.dat"_s));
    QCOMPARE(settings::ListFile::read(files.editList), std::optional<QStringList>({u"联系人"_s, u"手机"_s}));
    QCOMPARE(settings::ListFile::read(m_folder->filePath(u"set/fxrFieldList_select.dat"_s)),
             std::optional<QStringList>(QStringList{u"手机"_s}));
}

void EditRowsTest::recordModeOffersNoSystemFieldsAndUsesTheTableFiles()
{
    // Record files take the table name followed by _khzl.
    const EditFieldFiles files = EditFieldFiles::records(u"客户基本数据"_s);
    QCOMPARE(files.editList, m_folder->filePath(u"set/客户基本数据_khzlFieldList.dat"_s));
    QCOMPARE(files.selectList, m_folder->filePath(u"set/客户基本数据_khzlFieldList_select.dat"_s));
    QVERIFY(settings::ListFile::write(files.selectList, {u"收货人"_s}));
    EditFieldSelectWindow window(files, {u"ID"_s, u"收货人"_s, u"录入"_s, u"数据分类2"_s, u"备注"_s, u"电话"_s});
    // Only 收货人 and 电话 are offered; the other four names given to the window are left out of the
    // available list.
    QCOMPARE(itemsOf(window.availableList()), (QStringList{u"收货人"_s, u"电话"_s}));
    // With no edit list the shown list starts empty, while the selection list is read from its
    // file.
    QCOMPARE(window.shownList()->count(), 0);
    QCOMPARE(itemsOf(window.selectionList()), QStringList{u"收货人"_s});
}

JIANJIE_TEST_MAIN(EditRowsTest)
#include "EditRowsTest.moc"
