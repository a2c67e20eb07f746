/*
 * Keeps the one installed prompter in a file-level pointer. setInstance swaps it, and a destroyed
 * prompter clears the pointer only if it is still the installed one.
 */
#include "Prompter.h"

#include <QtGlobal>

namespace jianjie::platform {

namespace {
Prompter *installed = nullptr;
}

Prompter::~Prompter()
{
    if (installed == this)
        installed = nullptr;
}

Prompter &Prompter::instance()
{
    if (!installed)
        qFatal("No prompter installed: install one with Prompter::setInstance before use");
    return *installed;
}

bool Prompter::hasInstance()
{
    return installed != nullptr;
}

Prompter *Prompter::setInstance(Prompter *prompter)
{
    Prompter *previous = installed;
    installed = prompter;
    return previous;
}

} // namespace jianjie::platform
