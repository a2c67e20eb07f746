/*
 * Qt Test cases that drive the recipient and sender field dialogs the way a user would, by
 * selecting rows in the two list widgets ListBox1 and ListBox2 and clicking buttons found by their
 * object names. Each case builds its dialog over the record from twoItems. It then checks the
 * right-hand list, the editor's chosen list, the current row, the Edit_Post text, the messages
 * caught by the scripted prompter and the record itself. init installs a fresh ScriptedPrompter as
 * the Prompter instance before every test, and cleanup removes it afterwards.
 */
#include "ItemListEditor.h"
#include "ScriptedPrompter.h"
#include "DataModule.h"
#include "SenderFieldsDialog.h"
#include "RecipientFieldsDialog.h"

#include "TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace jianjie;
using namespace jianjie::templates;
using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;

namespace {

// A step of the test script: select rows (-1: none), then click a button by its object name.
struct Click
{
    // Row to select in ListBox1 and in ListBox2 before the click; -1 clears that list's selection.
    int left = -1;
    int right = -1;
    QString button;
};

// Fields offered in the left list. The data rows use their indexes, so left row 1 adds the second
// field and left row 3 picks the fourth as the postal field.
const QStringList recordFields{u"联系人"_s, u"手机"_s, u"地址"_s, u"邮政编码"_s};

// Starting record for every test: two recipient items in slots 1 and 2, slot 2 right-aligned,
// pitch 70 and a single sender item. Several checks rely on these exact values.
TemplateRecord twoItems()
{
    TemplateRecord record;
    record.setSxrName(1, u"联系人"_s);
    record.setSxrName(2, u"地址"_s);
    record.setSxrCount(2);
    record.setSxrPostJianJu(70);
    record.setSxrDuiQi(2, TemplateRecord::rightAligned);
    record.setFxrName(1, u"店铺名称"_s);
    record.setFxrCount(1);
    return record;
}

} // namespace

// Registers the step list so QTest can hold it in a data column.
Q_DECLARE_METATYPE(QList<Click>)

class ItemFieldDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void saveStoresListPostalFieldAndPitch();
    void saveKeepsThirtyRecipientItems();
    void senderDialogKeepsSixty();
    void alignmentFollowsTheSlot();

private:
    // Looks a child up by object name. qFatal aborts the whole run rather than failing one case,
    // so a renamed control stops the suite.
    template<typename T>
    static T *control(QWidget *dialog, const QString &name)
    {
        auto *found = dialog->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    static void play(QWidget *dialog, const QList<Click> &clicks);

    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
};

void ItemFieldDialogTest::init()
{
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // The prompter is handed over as a raw pointer, so cleanup must clear the instance before the
    // object is destroyed.
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
}

void ItemFieldDialogTest::cleanup()
{
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
}

void ItemFieldDialogTest::play(QWidget *dialog, const QList<Click> &clicks)
{
    auto *left = control<QListWidget>(dialog, u"ListBox1"_s);
    auto *right = control<QListWidget>(dialog, u"ListBox2"_s);
    for (const Click &click : clicks) {
        // Both rows are set before every click, so each step fully states the selection and any
        // selection left by an earlier step is cleared.
        left->setCurrentRow(click.left);
        right->setCurrentRow(click.right);
        control<QPushButton>(dialog, click.button)->click();
    }
}

void ItemFieldDialogTest::buttons_data()
{
    // Each row gives the steps, the expected right list, its current row, the Edit_Post text and
    // the prompter messages in order.
    QTest::addColumn<QList<Click>>("clicks");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("postField");
    QTest::addColumn<QStringList>("messages");

    const QStringList start{u"联系人"_s, u"地址"_s};
    const QString noLeft = ItemListEditor::chooseLeft;
    const QString noRight = ItemListEditor::chooseRight;
    const QString first = ItemListEditor::alreadyFirst;
    // An empty string means no postal field is expected.
    const QString post;

    QTest::newRow("addAppendsTheLeftField") << QList<Click>{{1, -1, u"Button_TianJia"_s}}
                                            << QStringList{u"联系人"_s, u"地址"_s, u"手机"_s} << -1 << post << QStringList{};
    QTest::newRow("addAllowsDuplicates") << QList<Click>{{0, -1, u"Button_TianJia"_s}}
                                         << QStringList{u"联系人"_s, u"地址"_s, u"联系人"_s} << -1 << post << QStringList{};
    // With no left row chosen, right row 0 stays selected and the prompter shows the chooseLeft
    // text once.
    QTest::newRow("addWithoutLeftSelection") << QList<Click>{{-1, 0, u"Button_TianJia"_s}} << start << 0 << post << QStringList{noLeft};
    QTest::newRow("allReplacesTheRightList") << QList<Click>{{-1, -1, u"Button_QuanXuan"_s}} << recordFields << -1 << post << QStringList{};
    QTest::newRow("upMovesAndKeepsSelection") << QList<Click>{{-1, 1, u"Button_ShangYi"_s}}
                                              << QStringList{u"地址"_s, u"联系人"_s} << 0 << post << QStringList{};
    QTest::newRow("upOnTheFirstEntry") << QList<Click>{{-1, 0, u"Button_ShangYi"_s}} << start << 0 << post << QStringList{first};
    // Up with no selection reports alreadyFirst, just as on the first entry. Down with no
    // selection reports chooseRight instead.
    QTest::newRow("upWithoutSelection") << QList<Click>{{-1, -1, u"Button_ShangYi"_s}} << start << -1 << post << QStringList{first};
    QTest::newRow("downMovesAndKeepsSelection") << QList<Click>{{-1, 0, u"Button_XiaYi"_s}}
                                                << QStringList{u"地址"_s, u"联系人"_s} << 1 << post << QStringList{};
    // Down on the last entry is silent and leaves row 1 selected.
    QTest::newRow("downOnTheLastEntryDoesNothing") << QList<Click>{{-1, 1, u"Button_XiaYi"_s}} << start << 1 << post << QStringList{};
    QTest::newRow("downWithoutSelection") << QList<Click>{{-1, -1, u"Button_XiaYi"_s}} << start << -1 << post << QStringList{noRight};
    QTest::newRow("removeTheSelectedEntry") << QList<Click>{{-1, 0, u"Button_ShanChu"_s}} << QStringList{u"地址"_s} << -1 << post << QStringList{};
    QTest::newRow("removeWithoutSelection") << QList<Click>{{-1, -1, u"Button_ShanChu"_s}} << start << -1 << post << QStringList{noRight};
    QTest::newRow("removeAll") << QList<Click>{{-1, -1, u"Button_QuanShanChu"_s}} << QStringList{} << -1 << post << QStringList{};
    QTest::newRow("postalFieldFromTheLeft") << QList<Click>{{3, -1, u"Button_PostDown"_s}} << start << -1 << u"邮政编码"_s << QStringList{};
    // A second PostDown, this time with left row 1, replaces the first postal field with the
    // second field of recordFields.
    QTest::newRow("postalFieldReplaced") << QList<Click>{{3, -1, u"Button_PostDown"_s}, {1, -1, u"Button_PostDown"_s}}
                                         << start << -1 << u"手机"_s << QStringList{};
    // PostDown with nothing selected leaves the field empty and shows no message.
    QTest::newRow("postalFieldWithoutSelection") << QList<Click>{{-1, -1, u"Button_PostDown"_s}} << start << -1 << post << QStringList{};
    QTest::newRow("postalFieldRemoved") << QList<Click>{{3, -1, u"Button_PostDown"_s}, {-1, -1, u"Button_PostUp"_s}}
                                        << start << -1 << post << QStringList{};
}

void ItemFieldDialogTest::buttons()
{
    QFETCH(QList<Click>, clicks);
    QFETCH(QStringList, chosen);
    QFETCH(int, selected);
    QFETCH(QString, postField);
    QFETCH(QStringList, messages);

    TemplateRecord record = twoItems();
    // The copy lets the test prove that no button other than the save button changes the record
    // handed to the dialog.
    const TemplateRecord before = record;
    RecipientFieldsDialog dialog(*m_module, recordFields, record);
    play(&dialog, clicks);

    auto *right = control<QListWidget>(&dialog, u"ListBox2"_s);
    QStringList shown;
    for (int row = 0; row < right->count(); ++row)
        shown << right->item(row)->text();
    QCOMPARE(shown, chosen);
    // The list widget and the editor's model must agree after every sequence.
    QCOMPARE(dialog.editor().chosen(), chosen);
    QCOMPARE(right->currentRow(), selected);
    QCOMPARE(control<QLineEdit>(&dialog, u"Edit_Post"_s)->text(), postField);
    QCOMPARE(m_prompter->messages(), messages);
    // Only "保存" writes the record.
    QCOMPARE(record, before);
}

void ItemFieldDialogTest::saveStoresListPostalFieldAndPitch()
{
    // Trace: up on row 1 gives the two items swapped, adding left row 2 appends a third item,
    // PostDown on row 3 sets the postal field, and the spin value 82 replaces the pitch of 70.
    TemplateRecord record = twoItems();
    RecipientFieldsDialog dialog(*m_module, recordFields, record);
    QCOMPARE(dialog.windowTitle(), u"单据打印字段选择"_s);
    control<QSpinBox>(&dialog, u"UpDown_Post"_s)->setValue(82);
    play(&dialog, {{-1, 1, u"Button_ShangYi"_s}, {2, -1, u"Button_TianJia"_s}, {3, -1, u"Button_PostDown"_s},
                   {-1, -1, u"Button_BaoCun"_s}});

    QCOMPARE(record.sxrCount(), 3);
    QCOMPARE(record.sxrName(1), u"地址"_s);
    QCOMPARE(record.sxrName(2), u"联系人"_s);
    QCOMPARE(record.sxrName(3), u"地址"_s);
    QCOMPARE(record.sxrPost().fieldName, u"邮政编码"_s);
    QCOMPARE(record.sxrPostJianJu(), 82);
    // Alignment stays with its slot.
    QCOMPARE(record.sxrDuiQi(2), TemplateRecord::rightAligned);
    QVERIFY(m_prompter->messages().isEmpty());
}

void ItemFieldDialogTest::saveKeepsThirtyRecipientItems()
{
    // Selecting all 31 fields and saving keeps only 30 recipient items, so slot 31 stays empty.
    QStringList many;
    for (int n = 1; n <= 31; ++n)
        many << u"字段%1"_s.arg(n);
    TemplateRecord record = twoItems();
    RecipientFieldsDialog dialog(*m_module, many, record);
    play(&dialog, {{-1, -1, u"Button_QuanXuan"_s}, {-1, -1, u"Button_BaoCun"_s}});
    QCOMPARE(record.sxrCount(), 30);
    QCOMPARE(record.sxrName(30), u"字段30"_s);
    QCOMPARE(record.sxrName(31), QString());
    QVERIFY(m_prompter->messages().isEmpty());
}

void ItemFieldDialogTest::senderDialogKeepsSixty()
{
    // The sender dialog keeps 60 items out of 61.
    QStringList many;
    for (int n = 1; n <= 61; ++n)
        many << u"发%1"_s.arg(n);
    TemplateRecord record = twoItems();
    SenderFieldsDialog dialog(*m_module, many, record);
    QCOMPARE(dialog.windowTitle(), u"发信人字段选择"_s);
    // The sender dialog has no alignment combo box.
    QVERIFY(!dialog.findChild<QComboBox *>(u"ComboBox_DuiQi"_s));
    play(&dialog, {{-1, -1, u"Button_QuanXuan"_s}, {0, -1, u"Button_PostDown"_s}, {-1, -1, u"Button_BaoCun"_s}});
    QCOMPARE(record.fxrCount(), 60);
    QCOMPARE(record.fxrName(60), u"发60"_s);
    // PostDown on left row 0 stores the first sender field as the sender postal field.
    QCOMPARE(record.fxrPost().fieldName, u"发1"_s);
    // Saving the sender fields leaves the two recipient items untouched.
    QCOMPARE(record.sxrCount(), 2);
}

void ItemFieldDialogTest::alignmentFollowsTheSlot()
{
    TemplateRecord record = twoItems();
    RecipientFieldsDialog dialog(*m_module, recordFields, record);
    auto *right = control<QListWidget>(&dialog, u"ListBox2"_s);
    auto *alignment = control<QComboBox>(&dialog, u"ComboBox_DuiQi"_s);
    right->setCurrentRow(1);
    // Row 1 is slot 2, which twoItems made right-aligned. Row 0 is slot 1, which has no alignment,
    // so the combo box shows no entry.
    QCOMPARE(alignment->currentText(), TemplateRecord::rightAligned);
    right->setCurrentRow(0);
    QCOMPARE(alignment->currentIndex(), -1);

    alignment->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox emits only on user interaction, so
    // the signal is sent by hand to act like a user's choice. Index 1 is expected to store centred
    // in slot 1.
    emit alignment->activated(1);
    // Stored at once, without "保存".
    QCOMPARE(record.sxrDuiQi(1), TemplateRecord::centred);
    QCOMPARE(record.sxrCount(), 2);
}

JIANJIE_TEST_MAIN(ItemFieldDialogTest)
#include "ItemFieldDialogTest.moc"
