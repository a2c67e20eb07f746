/*
 * Edits, for a TemplateRecord, the automatic wrap margin and line gap of each recipient or sender
 * item, using the same layout and object names as Tzhehangw. groupClicked lists the chosen group's
 * item names, and itemClicked loads one item's wrap into the spin boxes. storeWrap writes both
 * boxes back under the 1-based item index and refills the waybill. The file is written only
 * through the save callback on 保存; 返回 just closes.
 */
#include "WrapDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::templates::ui {

WrapDialog::WrapDialog(TemplateRecord &record, std::function<void()> refill, std::function<bool()> save,
                     QWidget *parent)
    : platform::CentredDialog(parent)
    , m_record(record)
    , m_refill(std::move(refill))
    , m_save(std::move(save))
{
    setObjectName(u"Tzhehangw"_s);
    setWindowTitle(u"设置自动折行内容"_s);

    groupList = new QListWidget;
    groupList->setObjectName(u"ListBox1"_s);
    groupList->addItems({u"收件人内容"_s, u"发件人内容"_s});
    itemList = new QListWidget;
    itemList->setObjectName(u"ListBox2"_s);
    marginBox = new QSpinBox;
    marginBox->setObjectName(u"UpDown1"_s);
    // Margins are in 0.1 mm: 10 to 3000 covers 1 mm to 300 mm, and each arrow click moves the
    // value by 10, or 1 mm.
    marginBox->setRange(10, 3000);
    marginBox->setSingleStep(10);
    gapBox = new QSpinBox;
    gapBox->setObjectName(u"UpDown2"_s);
    gapBox->setRange(0, 200);
    marginBox->setEnabled(false);
    gapBox->setEnabled(false);

    auto *saveButton = new QPushButton(u"保存"_s);
    saveButton->setObjectName(u"Button1"_s);
    auto *back = new QPushButton(u"返回"_s);
    back->setObjectName(u"Button2"_s);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(u"选择内容"_s), 0, 0);
    lists->addWidget(new QLabel(u"选择项目"_s), 0, 1);
    lists->addWidget(groupList, 1, 0);
    lists->addWidget(itemList, 1, 1);
    auto *values = new QGridLayout;
    values->addWidget(new QLabel(u"折行位置（距单据右端）"_s), 0, 0);
    values->addWidget(marginBox, 0, 1);
    values->addWidget(new QLabel(u"(尺寸单位0.1mm)"_s), 0, 2);
    values->addWidget(new QLabel(u"折行间距"_s), 1, 0);
    values->addWidget(gapBox, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(values);
    layout->addLayout(buttons);

    connect(groupList, &QListWidget::currentRowChanged, this, &WrapDialog::groupClicked);
    connect(itemList, &QListWidget::currentRowChanged, this, &WrapDialog::itemClicked);
    // Both boxes feed one slot, which stores margin and gap as a pair whichever of the two moved.
    connect(marginBox, &QSpinBox::valueChanged, this, &WrapDialog::storeWrap);
    connect(gapBox, &QSpinBox::valueChanged, this, &WrapDialog::storeWrap);
    // save returns a bool, which the button ignores.
    connect(saveButton, &QPushButton::clicked, this, [this] { m_save(); });
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

bool WrapDialog::recipients() const { return groupList->currentRow() == 0; }

void WrapDialog::groupClicked()
{
    // Clearing the item list drops the previous selection, so the boxes are disabled again below
    // until a new item is picked.
    itemList->clear();
    const int count = recipients() ? m_record.sxrCount() : m_record.fxrCount();
    for (int k = 1; k <= count; ++k)
        itemList->addItem(recipients() ? m_record.sxrName(k) : m_record.fxrName(k));
    marginBox->setEnabled(false);
    gapBox->setEnabled(false);
}

void WrapDialog::itemClicked()
{
    // currentRow is -1 when nothing is picked, so k = 0 means no item; the first row maps to item
    // 1.
    const int k = itemList->currentRow() + 1;
    const bool chosen = k >= 1;
    marginBox->setEnabled(chosen);
    gapBox->setEnabled(chosen);
    if (!chosen)
        return;
    const TemplateRecord::ZheHang wrap = recipients() ? m_record.sxrZheHang(k) : m_record.fxrZheHang(k);
    // Showing the stored values is no change of them.
    m_showing = true;
    marginBox->setValue(wrap.margin);
    gapBox->setValue(wrap.gap);
    m_showing = false;
}

void WrapDialog::storeWrap()
{
    const int k = itemList->currentRow() + 1;
    // The m_showing guard keeps values loaded by itemClicked from being stored and refilled, and k
    // < 1 drops changes made with no item picked.
    if (m_showing || k < 1)
        return;
    const TemplateRecord::ZheHang wrap{marginBox->value(), gapBox->value()};
    if (recipients())
        m_record.setSxrZheHang(k, wrap);
    else
        m_record.setFxrZheHang(k, wrap);
    m_refill();
}

} // namespace jianjie::templates::ui
