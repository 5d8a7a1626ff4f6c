// Single-instance guard: a per-user local socket; a second start hands over to the running window and ends.
#include "app/SingleInstance.h"
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdlib>
#include <unistd.h>

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 2000;
const QByteArray kActivate = "ACTIVATE ";
} // namespace

TJustOne::TJustOne(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

TJustOne::~TJustOne() = default;

QString TJustOne::DefaultName()
{
    if (const char* env = std::getenv("KESTRION_INSTANCE_NAME"); env && *env)
        return QString::fromLocal8Bit(env);
    return QStringLiteral("kestrion-%1").arg(getuid());
}

void TJustOne::SetActivationHandler(std::function<void(const QString&)> handler)
{
    m_handler = std::move(handler);
}

bool TJustOne::Claim(const QString& fileToOpen)
{
    if (handOver(fileToOpen))
        return false;
    return listen();
}

// Sends the activation message to a running instance; false when none answers.
bool TJustOne::handOver(const QString& fileToOpen)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivate + fileToOpen.toUtf8() + '\n');
    socket.flush();
    const bool sent = socket.waitForBytesWritten(kWriteTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeoutMs);
    return sent;
}

// Listens under the name; a socket file left behind by a crashed instance is removed first,
// since nothing answered on it.
bool TJustOne::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return true;   // cannot guard; run anyway rather than refuse to start
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &TJustOne::acceptConnection);
    return true;
}

void TJustOne::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QPointer<QLocalSocket> guard(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard || !guard->canReadLine())
                return;
            const QByteArray line = guard->readLine(64 * 1024).trimmed();
            if (line.startsWith(kActivate.trimmed()) && m_handler)
                m_handler(QString::fromUtf8(line.mid(kActivate.size())).trimmed());
        });
    }
}
