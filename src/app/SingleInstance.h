// Single-instance guard: a local socket per user session, display and program folder in the user's private runtime folder; a second start hands over to the running window and ends.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// Reads the hand-over messages of one connection: whole lines "ACTIVATE <absolute path or nothing>\n" in
// UTF-8. Bytes may arrive in any pieces; a line that is not such a message is skipped; a connection that
// sends more than kMaxMessage bytes without ending its line is refused.
class THandOverReader {
public:
    static constexpr qsizetype kMaxMessage = 64 * 1024;
    // Takes received bytes; false (and nothing more is taken) once the connection sent an overlong line.
    bool Append(QByteArrayView bytes);
    // The next whole, well-formed message: the path to open, empty for "come forward" only.
    std::optional<QString> Next();
    bool Refused() const { return m_refused; }
    // One message line as a later start writes it.
    static QByteArray Message(const QString& path);

private:
    static std::optional<QString> Parse(QByteArrayView line);
    QByteArray m_buffer;
    qsizetype m_lineStart = 0;   // where the unfinished last line starts in the buffer
    qsizetype m_readFrom = 0;    // where the next whole line starts
    bool m_refused = false;
};

class TJustOne : public QObject {
    Q_OBJECT
public:
    // name: the socket name or full path; DefaultName() gives the per-user one.
    explicit TJustOne(QString name = DefaultName(), QObject* parent = nullptr);
    ~TJustOne() override;

    // The socket path of this user's session, display and program folder inside SocketFolder(), or
    // KESTRION_INSTANCE_NAME when set (test isolation).
    static QString DefaultName();
    static QString NameFor(const QString& session, const QString& display, const QString& programFolder);
    // The user's private folder for the socket: XDG_RUNTIME_DIR when it is a folder of this user that no one
    // else may enter, otherwise "kestrion-<uid>" in the temporary folder, made 0700 and checked the same way.
    // Empty when neither can be trusted (the guard is then off: every start gets its own window).
    static QString SocketFolder();
    // The display the program shows on ("DISPLAY", or "wayland:" + WAYLAND_DISPLAY).
    static QString DisplayName();

    // Tries to become the running instance. Returns false when an earlier instance of this user answers;
    // that instance has then been told to come forward and to open `fileToOpen` when not empty.
    bool Claim(const QString& fileToOpen = QString());

    // Called in the running instance when a later start asked it to come forward (with a file or empty).
    // It runs from the event loop, never inside the socket's own signals, so it may open dialogs and
    // process events freely.
    void SetActivationHandler(std::function<void(const QString& file)> handler);

private:
    bool handOver(const QString& fileToOpen);
    bool listen();
    void acceptConnection();
    void readFrom(QLocalSocket* socket, const std::shared_ptr<THandOverReader>& reader);

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const QString&)> m_handler;
};
