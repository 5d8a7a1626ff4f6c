// Saving a card document's two files (objects and companion) as one pair: both change or neither does.
#include "document/DocumentPair.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

[[noreturn]] void CannotCreate(const QString& path)
{
    throw std::runtime_error(QStringLiteral("Cannot create file %1").arg(path).toStdString());
}

// A fresh name beside the target, for a temporary that is removed again however the save ends.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const QString& target)
    {
        QTemporaryFile reserve(target + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            CannotCreate(target);
        m_path = reserve.fileName();
    }
    ~TemporaryBeside() { QFile::remove(m_path); }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    const QString& Path() const { return m_path; }

private:
    QString m_path;
};

// The permissions a saved file gets: those of the file it replaces, else a new file's under the user's umask
// (temporaries are created private, which a card document should not stay).
void GiveSavedPermissions(const QString& temporary, const QString& target)
{
    if (QFileInfo(target).isFile()) {
        QFile::setPermissions(temporary, QFile::permissions(target));
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(temporary).constData(), 0666 & ~mask);
}

bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

std::optional<QByteArray> PreviousContent(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CannotCreate(path);
    return file.readAll();
}

// Puts the first file back as it was before the pair was renamed into place.
void Restore(const QString& path, const std::optional<QByteArray>& previous)
{
    if (!previous) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(*previous) == previous->size())
        file.commit();
}

} // namespace

void WriteDocumentPair(const QString& first, const std::function<void(const QString&)>& writeFirst,
                       const QString& second, const std::function<void(const QString&)>& writeSecond)
{
    const TemporaryBeside firstTemp(first);
    const TemporaryBeside secondTemp(second);
    writeFirst(firstTemp.Path());
    writeSecond(secondTemp.Path());
    GiveSavedPermissions(firstTemp.Path(), first);
    GiveSavedPermissions(secondTemp.Path(), second);
    const std::optional<QByteArray> previous = PreviousContent(first);
    if (!RenameOver(firstTemp.Path(), first))
        CannotCreate(first);
    if (!RenameOver(secondTemp.Path(), second)) {
        Restore(first, previous);
        CannotCreate(second);
    }
}
