#pragma once

#include "CentredDialog.h"
#include "EditFieldFiles.h"

class QListWidget;
class QListWidgetItem;

namespace jianjie::entry::ui {

// "定义显示的编辑字段数量和顺序" (TEditFieldSelect): the fields an input window shows, in
// which order, and which of them offer ready-made values. Nothing is written until "保存".
class EditFieldSelectWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `fields`: the fields of the open table or the sender records; a record window's system
    // fields are not offered.
    EditFieldSelectWindow(const EditFieldFiles &files, const QStringList &fields, QWidget *parent = nullptr);

    QListWidget *availableList() const { return m_available; }
    QListWidget *shownList() const { return m_shown; }
    QListWidget *selectionList() const { return m_selection; }

private:
    void addField();
    void addAll();
    void moveShown(int step);
    void removeShown();
    void addSelection(QListWidgetItem *item);
    void removeSelection(QListWidgetItem *item);
    void save();
    // The selected row of the shown list, or -1 after saying that none is.
    int chosenShownRow();

    EditFieldFiles m_files;
    QListWidget *m_available;
    QListWidget *m_shown;
    QListWidget *m_selection;
};

} // namespace jianjie::entry::ui
