#pragma once

#include "DesignerSurface.h"

#include <QUndoCommand>

namespace jianjie::templates::ui {

// Moving an item or a postal row from one stored position to another (a finished drag, or an
// item brought back onto the paper).
class MoveItemCommand : public QUndoCommand
{
public:
    MoveItemCommand(DesignerSurface &surface, ItemRef ref, TemplateRecord::Point from,
                    TemplateRecord::Point to, const QString &text);

    void undo() override;
    void redo() override;

private:
    void place(TemplateRecord::Point pos);

    DesignerSurface &m_surface;
    ItemRef m_ref;
    TemplateRecord::Point m_from;
    TemplateRecord::Point m_to;
};

} // namespace jianjie::templates::ui
