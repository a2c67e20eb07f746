#pragma once

#include "CentredDialog.h"
#include "TDanJuCanShu.h"

#include <functional>

class QListWidget;
class QSpinBox;

namespace jianjie::templates::ui {

// "设置自动折行内容": the wrap margin and line gap of each recipient and sender item. A change
// is in the record at once and the waybill is filled again, so it shows on the paper.
class Tzhehangw : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `refill` fills the waybill again; `save` writes the template file.
    Tzhehangw(TDanJuCanShu &record, std::function<void()> refill, std::function<bool()> save,
              QWidget *parent = nullptr);

private:
    void ListBox1Click();
    void ListBox2Click();
    void storeWrap();
    bool recipients() const;

    TDanJuCanShu &m_record;
    std::function<void()> m_refill;
    std::function<bool()> m_save;
    bool m_showing = false;

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QSpinBox *UpDown2 = nullptr;
};

} // namespace jianjie::templates::ui
