#pragma once

class QMenuBar;
class QToolBar;
class QWidget;

namespace jianjie::app::ui {

// The main window's menus and tool bar buttons, each item named as the rights and the command
// tables know it. Items start greyed; the folder that owns an item's command enables it when
// the main window wires that folder's commands.
struct MainMenus
{
    static void build(QMenuBar *bar);
    static void buildToolBar(QToolBar *toolBar);
};

} // namespace jianjie::app::ui
