#pragma once

#include "CentredDialog.h"
#include "ConditionRows.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace jianjie::search::ui {

// "多条件查询窗口": one condition row per field (at most 60), the tables to search and the
// tables of the database. The last conditions come back when it opens; "查询" hands the
// rows and tables to the search, and the window stays open for the next one.
class MultiConditionWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    using ValueList = std::function<std::optional<QStringList>(const QString &field)>;
    using Search = std::function<void(const QStringList &tables, const QList<ConditionRow> &rows)>;

    static constexpr int maxRows = 60;

    MultiConditionWindow(const QStringList &fields, const QStringList &allTables, const QString &selectedTable,
                         const ValueList &valueList, Search run, QWidget *parent = nullptr);

    QList<ConditionRow> rows() const;
    QStringList chosenTables() const;

private slots:
    void clearConditions();
    void searchClicked();

private:
    struct RowControls {
        QComboBox *openBracket;
        QComboBox *field;
        QComboBox *op;
        QComboBox *value;
        QComboBox *closeBracket;
        QComboBox *relation;
    };

    QWidget *buildRows(const ValueList &valueList);
    void showRows(const QList<ConditionRow> &rows);

    QStringList m_fields;
    Search m_run;
    QList<RowControls> m_rows;
    QListWidget *m_chosenTables = nullptr;
    QListWidget *m_allTables = nullptr;
};

} // namespace jianjie::search::ui
