// Shared test helpers: temporary folders and fixture paths.
#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Path of a file under tests/fixtures.
QString fixturePath(const QString& name);

// Path of a file under data/.
QString dataPath(const QString& name);

// Writes bytes to a file, creating folders; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// Reads a whole file; empty when missing.
QByteArray readFile(const QString& path);

} // namespace testsupport
