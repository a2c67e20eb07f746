/*
 * Edits the automatic wrap margin and line gap of each recipient or sender item of a TDanJuCanShu
 * record. Picking a group in the first list fills the second list with that group's item names,
 * and picking an item shows its stored wrap in the two spin boxes. Any spin box change writes both
 * values back under the item's 1-based index and calls the refill callback. 保存 only calls the save
 * callback, and 返回 closes without saving.
 */
#include "Tzhehangw.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::templates::ui {

Tzhehangw::Tzhehangw(TDanJuCanShu &record, std::function<void()> refill, std::function<bool()> save,
                     QWidget *parent)
    : platform::CentredDialog(parent)
    , m_record(record)
    , m_refill(std::move(refill))
    , m_save(std::move(save))
{
    setObjectName(u"Tzhehangw"_s);
    setWindowTitle(u"设置自动折行内容"_s);

    ListBox1 = new QListWidget;
    ListBox1->setObjectName(u"ListBox1"_s);
    ListBox1->addItems({u"收件人内容"_s, u"发件人内容"_s});
    ListBox2 = new QListWidget;
    ListBox2->setObjectName(u"ListBox2"_s);
    UpDown1 = new QSpinBox;
    UpDown1->setObjectName(u"UpDown1"_s);
    // The margin is in 0.1 mm units, from 10 to 3000, which is 1 mm to 300 mm; each arrow click
    // moves it by 1 mm.
    UpDown1->setRange(10, 3000);
    UpDown1->setSingleStep(10);
    UpDown2 = new QSpinBox;
    UpDown2->setObjectName(u"UpDown2"_s);
    UpDown2->setRange(0, 200);
    // Both boxes stay disabled until an item is picked, so no change can be stored when no item is
    // selected.
    UpDown1->setEnabled(false);
    UpDown2->setEnabled(false);

    auto *saveButton = new QPushButton(u"保存"_s);
    saveButton->setObjectName(u"Button1"_s);
    auto *back = new QPushButton(u"返回"_s);
    back->setObjectName(u"Button2"_s);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(u"选择内容"_s), 0, 0);
    lists->addWidget(new QLabel(u"选择项目"_s), 0, 1);
    lists->addWidget(ListBox1, 1, 0);
    lists->addWidget(ListBox2, 1, 1);
    auto *values = new QGridLayout;
    values->addWidget(new QLabel(u"折行位置（距单据右端）"_s), 0, 0);
    values->addWidget(UpDown1, 0, 1);
    values->addWidget(new QLabel(u"(尺寸单位0.1mm)"_s), 0, 2);
    values->addWidget(new QLabel(u"折行间距"_s), 1, 0);
    values->addWidget(UpDown2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(values);
    layout->addLayout(buttons);

    connect(ListBox1, &QListWidget::currentRowChanged, this, &Tzhehangw::ListBox1Click);
    connect(ListBox2, &QListWidget::currentRowChanged, this, &Tzhehangw::ListBox2Click);
    connect(UpDown1, &QSpinBox::valueChanged, this, &Tzhehangw::storeWrap);
    connect(UpDown2, &QSpinBox::valueChanged, this, &Tzhehangw::storeWrap);
    // The bool that save returns is dropped here.
    connect(saveButton, &QPushButton::clicked, this, [this] { m_save(); });
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

// With no group row current this is false, so the sender group is used.
bool Tzhehangw::recipients() const { return ListBox1->currentRow() == 0; }

void Tzhehangw::ListBox1Click()
{
    ListBox2->clear();
    const int count = recipients() ? m_record.sxrCount() : m_record.fxrCount();
    for (int k = 1; k <= count; ++k)
        ListBox2->addItem(recipients() ? m_record.sxrName(k) : m_record.fxrName(k));
    UpDown1->setEnabled(false);
    UpDown2->setEnabled(false);
}

void Tzhehangw::ListBox2Click()
{
    // Row 0 is item 1; a cleared list reports row -1, which gives k = 0 and disables the boxes.
    const int k = ListBox2->currentRow() + 1;
    const bool chosen = k >= 1;
    UpDown1->setEnabled(chosen);
    UpDown2->setEnabled(chosen);
    if (!chosen)
        return;
    const TDanJuCanShu::ZheHang wrap = recipients() ? m_record.sxrZheHang(k) : m_record.fxrZheHang(k);
    // Showing the stored values is no change of them.
    m_showing = true;
    // setValue clamps to each box's range, so a stored margin of 5 shows as 10 without being
    // written back.
    UpDown1->setValue(wrap.margin);
    UpDown2->setValue(wrap.gap);
    m_showing = false;
}

void Tzhehangw::storeWrap()
{
    const int k = ListBox2->currentRow() + 1;
    if (m_showing || k < 1)
        return;
    const TDanJuCanShu::ZheHang wrap{UpDown1->value(), UpDown2->value()};
    if (recipients())
        m_record.setSxrZheHang(k, wrap);
    else
        m_record.setFxrZheHang(k, wrap);
    m_refill();
}

} // namespace jianjie::templates::ui
