// The program folder: where "QLF.INI" and the data folders live, how it is found and first filled.
#include "platform/ProgramFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {
namespace {

// The folder lives in a function-local static that starts empty. It stays empty until Set or
// Initialize fills it, and Path tests for that empty value to decide whether to resolve.
QString& Current()
{
    static QString folder;
    return folder;
}

QString WithSlash(const QString& folder)
{
    // A relative folder is made absolute against the working directory, and "." and ".." parts are
    // removed. For example, "data/../home" run from "/tmp" becomes "/tmp/home/". The slash is
    // added only when it is missing.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

bool FolderIsWritable(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// The entry of `dir` named `part` in any case, or `part` itself.
QString MatchPart(const QDir& dir, const QString& part)
{
    // An empty part or an exact match returns at once, with no listing. A folder that does not
    // exist lists nothing, so the given spelling comes back unchanged.
    if (part.isEmpty() || dir.exists(part))
        return part;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    return part;
}

} // namespace

Sources SystemSources(const QString& homeArgument)
{
    Sources sources;
    sources.homeArgument = homeArgument;
    sources.environment = qEnvironmentVariable("KESTRION_HOME");
    if (QCoreApplication::instance())
        sources.executableDir = QCoreApplication::applicationDirPath();
    sources.appDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return sources;
}

QString Resolve(const Sources& sources)
{
    if (!sources.homeArgument.isEmpty())
        return WithSlash(sources.homeArgument);
    if (!sources.environment.isEmpty())
        return WithSlash(sources.environment);
    // A test can pass its own isWritable to decide without touching the disk. Otherwise the real
    // directory check is used.
    const auto writable = sources.isWritable ? sources.isWritable : FolderIsWritable;
    const QString exe = sources.executableDir.isEmpty() ? QString() : WithSlash(sources.executableDir);
    // The prefix test runs on the slashed path, so "/usr/bin" becomes "/usr/bin/" and is skipped.
    if (!exe.isEmpty() && !exe.startsWith(QStringLiteral("/usr/")) && writable(exe))
        return exe;
    return WithSlash(sources.appDataDir);
}

void Initialize(const QString& homeArgument)
{
    Set(Resolve(SystemSources(homeArgument)));
    // mkpath also creates missing parent folders and does nothing when the folder already exists.
    QDir().mkpath(Current());
}

void Set(const QString& folder) { Current() = WithSlash(folder); }

QString Path()
{
    // Path resolves lazily, so a caller that never called Initialize still gets a folder, and that
    // folder is created on disk as a side effect.
    if (Current().isEmpty())
        Initialize();
    return Current();
}

QString PreferencesFile() { return FindNoCase(Path(), QStringLiteral("QLF.INI")); }

QString FindNoCase(const QString& dir, const QString& name)
{
    // The trailing slash is dropped so that each part adds exactly one slash. For example,
    // FindNoCase("/p/", "Saved/a.txt") with "/p/saved" on disk gives "/p/saved/a.txt". Empty parts
    // from "//" are skipped.
    QString path = dir.endsWith(u'/') ? dir.chopped(1) : dir;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts)
        path += u'/' + MatchPart(QDir(path), part);
    return path;
}

void Seed(const QString& source, const QString& target, const QStringList& skip)
{
    const QDir from(source);
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // An empty or missing source returns before the target is created.
    if (entries.isEmpty())
        return;
    QDir().mkpath(target);
    for (const QFileInfo& entry : entries) {
        // The skip list compares exact names and applies only to the source's own entries, because
        // the recursive call passes no skip list.
        if (skip.contains(entry.fileName()))
            continue;
        const QString destination = FindNoCase(target, entry.fileName());
        // Subfolders recurse even when the target folder already exists, so files missing inside
        // it are still added. A file that exists under any case of its name is left alone.
        if (entry.isDir())
            Seed(entry.filePath(), destination);
        else if (!QFileInfo::exists(destination))
            QFile::copy(entry.filePath(), destination);
    }
}

void CreateDataFolders(const QString& folder)
{
    for (const char* name : {"bmbrush", "saved", "bg", "qlft"}) {
        const QString path = FindNoCase(folder, QString::fromLatin1(name));
        if (!QFileInfo(path).isDir())
            QDir().mkdir(path);
    }
}

} // namespace ProgramFolder
