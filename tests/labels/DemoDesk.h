#pragma once

#include "Desk.h"
#include "PrintFixture.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"

#include <memory>

namespace jianjie::test {

// A desk logged in to a test server with the demo orders open in the browser, a copy of the
// installation as program folder and a scripted prompter installed; all undone in reverse.
class DemoDesk
{
public:
    // `pageSize`: records per browser page; 0 keeps the session's.
    explicit DemoDesk(int pageSize = 0);
    ~DemoDesk();
    DemoDesk(const DemoDesk &) = delete;
    DemoDesk &operator=(const DemoDesk &) = delete;

    bool isOpen() const { return m_open; }

    InstalledCopy copy;
    ServerFixture server;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<Desk> desk;

private:
    bool m_open = false;
};

} // namespace jianjie::test
