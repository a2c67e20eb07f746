/*
 * Checks that DatasetModel, an item model over one ClientDataset, follows every change the dataset
 * goes through: open, paged fetches, append, insert, cancel, delete, applying updates, refresh and
 * close. It also checks that edits made through setData pass through the dataset's before-post
 * rule. init builds a server fixture, one open connection, a khzl dataset on it, the model over
 * that dataset and a QAbstractItemModelTester. The tester checks the model's signals and indexes
 * on every change, and cleanup destroys these objects in the reverse order.
 */
#include "DatasetModel.h"
#include "ServerFixture.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>

using namespace jianjie;
using namespace Qt::StringLiterals;
using data::ClientDataset;
using data::DatasetModel;
using data::ServiceConnection;

namespace {

using State = ClientDataset::State;
using Verdict = ClientDataset::Verdict;

// A 100-row page of IDs strictly after id: pageAfter(100) selects IDs 101 to 200.
QString pageAfter(qint64 id) { return u"select top 100 * from 客户基本数据 where ID>%1 order by ID"_s.arg(id); }

} // namespace

class DatasetModelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelFollowsEveryDatasetChange();
    void setDataGoesThroughTheRules_data();
    void setDataGoesThroughTheRules();
    void pagingFromInsideAfterScroll();
    void failedFetchIsNotRetried();

private:
    std::unique_ptr<test::ServerFixture> m_fixture;
    std::unique_ptr<ServiceConnection> m_connection;
    std::unique_ptr<ClientDataset> m_khzl;
    std::unique_ptr<DatasetModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void DatasetModelTest::init()
{
    m_fixture = std::make_unique<test::ServerFixture>();
    m_connection = std::make_unique<ServiceConnection>();
    m_connection->setHost(m_fixture->host());
    m_connection->open(u"admin"_s, u"1"_s, QString());
    m_khzl = std::make_unique<ClientDataset>(m_connection.get(), u"khzl_dp"_s);
    m_model = std::make_unique<DatasetModel>(m_khzl.get());
    // With QtTest reporting, any inconsistency the tester finds fails the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void DatasetModelTest::cleanup()
{
    m_tester.reset();
    m_model.reset();
    m_khzl.reset();
    m_connection.reset();
    m_fixture.reset();
}

void DatasetModelTest::modelFollowsEveryDatasetChange()
{
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_model->columnCount(), 0);
    // Before open the model has no rows or columns and nothing to fetch.
    QVERIFY(!m_model->canFetchMore({}));

    // With packets of 100, open loads rows 0 to 99 and leaves the rest to fetchMore.
    m_khzl->setPacketRecords(100);
    m_khzl->setCommandText(u"select * from 客户基本数据 order by ID"_s);
    m_khzl->open();
    QCOMPARE(m_model->rowCount(), 100);
    QCOMPARE(m_model->columnCount(), m_khzl->fieldCount());
    for (int c = 0; c < m_khzl->fieldCount(); ++c)
        QCOMPARE(m_model->headerData(c, Qt::Horizontal).toString(), m_khzl->field(c).name);
    const int id = m_khzl->fieldIndex(u"ID"_s);
    const int contact = m_khzl->fieldIndex(u"联系人"_s);
    QCOMPARE(m_model->data(m_model->index(0, id)).toLongLong(), 1);
    // The ID column is read-only in the model, while ordinary fields are editable.
    QVERIFY(!(m_model->flags(m_model->index(0, id)) & Qt::ItemIsEditable));
    QVERIFY(m_model->flags(m_model->index(0, contact)) & Qt::ItemIsEditable);

    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(m_model->canFetchMore({}));
    m_model->fetchMore({});
    QCOMPARE(m_model->rowCount(), 200);
    QCOMPARE(inserted.size(), 1);
    // rowsInserted carries parent, first and last, so the second packet arrives as rows 100 to 199
    // in one signal.
    QCOMPARE(inserted.at(0).at(1).toInt(), 100);
    QCOMPARE(inserted.at(0).at(2).toInt(), 199);
    while (m_model->canFetchMore({}))
        m_model->fetchMore({});
    QCOMPARE(m_model->rowCount(), 300);

    // append fetches nothing more here, shows the new row, and cancel takes it away
    m_khzl->append();
    QCOMPARE(m_model->rowCount(), 301);
    m_khzl->setFieldValue(u"联系人"_s, u"新人"_s);
    QCOMPARE(m_model->data(m_model->index(300, contact)).toString(), u"新人"_s);
    m_khzl->cancel();
    QCOMPARE(m_model->rowCount(), 300);

    m_khzl->moveTo(5);
    // insert places the new row at row 5, so the row that held ID 6 moves to row 6.
    m_khzl->insert();
    m_khzl->setFieldValue(u"联系人"_s, u"插入"_s);
    m_khzl->post();
    QCOMPARE(m_model->data(m_model->index(5, contact)).toString(), u"插入"_s);
    QCOMPARE(m_model->data(m_model->index(6, id)).toLongLong(), 6);
    m_khzl->moveTo(10);
    m_khzl->deleteRecord();
    QCOMPARE(m_model->rowCount(), 300);
    // One removal comes from the cancelled append and one from the delete at row 10.
    QCOMPARE(removed.size(), 2);

    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QCOMPARE(m_khzl->applyUpdates(), 0);
    // The only cell the apply changes is the server-assigned ID of the inserted row at row 5.
    QCOMPARE(changed.size(), 1);  // the new row's ID
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 5);
    QVERIFY(m_model->data(m_model->index(5, id)).toLongLong() > 300);

    m_khzl->refresh();
    // refresh shows up as a single model reset and keeps all 300 rows.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(m_model->rowCount(), 300);

    m_khzl->close();
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_model->columnCount(), 0);
}

void DatasetModelTest::setDataGoesThroughTheRules_data()
{
    QTest::addColumn<QString>("field");
    // value is the text given to setData; verdict is what the before-post hook returns; typedShown
    // means the cell afterwards shows value unchanged; ruleCalls counts hook calls and errors
    // counts errorOccurred signals.
    QTest::addColumn<QVariant>("value");  // null: the value already shown
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("typedShown");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("ruleCalls");
    QTest::addColumn<int>("errors");

    QTest::newRow("editIsPostedThroughTheRules")
        << u"联系人"_s << QVariant(u"新联系人"_s) << Verdict::Proceed << true << true << State::Browse << 1 << 1 << 0;
    // "3" is accepted into the integer field but shown as the converted value, so the typed text
    // is not compared.
    QTest::newRow("integerTypedAsText") << u"密级"_s << QVariant(u"3"_s) << Verdict::Proceed << true << false << State::Browse << 1 << 1 << 0;
    QTest::newRow("sameValueIsNoEdit") << u"联系人"_s << QVariant() << Verdict::Proceed << true << true << State::Browse << 0 << 0 << 0;
    // Empty editor text over a null cell counts as no change, so no post and no hook call.
    QTest::newRow("emptyEditorOverNullIsNoEdit")
        << u"数据分类4"_s << QVariant(u""_s) << Verdict::Proceed << true << false << State::Browse << 0 << 0 << 0;
    QTest::newRow("ruleStopKeepsTheEditOpen")
        << u"联系人"_s << QVariant(u"新联系人"_s) << Verdict::Stop << false << true << State::Edit << 0 << 1 << 0;
    QTest::newRow("ruleDiscardRevertsTheCell")
        << u"联系人"_s << QVariant(u"新联系人"_s) << Verdict::Discard << false << false << State::Browse << 0 << 1 << 0;
    // Text that cannot become the field's type is refused before the hook, with one error signal.
    QTest::newRow("valueNotFittingTheFieldIsRefused")
        << u"密级"_s << QVariant(u"abc"_s) << Verdict::Proceed << false << false << State::Browse << 0 << 0 << 1;
    // setData on the read-only ID column is refused without touching the dataset.
    QTest::newRow("idIsNotEditable") << u"ID"_s << QVariant(999) << Verdict::Proceed << false << false << State::Browse << 0 << 0 << 0;
}

void DatasetModelTest::setDataGoesThroughTheRules()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(Verdict, verdict);
    QFETCH(bool, accepted);
    QFETCH(bool, typedShown);
    QFETCH(State, state);
    QFETCH(int, changes);
    QFETCH(int, ruleCalls);
    QFETCH(int, errors);

    // Clears two fields of ID 6, model row 5, so the empty-editor case starts from null and the
    // hook's stamp can be seen.
    m_connection->execute(u"runsql_dp"_s, u"update 客户基本数据 set 数据分类4=null, 修改=null where ID=6"_s);
    int calls = 0;
    // Counts hook calls, and on Proceed stamps a field, proving the hook ran within the post.
    m_khzl->setBeforePost([&](ClientDataset &dataset) {
        ++calls;
        if (verdict == Verdict::Proceed)
            dataset.setFieldValue(u"修改"_s, u"admin"_s);
        return verdict;
    });
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=10 order by ID"_s);
    m_khzl->open();
    const int column = m_khzl->fieldIndex(field);
    const QModelIndex cell = m_model->index(5, column);
    const QVariant original = m_model->data(cell);
    if (value.isNull())
        value = original;

    QSignalSpy failed(m_model.get(), &DatasetModel::errorOccurred);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QCOMPARE(m_model->setData(cell, value), accepted);
    // Stop leaves the row in Edit with the typed value shown; Discard reverts the cell and returns
    // to Browse.
    QCOMPARE(m_khzl->state(), state);
    QCOMPARE(m_khzl->changeCount(), changes);
    QCOMPARE(calls, ruleCalls);
    QCOMPARE(failed.size(), errors);
    if (typedShown)
        QCOMPARE(m_model->data(cell), value);
    else if (!accepted)
        QCOMPARE(m_model->data(cell), original);

    // An accepted edit is posted at once: the current row becomes the edited row, row 5 gets
    // dataChanged and the hook's stamp shows.
    if (changes > 0) {
        QCOMPARE(m_khzl->currentRow(), 5);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 5);
        QCOMPARE(m_model->data(m_model->index(5, m_khzl->fieldIndex(u"修改"_s))).toString(), u"admin"_s);
        QCOMPARE(m_khzl->applyUpdates(), 0);
    }
}

// The browser moves across page borders by reopening the dataset from its scroll hook.
void DatasetModelTest::pagingFromInsideAfterScroll()
{
    // The ID just before the current page; it steps by 100 and stays between 0 and 200.
    qint64 pageStart = 0;
    m_khzl->setPacketRecords(30);
    m_khzl->setAfterScroll([&](ClientDataset &dataset) {
        // suspend keeps AfterScroll from firing again while the hook reopens and moves the
        // dataset; off is kept for the hook's whole body.
        const auto off = dataset.suspend(ClientDataset::Event::AfterScroll);
        // Stepping past the last row loads the next page, for at most three pages.
        if (dataset.eof() && pageStart < 200) {
            pageStart += 100;
            dataset.setCommandText(pageAfter(pageStart));
            dataset.open();
        } else if (dataset.bof() && pageStart > 0 && dataset.currentRow() == 0) {
            pageStart -= 100;
            dataset.setCommandText(pageAfter(pageStart));
            dataset.open();
            dataset.moveBy(99);
        }
    });
    const int id = [&] {
        m_khzl->setCommandText(pageAfter(0));
        m_khzl->open();
        return m_khzl->fieldIndex(u"ID"_s);
    }();
    // Packets of 30 mean the first open shows only 30 of the page's 100 rows.
    QCOMPARE(m_model->rowCount(), 30);

    // Moving to row 99 fetches the rest of the page.
    QVERIFY(m_khzl->moveTo(99));
    QCOMPARE(m_model->rowCount(), 100);
    // next from row 99 hits eof, and the hook loads IDs 101 to 200 with row 0 current.
    QVERIFY(m_khzl->next());
    QCOMPARE(pageStart, 100);
    QCOMPARE(m_khzl->currentRow(), 0);
    QCOMPARE(m_khzl->fieldValue(id).toLongLong(), 101);
    QCOMPARE(m_model->rowCount(), 30);

    // As after any open, the first row is only left upwards by a second step.
    QVERIFY(m_khzl->next());
    QVERIFY(m_khzl->prior());
    QCOMPARE(pageStart, 100);
    // This second prior at row 0 sets bof, so the hook reloads IDs 1 to 100 and moves to row 99,
    // which holds ID 100.
    QVERIFY(m_khzl->prior());
    QCOMPARE(pageStart, 0);
    QCOMPARE(m_khzl->currentRow(), 99);
    QCOMPARE(m_khzl->fieldValue(id).toLongLong(), 100);
    QCOMPARE(m_model->rowCount(), 100);
    QCOMPARE(m_model->data(m_model->index(99, id)).toLongLong(), 100);
}

void DatasetModelTest::failedFetchIsNotRetried()
{
    m_khzl->setPacketRecords(50);
    m_khzl->setCommandText(u"select * from 客户基本数据 order by ID"_s);
    m_khzl->open();
    QSignalSpy failed(m_model.get(), &DatasetModel::errorOccurred);
    // Closing the connection makes the next packet fetch fail.
    m_connection->close();
    QVERIFY(m_model->canFetchMore({}));
    m_model->fetchMore({});
    QCOMPARE(failed.size(), 1);
    // After a failed fetch canFetchMore stays false, so a view does not retry the fetch endlessly,
    // and the 50 loaded rows stay.
    QVERIFY(!m_model->canFetchMore({}));
    QCOMPARE(m_model->rowCount(), 50);

    m_connection->open(u"admin"_s, u"1"_s, QString());
    // Reopening the dataset clears the failure, and the next fetch adds the second packet of 50.
    m_khzl->open();
    QVERIFY(m_model->canFetchMore({}));
    m_model->fetchMore({});
    QCOMPARE(m_model->rowCount(), 100);
}

JIANJIE_TEST_MAIN_CORE(DatasetModelTest)
#include "DatasetModelTest.moc"
