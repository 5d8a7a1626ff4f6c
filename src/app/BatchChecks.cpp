// Checks the batch modes make before their work, so that a wrong file gives one clear line.
#include "app/BatchChecks.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr qint64 kMaxDescriptionBytes = 1024 * 1024;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// The first bytes of an existing, non-empty file.
QByteArray Head(const QString& path, qint64 bytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        Fail(QStringLiteral("cannot read %1: no such file").arg(path));
    if (info.size() == 0)
        Fail(QStringLiteral("%1: the file is empty").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.read(bytes);
}

} // namespace

namespace BatchChecks {

void CardDocument(const QString& path)
{
    // An object stream: a list (0x01), then either its end (no objects) or the first object's "TPF0".
    const QByteArray head = Head(path, 5);
    const bool stream = head.size() >= 2 && head[0] == '\x01' && (head[1] == '\0' || head.mid(1, 4) == "TPF0");
    if (!stream)
        Fail(QStringLiteral("%1: not a card document").arg(path));
}

void CardDescription(const QString& path)
{
    const QByteArray head = Head(path, 4096);
    if (QFileInfo(path).size() > kMaxDescriptionBytes)
        Fail(QStringLiteral("%1: too large for a card description").arg(path));
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            Fail(QStringLiteral("%1: not a card description file").arg(path));
    }
}

void QuietQtMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

void OutputFolder(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        Fail(QStringLiteral("cannot write %1: the folder %2 does not exist").arg(path, QDir::toNativeSeparators(folder.filePath())));
    if (QFileInfo(path).isDir())
        Fail(QStringLiteral("cannot write %1: it is a folder").arg(path));
}

} // namespace BatchChecks
