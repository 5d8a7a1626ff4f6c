// The program folder's "Recovery" folder: this designer's copy under a lock held while it runs, and the copies of designers that are gone.
#pragma once
#include <QString>
#include <memory>
#include <vector>

class QLockFile;

// A copy left by a designer that is no longer running. Its lock is held while this object lives, so no
// other designer offers it at the same time; the copy stays unless it is discarded or set aside.
class TLeftoverCopy {
public:
    TLeftoverCopy(QString folder, std::unique_ptr<QLockFile> lock);
    ~TLeftoverCopy();
    TLeftoverCopy(const TLeftoverCopy&) = delete;
    TLeftoverCopy& operator=(const TLeftoverCopy&) = delete;

    const QString& Folder() const { return m_folder; }
    // Removes the copy; false when it could not be removed whole.
    bool Discard();
    // Moves the copy to a name no designer offers ("Unreadable copy" with the time); returns the new
    // folder, or the old one when it cannot be moved (it is then kept where it is).
    QString SetAside();

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

// Copies are named by the single-instance scope (login session, display and program folder) of the
// designer that wrote them and its process; each has a lock file beside it that the designer holds while
// it runs. A copy whose lock is free belongs to a process that is gone.
class TRecoveryFolder {
public:
    // `path`: the Recovery folder; `scope`: the name of the designer's single-instance scope.
    TRecoveryFolder(QString path, const QString& scope);
    // Releases the lock. A copy still there (changes never saved nor dropped) stays for the next start.
    ~TRecoveryFolder();
    TRecoveryFolder(const TRecoveryFolder&) = delete;
    TRecoveryFolder& operator=(const TRecoveryFolder&) = delete;

    // The Recovery folder of the program folder.
    static QString DefaultPath();
    const QString& Path() const { return m_path; }

    // Takes this designer's lock, creating the folder when missing. False, with the reason in `error`,
    // when the folder cannot be written. Nothing happens once locked.
    bool Lock(QString* error = nullptr);
    bool Locked() const { return bool(m_lock); }
    // This designer's copy folder (empty until locked).
    QString CopyFolder() const;
    // Removes this designer's copy.
    void RemoveCopy();

    // The copies whose designers are gone, oldest first, each held under its lock. Lock files left without
    // a copy by such designers are removed on the way.
    std::vector<std::unique_ptr<TLeftoverCopy>> Leftovers() const;

private:
    QString m_path;
    QString m_scopeKey;
    QString m_name;   // this designer's copy name, once locked
    std::unique_ptr<QLockFile> m_lock;
};
