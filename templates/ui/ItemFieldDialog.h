#pragma once

#include "CentredDialog.h"
#include "ItemListEditor.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::templates::ui {

// The item definition dialog of one group: fields offered on the left, the fields the items
// show on the right, the postal field and pitch below. "保存" stores them into the record and
// the dialog stays open; "返回" closes it.
class ItemFieldDialog : public platform::CentredDialog
{
    Q_OBJECT

public:
    ItemFieldDialog(data::DataModule &module, ItemGroup group, const QStringList &fields,
                    TemplateRecord &record, QWidget *parent = nullptr);

    const ItemListEditor &editor() const { return m_editor; }

private:
    void addField();
    void addAllFields();
    void moveUp();
    void moveDown();
    void removeField();
    void removeAllFields();
    void postRowDown();
    void postRowUp();
    void save();
    void chosenFieldClicked();
    void alignmentChosen();

    void buildControls(const QString &leftCaption);
    void run(ItemListEditor::Action action);
    void showLists(int rightRow);

    data::DataModule &m_module;
    TemplateRecord &m_record;
    ItemListEditor m_editor;
    QListWidget *fieldList = nullptr;
    QListWidget *chosenList = nullptr;
    QLineEdit *postRowEdit = nullptr;
    QSpinBox *postRowBox = nullptr;
    QComboBox *alignmentBox = nullptr;
};

} // namespace jianjie::templates::ui
