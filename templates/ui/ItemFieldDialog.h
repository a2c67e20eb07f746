#pragma once

#include "CentredDialog.h"
#include "ItemListEditor.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::templates::ui {

// The item definition dialog of one group: fields offered on the left, the fields the items
// show on the right, the postal field and pitch below. "保存" stores them into the record and
// the dialog stays open; "返回" closes it.
class ItemFieldDialog : public platform::CentredDialog
{
    Q_OBJECT

public:
    ItemFieldDialog(data::TDataModule1 &module, ItemGroup group, const QStringList &fields,
                    TDanJuCanShu &record, QWidget *parent = nullptr);

    const ItemListEditor &editor() const { return m_editor; }

private:
    void TianJiaClick();
    void QuanXuanClick();
    void ShangYiClick();
    void XiaYiClick();
    void ShanChuClick();
    void QuanShanChuClick();
    void PostDownClick();
    void PostUpClick();
    void BaoCunClick();
    void ListBox2Click();
    void ComboBox_DuiQiChange();

    void buildControls(const QString &leftCaption);
    void run(ItemListEditor::Action action);
    void showLists(int rightRow);

    data::TDataModule1 &m_module;
    TDanJuCanShu &m_record;
    ItemListEditor m_editor;
    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QLineEdit *Edit_Post = nullptr;
    QSpinBox *UpDown_Post = nullptr;
    QComboBox *ComboBox_DuiQi = nullptr;
};

} // namespace jianjie::templates::ui
