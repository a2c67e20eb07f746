#pragma once

#include "DesignerSurface.h"

#include <QFont>
#include <QUndoCommand>

namespace jianjie::templates::ui {

// Changing the font of an item or of a postal row: the stored face, size and colour, and the
// style the labels show until the template is opened again.
class ChangeFontCommand : public QUndoCommand
{
public:
    struct State
    {
        TemplateRecord::FontBlock block;
        QFont style;
    };

    ChangeFontCommand(DesignerSurface &surface, ItemRef ref, State before, State after);

    void undo() override;
    void redo() override;

private:
    void apply(const State &state);

    DesignerSurface &m_surface;
    ItemRef m_ref;
    State m_before;
    State m_after;
};

} // namespace jianjie::templates::ui
