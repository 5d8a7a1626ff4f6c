// Saving a card document's files (objects, companion and, for a two-sided card, the back) as one set: all change or none does.
#include "document/DocumentPair.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <cstdio>
#include <list>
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

// Puts a file back as it was before the set was renamed into place.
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

void WriteDocumentFiles(const std::vector<TDocumentFile>& files)
{
    // A list: the temporaries stay where they are built (each removes its file when it goes).
    std::list<TemporaryBeside> temporaries;
    for (const TDocumentFile& file : files)
        temporaries.emplace_back(file.path);
    auto temp = temporaries.begin();
    for (const TDocumentFile& file : files) {
        file.write(temp->Path());
        GiveSavedPermissions(temp->Path(), file.path);
        ++temp;
    }
    std::vector<std::optional<QByteArray>> previous;
    for (const TDocumentFile& file : files)
        previous.push_back(PreviousContent(file.path));
    temp = temporaries.begin();
    for (size_t i = 0; i < files.size(); ++i, ++temp) {
        if (!RenameOver(temp->Path(), files[i].path)) {
            for (size_t done = i; done > 0; --done)
                Restore(files[done - 1].path, previous[done - 1]);
            CannotCreate(files[i].path);
        }
    }
}

void WriteDocumentPair(const QString& first, const std::function<void(const QString&)>& writeFirst,
                       const QString& second, const std::function<void(const QString&)>& writeSecond)
{
    WriteDocumentFiles({{first, writeFirst}, {second, writeSecond}});
}
