// Recovery copies on disk: writing and reading a copy, unreadable copies, and which copies belong to designers that are gone.
#include "document/RecoveryCopy.h"
#include "document/RecoveryFolder.h"
#include "document/CardDocument.h"
#include "document/Companion.h"
#include "platform/Profile.h"
#include "objects/CardObjects.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The object stream of a card without objects.
const QByteArray kEmptyCard("\x01\x00", 2);

// Builds a card with fixed values, so each field can be checked after reading it back. The
// callback writes the given object bytes to whatever path the copy asks for.
TRecoveryCard Card(const QString& document, const QByteArray& objects = kEmptyCard)
{
    TRecoveryCard card;
    card.info.document = document;
    // A fixed time in UTC, so the read-back time compares equal.
    card.info.time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    card.info.verticalCard = true;
    card.backgroundFile = QStringLiteral("/art/Sky.bmp");
    card.layout.Width = 3.25f;
    // The bytes are captured by value, so the callback remains usable after the argument is gone.
    // An ASSERT here ends only the callback, but still fails the test.
    card.writeObjects = [objects](const QString& path) { ASSERT_TRUE(testsupport::writeFile(path, objects)); };
    return card;
}

// A back with one rectangle, as a document stores it once read.
TCardSide Back()
{
    // The bytes are taken from a second panel that read the first one's bytes. Back() therefore
    // gives the same value each time it is called.
    TGBusinessCardPanel32 drawn;
    TGGraphicControl* shape = TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), drawn.ObjectOwner());
    shape->Loaded();
    drawn.PlaceObject(shape, {30, 40, 90, 80});
    TGBusinessCardPanel32 read;
    CardDocument::ReadSideOnto(read, CardDocument::SideBytes(drawn));
    return TCardSide{CardDocument::SideBytes(read), QStringLiteral("/art/Back.bmp")};
}

TRecoveryCard TwoSidedCard(const QString& document)
{
    TRecoveryCard card = Card(document);
    card.back = Back();
    return card;
}

QString InfoValue(const QString& folder, const char* key)
{
    const ProfileText text = ProfileText::Parse(testsupport::readFile(QDir(folder).filePath(RecoveryCopy::InfoFileName())));
    // "(none)" marks a missing key, so a test can check for absence as a plain string comparison.
    return text.Value(QStringLiteral("Recovery"), QString::fromLatin1(key)).value_or(QStringLiteral("(none)"));
}

class RecoveryCopyTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCardObjects(); }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QStringList Entries(const QString& folder) const
    {
        // Hidden entries are included and the list is sorted by name, so an exact comparison
        // catches stray or leftover files.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(RecoveryCopyTest, CopyReadsBackAsWrittenAndALaterOneReplacesIt)
{
    const QString folder = Path(QStringLiteral("copy"));
    RecoveryCopy::Write(folder, Card(QStringLiteral("/cards/Old.QLF")), 1);
    // The number goes into the file names. After the second write only the files for number 2
    // remain, and the earlier copy's files are gone.
    RecoveryCopy::Write(folder, Card(QStringLiteral("/cards/Price.QLF")), 2);
    EXPECT_EQ(Entries(folder), (QStringList{"Card-2.QLE", "Card-2.QLF", "Recovery.ini"}));

    const TRecoveryCopy copy = RecoveryCopy::Read(folder);
    EXPECT_EQ(copy.info.document, QStringLiteral("/cards/Price.QLF"));
    EXPECT_EQ(copy.info.time, Card(QString()).info.time);
    EXPECT_TRUE(copy.info.verticalCard);
    EXPECT_EQ(testsupport::readFile(copy.objectsFile), kEmptyCard);
    const TCompanion companion = ReadCompanion(copy.companionFile);
    EXPECT_EQ(companion.BackgroundFile, QStringLiteral("/art/Sky.bmp"));
    ASSERT_TRUE(companion.Layout);
    EXPECT_FLOAT_EQ(companion.Layout->Width, 3.25f);
    // The display name is the last part of the document path.
    EXPECT_EQ(RecoveryCopy::DisplayName(copy.info), QStringLiteral("Price.QLF"));

    // Any path comes back as it was, line breaks, percent signs and accents included.
    const QString odd = QString::fromUtf8("/cards/100% Caf\xC3\xA9\nline=two [x].QLF");
    RecoveryCopy::Write(folder, Card(odd), 3);
    EXPECT_EQ(RecoveryCopy::Read(folder).info.document, odd);
}

// A two-sided card's copy holds the back beside the front; a one-sided card's copy is in the format of
// copies from before cards had backs, so those still read.
TEST_F(RecoveryCopyTest, CopyHoldsTheBackWhenTheCardHasOne)
{
    const QString folder = Path(QStringLiteral("copy"));
    RecoveryCopy::Write(folder, TwoSidedCard(QStringLiteral("/cards/Price.QLF")), 1);
    // The back is written as its own objects file, named in the information file under Back, with
    // Version 2.
    EXPECT_EQ(Entries(folder), (QStringList{"Card-1.QLE", "Card-1.QLF", "Card-1.back.QLF", "Recovery.ini"}));
    EXPECT_EQ(InfoValue(folder, "Version"), QStringLiteral("2"));
    EXPECT_EQ(InfoValue(folder, "Back"), QStringLiteral("Card-1.back.QLF"));
    TRecoveryCopy copy = RecoveryCopy::Read(folder);
    ASSERT_TRUE(copy.back);
    EXPECT_EQ(copy.back->objects, Back().objects);
    EXPECT_EQ(copy.back->backgroundFile, QStringLiteral("/art/Back.bmp"));
    EXPECT_EQ(testsupport::readFile(copy.objectsFile), kEmptyCard);

    // A back with empty objects and no picture counts as no back. The copy is written as version
    // 1, with no Back key and no back file.
    TRecoveryCard emptyBack = Card(QStringLiteral("/cards/Price.QLF"));
    emptyBack.back = TCardSide{kEmptyCard, QString()};
    RecoveryCopy::Write(folder, emptyBack, 2);
    EXPECT_EQ(Entries(folder), (QStringList{"Card-2.QLE", "Card-2.QLF", "Recovery.ini"}));
    EXPECT_EQ(InfoValue(folder, "Version"), QStringLiteral("1"));
    EXPECT_EQ(InfoValue(folder, "Back"), QStringLiteral("(none)"));
    EXPECT_FALSE(RecoveryCopy::Read(folder).back);
}

TEST_F(RecoveryCopyTest, CopyWithAnUnreadableBackIsUnreadable)
{
    // Returns a step that rewrites one key of an already written copy's information file.
    const auto setInfo = [](const char* key, const char* value) {
        return [key, value](const QString& folder) {
            const QString info = QDir(folder).filePath(RecoveryCopy::InfoFileName());
            ProfileText text = ProfileText::Parse(testsupport::readFile(info));
            text.SetValue(QStringLiteral("Recovery"), QString::fromLatin1(key), QString::fromLatin1(value));
            ASSERT_TRUE(testsupport::writeFile(info, text.Serialize()));
        };
    };
    // Each case breaks one part of a two-sided copy after it is written; every one must make
    // reading fail.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> cases = {
        {"back elsewhere", setInfo("Back", "../Card-1.back.QLF")},
        {"back missing", [](const QString& f) { QFile::remove(QDir(f).filePath("Card-1.back.QLF")); }},
        {"back garbled", [](const QString& f) { testsupport::writeFile(QDir(f).filePath("Card-1.back.QLF"), "\x05zz"); }},
        {"companion without the back", [](const QString& f) { WriteCompanion(QDir(f).filePath("Card-1.QLE"), QString(), TCardLayout{}); }},
        {"companion naming another back", setInfo("Back", "Card-1.QLF")},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        // Each case has its own folder, so the damage from one case cannot reach the next.
        const QString folder = Path(QString::fromLatin1(name));
        RecoveryCopy::Write(folder, TwoSidedCard(QString()), 1);
        spoil(folder);
        EXPECT_THROW(RecoveryCopy::Read(folder), ERecoveryError);
    }
}

TEST_F(RecoveryCopyTest, FailedWriteLeavesThePreviousCopyWhole)
{
    const QString folder = Path(QStringLiteral("copy"));
    RecoveryCopy::Write(folder, Card(QStringLiteral("/cards/Price.QLF")), 1);
    TRecoveryCard failing = Card(QStringLiteral("/cards/Other.QLF"));
    // The failure comes while the new objects are being written, after the earlier copy exists.
    failing.writeObjects = [](const QString&) { throw std::runtime_error("disk full"); };
    // The write reports it as a recovery error, and the copy with number 1 must still read back
    // whole.
    EXPECT_THROW(RecoveryCopy::Write(folder, failing, 2), ERecoveryError);
    EXPECT_EQ(RecoveryCopy::Read(folder).info.document, QStringLiteral("/cards/Price.QLF"));
}

TEST_F(RecoveryCopyTest, UnreadableCopiesSayWhatIsWrong)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> spoil;
        const char* says;
    };
    // Like the step in the back test, but the key and value are taken as QStrings.
    const auto setInfo = [](const QString& key, const QString& value) {
        return [key, value](const QString& folder) {
            const QString info = QDir(folder).filePath(RecoveryCopy::InfoFileName());
            ProfileText text = ProfileText::Parse(testsupport::readFile(info));
            text.SetValue(QStringLiteral("Recovery"), key, value);
            ASSERT_TRUE(testsupport::writeFile(info, text.Serialize()));
        };
    };
    // Each case is paired with the words its error message must contain. For example, a 70000-byte
    // information file is reported as too large, and an objects path leading out of the folder as
    // naming no objects.
    const std::vector<Case> cases = {
        {"no information file", [](const QString& f) { QFile::remove(QDir(f).filePath("Recovery.ini")); }, "information file"},
        {"oversized information", [](const QString& f) { testsupport::writeFile(QDir(f).filePath("Recovery.ini"), QByteArray(70000, 'x')); }, "too large"},
        {"no version", setInfo("Version", "x"), "no version"},
        {"later version", setInfo("Version", "9"), "later version"},
        {"no time", setInfo("Time", "yesterday"), "no time"},
        {"objects elsewhere", setInfo("Objects", "../Card-1.QLF"), "names no objects"},
        {"objects missing", [](const QString& f) { QFile::remove(QDir(f).filePath("Card-1.QLF")); }, "missing"},
        {"objects garbled", [](const QString& f) { testsupport::writeFile(QDir(f).filePath("Card-1.QLF"), "\x05zz"); }, "Card-1.QLF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QString::fromLatin1(c.name));
        RecoveryCopy::Write(folder, Card(QString()), 1);
        c.spoil(folder);
        try {
            RecoveryCopy::Read(folder);
            // ADD_FAILURE rather than FAIL, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const ERecoveryError& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QString::fromLatin1(c.says))) << e.what();
        }
    }
}

// ---- Whose copies are they ------------------------------------------------------------------------------

namespace {

// Runs `work` in a child process that then ends at once, as a killed designer does: nothing is cleaned up
// and its lock file stays with the number of a process that is gone.
void RunAndVanish(const std::function<void()>& work)
{
    // Only the parent continues past the if. The child runs the work and then ends with _exit, so
    // no destructors or exit handlers run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    // Waits for this child alone.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have ended through _exit and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
}

} // namespace

TEST_F(RecoveryCopyTest, KilledDesignersCopyIsLeftOverButARunningOnesIsNot)
{
    const QString recovery = Path(QStringLiteral("Recovery"));
    RunAndVanish([&] {
        // The first of these runs writes a copy and then vanishes while holding its lock; the
        // second only locks.
        TRecoveryFolder killed(recovery, QStringLiteral("session 1, display :0"));
        if (killed.Lock())
            RecoveryCopy::Write(killed.CopyFolder(), Card(QStringLiteral("/cards/Price.QLF")), 1);
        // _exit does not flush stdio buffers, so they are flushed by hand first.
        std::fflush(nullptr);
        _exit(0);   // no destructor runs: the lock file stays
    });
    RunAndVanish([&] {
        TRecoveryFolder idle(recovery, QStringLiteral("session 1, display :2"));
        idle.Lock();   // never wrote a copy
        _exit(0);
    });
    // Both lock files remain, each with the number of a process that no longer exists.
    ASSERT_EQ(QDir(recovery).entryList({"*.lock"}, QDir::Files).size(), 2);

    TRecoveryFolder running(recovery, QStringLiteral("session 1, display :1"));
    ASSERT_TRUE(running.Lock());
    // A live designer's copy, which must never be offered to another designer.
    RecoveryCopy::Write(running.CopyFolder(), Card(QStringLiteral("/cards/Mine.QLF")), 1);

    TRecoveryFolder starting(recovery, QStringLiteral("session 2, display :0"));
    ASSERT_TRUE(starting.Lock());
    // Only the killed designer's copy comes back. The idle one left no copy, and the running one's
    // lock is held by a live process.
    auto leftovers = starting.Leftovers();
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(RecoveryCopy::Read(leftovers[0]->Folder()).info.document, QStringLiteral("/cards/Price.QLF"));
    // While one designer holds a leftover no other one is offered it; the idle lock is gone.
    TRecoveryFolder third(recovery, QStringLiteral("session 3, display :0"));
    // The starting designer now holds the leftover, so it is not offered again.
    EXPECT_TRUE(third.Leftovers().empty());
    // The idle designer's lock has been removed, leaving three.
    EXPECT_EQ(QDir(recovery).entryList({"*.lock"}, QDir::Files).size(), 3);   // running, starting, the leftover's

    EXPECT_TRUE(leftovers[0]->Discard());
    // Clearing the list releases the hold on the leftover; afterwards nothing remains to be
    // offered.
    leftovers.clear();
    EXPECT_TRUE(starting.Leftovers().empty());
    EXPECT_TRUE(running.Leftovers().empty());
    // Discarding the killed designer's copy leaves the running one's copy as it was.
    EXPECT_EQ(RecoveryCopy::Read(running.CopyFolder()).info.document, QStringLiteral("/cards/Mine.QLF"));
}

TEST_F(RecoveryCopyTest, CopyOfAnEarlierRunInTheSameScopeIsNotOverwritten)
{
    const QString recovery = Path(QStringLiteral("Recovery"));
    QString earlier;
    {
        // Leaving this block destroys the folder object without removing the copy.
        TRecoveryFolder first(recovery, QStringLiteral("scope"));
        ASSERT_TRUE(first.Lock());
        earlier = first.CopyFolder();
        RecoveryCopy::Write(earlier, Card(QStringLiteral("/cards/Earlier.QLF")), 1);
    }   // ended with unsaved changes: the copy stays
    TRecoveryFolder again(recovery, QStringLiteral("scope"));
    ASSERT_TRUE(again.Lock());
    // The same scope gets a new copy folder, so the earlier copy is not written over.
    EXPECT_NE(again.CopyFolder(), earlier);
    const auto leftovers = again.Leftovers();
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0]->Folder(), earlier);
    // RemoveCopy removes only this run's own copy; the earlier one remains as a leftover.
    again.RemoveCopy();
    EXPECT_TRUE(QFileInfo(earlier).isDir());
}

TEST_F(RecoveryCopyTest, SetAsideKeepsTheFilesUnderAClearName)
{
    const QString recovery = Path(QStringLiteral("Recovery"));
    {
        TRecoveryFolder gone(recovery, QStringLiteral("scope a"));
        ASSERT_TRUE(gone.Lock());
        RecoveryCopy::Write(gone.CopyFolder(), Card(QString()), 1);
    }
    // Leftovers is called here without taking a lock first.
    TRecoveryFolder starting(recovery, QStringLiteral("scope b"));
    auto leftovers = starting.Leftovers();
    ASSERT_EQ(leftovers.size(), 1u);
    // The leftover is moved under a new name with all of its files, and is no longer offered
    // afterwards.
    const QString kept = leftovers[0]->SetAside();
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("Unreadable copy "))) << kept.toStdString();
    EXPECT_EQ(Entries(kept), (QStringList{"Card-1.QLE", "Card-1.QLF", "Recovery.ini"}));
    leftovers.clear();
    EXPECT_TRUE(starting.Leftovers().empty());
    EXPECT_TRUE(QFileInfo(kept).isDir());
}

TEST_F(RecoveryCopyTest, FolderThatCannotBeCreatedIsSaid)
{
    // A plain file stands where the recovery folder should be, so the folder cannot be created.
    ASSERT_TRUE(testsupport::writeFile(Path(QStringLiteral("Recovery")), "a file"));
    TRecoveryFolder folder(Path(QStringLiteral("Recovery")), QStringLiteral("scope"));
    QString error;
    // Lock fails and names the path in the error. The folder then has no copy folder and offers no
    // leftovers.
    EXPECT_FALSE(folder.Lock(&error));
    EXPECT_TRUE(error.contains(Path(QStringLiteral("Recovery")))) << error.toStdString();
    EXPECT_TRUE(folder.CopyFolder().isEmpty());
    EXPECT_TRUE(folder.Leftovers().empty());
}
