/*
 * Binds each command of a table to the action with the same objectName under a window, enabling
 * that action.
 */
#include "CommandTable.h"

#include <QAction>
#include <QWidget>

namespace jianjie::platform::ui {

void wireCommands(QWidget *window, const CommandTable &commands)
{
    for (const Command &command : commands) {
        auto *action = window->findChild<QAction *>(command.name);
        Q_ASSERT_X(action, "wireCommands", qPrintable(command.name));
        if (!action)
            continue;
        action->setEnabled(true);
        // The std::function is copied into the slot, so the table need not outlive the window.
        QObject::connect(action, &QAction::triggered, window, [run = command.run] { run(); });
    }
}

} // namespace jianjie::platform::ui
