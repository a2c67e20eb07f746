#pragma once

#include "CentredDialog.h"

#include <functional>

class QListWidget;

namespace jianjie::search::ui {

// "客户列表窗口设置": the level fields of the query tree, chosen from the table's fields and
// ordered; "保存" keeps them in the table's level list, "重生列表" builds the tree from the
// levels as shown, saved or not.
class TreeLevelsWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    using Rebuild = std::function<void(const QStringList &levels)>;

    TreeLevelsWindow(const QString &table, const QStringList &fields, Rebuild rebuild, QWidget *parent = nullptr);

    QStringList levels() const;
    // "重生列表"
    void rebuild();

private slots:
    void addField();
    void removeLevel();
    void moveUp();
    void moveDown();
    void clearLevels();
    void save();

private:
    void swapLevels(int row, int other);

    QString m_table;
    Rebuild m_rebuild;
    QListWidget *m_levels;
    QListWidget *m_fields;
};

} // namespace jianjie::search::ui
