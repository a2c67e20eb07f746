#pragma once

#include "CentredDialog.h"

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry::ui {

class DBNavigator;
class EditRows;

// "重复记录显示窗口": the records the query input found (`s4`), one at a time in the
// record input window's rows, read-only, with who entered and changed each; the navigator
// moves through the matches.
class DuplicateRecordsWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `fields`: the open table's fields as the quick search bar lists them.
    DuplicateRecordsWindow(data::DataModule &module, const QStringList &fields, QWidget *parent = nullptr);

    EditRows &rows() const { return *m_rows; }

private:
    EditRows *m_rows;
};

} // namespace jianjie::entry::ui
