// Single-instance guard: a local socket per user session, display and program folder; a second start hands over to the running window and ends.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

class TJustOne : public QObject {
    Q_OBJECT
public:
    // name: the socket name; DefaultName() gives the per-user one.
    explicit TJustOne(QString name = DefaultName(), QObject* parent = nullptr);
    ~TJustOne() override;

    // The socket name of this user's session, display and program folder, or KESTRION_INSTANCE_NAME when
    // set (test isolation).
    static QString DefaultName();
    static QString NameFor(const QString& session, const QString& display, const QString& programFolder);
    // The display the program shows on ("DISPLAY", or "wayland:" + WAYLAND_DISPLAY).
    static QString DisplayName();

    // Tries to become the running instance. Returns false when an earlier instance answers;
    // that instance has then been told to come forward and to open `fileToOpen` when not empty.
    bool Claim(const QString& fileToOpen = QString());

    // Called in the running instance when a later start asked it to come forward (with a file or empty).
    void SetActivationHandler(std::function<void(const QString& file)> handler);

private:
    bool handOver(const QString& fileToOpen);
    bool listen();
    void acceptConnection();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const QString&)> m_handler;
};
