#pragma once

#include "ItemRef.h"
#include "TemplateRecord.h"

#include <QStringList>

namespace jianjie::templates::ui {

// The lists of an item definition dialog: the fields offered, the fields the group's items
// show in slot order, and the field of the postal row. Buttons are actions on the selected
// entries; the record changes only on save (and, for alignments, the moment one is chosen).
class ItemListEditor
{
public:
    enum class Action { Add, All, Up, Down, Remove, Clear, PostDown, PostUp };

    static inline const QString chooseLeft = QStringLiteral("请在左边列表中选择一个字段！");
    static inline const QString alreadyFirst = QStringLiteral("已经到达最前边！");
    static inline const QString chooseRight = QStringLiteral("请在右边的列表中选择一个字段！");

    // At most this many items are stored: 30 recipient, 60 sender items.
    static int capacity(ItemGroup group);

    ItemListEditor(ItemGroup group, const QStringList &fields, const TemplateRecord &record);

    ItemGroup group() const { return m_group; }
    const QStringList &fields() const { return m_fields; }
    const QStringList &chosen() const { return m_chosen; }
    const QString &postField() const { return m_postField; }

    // `leftRow` and `rightRow` are the selected rows, -1 for none; `rightRow` follows an entry
    // moved up or down and is -1 after it was removed. Returns the message to show, if any.
    QString run(Action action, int leftRow, int &rightRow);

    // Stores the first capacity() entries, their count, the postal field and `pitch`. Returns the
    // names that could not be stored (not GBK); their slots keep their old names.
    QStringList save(TemplateRecord &record, qint32 pitch) const;

private:
    ItemGroup m_group;
    QStringList m_fields;
    QStringList m_chosen;
    QString m_postField;
};

} // namespace jianjie::templates::ui
