#pragma once

#include "CentredDialog.h"
#include "ViewMarks.h"

class QLineEdit;
class QListWidget;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::tables::ui {

// "设置数据查看权限": the groups that may see records, set on the current record or on every
// record of the current listing. Administrators only.
class ViewRightsWindow : public platform::CentredDialog {
    Q_OBJECT

public:
    ViewRightsWindow(data::DataModule &module, records::ui::RecordPage &records, QWidget *parent = nullptr);

    // "更改当前": the current record's mark, saved with the next 保存.
    bool markCurrent();
    // "更改所有": every record of the current listing, at once.
    bool markListing();

private:
    data::DataModule &m_module;
    records::ui::RecordPage &m_records;
    ViewMarks m_marks;
    QListWidget *m_groups;
    QLineEdit *m_text;
};

} // namespace jianjie::tables::ui
