#pragma once

#include "ItemRef.h"
#include "TemplateRecord.h"

#include <QFont>

namespace jianjie::templates::ui {

// What the designer's undo commands change and show: the record of the open template, and the
// font styles the labels show beyond it (styles are never stored). After each change the
// surface shows the record's new state of that element.
class DesignerSurface
{
public:
    virtual ~DesignerSurface() = default;

    virtual TemplateRecord &record() = 0;
    virtual void showPosition(ItemRef ref) = 0;
    virtual QFont shownStyle(ItemRef ref) const = 0;
    // Shows the record's font of `ref` with the style of `style`.
    virtual void showFont(ItemRef ref, const QFont &style) = 0;
};

} // namespace jianjie::templates::ui
