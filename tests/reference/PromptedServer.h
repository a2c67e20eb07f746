#pragma once

#include "ScriptedPrompter.h"
#include "ServerFixture.h"

#include <memory>

namespace jianjie::test {

// A seeded test server and a scripted prompter installed for it, made afresh per test function.
class PromptedServer {
public:
    void start();
    void stop();

    QString host() const { return m_server->host(); }
    platform::ScriptedPrompter &prompter() const { return *m_prompter; }

private:
    std::unique_ptr<ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
};

} // namespace jianjie::test
