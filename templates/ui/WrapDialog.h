#pragma once

#include "CentredDialog.h"
#include "TemplateRecord.h"

#include <functional>

class QListWidget;
class QSpinBox;

namespace jianjie::templates::ui {

// "设置自动折行内容": the wrap margin and line gap of each recipient and sender item. A change
// is in the record at once and the waybill is filled again, so it shows on the paper.
class WrapDialog : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `refill` fills the waybill again; `save` writes the template file.
    WrapDialog(TemplateRecord &record, std::function<void()> refill, std::function<bool()> save,
              QWidget *parent = nullptr);

private:
    void groupClicked();
    void itemClicked();
    void storeWrap();
    bool recipients() const;

    TemplateRecord &m_record;
    std::function<void()> m_refill;
    std::function<bool()> m_save;
    bool m_showing = false;

    QListWidget *groupList = nullptr;
    QListWidget *itemList = nullptr;
    QSpinBox *marginBox = nullptr;
    QSpinBox *gapBox = nullptr;
};

} // namespace jianjie::templates::ui
