// Tests of a sheet job through the real report pipeline: card corners, nudges, rotation, sheets, preview, stop, background.
#include "printing/SheetJob.h"
#include "report/ImageReport.h"
#include "surface/CardPanel.h"
#include "support/TestSupport.h"
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An image report whose "driver" makes copies itself, as many printers do.
class CopyingReport : public TImageReport {
public:
    using TImageReport::TImageReport;
    // Returning more than one copy makes the job hand the sheet count to the report as copies and
    // paint a single page. SheetsArePagesUnlessTheDriverMakesCopies checks this: three sheets give
    // one page with Copies() of 3.
    int MaxCopies() const override { return 99; }
};

// What one run recorded: corners come from OnCardPrinted, statuses from OnCard, and copies from
// the report afterwards. Pages is filled only by RunImage.
struct JobRun {
    std::vector<QPointF> corners;
    QStringList statuses;
    int pages = 0;
    int copies = 0;
};

class PrintJobTest : public ::testing::Test {
protected:
    // Builds a job on the fixture's panel and wires both job events into a fresh JobRun. It
    // expects Run to return true and reads the copy count off the report only after the run,
    // because the job sets it while running.
    JobRun Run(TBaseReport& report, const SheetJobSettings& settings)
    {
        JobRun run;
        SheetJob job(panel, settings);
        job.OnCard = [&run](const QString& s) { run.statuses << s; };
        job.OnCardPrinted = [&run](QPointF corner) { run.corners.push_back(corner); };
        // The background is loaded before Run, in the same order the background test uses.
        job.LoadBackGround();
        EXPECT_TRUE(job.Run(report));
        run.copies = report.Copies();
        return run;
    }
    // At the default 100 dpi one inch is 100 pixels, which the pixel checks rely on: 0.75 inch
    // lands on x 75. The pages are kept in lastPages so tests can inspect them after the report
    // goes out of scope.
    JobRun RunImage(const SheetJobSettings& settings, double dpi = 100.0)
    {
        TImageReport report(dpi);
        JobRun run = Run(report, settings);
        run.pages = int(report.Pages().size());
        lastPages = report.Pages();
        return run;
    }

    // Shared by every run in a test, so SetVerticalCard on it changes the rotation of every later
    // run in that test.
    TGBusinessCardPanel32 panel;
    std::vector<QImage> lastPages;
};

// The tolerance is in inches, far below any nudge step of 1/32.
void ExpectCorner(QPointF actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-6);
    EXPECT_NEAR(actual.y(), y, 1e-6);
}

TEST_F(PrintJobTest, DefaultLayoutPrintsEveryPositionRowByRow)
{
    const JobRun run = RunImage(SheetJobSettings{});
    ASSERT_EQ(run.corners.size(), 10u);
    // The default layout is two across and five down, with 3.5 x 2 inch cards starting at 0.75,
    // 0.5. Index 3 is row 1, column 1: x 0.75 + 3.5 = 4.25 and y 0.5 + 2 = 2.5. Index 9 is row 4:
    // y 0.5 + 4 * 2 = 8.5.
    ExpectCorner(run.corners[0], 0.75, 0.5);
    ExpectCorner(run.corners[3], 4.25, 2.5);   // row 1, column 1
    ExpectCorner(run.corners[9], 4.25, 8.5);
    // Statuses are one-based: position 3 reports "Card 4".
    EXPECT_EQ(run.statuses[3], QStringLiteral("Card 4"));
    EXPECT_EQ(run.pages, 1);
}

// Nudges count in 1/32 inch. A top nudge of 2 moves every row down 0.0625 to 0.5625. A horizontal
// spacing of -1 shortens the across pitch to 3.46875, and a vertical spacing of +1 lengthens the
// down pitch to 2.03125, so row 4 starts at 0.5625 + 4 * 2.03125.
TEST_F(PrintJobTest, NudgesMoveCardsAndChangeThePitch)
{
    SheetJobSettings settings;
    settings.Nudges.TopMarginNudge = 2;
    settings.Nudges.HorizontalSpacing = -1;
    settings.Nudges.VerticalSpacing = 1;
    const JobRun run = RunImage(settings);
    ASSERT_EQ(run.corners.size(), 10u);
    ExpectCorner(run.corners[0], 0.75, 0.5625);
    ExpectCorner(run.corners[1], 0.75 + 3.5 - 0.03125, 0.5625);
    ExpectCorner(run.corners[8], 0.75, 0.5625 + 4 * (2.0 + 0.03125));
}

// Rotated cards use the landscape page height of 8.5. Rows advance along x from 0.5 in 2 inch
// steps, and column c sits at y = 8.5 - 0.75 - 3.5 * (c + 1), so column 0 is the lower one.
TEST_F(PrintJobTest, RotatedCardsGoOnALandscapePageWithColumnZeroAtTheBottom)
{
    panel.SetVerticalCard(true);
    const JobRun run = RunImage(SheetJobSettings{});
    ASSERT_EQ(run.corners.size(), 10u);
    ExpectCorner(run.corners[0], 0.5, 8.5 - 0.75 - 3.5);
    ExpectCorner(run.corners[1], 0.5, 8.5 - 0.75 - 7.0);
    ExpectCorner(run.corners[2], 2.5, 8.5 - 0.75 - 3.5);
    ASSERT_EQ(lastPages.size(), 1u);
    EXPECT_GT(lastPages[0].width(), lastPages[0].height());
}

TEST_F(PrintJobTest, SheetsArePagesUnlessTheDriverMakesCopies)
{
    SheetJobSettings settings;
    settings.Sheets = 3;
    const JobRun pages = RunImage(settings);
    EXPECT_EQ(pages.pages, 3);
    EXPECT_EQ(pages.corners.size(), 30u);
    EXPECT_EQ(pages.copies, 1);

    // A second report at 50 dpi. Only page count, corners and copies are checked here, not pixels.
    CopyingReport copying(50.0);
    const JobRun driver = Run(copying, settings);
    EXPECT_EQ(copying.Pages().size(), 1u);
    EXPECT_EQ(driver.corners.size(), 10u);
    EXPECT_EQ(driver.copies, 3);
}

TEST_F(PrintJobTest, PreviewPrintsOneCardAtPositionZeroOrOneWhenRotated)
{
    SheetJobSettings settings;
    settings.ToPrinter = false;
    settings.Sheets = 2;
    JobRun run = RunImage(settings);
    // A preview prints one card on each sheet: position 0, or position 1 ("Card 2") when the cards
    // are rotated.
    ASSERT_EQ(run.corners.size(), 2u);   // one card per sheet
    EXPECT_EQ(run.statuses.first(), QStringLiteral("Card 1"));
    ExpectCorner(run.corners[0], 0.75, 0.5);

    panel.SetVerticalCard(true);
    run = RunImage(settings);
    ASSERT_EQ(run.corners.size(), 2u);
    EXPECT_EQ(run.statuses.first(), QStringLiteral("Card 2"));
}

TEST_F(PrintJobTest, PreviewOutlinesTheCardInSilver)
{
    SheetJobSettings settings;
    settings.ToPrinter = false;
    RunImage(settings);
    ASSERT_EQ(lastPages.size(), 1u);
    // The left edge of card 0 at x = 0.75 inch, halfway down the card.
    EXPECT_EQ(lastPages[0].pixelColor(75, 150).rgb() & 0xFFFFFF, 0xC0C0C0u);
}

// An outline page prints no objects, so OnCardPrinted never fires, but the status of the one
// selected position is still reported.
TEST_F(PrintJobTest, OutlinePageDrawsOnlySelectedCardRectangles)
{
    SheetJobSettings settings;
    settings.OutlineOnly = true;
    settings.Selection = PositionSelection(10, false);
    settings.Selection.Set(3, true);
    const JobRun run = RunImage(settings);
    EXPECT_TRUE(run.corners.empty());   // no objects, no background
    ASSERT_EQ(run.statuses, QStringList{QStringLiteral("Card 4")});
    const QImage& page = lastPages[0];
    EXPECT_EQ(page.pixelColor(425, 300).rgb() & 0xFFFFFF, 0u);   // left edge of the card at 4.25 inch
    EXPECT_EQ(page.pixelColor(500, 250).rgb() & 0xFFFFFF, 0u);   // top edge at 2.5 inch
    // Pixel 75, 100 would be card 0's left edge at 1 inch down; it stays white because only
    // position 3 is selected.
    EXPECT_EQ(page.pixelColor(75, 100).rgb() & 0xFFFFFF, 0xFFFFFFu);   // card 0 not printed
}

// Stop is called from inside the second card's status event. The walk ends there, so the second of
// two sheets is never started.
TEST_F(PrintJobTest, StoppingEndsTheWalkAndThePanelLeavesPrinting)
{
    SheetJobSettings settings;
    settings.Sheets = 2;
    SheetJob job(panel, settings);
    int cards = 0;
    bool printingDuringJob = false;
    job.OnCard = [&](const QString&) {
        printingDuringJob = panel.Printing();
        if (++cards == 2)
            job.Stop();
    };
    TImageReport report(50.0);
    job.Run(report);
    EXPECT_EQ(cards, 2);
    EXPECT_EQ(report.Pages().size(), 1u);
    EXPECT_TRUE(printingDuringJob);
    EXPECT_FALSE(panel.Printing());
}

TEST_F(PrintJobTest, PanelLeavesPrintingWhenTheJobFails)
{
    SheetJob job(panel, SheetJobSettings{});
    // The exception leaves Run, yet both the panel and the report are out of printing state
    // afterwards.
    job.OnCard = [](const QString&) { throw std::runtime_error("device lost"); };
    TImageReport report(50.0);
    EXPECT_THROW(job.Run(report), std::runtime_error);
    EXPECT_FALSE(panel.Printing());
    EXPECT_FALSE(report.Printing());
}

// The report outlives its jobs: a job takes its events off it when it ends, however it ends.
TEST_F(PrintJobTest, JobDetachesItsEventsFromTheReport)
{
    // One report serves both a job that succeeds and one that throws. The inner braces end each
    // job before the event handlers are checked.
    TImageReport report(50.0);
    for (const bool fails : {false, true}) {
        {
            SheetJob job(panel, SheetJobSettings{});
            if (fails)
                job.OnCard = [](const QString&) { throw std::runtime_error("device lost"); };
            try {
                job.Run(report);
            } catch (const std::runtime_error&) {
            }
        }
        EXPECT_FALSE(report.OnBeforePrint) << fails;
        EXPECT_FALSE(report.OnPrint) << fails;
    }
}

TEST_F(PrintJobTest, BackgroundFillsTheStandardBoxWhateverTheCardSize)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("art.BMP"));
    // A 70 x 40 red picture saved with an upper-case extension; the job still takes it as a
    // bitmap.
    QImage red(70, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(bmp, "BMP"));

    SheetJobSettings settings;
    settings.Layout.Width = 2.0f;   // a smaller card: the art still covers 3.5 x 2 inches
    settings.Layout.Height = 1.0f;
    settings.BackgroundFile = bmp;
    settings.Selection = PositionSelection(10, false);
    settings.Selection.Set(0, true);
    SheetJob job(panel, settings);
    job.LoadBackGround();
    EXPECT_EQ(job.Background(), SheetJob::BackgroundKind::Bitmap);
    TImageReport report(100.0);
    job.Run(report);
    const QImage& page = report.Pages().at(0);
    // The card at position 0 has its corner at pixel 75, 50, and the background box is 350 x 200
    // pixels from there. Pixel 340, 190 past the corner lies inside that box but outside the 2 x 1
    // card, so it is red. Pixel 360 past the corner lies beyond the box, so it is white.
    EXPECT_EQ(page.pixelColor(75 + 340, 50 + 190).rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.pixelColor(75 + 360, 50 + 100).rgb() & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PrintJobTest, UnreadableBackgroundPrintsCardsWithoutIt)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("broken.bmp"));
    ASSERT_TRUE(testsupport::writeFile(bad, "not a picture"));
    // A file holding text, a file that does not exist, and a .png name each leave the background
    // kind None.
    for (const QString& file : {bad, dir.filePath(QStringLiteral("missing.bmp")), dir.filePath(QStringLiteral("x.png"))}) {
        SheetJobSettings settings;
        settings.BackgroundFile = file;
        SheetJob job(panel, settings);
        job.LoadBackGround();
        EXPECT_EQ(job.Background(), SheetJob::BackgroundKind::None) << file.toStdString();
    }
}

TEST(PrintBottomMarginTest, WarnsOnlyWhenASelectedCardReachesIntoTheMargin)
{
    const TCardLayout layout;   // bottom row from 8.5 to 10.5 inches on an 11 inch sheet
    const PositionSelection all(10, true);
    // The bottom row ends at 10.5 inches, leaving 0.5 inch below it. A margin of 0.667 is larger
    // and warns; a margin of exactly 0.5 does not.
    EXPECT_TRUE(NeedsBottomMarginWarning(layout, all, 0.667));
    EXPECT_FALSE(NeedsBottomMarginWarning(layout, all, 0.5));
    PositionSelection topRows(10, true);
    // Positions 8 and 9 make up the bottom row.
    topRows.Set(8, false);
    topRows.Set(9, false);
    EXPECT_FALSE(NeedsBottomMarginWarning(layout, topRows, 0.667));
    PositionSelection oneBottomCard(10, false);
    oneBottomCard.Set(8, true);   // a lone bottom card is cut off as well
    EXPECT_TRUE(NeedsBottomMarginWarning(layout, oneBottomCard, 0.667));
}

} // namespace
