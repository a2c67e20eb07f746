/*
 * Edits the field lists of one item group in memory. It reads the group's current names and postal
 * field from a TemplateRecord, changes its lists through run for each button action, and writes
 * them back only in save. run reports problems as message strings and never touches the record.
 * save cuts the list to capacity and collects the names the record refuses.
 */
#include "ItemListEditor.h"

#include "DesignerRecord.h"

namespace jianjie::templates::ui {

int ItemListEditor::capacity(ItemGroup group)
{
    // The recipient group is fixed at 30 slots. The other group uses TemplateRecord::ItemSlots.
    return group == ItemGroup::Sxr ? 30 : TemplateRecord::ItemSlots;
}

ItemListEditor::ItemListEditor(ItemGroup group, const QStringList &fields, const TemplateRecord &record)
    : m_group(group)
    , m_fields(fields)
    , m_postField(DesignerRecord::name(record, ItemRef::post(group)))
{
    // Slots are numbered from 1, so this reads slots 1 to count in order.
    for (int k = 1; k <= DesignerRecord::count(record, group); ++k)
        m_chosen << DesignerRecord::name(record, {group, k});
}

QString ItemListEditor::run(Action action, int leftRow, int &rightRow)
{
    // A row counts as selected only when it is inside its list. The value -1 and stale rows both
    // count as no selection.
    const bool left = leftRow >= 0 && leftRow < m_fields.size();
    const bool right = rightRow >= 0 && rightRow < m_chosen.size();
    switch (action) {
    case Action::Add:
        if (!left)
            return chooseLeft;
        m_chosen << m_fields.at(leftRow);
        return {};
    case Action::All:
        // This may hold more fields than capacity allows. save stores only the first capacity
        // entries.
        m_chosen = m_fields;
        rightRow = -1;
        return {};
    case Action::Up:
        // The first row and having no row selected both give the same message.
        if (!right || rightRow == 0)
            return alreadyFirst;
        m_chosen.move(rightRow, rightRow - 1);
        --rightRow;
        return {};
    case Action::Down:
        if (!right)
            return chooseRight;
        // Down on the last row does nothing and shows no message.
        if (rightRow + 1 < m_chosen.size()) {
            m_chosen.move(rightRow, rightRow + 1);
            ++rightRow;
        }
        return {};
    case Action::Remove:
        if (!right)
            return chooseRight;
        m_chosen.removeAt(rightRow);
        rightRow = -1;
        return {};
    case Action::Clear:
        m_chosen.clear();
        rightRow = -1;
        return {};
    case Action::PostDown:
        // With nothing selected on the left, the postal field stays unchanged and no message is
        // shown.
        if (left)
            m_postField = m_fields.at(leftRow);
        return {};
    case Action::PostUp:
        m_postField.clear();
        return {};
    }
    return {};
}

QStringList ItemListEditor::save(TemplateRecord &record, qint32 pitch) const
{
    using Store = TemplateRecord::TextStore;
    const bool sxr = m_group == ItemGroup::Sxr;
    // For example, 35 recipient entries store only the first 30, and the count written is 30.
    const int count = std::min(int(m_chosen.size()), capacity(m_group));
    QStringList refused;
    for (int k = 1; k <= count; ++k) {
        const QString &name = m_chosen.at(k - 1);
        // A refused name does not stop the loop. The count written below still includes that slot.
        if ((sxr ? record.setSxrName(k, name) : record.setFxrName(k, name)) == Store::NotGbk)
            refused << name;
    }
    sxr ? record.setSxrCount(count) : record.setFxrCount(count);
    // The existing postal block is read first, so only its field name changes.
    TemplateRecord::PostBlock post = sxr ? record.sxrPost() : record.fxrPost();
    // QString::left cuts by characters, not encoded bytes.
    post.fieldName = m_postField.left(TemplateRecord::PostNameBytes);
    if ((sxr ? record.setSxrPost(post) : record.setFxrPost(post)) == Store::NotGbk)
        refused << m_postField;
    DesignerRecord::setPitch(record, m_group, pitch);
    return refused;
}

} // namespace jianjie::templates::ui
