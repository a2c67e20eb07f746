/*
 * Lists pre-print problems in a two-column table of record number and text, and turns the clerk's
 * button into a ProblemChoice that the caller reads after exec. Fix rejects the dialog, while Skip
 * and PrintAnyway accept it, so exec's result alone tells going back from going on. A problem with
 * a negative row belongs to no single record: it shows 全部 and cannot be shown in the grid.
 */
#include "PrintCheckDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::printing::ui {

using templates::PrintCheck;
using templates::PrintProblem;
using templates::ProblemChoice;

PrintCheckDialog::PrintCheckDialog(const QList<PrintProblem> &problems, qint64 firstNumber,
                                   std::function<void(int row)> showRow, QWidget *parent)
    : QDialog(parent)
    , m_problems(problems)
    , m_showRow(std::move(showRow))
{
    setObjectName(u"PrintCheckDialog"_s);
    setWindowTitle(u"打印前检查"_s);
    resize(620, 380);

    // records counts the distinct rows with problems; when it is zero only template-wide problems
    // are listed, so 跳过这些记录 is disabled.
    const qsizetype records = PrintCheck::rowsWithProblems(problems).size();
    auto *summary = new QLabel(records > 0 ? u"有 %1 条记录打印出来会有问题："_s.arg(records)
                                           : u"这个模板打印出来会有问题："_s);
    summary->setObjectName(u"checkSummary"_s);

    m_list = new QTableWidget(int(problems.size()), 2);
    m_list->setObjectName(u"problemList"_s);
    m_list->setHorizontalHeaderLabels({u"记录号"_s, u"问题"_s});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < int(problems.size()); ++i) {
        const PrintProblem &problem = problems.at(i);
        // Rows are the grid's zero-based rows; with firstNumber 100, row 3 shows as record 103.
        const QString number = problem.row < 0 ? u"全部"_s : QString::number(firstNumber + problem.row);
        m_list->setItem(i, 0, new QTableWidgetItem(number));
        m_list->setItem(i, 1, new QTableWidgetItem(problem.text()));
    }
    m_list->resizeColumnToContents(0);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &PrintCheckDialog::showChosenRecord);

    auto *showRecord = new QPushButton(u"转到记录"_s);
    showRecord->setObjectName(u"showRecord"_s);
    auto *fix = new QPushButton(u"返回修改"_s);
    fix->setObjectName(u"fixFirst"_s);
    auto *skip = new QPushButton(u"跳过这些记录"_s);
    skip->setObjectName(u"skipRecords"_s);
    skip->setEnabled(records > 0);
    auto *printAnyway = new QPushButton(u"仍然打印"_s);
    printAnyway->setObjectName(u"printAnyway"_s);
    connect(showRecord, &QPushButton::clicked, this, &PrintCheckDialog::showChosenRecord);
    connect(fix, &QPushButton::clicked, this, [this] { choose(ProblemChoice::Fix); });
    connect(skip, &QPushButton::clicked, this, [this] { choose(ProblemChoice::Skip); });
    connect(printAnyway, &QPushButton::clicked, this, [this] { choose(ProblemChoice::PrintAnyway); });
    fix->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(showRecord);
    buttons->addStretch();
    buttons->addWidget(fix);
    buttons->addWidget(skip);
    buttons->addWidget(printAnyway);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    // The first problem is selected up front so 转到记录 works without a click.
    if (!problems.isEmpty())
        m_list->selectRow(0);
}

void PrintCheckDialog::showChosenRecord()
{
    const int index = m_list->currentRow();
    // currentRow is -1 when nothing is selected.
    if (index < 0 || index >= m_problems.size())
        return;
    const int row = m_problems.at(index).row;
    // Template-wide problems (row below zero) have no record to show.
    if (row >= 0 && m_showRow)
        m_showRow(row);
}

void PrintCheckDialog::choose(ProblemChoice choice)
{
    m_choice = choice;
    // Fix rejects just as closing the window does, and m_choice starts as Fix, so both cases read
    // the same.
    if (choice == ProblemChoice::Fix)
        reject();
    else
        accept();
}

} // namespace jianjie::printing::ui
