// Single-instance guard: a local socket per user session, display and program folder; a second start hands over to the running window and ends.
#include "app/SingleInstance.h"
#include "platform/ProgramFolder.h"
#include <QCryptographicHash>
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
    return NameFor(qEnvironmentVariable("XDG_SESSION_ID"), DisplayName(), ProgramFolder::Path());
}

QString TJustOne::DisplayName()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? qEnvironmentVariable("DISPLAY") : QStringLiteral("wayland:") + wayland;
}

// One instance per user, session, display and program folder: a start on another display or with another
// --home gets its own window. The parts are hashed to keep the socket name short and free of slashes.
QString TJustOne::NameFor(const QString& session, const QString& display, const QString& programFolder)
{
    const QByteArray key = (session + QLatin1Char('\n') + display + QLatin1Char('\n') + programFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("kestrion-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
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
