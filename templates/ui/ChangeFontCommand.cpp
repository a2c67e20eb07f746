/*
 * Makes a font change undoable: redo applies the after state and undo the before state, and each
 * stores the font block in the surface's record before the labels show the style.
 */
#include "ChangeFontCommand.h"

#include "DesignerRecord.h"

namespace jianjie::templates::ui {

ChangeFontCommand::ChangeFontCommand(DesignerSurface &surface, ItemRef ref, State before, State after)
    : QUndoCommand(QStringLiteral("更改字体"))
    , m_surface(surface)
    , m_ref(ref)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

void ChangeFontCommand::undo() { apply(m_before); }

void ChangeFontCommand::redo() { apply(m_after); }

void ChangeFontCommand::apply(const State &state)
{
    DesignerRecord::setFont(m_surface.record(), m_ref, state.block);
    m_surface.showFont(m_ref, state.style);
}

} // namespace jianjie::templates::ui
