// Ini files with the host's profile-file semantics: case-insensitive names, in-place updates, atomic writes.
#include "platform/Profile.h"
#include "platform/FileRead.h"
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <sys/stat.h>

namespace {

// Longest string ReadString returns; longer values are cut.
constexpr int MaxStringRead = 1023;

// Windows-1252 characters of the bytes 0x80..0x9F; the five unassigned bytes keep their own value.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One character per byte: bytes 0x80 to 0x9F come from the table, and every other byte keeps its
// own code point.
QString DecodeCp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString DecodeText(QByteArray bytes)
{
    // The byte order mark is dropped before either decoding, so it never reaches the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file decode as Windows-1252, so one file is never
    // decoded partly one way and partly the other.
    return utf8.hasError() ? DecodeCp1252(bytes) : text;
}

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Section name of a header line, or nothing.
std::optional<QStringView> SectionName(QStringView line)
{
    // Uses the last ']' on the line: "[Main] ; note" gives "Main", and "[a]b]" gives "a]b".
    line = line.trimmed();
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.lastIndexOf(u']');
    if (close < 0)
        return std::nullopt;
    return line.sliced(1, close - 1).trimmed();
}

struct KeyLine {
    QStringView key;
    QStringView value;
};

// Key and value of a "key=value" line, or nothing for comments, garbage and lines without a key.
std::optional<KeyLine> ParseKeyLine(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf(u'=');
    // Rejects lines without '=' and lines starting with it; the value is everything after the
    // first '=', so "a=b=c" gives key "a" and value "b=c".
    if (eq <= 0)
        return std::nullopt;
    const QStringView key = trimmed.first(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return KeyLine{key, trimmed.sliced(eq + 1).trimmed()};
}

bool IsBlank(QStringView line) { return line.trimmed().isEmpty(); }

QString OneLine(QString text)
{
    // Each CR and LF becomes its own space, so "a\r\nb" is stored as "a  b".
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

// ---------------------------------------------------------------- ProfileText

ProfileText ProfileText::Parse(const QByteArray& bytes)
{
    ProfileText result;
    const QString text = DecodeText(bytes);
    // One CRLF anywhere makes Serialize end every line with CRLF.
    if (text.contains(QStringLiteral("\r\n")))
        result.m_lineEnd = QStringLiteral("\r\n");
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR also counts as a line break.
    normalised.replace(u'\r', u'\n');
    result.m_lines = normalised.split(u'\n');
    if (!result.m_lines.isEmpty() && result.m_lines.last().isEmpty())
        result.m_lines.removeLast();   // the final line break ends the last line, it starts none
    return result;
}

QByteArray ProfileText::Serialize() const
{
    QString text;
    // Every line, the last included, is followed by the line ending; output is always UTF-8, even
    // for text read as Windows-1252.
    for (const QString& line : m_lines)
        text += line + m_lineEnd;
    return text.toUtf8();
}

int ProfileText::FirstSectionLine(const QString& section) const
{
    // The first header with a matching name in any letter case; -1 when there is none.
    const QString wanted = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i) {
        const auto name = SectionName(m_lines[i]);
        if (name && SameName(*name, wanted))
            return i;
    }
    return -1;
}

int ProfileText::SectionEnd(int headerLine) const
{
    int end = headerLine + 1;
    // Trailing blank lines stay outside the section. Example: header at 0, "a=1" at 1, blank at 2
    // and "[b]" at 3 give 2, so a new key lands before the blank separator.
    for (int i = headerLine + 1; i < m_lines.size() && !SectionName(m_lines[i]); ++i)
        if (!IsBlank(m_lines[i]))
            end = i + 1;
    return end;
}

int ProfileText::FindKeyLine(const QString& section, const QString& key) const
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    // Every occurrence of the section is searched, and the first matching key in file order wins.
    for (int i = 0; i < m_lines.size(); ++i) {
        if (const auto name = SectionName(m_lines[i])) {
            inSection = SameName(*name, wantedSection);
            continue;
        }
        if (!inSection)
            continue;
        const auto kv = ParseKeyLine(m_lines[i]);
        if (kv && SameName(kv->key, wantedKey))
            return i;
    }
    return -1;
}

std::optional<QString> ProfileText::Value(const QString& section, const QString& key) const
{
    const int line = FindKeyLine(section, key);
    if (line < 0)
        return std::nullopt;
    // FindKeyLine only returns lines that parse as keys, so the optional always holds a value
    // here.
    return ParseKeyLine(m_lines[line])->value.toString();
}

void ProfileText::SetValue(const QString& section, const QString& key, const QString& value)
{
    const int existing = FindKeyLine(section, key);
    if (existing >= 0) {   // the key keeps its spelling, only the value changes
        // Rewritten as "key=value" with no spaces around '=', whatever spacing the line had
        // before.
        m_lines[existing] = ParseKeyLine(m_lines[existing])->key.toString() + u'=' + OneLine(value);
        return;
    }
    const QString entry = OneLine(key.trimmed()) + u'=' + OneLine(value);
    const int header = FirstSectionLine(section);
    if (header >= 0) {
        // A new key goes into the section's first occurrence.
        m_lines.insert(SectionEnd(header), entry);
        return;
    }
    // A blank line separates the new section, unless the text is empty or already ends with a
    // blank line.
    if (!m_lines.isEmpty() && !IsBlank(m_lines.last()))
        m_lines.append(QString());
    m_lines.append(u'[' + OneLine(section.trimmed()) + u']');
    m_lines.append(entry);
}

bool ProfileText::EraseSection(const QString& section)
{
    bool erased = false;
    // Searches again after each erase because the line indexes shift; each pass removes a header
    // through the next header, including its comments and blank lines.
    for (int header = FirstSectionLine(section); header >= 0; header = FirstSectionLine(section)) {
        int end = header + 1;
        while (end < m_lines.size() && !SectionName(m_lines[end]))
            ++end;
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
        erased = true;
    }
    return erased;
}

bool ProfileText::DeleteKey(const QString& section, const QString& key)
{
    const int line = FindKeyLine(section, key);
    if (line < 0)
        return false;
    m_lines.removeAt(line);
    return true;
}

QStringList ProfileText::Sections() const
{
    QStringList names;
    for (const QString& line : m_lines)
        if (const auto name = SectionName(line); name && !names.contains(name->toString(), Qt::CaseInsensitive))
            names.append(name->toString());
    return names;
}

QList<std::pair<QString, QString>> ProfileText::Values(const QString& section) const
{
    const QString wanted = section.trimmed();
    QList<std::pair<QString, QString>> values;
    // Keeps only the first occurrence of each key, the same one FindKeyLine and Value return.
    QSet<QString> seen;   // case-folded names
    bool inSection = false;
    for (const QString& line : m_lines) {
        if (const auto name = SectionName(line)) {
            inSection = SameName(*name, wanted);
            continue;
        }
        const auto kv = inSection ? ParseKeyLine(line) : std::nullopt;
        if (!kv || seen.contains(kv->key.toString().toCaseFolded()))
            continue;
        seen.insert(kv->key.toString().toCaseFolded());
        values.append({kv->key.toString(), kv->value.toString()});
    }
    return values;
}

QStringList ProfileText::Keys(const QString& section) const
{
    QStringList keys;
    for (const auto& kv : Values(section))
        keys.append(kv.first);
    return keys;
}

bool ProfileText::HasSection(const QString& section) const { return FirstSectionLine(section) >= 0; }

// ---------------------------------------------------------------- Profile

Profile::Profile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

Profile::FileStamp Profile::Stamp(const QString& fileName)
{
    struct stat st {};
    // A file that cannot be stat'ed gives the default stamp, whose exists flag is false.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return {};
    // Size, modification time in nanoseconds and inode together; the rename done by a commit
    // changes the inode, so a replaced file is noticed even when size and time match.
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

const ProfileText& Profile::Text() const
{
    // m_dirty is set during an update run, so the in-memory text is returned without checking the
    // disk.
    if (m_dirty)
        return m_text;   // pending writes of an update run are newer than the file
    const FileStamp stamp = Stamp(m_fileName);
    if (m_loaded && stamp == m_stamp)
        return m_text;
    m_loaded = true;
    m_stamp = stamp;
    m_unreadable = false;
    // Reset before loading, so a missing file reads as empty text.
    m_text = ProfileText();
    if (!stamp.exists)
        return m_text;
    QFile file(m_fileName);
    // An oversized or unopenable file reads as empty, and the unreadable flag makes later writes
    // refuse.
    if (stamp.size > MaxFileSize || !file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return m_text;
    }
    m_text = ProfileText::Parse(ReadCapped(file, MaxFileSize));
    return m_text;
}

ProfileText& Profile::TextForWrite()
{
    Text();
    // Refusing here keeps a write from replacing a file that could not be read with text holding
    // only the new key.
    if (m_unreadable)
        throw EProfileError(QStringLiteral("Cannot read \"%1\"; it was left unchanged.").arg(m_fileName).toStdString());
    return m_text;
}

void Profile::Commit()
{
    // Set first so that, inside an update run, later reads and writes go on using this in-memory
    // text instead of reloading the file.
    m_dirty = true;
    if (m_updateDepth > 0)
        return;
    // QSaveFile writes to a temporary file and renames it over the target only on commit.
    QSaveFile file(m_fileName);
    const QByteArray bytes = m_text.Serialize();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        m_dirty = false;
        m_loaded = false;   // forget the failed change: the file on disk is what holds
        throw EProfileError(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, reason).toStdString());
    }
    m_dirty = false;
    // Restamping after our own write keeps the next Text() call from parsing the file again.
    m_stamp = Stamp(m_fileName);
}

QString Profile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto value = Text().Value(section, key);
    return value ? value->left(MaxStringRead) : defaultValue;
}

std::optional<int> Profile::ParseInteger(const QString& text)
{
    QString digits = text.trimmed();
    int base = 10;
    // The prefix counts only with at least one character after it, so "0x" alone is parsed as
    // decimal and fails.
    if (digits.size() > 2 && digits[0] == u'0' && (digits[1] == u'x' || digits[1] == u'X')) {
        digits = digits.mid(2);
        base = 16;
        // A sign after the prefix is rejected, e.g. "0x-1".
        if (digits.startsWith(u'+') || digits.startsWith(u'-'))
            return std::nullopt;
    }
    bool ok = false;
    if (base == 16) {
        // Up to eight hex digits, taken as a 32-bit pattern ("0xFFFFFFFF" is -1).
        const uint value = digits.toUInt(&ok, 16);
        return ok ? std::optional<int>(int(value)) : std::nullopt;
    }
    // Decimal text outside the int range, such as "3000000000", fails and gives nothing.
    const int value = digits.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int Profile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto value = Text().Value(section, key);
    if (!value)
        return defaultValue;
    return ParseInteger(*value).value_or(defaultValue);
}

bool Profile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes through as 1 or 0; any non-zero number such as "2" is true, and text that
    // is no number gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void Profile::WriteString(const QString& section, const QString& key, const QString& value)
{
    TextForWrite().SetValue(section, key, value);
    Commit();
}

void Profile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void Profile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Profile::EraseSection(const QString& section)
{
    // The file is written only when something was actually removed.
    if (TextForWrite().EraseSection(section))
        Commit();
}

void Profile::DeleteKey(const QString& section, const QString& key)
{
    if (TextForWrite().DeleteKey(section, key))
        Commit();
}

QStringList Profile::ReadSection(const QString& section) const { return Text().Keys(section); }

QList<std::pair<QString, QString>> Profile::ReadSectionValues(const QString& section) const
{
    return Text().Values(section);
}

QStringList Profile::ReadSections() const { return Text().Sections(); }

bool Profile::SectionExists(const QString& section) const { return Text().HasSection(section); }

bool Profile::ValueExists(const QString& section, const QString& key) const
{
    return Text().Value(section, key).has_value();
}

// Calls nest; only the outermost EndUpdate writes.
void Profile::BeginUpdate() { ++m_updateDepth; }

void Profile::EndUpdate()
{
    // An unmatched EndUpdate is ignored. Example: Begin, Begin, a write, End (depth 1, nothing
    // written), then End writes the file.
    if (m_updateDepth == 0 || --m_updateDepth > 0 || !m_dirty)
        return;
    Commit();
}
