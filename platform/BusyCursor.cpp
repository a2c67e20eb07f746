/*
 * Calls beginBusy when made and endBusy when destroyed, each on the prompter it was made with.
 */
#include "BusyCursor.h"

#include "Prompter.h"

namespace jianjie::platform {

BusyCursor::BusyCursor()
    : BusyCursor(Prompter::instance())
{
}

BusyCursor::BusyCursor(Prompter &prompter)
    : m_prompter(prompter)
{
    m_prompter.beginBusy();
}

BusyCursor::~BusyCursor()
{
    m_prompter.endBusy();
}

} // namespace jianjie::platform
