/*
 * Maps each designer element, given as an ItemRef, onto the matching TemplateRecord accessors: the
 * Sxr group uses the sxr ones and every other group the fxr ones, items are addressed by ref.k,
 * and postal rows by one PostBlock per group. Every function is static and keeps no state, so
 * callers only need the record and the ref. Setters that touch a postal row read its whole block,
 * change one part and write the block back.
 */
#include "DesignerRecord.h"

namespace jianjie::templates::ui {

int DesignerRecord::count(const TemplateRecord &record, ItemGroup group)
{
    // Any group other than Sxr counts the fxr items.
    return group == ItemGroup::Sxr ? record.sxrCount() : record.fxrCount();
}

QString DesignerRecord::name(const TemplateRecord &record, ItemRef ref)
{
    const bool sxr = ref.group == ItemGroup::Sxr;
    // A postal row's name is the fieldName of its group's PostBlock, not an indexed item.
    if (ref.isPost())
        return sxr ? record.sxrPost().fieldName : record.fxrPost().fieldName;
    return sxr ? record.sxrName(ref.k) : record.fxrName(ref.k);
}

bool DesignerRecord::hasPostRow(const TemplateRecord &record, ItemGroup group)
{
    // The row counts as present exactly when that name is non-empty, whatever its position or font
    // hold.
    return !name(record, ItemRef::post(group)).isEmpty();
}

qint32 DesignerRecord::pitch(const TemplateRecord &record, ItemGroup group)
{
    // The pitch belongs to the group's postal row, so one value serves that whole row.
    return group == ItemGroup::Sxr ? record.sxrPostJianJu() : record.fxrPostJianJu();
}

void DesignerRecord::setPitch(TemplateRecord &record, ItemGroup group, qint32 pitch)
{
    if (group == ItemGroup::Sxr)
        record.setSxrPostJianJu(pitch);
    else
        record.setFxrPostJianJu(pitch);
}

DesignerRecord::Point DesignerRecord::position(const TemplateRecord &record, ItemRef ref)
{
    const bool sxr = ref.group == ItemGroup::Sxr;
    // Postal rows ignore ref.k; only the group chooses the block.
    if (ref.isPost())
        return sxr ? record.sxrPost().pos : record.fxrPost().pos;
    return sxr ? record.sxrPos(ref.k) : record.fxrPos(ref.k);
}

void DesignerRecord::setPosition(TemplateRecord &record, ItemRef ref, Point pos)
{
    const bool sxr = ref.group == ItemGroup::Sxr;
    if (ref.isPost()) {
        // The block is copied out and only pos is replaced, so its name and font go back
        // unchanged.
        TemplateRecord::PostBlock post = sxr ? record.sxrPost() : record.fxrPost();
        post.pos = pos;
        // The name and face were read from the record, so they fit their slots again.
        sxr ? record.setSxrPost(post) : record.setFxrPost(post);
    } else if (sxr) {
        // ref.k is passed through as it stands, so it must be an index the record's item accessors
        // accept.
        record.setSxrPos(ref.k, pos);
    } else {
        record.setFxrPos(ref.k, pos);
    }
}

DesignerRecord::FontBlock DesignerRecord::font(const TemplateRecord &record, ItemRef ref)
{
    const bool sxr = ref.group == ItemGroup::Sxr;
    if (ref.isPost())
        return sxr ? record.sxrPost().font : record.fxrPost().font;
    return sxr ? record.sxrFont(ref.k) : record.fxrFont(ref.k);
}

TemplateRecord::TextStore DesignerRecord::setFont(TemplateRecord &record, ItemRef ref, const FontBlock &font)
{
    const bool sxr = ref.group == ItemGroup::Sxr;
    if (ref.isPost()) {
        TemplateRecord::PostBlock post = sxr ? record.sxrPost() : record.fxrPost();
        post.font = font;
        // The postal path returns whatever the block setter reports, the item path what the font
        // setter reports, so callers get one TextStore either way.
        return sxr ? record.setSxrPost(post) : record.setFxrPost(post);
    }
    return sxr ? record.setSxrFont(ref.k, font) : record.setFxrFont(ref.k, font);
}

qint32 DesignerRecord::lineGap(const TemplateRecord &record, ItemRef ref)
{
    // A postal row has no second line, so its gap is always 0.
    if (ref.isPost())
        return 0;
    return ref.group == ItemGroup::Sxr ? record.sxrZheHang(ref.k).gap : record.fxrZheHang(ref.k).gap;
}

bool DesignerRecord::storesRightEdge(const TemplateRecord &record, ItemRef ref)
{
    // True only for Sxr item 2 whose alignment string equals rightAligned; fxr item 2 aligned
    // right, or Sxr item 2 centred, gives false.
    return ref.group == ItemGroup::Sxr && ref.k == 2 && record.sxrDuiQi(2) == TemplateRecord::rightAligned;
}

} // namespace jianjie::templates::ui
