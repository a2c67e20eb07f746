#pragma once

#include "DesignerSurface.h"

#include <QUndoCommand>

namespace jianjie::templates::ui {

// Moving an item or a postal row from one stored position to another (a finished drag, or an
// item brought back onto the paper).
class MoveItemCommand : public QUndoCommand
{
public:
    MoveItemCommand(DesignerSurface &surface, ItemRef ref, TDanJuCanShu::Point from,
                    TDanJuCanShu::Point to, const QString &text);

    void undo() override;
    void redo() override;

private:
    void place(TDanJuCanShu::Point pos);

    DesignerSurface &m_surface;
    ItemRef m_ref;
    TDanJuCanShu::Point m_from;
    TDanJuCanShu::Point m_to;
};

} // namespace jianjie::templates::ui
