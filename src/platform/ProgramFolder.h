// The program folder: where "QLF.INI" and the data folders live, how it is found and first filled.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace ProgramFolder {

// Where the folder may come from, in the order they are tried.
struct Sources {
    QString homeArgument;    // --home DIR on the command line
    QString environment;     // KESTRION_HOME
    QString executableDir;   // the running program's folder: used when writable (a portable install)
    QString appDataDir;      // the user's data folder, the last resort
    // Whether a folder may hold our files; the default asks the file system.
    std::function<bool(const QString&)> isWritable;
};

// The sources of this process: the given --home value, KESTRION_HOME, the executable's folder and
// QStandardPaths::AppDataLocation.
Sources SystemSources(const QString& homeArgument = QString());

// The first usable source, as an absolute path ending with "/". The executable's folder is skipped when
// it is not writable or lies under /usr (a system install run with administrator rights).
QString Resolve(const Sources& sources);

// Resolves from the system sources, creates the folder when missing and makes it the current one.
void Initialize(const QString& homeArgument = QString());
// Makes a folder the current program folder (tests); the path gets its trailing "/".
void Set(const QString& folder);

// The current program folder, ending with "/" (resolved on first use when Initialize was not called).
QString Path();

// The preferences file: "QLF.INI" in the program folder, matched case-insensitively.
QString PreferencesFile();

// The existing file or folder `name` (may hold several "/"-separated parts) under `dir`, each part matched
// case-insensitively when no exact match exists; parts that do not exist keep the given spelling.
QString FindNoCase(const QString& dir, const QString& name);

// Copies files and subfolders of `source` into `target` where they are missing; nothing is overwritten.
// Folder and file names match case-insensitively. Failures to copy single entries are skipped.
void Seed(const QString& source, const QString& target = Path(), const QStringList& skip = {});

// Creates "bmbrush", "saved", "bg" and "qlft" under `folder` unless a folder of that name in any case
// exists; a folder that cannot be created is ignored.
void CreateDataFolders(const QString& folder = Path());

} // namespace ProgramFolder
