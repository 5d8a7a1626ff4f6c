// The program folder's "Recovery" folder: this designer's copy under a lock held while it runs, and the copies of designers that are gone.
#include "document/RecoveryFolder.h"
#include "document/RecoveryCopy.h"
#include "platform/ProgramFolder.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kLockSuffix = QStringLiteral(".lock");
constexpr int kMaxNameTries = 100;

// "<scope key>-<process>" with an optional "-<n>" when that name was taken.
const QRegularExpression& CopyName()
{
    static const QRegularExpression name(QStringLiteral("^[0-9a-f]{12}-[0-9]+(-[0-9]+)?$"));
    return name;
}

// A lock that is stale only when its process is gone: never by age, since a designer runs for days.
std::unique_ptr<QLockFile> TryLock(const QString& path, QLockFile::LockError* error = nullptr)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (error)
        *error = lock->error();
    return nullptr;
}

QDateTime WrittenAt(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(RecoveryCopy::InfoFileName())).lastModified();
}

} // namespace

// ---- A leftover copy ----------------------------------------------------------------------------------

TLeftoverCopy::TLeftoverCopy(QString folder, std::unique_ptr<QLockFile> lock)
    : m_folder(std::move(folder)), m_lock(std::move(lock))
{
}

TLeftoverCopy::~TLeftoverCopy() = default;

bool TLeftoverCopy::Discard() { return QDir(m_folder).removeRecursively(); }

QString TLeftoverCopy::SetAside()
{
    const QFileInfo info(m_folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString base = info.absolutePath() + QStringLiteral("/Unreadable copy ") + stamp;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString target = n == 1 ? base : base + QStringLiteral(" (%1)").arg(n);
        if (QFileInfo::exists(target))
            continue;
        if (QDir().rename(m_folder, target)) {
            m_folder = target;
            return target;
        }
        break;
    }
    return m_folder;
}

// ---- The folder ---------------------------------------------------------------------------------------

TRecoveryFolder::TRecoveryFolder(QString path, const QString& scope) : m_path(std::move(path))
{
    const QByteArray hash = QCryptographicHash::hash(scope.toUtf8(), QCryptographicHash::Sha256).toHex();
    m_scopeKey = QString::fromLatin1(hash.left(12));
}

TRecoveryFolder::~TRecoveryFolder() = default;

QString TRecoveryFolder::DefaultPath()
{
    return ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("Recovery"));
}

// The copy is named by the scope and the process; a name whose lock or folder is taken (a running
// designer, or a copy left under a process number used again) gets a number added.
bool TRecoveryFolder::Lock(QString* error)
{
    if (m_lock)
        return true;
    const QDir dir(m_path);
    if (!QDir().mkpath(m_path) || !QFileInfo(m_path).isDir()) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(m_path);
        return false;
    }
    const QString stem = m_scopeKey + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
    QString failure;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString name = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        QLockFile::LockError lockError = QLockFile::NoError;
        auto lock = TryLock(dir.filePath(name + kLockSuffix), &lockError);
        if (!lock) {
            if (lockError != QLockFile::LockFailedError) {
                failure = QStringLiteral("cannot write in %1").arg(m_path);
                break;
            }
            continue;
        }
        if (QFileInfo::exists(dir.filePath(name)))
            continue;   // a leftover under this name: it stays for the next start's offer
        m_name = name;
        m_lock = std::move(lock);
        return true;
    }
    if (error)
        *error = failure.isEmpty() ? QStringLiteral("cannot lock a copy in %1").arg(m_path) : failure;
    return false;
}

QString TRecoveryFolder::CopyFolder() const
{
    return m_lock ? QDir(m_path).filePath(m_name) : QString();
}

void TRecoveryFolder::RemoveCopy()
{
    if (m_lock)
        QDir(CopyFolder()).removeRecursively();
}

std::vector<std::unique_ptr<TLeftoverCopy>> TRecoveryFolder::Leftovers() const
{
    std::vector<std::unique_ptr<TLeftoverCopy>> leftovers;
    const QDir dir(m_path);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const bool lockFile = entry.endsWith(kLockSuffix);
        const QString name = lockFile ? entry.chopped(kLockSuffix.size()) : entry;
        if (!CopyName().match(name).hasMatch() || (m_lock && name == m_name))
            continue;
        const bool hasCopy = QFileInfo(dir.filePath(name)).isDir();
        if (lockFile && hasCopy)
            continue;   // seen with its folder
        auto lock = TryLock(dir.filePath(name + kLockSuffix));
        if (!lock)
            continue;   // its designer is running
        if (hasCopy)
            leftovers.push_back(std::make_unique<TLeftoverCopy>(dir.filePath(name), std::move(lock)));
        // A lock without a copy goes with the QLockFile (unlocking removes the file).
    }
    std::stable_sort(leftovers.begin(), leftovers.end(), [](const auto& a, const auto& b) {
        return WrittenAt(a->Folder()) < WrittenAt(b->Folder());
    });
    return leftovers;
}
