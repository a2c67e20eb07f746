#pragma once

#include "GridLayoutFile.h"

#include <QHash>
#include <QTableView>

#include <functional>

namespace jianjie::data {
class ClientDataset;
class DatasetModel;
}

namespace jianjie::records::ui {

class GridColumnsModel;

// The record grid: the record dataset's rows under the open table's column set,
// its current row kept in step with the dataset's, and the column commands. Moving down
// from the last row or up from the first steps the dataset on, so the browser can turn
// the page.
class RecordGrid : public QTableView {
    Q_OBJECT

public:
    explicit RecordGrid(data::ClientDataset &dataset, QWidget *parent = nullptr);

    // The column set as the layout file keeps it; empty: every field with default settings.
    QList<GridColumn> columnSet() const { return m_set; }
    void setColumnSet(const QList<GridColumn> &columns);
    void loadGridLayout(const QString &table);
    // Only while the dataset is open.
    bool saveGridLayout(const QString &table) const;

    // "调整表格列宽"
    void fitColumnWidths();
    // "初始化显示栏"
    void resetColumns();
    // "左齐", "居中", "右齐" on the current column; false when there is none.
    bool alignCurrentColumn(Qt::Alignment alignment);

    // Typing into a cell edits the record only while the user may change records.
    void setEditable(bool editable);

    // The selected rows of the page, in the order they were selected.
    QList<int> selectedRecordRows() const;
    GridColumnsModel *columnsModel() const { return m_model; }

    // How often records were printed, by ID, from the print journal; without it no row is marked.
    using PrintCounts = std::function<QHash<qint64, int>(const QList<qint64> &ids)>;
    void setPrintCounts(PrintCounts counts);
    // Asks again for every row shown: after a print.
    void refreshPrintMarks();

signals:
    // A double-click asks for the form view.
    void viewSwitchRequested();
    // The arrow keys moved past the last (down) or the first row shown.
    void edgeStepped(bool down);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    QStringList fieldNames() const;
    int defaultWidth(int column) const;
    // The columns shown now, with the widths and order the header has.
    QList<GridColumn> shownColumns() const;
    void applyColumns();
    void takeHeaderState();
    void followDataset(int row);
    void markPrinted(int first, int last, bool replace);

    data::ClientDataset &m_dataset;
    data::DatasetModel *m_source;
    GridColumnsModel *m_model;
    PrintCounts m_printCounts;
    QList<GridColumn> m_set;
    bool m_applying = false;
    bool m_following = false;
    bool m_removing = false;
};

} // namespace jianjie::records::ui
