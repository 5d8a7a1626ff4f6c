// Ini files with the host's profile-file semantics: case-insensitive names, in-place updates, atomic writes.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>

// A profile file that could not be written (or, before a write, could not be read). The message names the file.
class EProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of an ini file as lines, with the profile operations on it. Pure: no file access, so the
// parser can be tested and fuzzed on bytes alone.
//
// Rules: a line whose first non-blank character is '[' and that holds a ']' starts a section named by
// the text between them (trimmed); a line holding '=' inside a section is a key, named by the trimmed
// text before the first '=', with the trimmed rest as its value; ';' lines are comments. Every other
// line (garbage, blank lines, lines before the first section) is kept untouched and never read.
// Names compare case-insensitively; when a section appears twice, the first occurrence of a key wins.
class ProfileText {
public:
    ProfileText() = default;

    // Bytes in UTF-8 (with or without a byte order mark) or, when they are not valid UTF-8, Windows-1252.
    static ProfileText Parse(const QByteArray& bytes);
    // UTF-8 with the line ending the text was read with ("\n" for new text).
    QByteArray Serialize() const;

    // Value of a key, or nothing when the key (or its section) is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Updates the key where it stands, or appends it to the end of its section (the section to the end).
    void SetValue(const QString& section, const QString& key, const QString& value);
    // Removes every occurrence of the section with its keys; true when there was one.
    bool EraseSection(const QString& section);
    // Removes a key; true when there was one.
    bool DeleteKey(const QString& section, const QString& key);

    QStringList Sections() const;                       // in file order, each name once
    QStringList Keys(const QString& section) const;     // in file order, each name once
    QList<std::pair<QString, QString>> Values(const QString& section) const;  // keys with their values
    bool HasSection(const QString& section) const;

    const QStringList& Lines() const { return m_lines; }

private:
    int FindKeyLine(const QString& section, const QString& key) const;
    int SectionEnd(int headerLine) const;   // one past the last non-blank line of the section
    int FirstSectionLine(const QString& section) const;

    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
};

// An ini file on disk. Every write goes to disk at once (as the host's profile calls do): the whole file
// is written to a temporary file and renamed over the old one, so a failed write leaves the previous
// file intact and throws EProfileError. Between BeginUpdate and EndUpdate writes stay in memory and
// EndUpdate writes them in one go (use it for long runs of writes such as saving a template).
//
// Reads never throw: a missing, unreadable or oversized file reads as empty, so every key gives its
// default. The file is read again whenever it changed on disk, so several Profile objects on one file
// see each other's writes.
class Profile {
public:
    explicit Profile(QString fileName);

    const QString& FileName() const { return m_fileName; }

    // Missing keys give the default; strings are cut at 1023 characters.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // Decimal, or hexadecimal with a "0x"/"0X" prefix; text that is no number in range gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    // Read as an integer: non-zero is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue = false) const;

    // Line breaks in values become spaces (a value is one line).
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);   // "0" or "1"

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    QStringList ReadSection(const QString& section) const;   // key names in file order
    QList<std::pair<QString, QString>> ReadSectionValues(const QString& section) const;
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void BeginUpdate();
    void EndUpdate();   // writes pending changes; throws EProfileError when that fails

    // Largest file read; bigger files read as empty and refuse writes.
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;

    // Integer as the profile reads it: decimal or "0x" hexadecimal, else nothing.
    static std::optional<int> ParseInteger(const QString& text);

private:
    struct FileStamp {
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp Stamp(const QString& fileName);
    const ProfileText& Text() const;   // refreshed from disk when the file changed
    ProfileText& TextForWrite();       // throws when the existing file could not be read
    void Commit();

    QString m_fileName;
    mutable ProfileText m_text;
    mutable FileStamp m_stamp;
    mutable bool m_loaded = false;
    mutable bool m_unreadable = false;
    int m_updateDepth = 0;
    bool m_dirty = false;
};
