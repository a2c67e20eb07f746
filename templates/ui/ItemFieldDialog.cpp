#include "ItemFieldDialog.h"

#include "Named.h"
#include "TDataModule1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace jianjie::templates::ui {

ItemFieldDialog::ItemFieldDialog(data::TDataModule1 &module, ItemGroup group, const QStringList &fields,
                                 TDanJuCanShu &record, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_record(record)
    , m_editor(group, fields, record)
{
    const bool sxr = group == ItemGroup::Sxr;
    setObjectName(sxr ? QStringLiteral("Tselectfield_dj") : QStringLiteral("TfxrprintField"));
    setWindowTitle(sxr ? QStringLiteral("单据打印字段选择") : QStringLiteral("发信人字段选择"));
    buildControls(sxr ? QStringLiteral("客户资料字段列表") : QStringLiteral("发信人资料字段列表"));
    showLists(-1);
}

void ItemFieldDialog::buildControls(const QString &leftCaption)
{
    ListBox1 = named(new QListWidget, QStringLiteral("ListBox1"));
    ListBox2 = named(new QListWidget, QStringLiteral("ListBox2"));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &ItemFieldDialog::TianJiaClick);
    connect(ListBox2, &QListWidget::currentRowChanged, this, &ItemFieldDialog::ListBox2Click);

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString &name, const QString &caption, void (ItemFieldDialog::*handler)(),
                                        const QString &hint = QString()) {
        auto *pushButton = named(new QPushButton(caption), name);
        pushButton->setToolTip(hint);
        connect(pushButton, &QPushButton::clicked, this, handler);
        buttons->addWidget(pushButton);
    };
    button(QStringLiteral("Button_TianJia"), QStringLiteral("添加"), &ItemFieldDialog::TianJiaClick);
    button(QStringLiteral("Button_QuanXuan"), QStringLiteral("全选"), &ItemFieldDialog::QuanXuanClick);
    button(QStringLiteral("Button_ShangYi"), QStringLiteral("上移"), &ItemFieldDialog::ShangYiClick);
    button(QStringLiteral("Button_XiaYi"), QStringLiteral("下移"), &ItemFieldDialog::XiaYiClick);
    button(QStringLiteral("Button_ShanChu"), QStringLiteral("删除"), &ItemFieldDialog::ShanChuClick);
    button(QStringLiteral("Button_QuanShanChu"), QStringLiteral("全删除"), &ItemFieldDialog::QuanShanChuClick);
    button(QStringLiteral("Button_PostDown"), QStringLiteral("↓"), &ItemFieldDialog::PostDownClick, QStringLiteral("打印内容下移"));
    button(QStringLiteral("Button_PostUp"), QStringLiteral("↑"), &ItemFieldDialog::PostUpClick, QStringLiteral("打印内容上移"));
    buttons->addStretch(1);
    button(QStringLiteral("Button_BaoCun"), QStringLiteral("保存"), &ItemFieldDialog::BaoCunClick);
    button(QStringLiteral("Button_FanHui"), QStringLiteral("返回"), &ItemFieldDialog::reject);

    Edit_Post = named(new QLineEdit, QStringLiteral("Edit_Post"));
    Edit_Post->setReadOnly(true);
    UpDown_Post = named(new QSpinBox, QStringLiteral("UpDown_Post"));
    UpDown_Post->setRange(0, 1000);
    UpDown_Post->setSingleStep(2);
    UpDown_Post->setValue(m_editor.group() == ItemGroup::Sxr ? m_record.sxrPostJianJu() : m_record.fxrPostJianJu());

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(leftCaption), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("打印字段列表")), 0, 2);
    grid->addWidget(ListBox1, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(ListBox2, 1, 2);
    auto *post = new QHBoxLayout;
    post->addWidget(new QLabel(QStringLiteral("邮政编码")));
    post->addWidget(Edit_Post, 1);
    post->addWidget(new QLabel(QStringLiteral("邮编间距")));
    post->addWidget(UpDown_Post);
    post->addWidget(new QLabel(QStringLiteral("0.1mm")));
    if (m_editor.group() == ItemGroup::Sxr) {
        ComboBox_DuiQi = named(new QComboBox, QStringLiteral("ComboBox_DuiQi"));
        ComboBox_DuiQi->addItems({TDanJuCanShu::leftAligned, TDanJuCanShu::centred, TDanJuCanShu::rightAligned});
        connect(ComboBox_DuiQi, &QComboBox::activated, this, &ItemFieldDialog::ComboBox_DuiQiChange);
        post->addWidget(new QLabel(QStringLiteral("对齐方式")));
        post->addWidget(ComboBox_DuiQi);
    }
    grid->addLayout(post, 2, 0, 1, 3);
}

void ItemFieldDialog::run(ItemListEditor::Action action)
{
    int rightRow = ListBox2->currentRow();
    const QString message = m_editor.run(action, ListBox1->currentRow(), rightRow);
    showLists(rightRow);
    if (!message.isEmpty())
        m_module.ShowMessage_jd(message);
}

void ItemFieldDialog::showLists(int rightRow)
{
    if (ListBox1->count() != m_editor.fields().size()) {
        ListBox1->clear();
        ListBox1->addItems(m_editor.fields());
    }
    {
        const QSignalBlocker quiet(ListBox2);
        ListBox2->clear();
        ListBox2->addItems(m_editor.chosen());
        ListBox2->setCurrentRow(rightRow);
    }
    ListBox2Click();
    Edit_Post->setText(m_editor.postField());
}

void ItemFieldDialog::TianJiaClick() { run(ItemListEditor::Action::Add); }

void ItemFieldDialog::QuanXuanClick() { run(ItemListEditor::Action::All); }

void ItemFieldDialog::ShangYiClick() { run(ItemListEditor::Action::Up); }

void ItemFieldDialog::XiaYiClick() { run(ItemListEditor::Action::Down); }

void ItemFieldDialog::ShanChuClick() { run(ItemListEditor::Action::Remove); }

void ItemFieldDialog::QuanShanChuClick() { run(ItemListEditor::Action::Clear); }

void ItemFieldDialog::PostDownClick() { run(ItemListEditor::Action::PostDown); }

void ItemFieldDialog::PostUpClick() { run(ItemListEditor::Action::PostUp); }

void ItemFieldDialog::BaoCunClick()
{
    const QStringList refused = m_editor.save(m_record, UpDown_Post->value());
    if (!refused.isEmpty())
        m_module.ShowMessage_jd(QStringLiteral("以下字段名称不能保存到单据中：\r") + refused.join(QStringLiteral("\r")));
}

void ItemFieldDialog::ListBox2Click()
{
    if (!ComboBox_DuiQi)
        return;
    const int row = ListBox2->currentRow();
    ComboBox_DuiQi->setCurrentIndex(row < 0 ? -1 : ComboBox_DuiQi->findText(m_record.sxrDuiQi(row + 1)));
}

void ItemFieldDialog::ComboBox_DuiQiChange()
{
    const int row = ListBox2->currentRow();
    if (row >= 0)
        m_record.setSxrDuiQi(row + 1, ComboBox_DuiQi->currentText());
}

} // namespace jianjie::templates::ui
