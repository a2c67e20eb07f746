#pragma once

#include "ItemRef.h"
#include "TemplateRecord.h"

namespace jianjie::templates::ui {

// The fields of the template record that belong to one designer element, addressed by its
// ItemRef, so the designer treats items and postal rows of both groups alike.
class DesignerRecord
{
public:
    using Point = TemplateRecord::Point;
    using FontBlock = TemplateRecord::FontBlock;

    static int count(const TemplateRecord &record, ItemGroup group);
    // An item's field name, or a postal row's field name (empty: the row does not exist).
    static QString name(const TemplateRecord &record, ItemRef ref);
    static bool hasPostRow(const TemplateRecord &record, ItemGroup group);
    // Postal digit pitch, 0.1 mm.
    static qint32 pitch(const TemplateRecord &record, ItemGroup group);
    static void setPitch(TemplateRecord &record, ItemGroup group, qint32 pitch);

    static Point position(const TemplateRecord &record, ItemRef ref);
    static void setPosition(TemplateRecord &record, ItemRef ref, Point pos);
    static FontBlock font(const TemplateRecord &record, ItemRef ref);
    static TemplateRecord::TextStore setFont(TemplateRecord &record, ItemRef ref, const FontBlock &font);
    // Gap between an item's first and second line, designer pixels.
    static qint32 lineGap(const TemplateRecord &record, ItemRef ref);

    // Recipient item 2 aligned right keeps the x of its right edge.
    static bool storesRightEdge(const TemplateRecord &record, ItemRef ref);
};

} // namespace jianjie::templates::ui
