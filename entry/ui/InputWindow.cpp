/*
 * The constructor sets the session's InputWindowOpen flag, and done() and the destructor clear it.
 * showEvent() calls firstShown() only on the first show, under a busy cursor.
 */
#include "InputWindow.h"

#include "BusyCursor.h"
#include "DataModule.h"

namespace jianjie::entry::ui {

InputWindow::InputWindow(data::DataModule &module, QWidget *parent) : CentredDialog(parent), m_module(module)
{
    m_module.session().InputWindowOpen = true;
}

InputWindow::~InputWindow() { m_module.session().InputWindowOpen = false; }

void InputWindow::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    const platform::BusyCursor busy;
    firstShown();
}

void InputWindow::done(int result)
{
    // The flag is cleared here because exec() returns before the window object is destroyed.
    m_module.session().InputWindowOpen = false;
    CentredDialog::done(result);
}

} // namespace jianjie::entry::ui
