/*
 * Installs the prompter, builds a desk on the test server and opens 客户基本数据; teardown drops the
 * desk before uninstalling the prompter.
 */
#include "DemoDesk.h"

namespace jianjie::test {

DemoDesk::DemoDesk(int pageSize)
{
    platform::Prompter::setInstance(&prompter);
    desk = std::make_unique<Desk>(server.host());
    if (pageSize > 0)
        desk->module.session().PageSize = pageSize;
    m_open = desk->open(QStringLiteral("客户基本数据"));
}

DemoDesk::~DemoDesk()
{
    desk.reset();
    platform::Prompter::setInstance(nullptr);
}

} // namespace jianjie::test
