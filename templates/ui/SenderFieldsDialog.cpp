/*
 * Fixes the shared item field dialog to the sender group (ItemGroup::Fxr) and adds nothing of its
 * own.
 */
#include "SenderFieldsDialog.h"

namespace jianjie::templates::ui {

SenderFieldsDialog::SenderFieldsDialog(data::DataModule &module, const QStringList &fields, TemplateRecord &record,
                               QWidget *parent)
    : ItemFieldDialog(module, ItemGroup::Fxr, fields, record, parent)
{
}

} // namespace jianjie::templates::ui
