/*
 * Drives the industry-code and postal-code ReferencePage through widgets found by object name. It
 * covers the search bar, in-grid edits, the save button, the navigator's delete and the read-only
 * state an account without the right sees. It also runs fillRegionsFromAddresses against a
 * RecordPage over a seeded address table. Prompts go to the ScriptedPrompter that PromptedServer
 * installs. The tests set its confirm answer before the action that asks, then compare the
 * questions and messages it recorded. Some pages are shown and saved as images in the temp
 * directory.
 */
#include "AppTestSupport.h"
#include "DataModule.h"
#include "Desk.h"
#include "RecordPage.h"
#include "ReferencePage.h"
#include "RegionFillCommand.h"
#include "PromptedServer.h"
#include "SqlText.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using reference::ui::ReferencePage;
using test::Desk;

namespace {

// The object names of one page's widgets plus its save button's caption, so a test can address
// either page the same way.
struct PageNames {
    QString navigator, grid, fieldBox, operatorBox, valueEdit, saveButton, saveCaption;
};

const PageNames industryNames{u"DBNavigator1"_s, u"DBGrid3"_s, u"ComboBox4"_s, u"ComboBox5"_s,
                              u"Edit7"_s,        u"BitBtn5"_s, u"保存行业代码"_s};
const PageNames postalNames{u"DBNavigator2"_s, u"DBGrid4"_s, u"ComboBox6"_s, u"ComboBox7"_s,
                            u"Edit9"_s,        u"BitBtn6"_s, u"保存邮政编码"_s};

// A missing widget stops the whole run through qFatal rather than returning null, so callers
// dereference the result directly.
template<typename T>
T *child(QWidget *page, const QString &name)
{
    auto *widget = page->findChild<T *>(name);
    if (!widget)
        qFatal("no %s", qPrintable(name));
    return widget;
}

// Field and operator are chosen by their displayed text. Pressing Return in the value edit is what
// starts the search.
void searchFor(QWidget *page, const PageNames &names, const QString &field, const QString &op, const QString &value)
{
    child<QComboBox>(page, names.fieldBox)->setCurrentText(field);
    child<QComboBox>(page, names.operatorBox)->setCurrentText(op);
    auto *edit = child<QLineEdit>(page, names.valueEdit);
    edit->setText(value);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The grid's cell typed over, as a clerk edits in place.
void typeIntoCell(QWidget *page, const PageNames &names, int row, const QString &field, const QString &text)
{
    auto *grid = child<QTableView>(page, names.grid);
    // The field box lists the dataset's fields in column order, so the index it gives for a field
    // is used as the grid column.
    const int column = child<QComboBox>(page, names.fieldBox)->findText(field);
    // Writes through the grid's model as an in-place edit would; if the model refuses the value, a
    // failure is recorded.
    QVERIFY(grid->model()->setData(grid->model()->index(row, column), text));
}

// Gives the page a fixed size and shows it, then waits briefly so it is laid out before the grab
// is written to the temp directory.
void saveShot(QWidget *page, const QString &name)
{
    page->resize(1100, 420);
    page->show();
    QTest::qWait(50);
    page->grab().save(QDir::temp().filePath(name));
}

} // namespace

class ReferencePageTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_served.start();
    }

    void cleanup() { m_served.stop(); }

    void pageShowsItsTableWithTheSearchBar_data()
    {
        QTest::addColumn<bool>("industry");
        QTest::newRow("行业代码") << true;
        QTest::newRow("邮编编码") << false;
    }

    void pageShowsItsTableWithTheSearchBar()
    {
        QFETCH(bool, industry);
        const PageNames &names = industry ? industryNames : postalNames;
        Desk desk(m_served.host());
        std::unique_ptr<ReferencePage> page(industry ? ReferencePage::industryCodes(desk.module)
                                                     : ReferencePage::postalCodes(desk.module));
        page->open();
        data::ClientDataset &dataset = industry ? *desk.module.hydm : *desk.module.post;
        // Opening the page loads the whole table into its module dataset.
        QCOMPARE(dataset.commandText(), industry ? u"select * from 行业代码"_s : u"select * from 邮政编码"_s);
        QCOMPARE(child<QTableView>(page.get(), names.grid)->model()->rowCount(), dataset.recordCount());
        auto *fields = child<QComboBox>(page.get(), names.fieldBox);
        // The field box holds one entry per dataset field, and entry 1 is the code field named
        // like the table.
        QCOMPARE(fields->itemText(1), industry ? u"行业代码"_s : u"邮政编码"_s);
        QCOMPARE(fields->count(), dataset.fieldCount());
        auto *operators = child<QComboBox>(page.get(), names.operatorBox);
        // Ten operators are offered, with the contains operator preselected.
        QCOMPARE(operators->count(), 10);
        QCOMPARE(operators->currentText(), u"包含"_s);
        QCOMPARE(child<QPushButton>(page.get(), names.saveButton)->text(), names.saveCaption);
        // The navigator must offer the cancel button even though the page also has its own save
        // button.
        QVERIFY(child<QWidget>(page.get(), names.navigator)->findChild<QToolButton *>(u"nbCancel"_s));
        saveShot(page.get(), industry ? u"reference-industry.png"_s : u"reference-postal.png"_s);
    }

    void enterSearchesAndAnEmptyValueDoesNothing()
    {
        Desk desk(m_served.host());
        std::unique_ptr<ReferencePage> page(ReferencePage::postalCodes(desk.module));
        page->open();
        searchFor(page.get(), postalNames, u"县市"_s, u"等于"_s, u"鼓楼区"_s);
        // The page runs the same text searchQuery builds, including the doubled blank, with the
        // lines joined by CRLF.
        QCOMPARE(desk.module.post->commandText(), u"select * from  邮政编码\r\nwhere 县市 = '鼓楼区'"_s);
        QCOMPARE(desk.module.post->recordCount(), 4);

        // Return with an empty value runs nothing, so the four rows of the previous search stay.
        searchFor(page.get(), postalNames, u"县市"_s, u"等于"_s, QString());
        QCOMPARE(desk.module.post->recordCount(), 4);

        // An apostrophe is part of the value: nothing found, nothing broken, nothing said.
        searchFor(page.get(), postalNames, u"县市"_s, u"包含"_s, u"'"_s);
        QCOMPARE(desk.module.post->recordCount(), 0);
        // No prompt of any kind was raised during these searches.
        QVERIFY(m_served.prompter().calls().isEmpty());
    }

    void saveSendsTheEditsAndSaysWhatWasRefused()
    {
        Desk mine(m_served.host());
        Desk theirs(m_served.host());
        std::unique_ptr<ReferencePage> myPage(ReferencePage::postalCodes(mine.module));
        std::unique_ptr<ReferencePage> theirPage(ReferencePage::postalCodes(theirs.module));
        for (ReferencePage *page : {myPage.get(), theirPage.get()}) {
            page->open();
            searchFor(page, postalNames, u"行政区划代码"_s, u"等于"_s, u"440106"_s);
        }
        // Both pages show the same single row. Each desk types a different postal code into it
        // before either saves.
        typeIntoCell(myPage.get(), postalNames, 0, u"邮政编码"_s, u"510630"_s);
        typeIntoCell(theirPage.get(), postalNames, 0, u"邮政编码"_s, u"510000"_s);
        QTest::mouseClick(child<QPushButton>(myPage.get(), postalNames.saveButton), Qt::LeftButton);
        // The first save reaches the server.
        QCOMPARE(mine.number(u"select count(*) from 邮政编码 where 邮政编码='510630'"_s), 1);

        QTest::mouseClick(child<QPushButton>(theirPage.get(), postalNames.saveButton), Qt::LeftButton);
        // The second save is refused for one row. The single message gives that count and says the
        // edit stays in the grid, and the pending change confirms it.
        QCOMPARE(m_served.prompter().messages(),
                 QStringList{u"数据保存失败!\r有 1 条邮政编码记录已被他人修改或删除，未能保存；这些修改还留在表格里。"_s});
        QCOMPARE(theirs.module.post->changeCount(), 1);
    }

    void failedSaveKeepsTheChanges()
    {
        Desk desk(m_served.host());
        std::unique_ptr<ReferencePage> page(ReferencePage::industryCodes(desk.module));
        page->open();
        typeIntoCell(page.get(), industryNames, 0, u"行业名称4"_s, u"改过的名称"_s);
        desk.module.sk().close();
        // With the connection closed, the click shows only the short failure message and the typed
        // change stays pending.
        QTest::mouseClick(child<QPushButton>(page.get(), industryNames.saveButton), Qt::LeftButton);
        QCOMPARE(m_served.prompter().messages(), QStringList{u"数据保存失败!"_s});
        QCOMPARE(desk.module.hydm->changeCount(), 1);
    }

    void searchOverUnsavedChangesAsksFirst()
    {
        Desk desk(m_served.host());
        std::unique_ptr<ReferencePage> page(ReferencePage::industryCodes(desk.module));
        page->open();
        typeIntoCell(page.get(), industryNames, 0, u"行业名称4"_s, u"改过的名称"_s);
        // The answer is set before the action, because the search asks while it runs.
        m_served.prompter().answerConfirm(true);
        // The confirm saves the pending edit first, so searching for the new name finds exactly
        // the saved row and nothing is left unsaved.
        searchFor(page.get(), industryNames, u"行业名称4"_s, u"等于"_s, u"改过的名称"_s);
        QCOMPARE(m_served.prompter().questions(), QStringList{u"行业代码已经修改，是否保存再继续?"_s});
        QCOMPARE(desk.module.hydm->recordCount(), 1);
        QCOMPARE(desk.module.hydm->changeCount(), 0);
    }

    void deletingAnIndustryCodeAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("noKeepsTheRow") << false;
        QTest::newRow("yesDeletesIt") << true;
    }

    void deletingAnIndustryCodeAsks()
    {
        QFETCH(bool, yes);
        Desk desk(m_served.host());
        std::unique_ptr<ReferencePage> page(ReferencePage::industryCodes(desk.module));
        page->open();
        const int rows = desk.module.hydm->recordCount();
        m_served.prompter().answerConfirm(yes);
        // The navigator's delete asks first. Answering no keeps the row count, and answering yes
        // removes one row.
        child<QWidget>(page.get(), industryNames.navigator)->findChild<QToolButton *>(u"nbDelete"_s)->click();
        QCOMPARE(m_served.prompter().questions(), QStringList{u"删除当前行业代码记录?"_s});
        QCOMPARE(desk.module.hydm->recordCount(), yes ? rows - 1 : rows);
    }

    void withoutTheRightIndustryCodesOnlyShow_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("editable");
        // 修改数据 alone does not cover industry codes; only 修改行业代码 makes the page editable.
        QTest::newRow("rightMissing") << QStringList{u"修改数据"_s} << false;
        QTest::newRow("rightGranted") << QStringList{u"修改行业代码"_s} << true;
    }

    void withoutTheRightIndustryCodesOnlyShow()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, editable);
        // Adds an account with just the listed rights, and the desk below connects as that
        // account.
        test::addAccount(m_served.host(), u"小王"_s, u"2"_s, u"录入组"_s, rights);
        Desk desk(m_served.host(), u"小王"_s, u"2"_s);
        std::unique_ptr<ReferencePage> page(ReferencePage::industryCodes(desk.module));
        page->open();
        auto *grid = child<QTableView>(page.get(), industryNames.grid);
        // Read-only means no edit triggers, a disabled save button, a visible notice, and hidden
        // insert, delete and post buttons.
        QCOMPARE(grid->editTriggers() != QAbstractItemView::NoEditTriggers, editable);
        QCOMPARE(child<QPushButton>(page.get(), industryNames.saveButton)->isEnabled(), editable);
        QCOMPARE(child<QLabel>(page.get(), u"readOnlyNotice"_s)->isVisibleTo(page.get()), !editable);
        // The notice text is set whether or not the notice is shown.
        QCOMPARE(child<QLabel>(page.get(), u"readOnlyNotice"_s)->text(), u"无权修改行业代码"_s);
        for (const QString &button : {u"nbInsert"_s, u"nbDelete"_s, u"nbPost"_s})
            QCOMPARE(page->findChild<QToolButton *>(button)->isVisibleTo(page.get()), editable);
        if (!editable)
            saveShot(page.get(), u"reference-industry-readonly.png"_s);
        // The postal codes stay open to everyone.
        std::unique_ptr<ReferencePage> postal(ReferencePage::postalCodes(desk.module));
        postal->open();
        QVERIFY(child<QPushButton>(postal.get(), postalNames.saveButton)->isEnabled());
    }

    void fillRegionsAsksWithTheCountAndRefreshesThePage_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("noChangesNothing") << false;
        QTest::newRow("yesChangesAndSays") << true;
    }

    void fillRegionsAsksWithTheCountAndRefreshesThePage()
    {
        QFETCH(bool, yes);
        makeAddresses();
        Desk desk(m_served.host());
        records::ui::RecordPage records(desk.module);
        QVERIFY(records.chooseTable(u"地址表"_s));
        // The listing the fill matches against holds only Guangdong rows, so the Beijing address
        // gets no pair.
        desk.module.openQuery(*desk.module.post, {u"select * from 邮政编码 where 省市='广东省' order by ID"_s});

        m_served.prompter().answerConfirm(yes);
        reference::ui::fillRegionsFromAddresses(desk.module, records, nullptr);
        // 天河区 and 番禺区 of 广州 change; the Beijing address has no row in the listing.
        QCOMPARE(m_served.prompter().questions(), QStringList{u"将按公司地址修改 2 条记录的省市和县市，是否继续?"_s});
        if (yes)
            QCOMPARE(m_served.prompter().messages(), QStringList{u"已修改 2 条记录的省市和县市。"_s});
        // The record page's rows stay three either way. Record 1's new 县市 appears only after a
        // yes, and the server row for ID 2 agrees.
        QCOMPARE(desk.module.khzl->recordCount(), 3);
        QCOMPARE(desk.module.khzl->value(0, desk.module.khzl->fieldIndex(u"县市"_s)).toString(),
                 yes ? u"天河区"_s : QString());
        QCOMPARE(desk.valueOf(u"地址表"_s, 2, u"县市"_s).toString(), yes ? u"番禺区"_s : QString());
    }

    void fillRegionsRefuses_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("unsavedEdit");
        QTest::addColumn<QString>("message");
        // Each refusal shows exactly one message, and nothing on the server changes.
        QTest::newRow("withoutTheRightToChangeRecords")
            << QStringList{u"录入数据"_s} << false << u"无权修改数据！"_s;
        QTest::newRow("overUnsavedEdits") << QStringList{u"修改数据"_s, u"修改他人数据"_s} << true
                                          << u"请先保存修改过的数据，再自动生成省市县市内容！"_s;
    }

    void fillRegionsRefuses()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, unsavedEdit);
        QFETCH(QString, message);
        makeAddresses();
        test::addAccount(m_served.host(), u"小李"_s, u"3"_s, u"录入组"_s, rights);
        Desk desk(m_served.host(), u"小李"_s, u"3"_s);
        records::ui::RecordPage records(desk.module);
        QVERIFY(records.chooseTable(u"地址表"_s));
        desk.module.openQuery(*desk.module.post, {u"select * from 邮政编码"_s});
        // The edit is posted into the dataset but not saved to the server, so there are pending
        // changes when the fill starts.
        if (unsavedEdit) {
            QVERIFY(desk.module.khzl->edit());
            desk.module.khzl->setFieldValue(u"备注"_s, u"未保存"_s);
            QVERIFY(desk.module.khzl->post());
        }
        reference::ui::fillRegionsFromAddresses(desk.module, records, nullptr);
        QCOMPARE(m_served.prompter().messages(), QStringList{message});
        // Record 1's 县市 is still null on the server, so the fill did not run.
        QCOMPARE(desk.valueOf(u"地址表"_s, 1, u"县市"_s), QVariant());
    }

private:
    // Creates 地址表 with the columns of 默认表结构 and three addresses, IDs 1 to 3, sent as the
    // administrator.
    void makeAddresses()
    {
        QStringList sql{u"select top 0 * into 地址表 from 默认表结构"_s};
        for (const QString &address : {u"广东省广州市天河区体育西路1号"_s, u"广东省广州市番禺区市桥街2号"_s,
                                       u"北京市朝阳区建国路3号"_s})
            sql << u"insert into 地址表 (公司地址) values (%1)"_s.arg(data::SqlText::quoted(address));
        test::runAsAdministrator(m_served.host(), sql);
    }

    test::PromptedServer m_served;
};

JIANJIE_TEST_MAIN(ReferencePageTest)

#include "ReferencePageTest.moc"
