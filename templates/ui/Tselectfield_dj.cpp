/*
 * Opens the shared item field dialog on the ItemGroup::Sxr group, adding nothing of its own.
 */
#include "Tselectfield_dj.h"

namespace jianjie::templates::ui {

Tselectfield_dj::Tselectfield_dj(data::TDataModule1 &module, const QStringList &fields, TDanJuCanShu &record,
                                 QWidget *parent)
    : ItemFieldDialog(module, ItemGroup::Sxr, fields, record, parent)
{
}

} // namespace jianjie::templates::ui
