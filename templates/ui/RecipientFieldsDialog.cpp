/*
 * Fixes the shared item field dialog to the recipient group (ItemGroup::Sxr) and adds nothing of
 * its own.
 */
#include "RecipientFieldsDialog.h"

namespace jianjie::templates::ui {

RecipientFieldsDialog::RecipientFieldsDialog(data::DataModule &module, const QStringList &fields, TemplateRecord &record,
                                 QWidget *parent)
    : ItemFieldDialog(module, ItemGroup::Sxr, fields, record, parent)
{
}

} // namespace jianjie::templates::ui
