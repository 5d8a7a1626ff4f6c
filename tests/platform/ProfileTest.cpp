// Ini files: parsing, reading with defaults, in-place updates, encodings and atomic writes.
#include "platform/Profile.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// QByteArray(const char*) stops at the first zero byte, so literal inputs built with Bytes cannot
// hold NUL; the test at 125 appends bytes one at a time when it needs them.
QByteArray Bytes(const char* text) { return QByteArray(text); }

// Expected values are decoded from the source's UTF-8, so literals such as "Café" compare as real
// characters rather than as raw bytes.
QString Str(const char* text) { return QString::fromUtf8(text); }

// Each test gets its own empty temporary folder, and the ini path in it does not exist until Put
// or a write creates it.
class ProfileFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are built in declaration order, so dir must stay declared above path; otherwise
    // filePath would run on a folder that is not yet made.
    QString path = dir.filePath(QStringLiteral("QLF.INI"));

    // ASSERT_TRUE can only be used in a function returning void, which is why Put reports a failed
    // write this way and returns nothing.
    void Put(const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeFile(path, bytes)); }
    // Raw bytes are returned undecoded, so tests can check exact encodings and line ends.
    QByteArray Contents() const { return testsupport::readFile(path); }
};

} // namespace

// Per the cases, names and values are trimmed and matched without case. A value is split at its
// first '='. Lines before any header, lines without '=', and lines with an empty key are ignored.
// A repeated section merges into the first one.
TEST(ProfileText, ReadsValuesByTheHostsRules)
{
    const ProfileText text = ProfileText::Parse(Bytes(
        "stray=before any section\n"
        "[Prefs]\n"
        "  Name = Acme Cards  \n"
        "; Comment=not a key\n"
        "garbage line without equals\n"
        "Empty=\n"
        "Eq=a=b\n"
        "=no key\n"
        "[ Spaced ]\n"
        "K=spaced section\n"
        "[prefs]\n"
        "name=second occurrence\n"
        "Late=from the second block\n"
        "[Broken\n"
        "Orphan=1\n"));
    // nullopt means the lookup finds no key at all, while QString() is a key that is present with
    // an empty value ("Empty=").
    const struct {
        const char* section;
        const char* key;
        std::optional<QString> expected;
    } cases[] = {
        {"Prefs", "Name", QStringLiteral("Acme Cards")},
        {"PREFS", "name", QStringLiteral("Acme Cards")},   // first occurrence wins
        {"prefs", "Late", QStringLiteral("from the second block")},
        {"Prefs", "Empty", QString()},
        {"Prefs", "Eq", QStringLiteral("a=b")},
        {"Prefs", "; Comment", std::nullopt},
        {"Prefs", "garbage line without equals", std::nullopt},
        {"Prefs", "stray", std::nullopt},
        {"Spaced", "k", QStringLiteral("spaced section")},
        {"prefs", "Orphan", QStringLiteral("1")},   // "[Broken" is no header: its lines stay in "prefs"
        {"Missing", "Name", std::nullopt},
    };
    // Streaming section and key into the failure message shows which row failed, since all rows
    // share one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(text.Value(Str(c.section), Str(c.key)), c.expected) << c.section << "/" << c.key;

    // Each section is listed once, spelled as it first appeared; the second "[prefs]" block and
    // the unclosed "[Broken" add no entry.
    EXPECT_EQ(text.Sections(), (QStringList{"Prefs", "Spaced"}));
    // The second block's "name" does not repeat "Name"; only keys new to the section are added
    // after the first block's keys, in file order.
    EXPECT_EQ(text.Keys(QStringLiteral("prefs")), (QStringList{"Name", "Empty", "Eq", "Late", "Orphan"}));
}

TEST(ProfileText, WritesInPlaceAppendsAndErases)
{
    ProfileText text = ProfileText::Parse(Bytes(
        "; header comment\r\n"
        "[A]\r\n"
        "One=1\r\n"
        "Two=2\r\n"
        "\r\n"
        "[B]\r\n"
        "X=x\r\n"));
    // The lookup ignores case, so "a"/"TWO" finds "Two=2"; only the text after '=' is replaced.
    text.SetValue(QStringLiteral("a"), QStringLiteral("TWO"), QStringLiteral("22"));   // in place, the key keeps its spelling
    // The new key goes after the section's last key line rather than at the physical end of the
    // block, so the blank separator stays between [A] and [B].
    text.SetValue(QStringLiteral("A"), QStringLiteral("Three"), QStringLiteral("3"));  // end of its section, before the blank line
    // Writing to a missing section appends a blank line and a new header at the end. The embedded
    // line break is turned into a space, so one value cannot become two lines.
    text.SetValue(QStringLiteral("C"), QStringLiteral("New"), QStringLiteral("line\nbreak"));
    // Every added line uses the CRLF line ends that the parsed text already had.
    EXPECT_EQ(text.Serialize(), Bytes(
        "; header comment\r\n"
        "[A]\r\n"
        "One=1\r\n"
        "Two=22\r\n"
        "Three=3\r\n"
        "\r\n"
        "[B]\r\n"
        "X=x\r\n"
        "\r\n"
        "[C]\r\n"
        "New=line break\r\n"));

    // The match ignores case, and erasing removes the header along with all of its lines; true
    // reports that something was removed.
    EXPECT_TRUE(text.EraseSection(QStringLiteral("b")));
    EXPECT_TRUE(text.DeleteKey(QStringLiteral("A"), QStringLiteral("one")));
    // False here shows that a second erase of the same section finds nothing.
    EXPECT_FALSE(text.EraseSection(QStringLiteral("B")));
    EXPECT_EQ(text.Sections(), (QStringList{"A", "C"}));
    EXPECT_EQ(text.Keys(QStringLiteral("A")), (QStringList{"Two", "Three"}));
}

// Text with no parsed source uses bare "\n" and still separates sections with one blank line.
TEST(ProfileText, NewTextUsesPlainLineEnds)
{
    ProfileText text;
    text.SetValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    text.SetValue(QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("W"));
    EXPECT_EQ(text.Serialize(), Bytes("[S]\nK=V\n\n[T]\nK=W\n"));
}

// Per the cases, valid UTF-8 is decoded as such and a leading byte order mark is dropped, so "[S]"
// is still a header. Input that is not valid UTF-8 is read as Windows-1252.
TEST(ProfileText, DecodesUtf8AndWindows1252)
{
    const struct {
        QByteArray bytes;
        QString value;
    } cases[] = {
        {Bytes("[S]\nK=Caf\xC3\xA9 \xE2\x82\xAC\n"), Str("Café €")},
        {Bytes("\xEF\xBB\xBF[S]\nK=bom\n"), Str("bom")},
        {Bytes("[S]\nK=Caf\xE9 \x80 \x96\n"), Str("Café € –")},   // not UTF-8: Windows-1252
        {Bytes("[S]\nK=\x81\x8D\n"), Str("\xC2\x81\xC2\x8D")},    // unassigned bytes keep their value
    };
    // Lowercase "s"/"k" also exercise case-insensitive lookup; the hex dump in the message makes
    // the unprintable inputs readable.
    for (const auto& c : cases)
        EXPECT_EQ(ProfileText::Parse(c.bytes).Value(QStringLiteral("s"), QStringLiteral("k")), c.value) << c.bytes.toHex().constData();
}

TEST(ProfileText, BinaryAndHugeInputDoNotBreakIt)
{
    QByteArray binary;
    // 7919 is odd, so i * 7919 mod 256 runs through all 256 byte values once every 256 steps. That
    // gives each value, including NUL, '\n', '[' and '=', 16 times. For example, i = 1 gives 7919
    // & 0xFF = 239.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xFF));
    ProfileText junk = ProfileText::Parse(binary);
    junk.SetValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    // After reparsing, the added section must still be found, so whatever the junk left unclosed
    // must not swallow the new lines.
    EXPECT_EQ(ProfileText::Parse(junk.Serialize()).Value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("V"));

    // ProfileText itself puts no limit on line length; the 1023 cap seen at 164 comes from
    // Profile::ReadString.
    const QByteArray huge = "[S]\nK=" + QByteArray(5'000'000, 'x') + "\n";
    EXPECT_EQ(ProfileText::Parse(huge).Value(QStringLiteral("S"), QStringLiteral("K"))->size(), 5'000'000);
}

// Per the cases, decimal takes an optional sign and leading zeros stay decimal ("007" is 7).
// "0x"/"0X" hex accepts up to 32 bits, read as unsigned and stored as int, so "0xFFFFFFFF" gives
// -1. Overflow, signs after "0x", spaces and trailing text are all rejected.
TEST(Profile, IntegerText)
{
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"-17", -17}, {"+5", 5}, {"007", 7},
        {"0x10", 16}, {"0X1f", 31}, {"0xFFFFFFFF", -1}, {"0x7FFFFFFF", 2147483647},
        {"0x", std::nullopt}, {"0x1G", std::nullopt}, {"0x-1", std::nullopt}, {"0x100000000", std::nullopt},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"", std::nullopt}, {"12abc", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt}, {"- 1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Profile::ParseInteger(Str(c.text)), c.expected) << c.text;
}

TEST_F(ProfileFile, ReadsWithDefaults)
{
    Put(Bytes("[S]\nNum=0x10\nBad=ten\nOn=5\nOff=0\nNo=\nLong=" + QByteArray(2000, 'a') + "\n"));
    const Profile ini(path);
    // "num" finds "Num" without case, and its hex text goes through the ParseInteger rules to give
    // 16.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("num"), 3), 16);
    // A value that does not parse gets the same default as a missing key.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Bad"), 3), 3);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Missing"), 3), 3);
    // Any nonzero integer reads as true: here, 5.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("On"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Off"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("No"), true));   // unreadable: the default
    // The 2000-character value comes back cut to its first 1023 characters.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long")).size(), 1023);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    // Unlike ReadBool at 163, a key that is present but empty yields an empty string, not the
    // default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("No"), QStringLiteral("dflt")), QString());
    // Existence depends only on the key line, not on its value, and ignores case in both names.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("s"), QStringLiteral("NO")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("T")));
}

TEST_F(ProfileFile, MissingFileReadsDefaultsAndWriteCreatesIt)
{
    Profile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 9), 9);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // Booleans are written as 1/0. The later "prefs" and "PREFS" reuse the header spelled by this
    // first write, and "flag" overwrites "Flag" in place.
    ini.WriteBool(QStringLiteral("Prefs"), QStringLiteral("Flag"), true);
    ini.WriteInteger(QStringLiteral("Prefs"), QStringLiteral("Size"), -12);
    ini.WriteString(QStringLiteral("prefs"), QStringLiteral("Font"), QStringLiteral("Arial"));
    ini.WriteBool(QStringLiteral("PREFS"), QStringLiteral("flag"), false);
    // The file is created by the first write and, being new, uses "\n" line ends, as at 102.
    EXPECT_EQ(Contents(), Bytes("[Prefs]\nFlag=0\nSize=-12\nFont=Arial\n"));
}

TEST_F(ProfileFile, WritesKeepForeignLinesAndEncodeUtf8)
{
    Put(Bytes("; kept\r\n[Old]\r\nName=Caf\xE9\r\njunk\r\n"));
    Profile ini(path);
    // The whole file is re-encoded as UTF-8, so the untouched Windows-1252 "Name" value changes
    // bytes too. The comment, the junk line and the CRLF ends are kept.
    ini.WriteString(QStringLiteral("Old"), QStringLiteral("Other"), Str("Zoë"));
    EXPECT_EQ(Contents(), Bytes("; kept\r\n[Old]\r\nName=Caf\xC3\xA9\r\njunk\r\nOther=Zo\xC3\xAB\r\n"));
    // Only the comment before the first header survives, because the erased section takes its junk
    // line with it.
    ini.EraseSection(QStringLiteral("OLD"));
    EXPECT_EQ(Contents(), Bytes("; kept\r\n"));
}

TEST_F(ProfileFile, SeesWritesOfAnotherObject)
{
    Profile a(path);
    Profile b(path);
    // The reads below see the other object's writes, so each object reads the file rather than a
    // copy held from construction.
    a.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
    EXPECT_EQ(b.ReadInteger(QStringLiteral("S"), QStringLiteral("K")), 1);
    b.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 2);
    EXPECT_EQ(a.ReadInteger(QStringLiteral("S"), QStringLiteral("K")), 2);
    // a's write starts from the file as b left it (K=2); had it started from older state, K would
    // revert to 1.
    a.WriteInteger(QStringLiteral("S"), QStringLiteral("J"), 3);   // must not lose b's write
    EXPECT_EQ(Contents(), Bytes("[S]\nK=2\nJ=3\n"));
}

// Between BeginUpdate and EndUpdate, writes stay in memory and reads see them; EndUpdate writes
// the file once.
TEST_F(ProfileFile, UpdateRunWritesOnce)
{
    Profile ini(path);
    ini.BeginUpdate();
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("A"), 1);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("B"), 2);
    // Nothing is on disk yet during the run, not even a new empty file.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("B")), 2);
    ini.EndUpdate();
    EXPECT_EQ(Contents(), Bytes("[S]\nA=1\nB=2\n"));
}

TEST_F(ProfileFile, FailedWriteThrowsNamingTheFileAndKeepsTheOldOne)
{
    Put(Bytes("[S]\nK=old\n"));
    // The file stays writable; only creating entries in the folder is blocked. Expecting a failure
    // therefore means a write goes through a new file in the same folder rather than rewriting
    // this one.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    Profile ini(path);
    // If a file can still be created, folder permissions have no effect for this user and the test
    // cannot exercise the failure.
    if (QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    try {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
        // This line runs only if WriteString returned instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const EProfileError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(path)) << e.what();
    }
    // Write permission is restored so the temporary folder can be removed when the test ends.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Contents(), Bytes("[S]\nK=old\n"));
    // The object also keeps the old value, so a failed write leaves no pending change behind.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("old"));
}

TEST_F(ProfileFile, UnreadableFileIsNeverOverwritten)
{
    QDir().mkpath(path);   // a folder where the file should be: exists, cannot be read as a file
    Profile ini(path);
    // A path that exists but cannot be read as a file reads as missing: the default.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 4), 4);
    // The write throws rather than replacing the unreadable entry with a new file.
    EXPECT_THROW(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1), EProfileError);
}

TEST_F(ProfileFile, WriteIntoMissingFolderThrowsNamingTheFile)
{
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.ini"));
    try {
        // No folders are created along the way; the error names the full path that was asked for.
        Profile(missing).WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
        ADD_FAILURE() << "no error";
    } catch (const EProfileError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(missing)) << e.what();
    }
}
