// Tests of the pure sheet geometry: card corners, nudges, rotation, job planning, bottom margin and miniature.
#include "printing/PredefinedLayouts.h"
#include "printing/SheetGeometry.h"
#include <gtest/gtest.h>

namespace {
// CardRect needs the page height because rotated cards are placed up from the bottom of the
// landscape page.
constexpr double kLetterHeight = 11.0;
constexpr double kLandscapeLetterHeight = 8.5;
} // namespace

TEST(SheetGeometry, DefaultLayoutRowOneColumnOne)
{
    const SheetGeometry g(TCardLayout{}, PrinterNudges{}, false);
    const CardPlacement p = g.Placement(1, 1, kLetterHeight);
    // An index counts row by row: 1 * 2 + 1 = 3.
    EXPECT_EQ(p.Index, 3);
    EXPECT_DOUBLE_EQ(p.Corner().x(), 4.25);
    EXPECT_DOUBLE_EQ(p.Corner().y(), 2.5);
    EXPECT_EQ(p.Card.size(), QSizeF(3.5, 2.0));
    EXPECT_EQ(SheetGeometry::CardStatus(p.Index), "Card 4");
}

// The nudges here are top 2, left 0, vertical +1 and horizontal -1, each in 1/32 inch. So the top
// margin is 0.5 + 0.0625, the across pitch 3.5 - 0.03125 and the down pitch 2 + 0.03125.
TEST(SheetGeometry, NudgesMoveMarginsAndPitches)
{
    const SheetGeometry plain(TCardLayout{}, PrinterNudges{}, false);
    const SheetGeometry nudged(TCardLayout{}, PrinterNudges{2, 0, 1, -1}, false);
    EXPECT_DOUBLE_EQ(nudged.TopMargin, 0.5625);
    EXPECT_DOUBLE_EQ(nudged.HPitch, 3.46875);
    EXPECT_DOUBLE_EQ(nudged.VPitch, 2.03125);
    // Top nudge moves every row; vertical spacing adds one step per row after the first.
    for (int row = 0; row < 5; ++row)
        EXPECT_DOUBLE_EQ(nudged.CardRect(row, 0, kLetterHeight).y() - plain.CardRect(row, 0, kLetterHeight).y(),
                         0.0625 + row * 0.03125);
    EXPECT_DOUBLE_EQ(nudged.CardRect(0, 1, kLetterHeight).x(), 0.75 + 3.46875);
    const SheetGeometry threeDown(TCardLayout{}, PrinterNudges{3, 0, 0, 0}, false);
    // A top nudge alone shifts every row equally: 3/32 = 0.09375.
    EXPECT_DOUBLE_EQ(threeDown.CardRect(2, 1, kLetterHeight).y() - plain.CardRect(2, 1, kLetterHeight).y(), 0.09375);
}

TEST(SheetGeometry, RotatedCardsRunUpTheLandscapePage)
{
    const SheetGeometry g(TCardLayout{}, PrinterNudges{}, true);
    const QRectF first = g.CardRect(0, 0, kLandscapeLetterHeight);
    EXPECT_DOUBLE_EQ(first.x(), 0.5);
    EXPECT_DOUBLE_EQ(first.y(), 8.5 - 0.75 - 3.5);
    EXPECT_EQ(first.size(), QSizeF(2.0, 3.5));
    // Row 2 is at x 0.5 + 2 * 2 = 4.5. Column 1 is at y 8.5 - 0.75 - 7 = 0.75, where the
    // background box also lands.
    const QRectF other = g.CardRect(2, 1, kLandscapeLetterHeight);
    EXPECT_DOUBLE_EQ(other.x(), 4.5);
    EXPECT_DOUBLE_EQ(other.y(), 8.5 - 0.75 - 7.0);
    EXPECT_EQ(g.BackgroundRect(2, 1, kLandscapeLetterHeight), QRectF(4.5, 0.75, 2.0, 3.5));
}

TEST(SheetGeometry, BackgroundBoxIsStandardSizeWhateverTheCard)
{
    TCardLayout l;
    // The cards are smaller than 3.5 x 2, but the background box keeps that size and shares the
    // card's top-left corner.
    PredefinedLayouts::Apply(l, 19);   // 3.48 x 1.77 cards
    const SheetGeometry g(l, PrinterNudges{}, false);
    const CardPlacement p = g.Placement(1, 0, kLetterHeight);
    EXPECT_EQ(p.Background.topLeft(), p.Card.topLeft());
    EXPECT_EQ(p.Background.size(), QSizeF(3.5, 2.0));
    EXPECT_NE(p.Card.size(), p.Background.size());
}

TEST(SheetGeometry, PlacementsWalkSelectedPositionsRowByRow)
{
    TCardLayout l;
    l.Across = 3;
    l.Down = 4;
    PositionSelection s(12, false);
    // Positions are selected out of order, yet the walk returns them in ascending index order.
    for (int i : {11, 1, 5, 3})
        s.Set(i, true);
    const SheetGeometry g(l, PrinterNudges{}, false);
    std::vector<int> order;
    for (const CardPlacement& p : g.Placements(s, kLetterHeight)) {
        order.push_back(p.Index);
        EXPECT_EQ(p.Index, p.Row * 3 + p.Column);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 11}));
}

TEST(SheetGeometry, LargeLayoutsHaveEveryPositionChoosable)
{
    TCardLayout l;
    l.Across = 10;
    l.Down = 30;
    // The default selection has 22 positions. Resizing to 300 keeps position 3 cleared and selects
    // the new ones, leaving 299 placements.
    PositionSelection s;   // the main window's initial 22
    s.Set(3, false);
    s.Resize(SheetGeometry(l).PositionCount());
    EXPECT_EQ(s.Count(), 300);
    EXPECT_FALSE(s.IsSelected(3));
    EXPECT_TRUE(s.IsSelected(299));
    EXPECT_EQ(SheetGeometry(l).Placements(s, kLetterHeight).size(), 299u);
    s.SelectAll();
    EXPECT_EQ(s.SelectedCount(), 300);
}

TEST(SheetGeometry, PreviewPrintsOneCard)
{
    // The preview uses position 0, or position 1 when rotated. A one-position layout falls back to
    // 0.
    EXPECT_TRUE(SheetGeometry(TCardLayout{}, PrinterNudges{}, false).PreviewSelection().IsSelected(0));
    const PositionSelection rotated = SheetGeometry(TCardLayout{}, PrinterNudges{}, true).PreviewSelection();
    EXPECT_TRUE(rotated.IsSelected(1));
    EXPECT_EQ(rotated.SelectedCount(), 1);
    TCardLayout single;
    single.Across = 1;
    single.Down = 1;
    EXPECT_TRUE(SheetGeometry(single, PrinterNudges{}, true).PreviewSelection().IsSelected(0));
}

TEST(SheetGeometry, PlanJob)
{
    struct Case { int sheets; bool printer; int driverCopies; int pages; int copies; };
    // Driver copies turn a printer job into one page with sheets as copies. A single copy, or a
    // preview, gives one page per sheet, and zero sheets still gives one page.
    for (const Case& c : {Case{3, true, 99, 1, 3}, Case{3, true, 1, 3, 1}, Case{3, false, 99, 3, 1},
                          Case{1, true, 99, 1, 1}, Case{0, true, 1, 1, 1}}) {
        const SheetJobPlan plan = SheetGeometry::PlanJob(c.sheets, c.printer, c.driverCopies);
        EXPECT_EQ(plan.Pages, c.pages) << c.sheets << c.printer << c.driverCopies;
        EXPECT_EQ(plan.ReportCopies, c.copies) << c.sheets << c.printer << c.driverCopies;
    }
}

TEST(SheetGeometry, BottomMarginOverlap)
{
    const SheetGeometry g(TCardLayout{}, PrinterNudges{}, false);
    PositionSelection all(10);
    const auto overlap = g.BottomMarginOverlap(all, 11.0, 0.667);
    ASSERT_TRUE(overlap);
    // The bottom row ends at 10.5, so a 0.667 margin cuts 0.667 - 0.5 = 0.167 off it.
    EXPECT_NEAR(*overlap, 0.167, 1e-9);
    EXPECT_FALSE(g.BottomMarginOverlap(all, 11.0, 0.5));   // the bottom row ends exactly at the edge
    PositionSelection upper(10);
    upper.Set(8, false);
    upper.Set(9, false);
    EXPECT_FALSE(g.BottomMarginOverlap(upper, 11.0, 0.667));

    // A four-row sheet ends well above the bottom: no warning although positions 8 and 9 exist in
    // the main window's initial selection.
    TCardLayout l;
    PredefinedLayouts::Apply(l, 15);
    // Layout 15 with the default selection gives no overlap.
    EXPECT_FALSE(SheetGeometry(l).BottomMarginOverlap(PositionSelection(), 11.0, 0.667));
}

TEST(SheetGeometry, MiniatureRectangles)
{
    const SheetGeometry g{TCardLayout{}};
    // The numbers fit 19.2 pixels per inch at 96 dpi, with the paper starting 10 pixels in. The
    // card corner is 10 + trunc(0.75 * 19.2) = 24, and the card width is 67.
    EXPECT_EQ(g.MiniatureRect(0, 0, 96), QRect(QPoint(24, 19), QPoint(91, 57)));
    EXPECT_EQ(g.MiniatureRect(1, 1, 96), QRect(QPoint(91, 57), QPoint(158, 95)));
    EXPECT_EQ(SheetGeometry::MiniaturePaper(QSizeF(8.5, 11.0), 96), QRect(QPoint(10, 10), QPoint(173, 221)));
    // Shared edges belong to the first position in row order.
    EXPECT_EQ(g.MiniaturePositionAt(QPoint(91, 40), 96), 0);
    // Pixel 92, 57 is past column 0's right edge at 91 and on row 0's bottom edge at 57, so it
    // belongs to position 1.
    EXPECT_EQ(g.MiniaturePositionAt(QPoint(92, 57), 96), 1);
    // Pixel 100, 80 is row 1, column 1, which is index 3. Pixel 5, 5 lies outside the paper and
    // gives -1.
    EXPECT_EQ(g.MiniaturePositionAt(QPoint(100, 80), 96), 3);
    EXPECT_EQ(g.MiniaturePositionAt(QPoint(5, 5), 96), -1);
    // Each product is truncated before it is multiplied by the column.
    EXPECT_EQ(g.MiniatureRect(4, 0, 96).top(), 19 + 4 * 38);   // not 19 + trunc(4 * 38.4)
}
