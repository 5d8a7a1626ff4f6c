// Tests of the card layout record: predefined layouts, stored units and the ini round trip.
#include "platform/Profile.h"
#include "printing/CardLayout.h"
#include "printing/PredefinedLayouts.h"
#include "printing/PrinterNudges.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace PredefinedLayouts;

// Names come in two orders: table order, which is the layout index, and display order.
// LayoutToDisplay and DisplayToLayout convert between them and must invert each other for every
// index.
TEST(PredefinedLayouts, BothOrdersHoldTheSameNamesAndLookUpEachOther)
{
    const QStringList table = TableNames();
    const QStringList display = DisplayNames();
    ASSERT_EQ(table.size(), Count);
    ASSERT_EQ(display.size(), Count);
    // The set size equals Count only if no two layouts share a name; a duplicate would make a
    // display lookup ambiguous.
    EXPECT_EQ(QSet<QString>(table.begin(), table.end()).size(), Count);
    for (int index = 0; index < Count; ++index) {
        EXPECT_EQ(display[LayoutToDisplay(index)], table[index]);
        EXPECT_EQ(DisplayToLayout(LayoutToDisplay(index)), index);
    }
    EXPECT_EQ(table[0], "Avery Business Card 5371 (Letter Size Paper)");
    EXPECT_EQ(table[15], "Avery Business Card 3612 (Letter Size Paper)");
    EXPECT_EQ(table[25], "Avery Business Card 8871 Clean Edge Ink Jet (Letter Size Paper)");
    // Index 20 is shown at position 25, so the two orders really do differ.
    EXPECT_EQ(LayoutToDisplay(20), 25);
    EXPECT_EQ(display[25], "Herma 8840 (A4 Size Paper)");
}

TEST(PredefinedLayouts, UnknownIndicesFallBack)
{
    // Per these checks, out-of-range indices fall back to display position 1 and layout 0 rather
    // than failing.
    EXPECT_EQ(LayoutToDisplay(-1), 1);
    EXPECT_EQ(LayoutToDisplay(26), 1);
    EXPECT_EQ(DisplayToLayout(-1), 0);
    EXPECT_EQ(DisplayToLayout(26), 0);
    TCardLayout l;
    l.Height = 9;
    // Apply rejects an unknown layout and leaves the record untouched, so Height stays 9.
    EXPECT_FALSE(Apply(l, 26));
    EXPECT_EQ(l.Height, 9.0f);
}

TEST(PredefinedLayouts, ApplySetsGeometryAndPaperButNotTheIndex)
{
    TCardLayout l;
    l.Across = 5;
    l.PredefLayout = 7;
    ASSERT_TRUE(Apply(l, 15));   // Avery 3612
    EXPECT_EQ(l.Across, 2);
    EXPECT_EQ(l.Down, 4);
    EXPECT_EQ(l.HPitch, 4.0f);
    EXPECT_EQ(l.VPitch, 2.496f);
    EXPECT_EQ(l.TopMargin, 0.75f);
    EXPECT_EQ(l.LeftMargin, 0.55f);
    EXPECT_EQ(l.Papersize, PaperLetter);
    // Apply leaves PredefLayout alone; the caller sets it, as the test at 488 does.
    EXPECT_EQ(l.PredefLayout, 7);

    ASSERT_TRUE(Apply(l, 19));   // Formtec LS-3510
    EXPECT_EQ(l.Height, 1.77f);
    EXPECT_EQ(l.Width, 3.48f);
    EXPECT_EQ(l.HPitch, 3.88f);
    EXPECT_EQ(l.VPitch, 2.04f);
    EXPECT_EQ(l.Papersize, PaperA4);
}

TEST(CardLayout, PaperSizes)
{
    EXPECT_EQ(PaperSizeInches(1), QSizeF(8.5f, 11.0f));
    EXPECT_EQ(PaperSizeInches(9), QSizeF(8.268f, 11.69f));
    // Paper code 5 gives the same size as code 9.
    EXPECT_EQ(PaperSizeInches(5), QSizeF(8.268f, 11.69f));
}

TEST(CardLayout, CardPanelSize)
{
    // The default layout is 3.5 x 2 inches, which is 336 x 192 pixels at 96 per inch. The flag
    // swaps the sides.
    EXPECT_EQ(CardPanelSize(TCardLayout{}, false, 96), QSize(336, 192));
    EXPECT_EQ(CardPanelSize(TCardLayout{}, true, 96), QSize(192, 336));
    TCardLayout l;
    l.Width = 3.543f;
    // Pixels are rounded: 3.543 x 120 = 425.16 becomes 425, and the default 2 inches x 120 gives
    // 240.
    EXPECT_EQ(CardPanelSize(l, false, 120), QSize(425, 240));   // 425.16
}

// 0.0625 and 0.1875 are exact in binary floating point, so their thousandths are true halves. Ties
// go to the even neighbour, symmetrically for negatives.
TEST(CardLayout, ThousandthsRoundHalfToEven)
{
    EXPECT_EQ(InchesToThousandths(3.504f), 3504);
    EXPECT_EQ(InchesToThousandths(2.496f), 2496);
    EXPECT_EQ(InchesToThousandths(0.0625f), 62);    // 62.5 -> 62
    EXPECT_EQ(InchesToThousandths(0.1875f), 188);   // 187.5 -> 188
    EXPECT_EQ(InchesToThousandths(-0.0625f), -62);
    EXPECT_EQ(ThousandthsToInches(3504), 3.504f);
}

class LayoutIni : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("QLF.INI")); }
};

// With no file, every field is the record's default except the portrait flag, which comes from the
// last argument.
TEST_F(LayoutIni, MissingFileGivesDefaultsAndPortraitDefault)
{
    Profile p(path());
    const TCardLayout l = ReadCardLayout(p, "Layout", "Portrait", true);
    TCardLayout expected;
    expected.UsePortrait = true;
    EXPECT_EQ(l, expected);
}

// Lengths are stored as thousandths of an inch and flags as 0/1, in a fixed key order; the
// portrait key takes its name from the caller.
TEST_F(LayoutIni, WritesKeysInOrderAndReadsThemBack)
{
    TCardLayout l;
    PredefinedLayouts::Apply(l, 13);
    l.PredefLayout = 13;
    l.UseMM = true;
    l.UsePortrait = true;
    l.Width = 3.504f;
    {
        Profile p(path());
        WriteCardLayout(p, "Layout", "Portrait", l);
    }
    const QByteArray text = testsupport::readFile(path());
    EXPECT_EQ(text, "[Layout]\nHeight=2126\nWidth=3504\nTopMargin=531\nLeftMargin=591\nHPitch=3543\n"
                    "VPitch=2126\nPredefLayout=13\nPapersize=9\nAcross=2\nDown=5\nUseMM=1\nPortrait=1\n");
    Profile p(path());
    // The round trip is exact because 3.504 becomes 3504 and converts back to the same float (see
    // 466).
    EXPECT_EQ(ReadCardLayout(p, "Layout", "Portrait", false), l);
    // The companion file names the orientation differently.
    EXPECT_FALSE(ReadCardLayout(p, "Layout", "UsePortrait", false).UsePortrait);
}

// Across 0 is raised to 1 and Down 1000 is cut to MaxDown. "abc" falls back to the 2 inch default,
// and hex 0x0DAC is 3500 thousandths, so 3.5 inches.
TEST_F(LayoutIni, BadGridCountsAreKeptInRange)
{
    ASSERT_TRUE(testsupport::writeFile(path(), "[Layout]\nAcross=0\nDown=1000\nHeight=abc\nWidth=0x0DAC\n"));
    Profile p(path());
    const TCardLayout l = ReadCardLayout(p, "Layout", "UsePortrait", false);
    EXPECT_EQ(l.Across, 1);
    EXPECT_EQ(l.Down, MaxDown);
    EXPECT_EQ(l.Height, 2.0f);
    EXPECT_EQ(l.Width, 3.5f);
}

// Missing nudge keys read as 0 and hex values are accepted. Writing rewrites the existing keys in
// place, in decimal, and appends the others.
TEST_F(LayoutIni, NudgesReadAndWrite)
{
    ASSERT_TRUE(testsupport::writeFile(path(), "[Printer]\nTopMarginNudge=0x10\nVerticalSpacing=-3\n"));
    Profile p(path());
    PrinterNudges n = PrinterNudges::Read(p);
    EXPECT_EQ(n, (PrinterNudges{16, 0, -3, 0}));
    n.HorizontalSpacing = 2;
    n.Write(p);
    EXPECT_EQ(testsupport::readFile(path()),
              "[Printer]\nTopMarginNudge=16\nVerticalSpacing=-3\nLeftMarginNudge=0\nHorizontalSpacing=2\n");
}
