/*
 * Tests PrintCheck over rows 0 to 2 of a three-record list in which only record 2 (row 1) is
 * changed. Every problem a record has therefore carries row 1, and untouched fixture records must
 * pass. A field the table lacks is reported once with row −1, ahead of the record problems.
 * Further tests cover each problem kind's wording and stopping when the cancel function says so.
 */
#include "PrintFixture.h"

#include "FilledWaybill.h"
#include "PrintCheck.h"

#include "TestMain.h"

using namespace jianjie::templates;
using namespace jianjie::test;
using namespace Qt::StringLiterals;

// Registered so problems and lists of them can be QTest data columns and compared with QCOMPARE.
Q_DECLARE_METATYPE(PrintProblem)
Q_DECLARE_METATYPE(QList<PrintProblem>)

namespace {

using Kind = PrintProblem::Kind;

// Three records of the fixture; record 2 (row 1) takes the values given.
RecordList threeRecords(const QVariantMap &secondRecord, const QStringList &fields = recordFields())
{
    RecordList list(fields);
    list.setMemoFields({u"备注"_s});
    for (int number = 1; number <= 3; ++number) {
        QVariantMap values = recordValues(number);
        // Record numbers start at 1 and rows at 0, so record 2 is row 1. Given values replace the
        // fixture's and keep its other fields.
        if (number == 2) {
            for (auto it = secondRecord.cbegin(); it != secondRecord.cend(); ++it)
                values.insert(it.key(), it.value());
        }
        list.append(values);
    }
    return list;
}

// One wide character repeated gives a text of known width for the wrapping cases.
QString chinese(int characters)
{
    return QString(characters, QChar(u'路'));
}

} // namespace

// The check before a run: each problem of a record, on every ready template, named once with its
// row; records without problems pass.
class TestPrintCheck : public QObject
{
    Q_OBJECT

    InstalledCopy m_copy;

    // A new document, waybill and sender list are made per call. The cancel function is empty
    // unless given, and `cancelled` is written only when a pointer is passed.
    QList<PrintProblem> check(const QString &templateName, RecordList &records, bool *cancelled = nullptr,
                              const std::function<bool()> &cancel = {})
    {
        const TemplateDocument document = m_copy.open(templateName);
        const FilledWaybill waybill = FilledWaybill::build(document);
        RecordList sender = senderList();
        PrintCheck check(document, waybill, records, &sender);
        return check.run({0, 1, 2}, cancel, cancelled);
    }

private slots:
    void initTestCase() { QVERIFY(m_copy.isValid()); }

    void problemsOfARecord_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QList<PrintProblem>>("expected");

        // With no changes, each of the four templates reports nothing.
        for (const QString &name : {u"快递单"_s, u"信封"_s, u"汇款单"_s, u"A4地址标签"_s})
            QTest::addRow("cleanRecords-%s", qPrintable(name)) << name << QVariantMap() << QList<PrintProblem>();

        QTest::newRow("postalCodeFiveDigits") << u"快递单"_s << QVariantMap{{u"邮政编码"_s, u"31001"_s}}
                                              << QList<PrintProblem>{{Kind::PostalCode, 1, u"邮政编码"_s, u"31001"_s}};
        QTest::newRow("postalCodeWithLetter") << u"信封"_s << QVariantMap{{u"邮政编码"_s, u"31O012"_s}}
                                              << QList<PrintProblem>{{Kind::PostalCode, 1, u"邮政编码"_s, u"31O012"_s}};
        // A null code is reported with an empty value, which gets its own wording below.
        QTest::newRow("postalCodeEmpty") << u"汇款单"_s << QVariantMap{{u"邮政编码"_s, QVariant()}}
                                         << QList<PrintProblem>{{Kind::PostalCode, 1, u"邮政编码"_s, QString()}};
        QTest::newRow("postalCodeItemOnLabel") << u"A4地址标签"_s << QVariantMap{{u"邮政编码"_s, u"3100123"_s}}
                                               << QList<PrintProblem>{{Kind::PostalCode, 1, u"邮政编码"_s, u"3100123"_s}};
        // Whitespace-only counts as empty, and the problem carries an empty value, not the spaces.
        QTest::newRow("onlyPhoneEmpty") << u"信封"_s << QVariantMap{{u"手机"_s, u"  "_s}}
                                        << QList<PrintProblem>{{Kind::EmptyItem, 1, u"手机"_s, QString()}};
        // On the waybill an empty 手机 passes while 电话 keeps its fixture value. Only both empty are
        // reported, 手机 first.
        QTest::newRow("mobileEmptyLandlineKept") << u"快递单"_s << QVariantMap{{u"手机"_s, QString()}}
                                                 << QList<PrintProblem>();
        QTest::newRow("bothPhonesEmpty")
            << u"快递单"_s << QVariantMap{{u"手机"_s, QString()}, {u"电话"_s, QVariant()}}
            << QList<PrintProblem>{{Kind::EmptyItem, 1, u"手机"_s, QString()}, {Kind::EmptyItem, 1, u"电话"_s, QString()}};
        QTest::newRow("emptyAddress") << u"信封"_s << QVariantMap{{u"公司地址"_s, QVariant()}}
                                      << QList<PrintProblem>{{Kind::EmptyItem, 1, u"公司地址"_s, QString()}};
        // The waybill's address item: 230 mm paper, item at 134 mm, wrap 4 mm from the right edge,
        // so 92 mm a line, 23 characters of 11 points (3.9 mm each).
        QTest::newRow("addressFillsTwoLines") << u"快递单"_s << QVariantMap{{u"公司地址"_s, chinese(40)}}
                                              << QList<PrintProblem>();
        // 50 characters exceed the two lines of 23 (46) described above. The whole value is
        // carried in the problem.
        QTest::newRow("addressNeedsThreeLines")
            << u"快递单"_s << QVariantMap{{u"公司地址"_s, chinese(50)}}
            << QList<PrintProblem>{{Kind::TextCut, 1, u"公司地址"_s, chinese(50)}};
        QTest::newRow("addressOverflowsLabel") << u"A4地址标签"_s << QVariantMap{{u"公司地址"_s, chinese(60)}}
                                               << QList<PrintProblem>{{Kind::TextCut, 1, u"公司地址"_s, chinese(60)}};
        QTest::newRow("amountTooLargeForBoxes")
            << u"汇款单"_s << QVariantMap{{u"金额小写"_s, 123456789}}
            << QList<PrintProblem>{{Kind::AmountDoesNotFit, 1, u"金额小写"_s, u"123456789"_s}};
        // Problems of one record come in this order: the postal code before the empty item.
        QTest::newRow("twoProblemsOfOneRecord")
            << u"信封"_s << QVariantMap{{u"邮政编码"_s, u"1"_s}, {u"手机"_s, QString()}}
            << QList<PrintProblem>{{Kind::PostalCode, 1, u"邮政编码"_s, u"1"_s}, {Kind::EmptyItem, 1, u"手机"_s, QString()}};
    }

    void problemsOfARecord()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantMap, values);
        QFETCH(QList<PrintProblem>, expected);
        RecordList records = threeRecords(values);
        const QList<PrintProblem> problems = check(templateName, records);
        QCOMPARE(problems, expected);
        // Every problem here is in row 1, so rowsWithProblems gives just that row, or nothing when
        // clean.
        QCOMPARE(PrintCheck::rowsWithProblems(problems), expected.isEmpty() ? QList<int>() : QList<int>{1});
    }

    void missingFieldNamedOnceForTheRun()
    {
        QStringList fields = recordFields();
        fields.removeAll(u"手机"_s);
        // Without a 手机 column the run reports MissingField once, even though all three records are
        // checked.
        RecordList records = threeRecords({{u"邮政编码"_s, u"99"_s}}, fields);
        const QList<PrintProblem> problems = check(u"快递单"_s, records);
        QCOMPARE(problems, (QList<PrintProblem>{{Kind::MissingField, -1, u"手机"_s, QString()},
                                                {Kind::PostalCode, 1, u"邮政编码"_s, u"99"_s}}));
        // A field the table lacks is no record's fault: skipping records cannot help.
        QCOMPARE(PrintCheck::rowsWithProblems(problems), QList<int>{1});
        QCOMPARE(problems.constFirst().text(), u"表中没有字段“手机”，不会打印"_s);
    }

    void problemsInTheClerksWords_data()
    {
        QTest::addColumn<PrintProblem>("problem");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut") << PrintProblem{Kind::TextCut, 0, u"公司地址"_s, u"x"_s}
                             << u"“公司地址”两行打印不下，多出的部分不会打印"_s;
        QTest::newRow("postalCode") << PrintProblem{Kind::PostalCode, 0, u"邮政编码"_s, u"3100"_s}
                                    << u"收件人邮编“3100”不是六位数字"_s;
        // An empty code gets its own wording instead of quoting an empty value.
        QTest::newRow("postalCodeEmpty") << PrintProblem{Kind::PostalCode, 0, u"邮政编码"_s, QString()}
                                         << u"收件人邮编是空的"_s;
        QTest::newRow("empty") << PrintProblem{Kind::EmptyItem, 0, u"手机"_s, QString()} << u"“手机”是空的"_s;
        QTest::newRow("amount") << PrintProblem{Kind::AmountDoesNotFit, 0, u"金额小写"_s, u"123456789"_s}
                                << u"金额 123456789 不能填入金额格"_s;
    }

    void problemsInTheClerksWords()
    {
        QFETCH(PrintProblem, problem);
        QFETCH(QString, text);
        QCOMPARE(problem.text(), text);
    }

    void cancelStopsBeforeTheNextRecord()
    {
        RecordList records = threeRecords({{u"邮政编码"_s, u"1"_s}});
        int asked = 0;
        bool cancelled = false;
        // The first call returns false and the second true, so checking stops after record 1 and
        // `cancelled` is set.
        const QList<PrintProblem> problems = check(u"快递单"_s, records, &cancelled, [&asked] { return ++asked > 1; });
        QVERIFY(cancelled);
        // Only the first record was checked: the bad code of the second is not seen.
        QVERIFY(problems.isEmpty());
    }
};

JIANJIE_TEST_MAIN(TestPrintCheck)
#include "TestPrintCheck.moc"
