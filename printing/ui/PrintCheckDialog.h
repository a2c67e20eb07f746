#pragma once

#include "PrintCheck.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace jianjie::printing::ui {

// "打印前检查": what would print wrong on the records about to print, each problem with its
// record number. Double-clicking a problem, or "转到记录", shows its record in the grid. The clerk
// goes back to fix them ("返回修改", also on closing), skips their records or prints anyway.
class PrintCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // `firstNumber` is the record number of row 0; `showRow` makes a row the grid's current one.
    PrintCheckDialog(const QList<templates::PrintProblem> &problems, qint64 firstNumber,
                     std::function<void(int row)> showRow, QWidget *parent = nullptr);

    templates::ProblemChoice choice() const { return m_choice; }

private:
    void showChosenRecord();
    void choose(templates::ProblemChoice choice);

    QList<templates::PrintProblem> m_problems;
    std::function<void(int row)> m_showRow;
    templates::ProblemChoice m_choice = templates::ProblemChoice::Fix;
    QTableWidget *m_list = nullptr;
};

} // namespace jianjie::printing::ui
