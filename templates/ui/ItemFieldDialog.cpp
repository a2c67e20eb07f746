/*
 * Lets the user choose which fields print as items of one group, in what order, and which field
 * fills the postal row. Each button runs one ItemListEditor action and redraws both lists from the
 * editor, keeping the editor as the single source of the lists. "保存" hands the record and the
 * pitch to the editor's save; for the Sxr group an alignment box writes each item's alignment to
 * the record as soon as it is chosen. "返回" closes without saving.
 */
#include "ItemFieldDialog.h"

#include "Named.h"
#include "DataModule.h"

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

ItemFieldDialog::ItemFieldDialog(data::DataModule &module, ItemGroup group, const QStringList &fields,
                                 TemplateRecord &record, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_record(record)
    , m_editor(group, fields, record)
{
    // Sxr takes the customer captions and names; every other group the sender ones.
    const bool sxr = group == ItemGroup::Sxr;
    setObjectName(sxr ? QStringLiteral("Tselectfield_dj") : QStringLiteral("TfxrprintField"));
    setWindowTitle(sxr ? QStringLiteral("单据打印字段选择") : QStringLiteral("发信人字段选择"));
    buildControls(sxr ? QStringLiteral("客户资料字段列表") : QStringLiteral("发信人资料字段列表"));
    // -1 starts with no chosen row selected, so the alignment box shows nothing.
    showLists(-1);
}

void ItemFieldDialog::buildControls(const QString &leftCaption)
{
    fieldList = named(new QListWidget, QStringLiteral("ListBox1"));
    chosenList = named(new QListWidget, QStringLiteral("ListBox2"));
    // A double-click on a left field adds it, the same as "添加".
    connect(fieldList, &QListWidget::itemDoubleClicked, this, &ItemFieldDialog::addField);
    // Selecting a chosen field shows its stored alignment.
    connect(chosenList, &QListWidget::currentRowChanged, this, &ItemFieldDialog::chosenFieldClicked);

    auto *buttons = new QVBoxLayout;
    // Builds one named button with an optional tooltip, connects it to its handler and stacks it
    // in the button column in call order.
    const auto button = [this, buttons](const QString &name, const QString &caption, void (ItemFieldDialog::*handler)(),
                                        const QString &hint = QString()) {
        auto *pushButton = named(new QPushButton(caption), name);
        pushButton->setToolTip(hint);
        connect(pushButton, &QPushButton::clicked, this, handler);
        buttons->addWidget(pushButton);
    };
    button(QStringLiteral("Button_TianJia"), QStringLiteral("添加"), &ItemFieldDialog::addField);
    button(QStringLiteral("Button_QuanXuan"), QStringLiteral("全选"), &ItemFieldDialog::addAllFields);
    button(QStringLiteral("Button_ShangYi"), QStringLiteral("上移"), &ItemFieldDialog::moveUp);
    button(QStringLiteral("Button_XiaYi"), QStringLiteral("下移"), &ItemFieldDialog::moveDown);
    button(QStringLiteral("Button_ShanChu"), QStringLiteral("删除"), &ItemFieldDialog::removeField);
    button(QStringLiteral("Button_QuanShanChu"), QStringLiteral("全删除"), &ItemFieldDialog::removeAllFields);
    button(QStringLiteral("Button_PostDown"), QStringLiteral("↓"), &ItemFieldDialog::postRowDown, QStringLiteral("打印内容下移"));
    button(QStringLiteral("Button_PostUp"), QStringLiteral("↑"), &ItemFieldDialog::postRowUp, QStringLiteral("打印内容上移"));
    buttons->addStretch(1);
    button(QStringLiteral("Button_BaoCun"), QStringLiteral("保存"), &ItemFieldDialog::save);
    // "返回" rejects without saving, so only alignments already written to the record remain.
    button(QStringLiteral("Button_FanHui"), QStringLiteral("返回"), &ItemFieldDialog::reject);

    postRowEdit = named(new QLineEdit, QStringLiteral("Edit_Post"));
    // The postal field changes only through the ↑ and ↓ actions, never by typing.
    postRowEdit->setReadOnly(true);
    postRowBox = named(new QSpinBox, QStringLiteral("UpDown_Post"));
    // Range 0 to 1000 in 0.1 mm with steps of 0.2 mm; the box is read only when saving.
    postRowBox->setRange(0, 1000);
    postRowBox->setSingleStep(2);
    postRowBox->setValue(m_editor.group() == ItemGroup::Sxr ? m_record.sxrPostJianJu() : m_record.fxrPostJianJu());

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(leftCaption), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("打印字段列表")), 0, 2);
    grid->addWidget(fieldList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(chosenList, 1, 2);
    auto *post = new QHBoxLayout;
    post->addWidget(new QLabel(QStringLiteral("邮政编码")));
    post->addWidget(postRowEdit, 1);
    post->addWidget(new QLabel(QStringLiteral("邮编间距")));
    post->addWidget(postRowBox);
    post->addWidget(new QLabel(QStringLiteral("0.1mm")));
    // Only the Sxr group gets an alignment box; for the others it stays null, which
    // chosenFieldClicked checks.
    if (m_editor.group() == ItemGroup::Sxr) {
        alignmentBox = named(new QComboBox, QStringLiteral("ComboBox_DuiQi"));
        // The entries are the record's own alignment strings, so findText can match a stored value
        // exactly.
        alignmentBox->addItems({TemplateRecord::leftAligned, TemplateRecord::centred, TemplateRecord::rightAligned});
        connect(alignmentBox, &QComboBox::activated, this, &ItemFieldDialog::alignmentChosen);
        post->addWidget(new QLabel(QStringLiteral("对齐方式")));
        post->addWidget(alignmentBox);
    }
    grid->addLayout(post, 2, 0, 1, 3);
}

void ItemFieldDialog::run(ItemListEditor::Action action)
{
    // The current right row goes in and comes back through rightRow, so the editor can move the
    // selection, for example to follow a field moved up.
    int rightRow = chosenList->currentRow();
    const QString message = m_editor.run(action, fieldList->currentRow(), rightRow);
    showLists(rightRow);
    // A message is shown only after the lists are redrawn, so the user sees the result behind it.
    if (!message.isEmpty())
        m_module.showMessage(message);
}

void ItemFieldDialog::showLists(int rightRow)
{
    // The left list is rebuilt only when its size differs from the editor's, so otherwise its
    // selection and scroll stay.
    if (fieldList->count() != m_editor.fields().size()) {
        fieldList->clear();
        fieldList->addItems(m_editor.fields());
    }
    {
        // Blocking signals keeps clearing and refilling from calling chosenFieldClicked once per
        // change; it is called once after.
        const QSignalBlocker quiet(chosenList);
        chosenList->clear();
        chosenList->addItems(m_editor.chosen());
        chosenList->setCurrentRow(rightRow);
    }
    chosenFieldClicked();
    postRowEdit->setText(m_editor.postField());
}

void ItemFieldDialog::addField() { run(ItemListEditor::Action::Add); }

void ItemFieldDialog::addAllFields() { run(ItemListEditor::Action::All); }

void ItemFieldDialog::moveUp() { run(ItemListEditor::Action::Up); }

void ItemFieldDialog::moveDown() { run(ItemListEditor::Action::Down); }

void ItemFieldDialog::removeField() { run(ItemListEditor::Action::Remove); }

void ItemFieldDialog::removeAllFields() { run(ItemListEditor::Action::Clear); }

void ItemFieldDialog::postRowDown() { run(ItemListEditor::Action::PostDown); }

void ItemFieldDialog::postRowUp() { run(ItemListEditor::Action::PostUp); }

void ItemFieldDialog::save()
{
    // The editor writes its lists and the pitch into the record and returns the names it could not
    // store, listed one per line.
    const QStringList refused = m_editor.save(m_record, postRowBox->value());
    if (!refused.isEmpty())
        m_module.showMessage(QStringLiteral("以下字段名称不能保存到单据中：\r") + refused.join(QStringLiteral("\r")));
}

void ItemFieldDialog::chosenFieldClicked()
{
    // Groups without an alignment box have nothing to show.
    if (!alignmentBox)
        return;
    const int row = chosenList->currentRow();
    // Chosen row r maps to Sxr item r + 1, so row 0 shows item 1; no row, or a stored text not in
    // the box, leaves the box blank.
    alignmentBox->setCurrentIndex(row < 0 ? -1 : alignmentBox->findText(m_record.sxrDuiQi(row + 1)));
}

void ItemFieldDialog::alignmentChosen()
{
    const int row = chosenList->currentRow();
    // The chosen alignment goes into the record at once, without waiting for "保存"; with no row
    // selected nothing is written.
    if (row >= 0)
        m_record.setSxrDuiQi(row + 1, alignmentBox->currentText());
}

} // namespace jianjie::templates::ui
