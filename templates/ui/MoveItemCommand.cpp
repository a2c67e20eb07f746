/*
 * An undoable move between two stored positions. undo and redo each write one position into the
 * surface's record, then have the surface re-place that element's labels. QUndoStack::push runs
 * redo immediately, so after a finished drag, where the record already holds `to`, pushing only
 * re-places the labels.
 */
#include "MoveItemCommand.h"

#include "DesignerRecord.h"

namespace jianjie::templates::ui {

MoveItemCommand::MoveItemCommand(DesignerSurface &surface, ItemRef ref, TemplateRecord::Point from,
                                 TemplateRecord::Point to, const QString &text)
    : QUndoCommand(text)
    , m_surface(surface)
    , m_ref(ref)
    , m_from(from)
    , m_to(to)
{
}

void MoveItemCommand::undo() { place(m_from); }

void MoveItemCommand::redo() { place(m_to); }

void MoveItemCommand::place(TemplateRecord::Point pos)
{
    DesignerRecord::setPosition(m_surface.record(), m_ref, pos);
    m_surface.showPosition(m_ref);
}

} // namespace jianjie::templates::ui
