/*
 * Tests the pre-print check dialog, built from a list of problems, the record number of row 0 and
 * a callback that takes a row. problems() holds one template problem with row -1 and three record
 * problems on rows 4 and 7. The tests read the problem table, summary label and buttons by object
 * name, then check which rows reach the callback and the choice and dialog result each answer
 * leaves.
 */
#include "PrintCheckDialog.h"

#include "TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace jianjie;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using printing::ui::PrintCheckDialog;

// Registered so ProblemChoice can be a column of the data-driven answers test.
Q_DECLARE_METATYPE(ProblemChoice)

namespace {

using Kind = PrintProblem::Kind;

// A missing field of the template, then two problems of row 4 and one of row 7.
QList<PrintProblem> problems()
{
    // Row -1 marks a problem of the template itself, with no record behind it.
    return {{Kind::MissingField, -1, u"客户等级"_s, {}},
            {Kind::PostalCode, 4, u"邮政编码"_s, u"3100"_s},
            {Kind::TextCut, 4, u"公司地址"_s, u"x"_s},
            {Kind::EmptyItem, 7, u"公司地址"_s, {}}};
}

} // namespace

// "打印前检查": the problems listed with their record numbers, jumping to a record, and the
// clerk's three answers.
class PrintCheckDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void listsProblemsWithRecordNumbers()
    {
        // 501 is the record number of row 0, so row 4 shows 505 and row 7 shows 508, while the
        // template problem shows 全部.
        PrintCheckDialog dialog(problems(), 501, {});
        auto *list = dialog.findChild<QTableWidget *>(u"problemList"_s);
        QCOMPARE(list->rowCount(), 4);
        // Row 4 of the page that starts at record 501 is record 505.
        const QStringList numbers{u"全部"_s, u"505"_s, u"505"_s, u"508"_s};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(list->item(i, 0)->text(), numbers.at(i));
        QCOMPARE(list->item(1, 1)->text(), u"收件人邮编“3100”不是六位数字"_s);
        // The summary counts records, not problems: three record problems on rows 4 and 7 give 2.
        QCOMPARE(dialog.findChild<QLabel *>(u"checkSummary"_s)->text(), u"有 2 条记录打印出来会有问题："_s);
        QCOMPARE(dialog.windowTitle(), u"打印前检查"_s);
    }

    void jumpsToTheRecordOfAProblem()
    {
        QList<int> shown;
        // The callback receives the row, not the record number, so with a first record of 1 it
        // still gets 7 and 4.
        PrintCheckDialog dialog(problems(), 1, [&shown](int row) { shown.append(row); });
        dialog.show();
        auto *list = dialog.findChild<QTableWidget *>(u"problemList"_s);
        // Table row 3 is the problem of row 7, the first value the callback gets.
        list->selectRow(3);
        dialog.findChild<QPushButton *>(u"showRecord"_s)->click();
        list->selectRow(0);
        // The template's own problem has no record to go to.
        dialog.findChild<QPushButton *>(u"showRecord"_s)->click();
        const QRect cell = list->visualItemRect(list->item(1, 1));
        // Only the double click reaches the callback, as the two-entry result shows, and the
        // dialog stays open after each jump.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(shown, (QList<int>{7, 4}));
        QVERIFY(dialog.isVisible());
    }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<ProblemChoice>("choice");
        QTest::addColumn<int>("result");
        // Only fixFirst rejects the dialog; skipping and printing anyway both accept it.
        QTest::newRow("fixFirst") << u"fixFirst"_s << ProblemChoice::Fix << int(QDialog::Rejected);
        QTest::newRow("skipRecords") << u"skipRecords"_s << ProblemChoice::Skip << int(QDialog::Accepted);
        QTest::newRow("printAnyway") << u"printAnyway"_s << ProblemChoice::PrintAnyway << int(QDialog::Accepted);
    }

    void answers()
    {
        QFETCH(QString, button);
        QFETCH(ProblemChoice, choice);
        QFETCH(int, result);
        PrintCheckDialog dialog(problems(), 1, {});
        dialog.show();
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(dialog.choice(), choice);
        QCOMPARE(dialog.result(), result);
    }

    void closingMeansFixFirst()
    {
        PrintCheckDialog dialog(problems(), 1, {});
        dialog.show();
        // Closing the window without a button leaves the choice at Fix.
        dialog.close();
        QCOMPARE(dialog.choice(), ProblemChoice::Fix);
    }

    void nothingToSkipWhenOnlyTheTemplateIsAtFault()
    {
        // With only the template at fault there is no record to skip, so skipRecords is disabled
        // and the summary speaks of the template.
        PrintCheckDialog dialog({problems().constFirst()}, 1, {});
        QVERIFY(!dialog.findChild<QPushButton *>(u"skipRecords"_s)->isEnabled());
        QCOMPARE(dialog.findChild<QLabel *>(u"checkSummary"_s)->text(), u"这个模板打印出来会有问题："_s);
    }
};

JIANJIE_TEST_MAIN(PrintCheckDialogTest)
#include "PrintCheckDialogTest.moc"
