#include "ServerFixture.h"

namespace jianjie::test {

ServerFixture::ServerFixture()
{
    server::ServerOptions options;
    options.database = QStringLiteral("sqlite:") + databasePath();
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.port = 0;
    m_server = std::make_unique<server::DataServer>(options);
    m_server->start();
}

ServerFixture::~ServerFixture() = default;

QString ServerFixture::host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->boundPort()); }

QString ServerFixture::databasePath() const { return m_dir.filePath(QStringLiteral("jianjie.db")); }

} // namespace jianjie::test
