/*
 * Drives the wrap dialog through its named child widgets on a record rebuilt before each test.
 * Choosing a group in ListBox1 fills ListBox2 with that group's item names, and choosing an item
 * loads its wrap margin and gap into UpDown1 and UpDown2. Each spin box change writes back into
 * that one item and calls the refill callback, and Button1 calls the save callback; the counters
 * record how often each callback ran.
 */
#include "WrapDialog.h"

#include "TestMain.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace jianjie::templates;
using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;

// The wrap dialog on a record of two recipient and two sender items.
class WrapDialogTest : public QObject
{
    Q_OBJECT

    TemplateRecord m_record;
    // Reset in init, so each test counts refill and save calls from zero.
    int m_refills = 0;
    int m_saves = 0;

    // Finds a dialog child by object name; qFatal stops the whole run when it is missing, so
    // callers never get null.
    template<typename Widget>
    static Widget *control(QWidget &dialog, const QString &name)
    {
        auto *widget = dialog.findChild<Widget *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }

private slots:
    void init()
    {
        m_record = TemplateRecord();
        QCOMPARE(m_record.setSxrName(1, u"联系人"_s), TemplateRecord::TextStore::Stored);
        QCOMPARE(m_record.setSxrName(2, u"公司地址"_s), TemplateRecord::TextStore::Stored);
        m_record.setSxrCount(2);
        QCOMPARE(m_record.setFxrName(1, u"店铺名称"_s), TemplateRecord::TextStore::Stored);
        QCOMPARE(m_record.setFxrName(2, u"发货地址"_s), TemplateRecord::TextStore::Stored);
        m_record.setFxrCount(2);
        // Item 2 of each group gets a distinct pair, {300, 4} for recipients and {500, 8} for
        // senders, so a write into the wrong group shows up.
        QVERIFY(m_record.setSxrZheHang(2, {300, 4}));
        QVERIFY(m_record.setFxrZheHang(2, {500, 8}));
        m_refills = 0;
        m_saves = 0;
    }

    void arrowsStoreIntoTheChosenItem_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("shownMargin");
        QTest::addColumn<int>("shownGap");
        QTest::newRow("recipient") << 0 << QStringList{u"联系人"_s, u"公司地址"_s} << 300 << 4;
        QTest::newRow("sender") << 1 << QStringList{u"店铺名称"_s, u"发货地址"_s} << 500 << 8;
    }

    void arrowsStoreIntoTheChosenItem()
    {
        QFETCH(int, group);
        QFETCH(QStringList, names);
        QFETCH(int, shownMargin);
        QFETCH(int, shownGap);
        // Reads item k of the group not under test, to prove edits stay in the chosen group.
        const auto otherGroup = [&](int k) { return group == 0 ? m_record.fxrZheHang(k) : m_record.sxrZheHang(k); };
        const TemplateRecord::ZheHang untouched = otherGroup(2);

        // The save callback counts its call and always reports success.
        WrapDialog dialog(m_record, [this] { ++m_refills; }, [this] { return ++m_saves > 0; });
        control<QListWidget>(dialog, u"ListBox1"_s)->setCurrentRow(group);
        auto *items = control<QListWidget>(dialog, u"ListBox2"_s);
        QStringList shown;
        for (int i = 0; i < items->count(); ++i)
            shown << items->item(i)->text();
        QCOMPARE(shown, names);

        // Row 1 is item 2, the one given a wrap pair in init.
        items->setCurrentRow(1);
        auto *margin = control<QSpinBox>(dialog, u"UpDown1"_s);
        auto *gap = control<QSpinBox>(dialog, u"UpDown2"_s);
        QCOMPARE(margin->value(), shownMargin);
        QCOMPARE(gap->value(), shownGap);
        QCOMPARE(m_refills, 0);

        // One step moves the margin by 10 and the gap by 1, so recipients go from {300, 4} to
        // {310, 3}; each step stores and refills once, hence two refills.
        margin->stepUp();
        gap->stepDown();
        const TemplateRecord::ZheHang stored = group == 0 ? m_record.sxrZheHang(2) : m_record.fxrZheHang(2);
        QCOMPARE(stored, (TemplateRecord::ZheHang{shownMargin + 10, shownGap - 1}));
        QCOMPARE(m_refills, 2);
        QCOMPARE(otherGroup(2), untouched);

        control<QPushButton>(dialog, u"Button1"_s)->click();
        QCOMPARE(m_saves, 1);
    }

    void nothingStoredBeforeAnItemIsChosen()
    {
        const TemplateRecord before = m_record;
        WrapDialog dialog(m_record, [this] { ++m_refills; }, [] { return true; });
        control<QListWidget>(dialog, u"ListBox1"_s)->setCurrentRow(0);
        auto *margin = control<QSpinBox>(dialog, u"UpDown1"_s);
        // With a group but no item chosen the margin box is disabled; setting its value from code
        // must still neither refill nor change any byte of the record.
        QVERIFY(!margin->isEnabled());
        margin->setValue(900);
        QCOMPARE(m_refills, 0);
        QVERIFY(m_record.bytes() == before.bytes());
    }
};

JIANJIE_TEST_MAIN(WrapDialogTest)
#include "WrapDialogTest.moc"
