#pragma once

namespace jianjie::platform {

class Prompter;

// Shows the wait cursor for as long as it lives, on the prompter installed when it was made.
// Scopes nest.
class BusyCursor
{
public:
    BusyCursor();
    explicit BusyCursor(Prompter &prompter);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    Prompter &m_prompter;
};

} // namespace jianjie::platform
