#pragma once

#include "DesignerSurface.h"

#include <QPoint>
#include <QUndoCommand>

namespace jianjie::templates::ui {

// Nudging an item or a postal row in steps of 0.1 mm. Positions are whole pixels, so a run of
// nudges of one element is one command that counts its steps from where the run began: every
// step counts, even those too small to move a pixel on their own.
class NudgeItemCommand : public QUndoCommand
{
public:
    NudgeItemCommand(DesignerSurface &surface, ItemRef ref, QPoint steps, double scale);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;
    void undo() override;
    void redo() override;

private:
    void place(TemplateRecord::Point pos);

    DesignerSurface &m_surface;
    ItemRef m_ref;
    double m_scale;
    TemplateRecord::Point m_origin;
    QPoint m_steps;
};

} // namespace jianjie::templates::ui
