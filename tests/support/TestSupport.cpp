// Shared test helpers: temporary folders and fixture paths.
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

// Joins the build-time fixture folder and the name with a slash; nothing checks that the file
// exists.
QString fixturePath(const QString& name) { return QStringLiteral(KESTRION_FIXTURES "/") + name; }

QString dataPath(const QString& name) { return QStringLiteral(KESTRION_DATA "/") + name; }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, because opening for writing fails when they are missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure too, not only a failed open.
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, so callers cannot tell a missing file
    // from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testsupport
