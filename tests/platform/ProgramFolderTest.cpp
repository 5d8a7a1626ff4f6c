// Program folder: where it comes from, case-insensitive names, first-run seeding and the data folders.
#include "platform/ProgramFolder.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ProgramFolder;

// Per the cases, the first non-empty of the first two sources wins. The third is used only when
// the predicate returns true and it is not a system folder such as /usr/bin; otherwise the fourth
// is used. Every result is normalised, with ".." resolved and exactly one trailing slash.
TEST(ProgramFolder, ResolutionOrder)
{
    // yes and no stand in for the check in the fifth source field, so the outcome does not depend
    // on real folder rights.
    const auto yes = [](const QString&) { return true; };
    const auto no = [](const QString&) { return false; };
    const struct {
        Sources sources;
        const char* expected;
    } cases[] = {
        {{"/h/home", "/h/env", "/h/exe", "/h/data", yes}, "/h/home/"},
        {{"", "/h/env/", "/h/exe", "/h/data", yes}, "/h/env/"},
        {{"", "", "/h/exe", "/h/data", yes}, "/h/exe/"},
        {{"", "", "/h/exe", "/h/data", no}, "/h/data/"},
        {{"", "", "/usr/bin", "/h/data", yes}, "/h/data/"},   // never fill a system folder
        {{"", "", "", "/h/data", yes}, "/h/data/"},
        {{"/h/a/../b", "", "", "", yes}, "/h/b/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.sources), QString::fromLatin1(c.expected)) << c.expected;
}

// Per the cases, each existing path part is matched without case and returned in its on-disk
// spelling. From the first missing part on, the requested spelling is kept ("missing/New.QLF",
// "BG").
TEST(ProgramFolder, FindsNamesInAnyCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Saved/Sub"));
    testsupport::writeFile(dir.filePath(QStringLiteral("qlf.ini")), "x");
    testsupport::writeFile(dir.filePath(QStringLiteral("Saved/Sub/Card.QLF")), "x");
    // root ends in '/' because that is the form Path() returns, checked at 305.
    const QString root = dir.path() + u'/';
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"QLF.INI", "qlf.ini"},
        {"saved", "Saved"},
        {"SAVED/sub/card.qlf", "Saved/Sub/Card.QLF"},
        {"saved/missing/New.QLF", "Saved/missing/New.QLF"},
        {"BG", "BG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNoCase(root, QString::fromLatin1(c.name)), dir.filePath(QString::fromLatin1(c.expected))) << c.name;

    // Set takes the folder without a slash; PreferencesFile then resolves to the existing
    // lowercase "qlf.ini" instead of another spelling.
    Set(dir.path());
    EXPECT_EQ(Path(), root);
    EXPECT_EQ(PreferencesFile(), dir.filePath(QStringLiteral("qlf.ini")));
}

// "BG" and "Saved" already exist, so only the lowercase "bmbrush" is new here. The file named
// "qlft" blocks that folder, and no error is raised.
TEST(ProgramFolder, CreatesDataFoldersUnlessPresentInAnyCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Saved"));
    QDir(dir.path()).mkdir(QStringLiteral("BG"));
    testsupport::writeFile(dir.filePath(QStringLiteral("qlft")), "a file in the way");
    CreateDataFolders(dir.path());
    // QDir::Name without IgnoreCase sorts capitals before lowercase, which gives the expected
    // order.
    QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(entries, (QStringList{"BG", "Saved", "bmbrush", "qlft"}));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("qlft"))).isFile());   // could not be created: ignored
}

// Seeding copies only what the target lacks, matching existing names without case. So the user's
// "bg/ART.BMP" stands in for the shipped "BG/art.bmp", and "help" is copied whole.
TEST(ProgramFolder, SeedingCopiesWhatIsMissingAndOverwritesNothing)
{
    QTemporaryDir source;
    QTemporaryDir target;
    testsupport::writeFile(source.filePath(QStringLiteral("BG/art.bmp")), "shipped art");
    testsupport::writeFile(source.filePath(QStringLiteral("qlft/one.qlft")), "shipped template");
    testsupport::writeFile(source.filePath(QStringLiteral("help/index.html")), "help");
    testsupport::writeFile(target.filePath(QStringLiteral("bg/ART.BMP")), "user's art");
    testsupport::writeFile(target.filePath(QStringLiteral("qlft/one.qlft")), "user's template");

    Seed(source.path(), target.path());

    EXPECT_EQ(testsupport::readFile(target.filePath(QStringLiteral("bg/ART.BMP"))), "user's art");
    // No second folder spelled "BG" is created beside the user's "bg".
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("BG"))));
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("bg/art.bmp"))));
    EXPECT_EQ(testsupport::readFile(target.filePath(QStringLiteral("qlft/one.qlft"))), "user's template");
    EXPECT_EQ(testsupport::readFile(target.filePath(QStringLiteral("help/index.html"))), "help");
}
