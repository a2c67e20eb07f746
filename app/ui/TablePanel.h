#pragma once

#include <QWidget>

class QListWidget;
class QTreeWidget;

namespace jianjie::app::ui {

// The left panel of the main window: the record tables of the database, the buttons that make
// and drop tables, and the query tree below them.
class TablePanel : public QWidget
{
    Q_OBJECT

public:
    explicit TablePanel(QWidget *parent = nullptr);

    // The tables, the first one selected, without announcing it.
    void setTables(const QStringList &tables);
    // Selects `table` without announcing it.
    void showTable(const QString &table);
    bool tableSelected() const;
    // "数据检索列表", filled by the search commands.
    QTreeWidget *queryTree() const { return m_queryTree; }

signals:
    // A click on a table, also on the one already open, or the arrow keys moving to one.
    void tableChosen(const QString &table);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void announceSelected();

    QListWidget *m_tables;
    QTreeWidget *m_queryTree;
    bool m_clicking = false;
};

} // namespace jianjie::app::ui
