/*
 * Gives each test a new server fixture and scripted prompter, installing the prompter as the
 * global instance and clearing it before both are destroyed.
 */
#include "PromptedServer.h"

namespace jianjie::test {

void PromptedServer::start()
{
    m_server = std::make_unique<ServerFixture>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    platform::Prompter::setInstance(m_prompter.get());
}

void PromptedServer::stop()
{
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_server.reset();
}

} // namespace jianjie::test
