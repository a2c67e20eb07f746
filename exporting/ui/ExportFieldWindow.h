#pragma once

#include "CentredDialog.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace jianjie::exporting {
struct ExportChoices;
}

namespace jianjie::exporting::ui {

// "选择导出字段": the fields to export and their order, and the records per file in units of
// 10,000. However it is closed, the chosen fields go to the session's choices; the limit
// changes only when the box is ticked.
class ExportFieldWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `fields`: the quick search bar's fields of the open table.
    ExportFieldWindow(const QStringList &fields, ExportChoices &choices, QWidget *parent = nullptr);

    void done(int result) override;

private slots:
    void addSelected();
    void addAll();
    void removeSelected();
    void removeItem(QListWidgetItem *item);

private:
    void addField(const QString &field);

    ExportChoices &m_choices;

    QListWidget *allFieldsList = nullptr;
    QListWidget *exportFieldsList = nullptr;
    QCheckBox *limitBox = nullptr;
    QSpinBox *limitSpin = nullptr;
};

} // namespace jianjie::exporting::ui
