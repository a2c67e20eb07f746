/*
 * An undoable nudge in 0.1 mm steps. The target position is always computed from the position
 * saved at construction plus the total step count. Later nudges of the same element at the same
 * scale merge into this command, and undo returns to that saved origin.
 */
#include "NudgeItemCommand.h"

#include "DesignerGeometry.h"
#include "DesignerRecord.h"

namespace jianjie::templates::ui {

NudgeItemCommand::NudgeItemCommand(DesignerSurface &surface, ItemRef ref, QPoint steps, double scale)
    : QUndoCommand(QStringLiteral("微调位置"))
    , m_surface(surface)
    , m_ref(ref)
    , m_scale(scale)
    , m_origin(DesignerRecord::position(surface.record(), ref))
    , m_steps(steps)
{
}

// QUndoStack offers a new command for merging only when its id matches this one's and this command
// is on top of the stack.
bool NudgeItemCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const NudgeItemCommand *>(other);
    // A different element, surface or scale starts a new command.
    if (next->m_ref != m_ref || &next->m_surface != &m_surface || next->m_scale != m_scale)
        return false;
    m_steps += next->m_steps;
    redo();
    // Steps that cancel out, such as (1,0) followed by (-1,0), leave a null total. An obsolete
    // command is dropped from the stack.
    setObsolete(m_steps.isNull());
    return true;
}

void NudgeItemCommand::undo() { place(m_origin); }

void NudgeItemCommand::redo()
{
    // The position is recomputed from the origin with all steps each time, so small steps add up
    // before rounding to pixels.
    const QPoint to = DesignerGeometry::nudged(m_origin.toQPoint(), m_steps, m_scale);
    place({to.x(), to.y()});
}

void NudgeItemCommand::place(TemplateRecord::Point pos)
{
    DesignerRecord::setPosition(m_surface.record(), m_ref, pos);
    m_surface.showPosition(m_ref);
}

} // namespace jianjie::templates::ui
