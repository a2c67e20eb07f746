#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace jianjie::platform::ui {

// What one menu item or tool button runs, named by the item's objectName. Each folder offers
// the commands it owns as such a table; the main window only wires them.
struct Command
{
    QString name;
    std::function<void()> run;
};
using CommandTable = QList<Command>;

// Enables each named action below `window` and connects it to its command. An action that is
// not there is a programming error and stops the program in debug builds.
void wireCommands(QWidget *window, const CommandTable &commands);

} // namespace jianjie::platform::ui
