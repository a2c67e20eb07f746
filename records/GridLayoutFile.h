#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace jianjie::records {

// One grid column as the layout file keeps it.
struct GridColumn {
    QString field;
    int width = 0;  // pixels; 0 leaves the grid's own default
    Qt::Alignment alignment = Qt::AlignLeft;
    QString title;
    bool visible = true;
    bool operator==(const GridColumn &) const = default;
};

// The grid's column set of one record table, in set\<table>DBGrid1.dat: a header line,
// then one line per column in order: field, width, alignment, visibility and title,
// separated by tabs. An empty set means every field with default settings.
class GridLayoutFile {
public:
    static QString path(const QString &table);

    // nullopt when the file is missing, unreadable or not a layout file.
    static std::optional<QList<GridColumn>> read(const QString &path, QString *error = nullptr);
    // Refuses names and titles holding a tab or a line break.
    [[nodiscard]] static bool write(const QString &path, const QList<GridColumn> &columns, QString *error = nullptr);

    // The layout of `table`; an empty set when it has none or it cannot be read.
    static QList<GridColumn> load(const QString &table);
    [[nodiscard]] static bool save(const QString &table, const QList<GridColumn> &columns, QString *error = nullptr);

    // The columns a grid shows for a dataset with `fields`: the layout's columns whose field
    // the dataset has (letter case aside), or every field with default settings when the
    // layout is empty or none of its columns fits.
    static QList<GridColumn> columnsFor(const QList<GridColumn> &layout, const QStringList &fields);

    // "调整表格列宽": no column wider than `maxWidth` pixels.
    static void capWidths(QList<GridColumn> &columns, int maxWidth = 200);
};

} // namespace jianjie::records
