#pragma once

#include "CentredDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::tables::ui {

// "批量修改名录数据": one field of many records set to a new content, in the current listing
// or the whole table, for all of them or only those holding the old content.
class ColumnChangeWindow : public platform::CentredDialog {
    Q_OBJECT

public:
    ColumnChangeWindow(data::DataModule &module, records::ui::RecordPage &records, QWidget *parent = nullptr);

    // "更改": true when records changed.
    bool change();

private:
    QStringList changeableFields() const;

    data::DataModule &m_module;
    records::ui::RecordPage &m_records;
    QComboBox *m_field;
    QLineEdit *m_oldValue;
    QLineEdit *m_newValue;
    QCheckBox *m_ignoreOld;
    QRadioButton *m_listing;
    QRadioButton *m_wholeTable;
};

} // namespace jianjie::tables::ui
