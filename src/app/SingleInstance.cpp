// Single-instance guard: a local socket per user session, display and program folder in the user's private runtime folder; a second start hands over to the running window and ends.
#include "app/SingleInstance.h"
#include "platform/ProgramFolder.h"
#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <algorithm>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 2000;
const QByteArray kActivate = "ACTIVATE";

// A folder that is this user's alone: a real folder (no link), owned by us, closed to group and others.
bool PrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The other end of a connected socket runs as this user.
bool SameUser(const QLocalSocket& socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const auto fd = socket.socketDescriptor();
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool ControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

} // namespace

// ---- Messages -------------------------------------------------------------------------------------------

QByteArray THandOverReader::Message(const QString& path)
{
    return path.isEmpty() ? kActivate + '\n' : kActivate + ' ' + path.toUtf8() + '\n';
}

bool THandOverReader::Append(QByteArrayView bytes)
{
    if (m_refused)
        return false;
    m_buffer.remove(0, m_readFrom);   // the lines Next() took
    m_lineStart -= m_readFrom;
    m_readFrom = 0;
    // Only the new bytes are searched, so a message sent a byte at a time costs no more than one sent whole.
    if (const qsizetype newline = bytes.lastIndexOf('\n'); newline >= 0)
        m_lineStart = m_buffer.size() + newline + 1;
    m_buffer.append(bytes);
    // The unfinished last line may not outgrow one message; whole lines wait for Next().
    if (m_buffer.size() - m_lineStart > kMaxMessage) {
        m_refused = true;
        m_buffer.clear();
        m_lineStart = 0;
        return false;
    }
    return true;
}

std::optional<QString> THandOverReader::Next()
{
    while (m_readFrom < m_lineStart) {
        const qsizetype end = m_buffer.indexOf('\n', m_readFrom);
        const QByteArrayView line = QByteArrayView(m_buffer).sliced(m_readFrom, end - m_readFrom);
        m_readFrom = end + 1;
        if (auto path = Parse(line))
            return path;
    }
    return std::nullopt;
}

// "ACTIVATE" alone, or "ACTIVATE " and an absolute path in valid UTF-8 without control characters.
std::optional<QString> THandOverReader::Parse(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (line == kActivate)
        return QString();
    if (line.size() > kMaxMessage || !line.startsWith(kActivate + ' '))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = utf8(line.sliced(kActivate.size() + 1));
    if (utf8.hasError() || !path.startsWith(QLatin1Char('/')) || std::any_of(path.begin(), path.end(), ControlCharacter))
        return std::nullopt;
    return path;
}

// ---- The guard ------------------------------------------------------------------------------------------

TJustOne::TJustOne(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

TJustOne::~TJustOne() = default;

QString TJustOne::DefaultName()
{
    if (const char* env = std::getenv("KESTRION_INSTANCE_NAME"); env && *env)
        return QString::fromLocal8Bit(env);
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + NameFor(qEnvironmentVariable("XDG_SESSION_ID"), DisplayName(), ProgramFolder::Path());
}

QString TJustOne::SocketFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (PrivateFolder(runtime))
        return QString::fromLocal8Bit(runtime);
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/kestrion-" + QByteArray::number(::getuid());
    ::mkdir(own.constData(), S_IRWXU);   // an existing folder stays; whose it is is checked below
    return PrivateFolder(own) ? QString::fromLocal8Bit(own) : QString();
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
    if (m_name.isEmpty())
        return true;   // no private place for the socket: run unguarded rather than expose the user's files
    if (handOver(fileToOpen))
        return false;
    return listen();
}

// Sends the activation message to a running instance of this user; false when none answers.
bool TJustOne::handOver(const QString& fileToOpen)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    if (!SameUser(socket)) {
        socket.abort();
        return false;
    }
    socket.write(THandOverReader::Message(fileToOpen));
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
        if (!SameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto reader = std::make_shared<THandOverReader>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] { readFrom(socket, reader); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket, reader);
    }
}

// Takes what arrived; each whole message is handed to the window from a queued call, so that opening a
// card (which runs the event loop) never happens inside this socket's signal, where the socket may go.
void TJustOne::readFrom(QLocalSocket* socket, const std::shared_ptr<THandOverReader>& reader)
{
    if (!reader->Append(socket->readAll())) {
        socket->abort();
        return;
    }
    while (const std::optional<QString> path = reader->Next()) {
        QMetaObject::invokeMethod(this, [this, file = *path] {
            if (m_handler)
                m_handler(file);
        }, Qt::QueuedConnection);
    }
}
