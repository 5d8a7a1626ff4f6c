// Tests of the sheet walk on a real report: outline pages painted into images, landscape pages and copies.
#include "printing/ReportSheetSurface.h"
#include "report/ImageReport.h"
#include <gtest/gtest.h>

namespace {
// Runs a sheet job on a 100 dpi image report.
std::vector<QImage> RunJob(const SheetPainter& painter, int sheets, TImageReport& report)
{
    // Sheets is captured by reference, so the page count that PrepareJob returns here is the count
    // PaintJob uses in OnPrint.
    report.OnBeforePrint = [&](TBaseReport& r) {
        sheets = ReportSheetSurface::PrepareJob(r, painter.Geometry().Rotated, sheets, false);
    };
    report.OnPrint = [&](TBaseReport& r) {
        // With the margins at zero, the geometry's inches are measured from the paper edge, so
        // 4.25 inches is pixel 425 at 100 dpi.
        r.MarginLeft = 0;
        r.MarginTop = 0;
        ReportSheetSurface surface(r);
        painter.PaintJob(surface, sheets, SheetCallbacks{});
    };
    report.Execute();
    return report.Pages();
}
} // namespace

TEST(ReportSheetSurface, OutlinePagesLandWhereTheGeometrySays)
{
    TImageReport report(100.0);
    // After this call the pages come out 850 x 1100 pixels at 100 dpi.
    report.SetPaperSize(1);
    const SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, false), PositionSelection(10),
                               SheetMode::Outline);
    const std::vector<QImage> pages = RunJob(painter, 2, report);
    ASSERT_EQ(pages.size(), 2u);
    const QImage& page = pages[1];
    EXPECT_EQ(page.size(), QSize(850, 1100));
    // Row 1, column 1 starts at 4.25, 2.5 inches.
    EXPECT_EQ(page.pixelColor(425, 300), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(500, 250), QColor(Qt::black));
    // Pixel 74, 49 lies one pixel above and left of card 0's corner at 75, 50.
    EXPECT_EQ(page.pixelColor(74, 49), QColor(Qt::white));
}

TEST(ReportSheetSurface, RotatedCardsGoOnALandscapePage)
{
    TImageReport report(100.0);
    report.SetPaperSize(1);
    const SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, true), PositionSelection(10),
                               SheetMode::Outline);
    const std::vector<QImage> pages = RunJob(painter, 1, report);
    ASSERT_EQ(pages.size(), 1u);
    // The page is landscape, with width and height swapped.
    EXPECT_EQ(pages[0].size(), QSize(1100, 850));
    // Column 0 of row 0 lies at the bottom: x 0.5, y 8.5 - 0.75 - 3.5.
    EXPECT_EQ(pages[0].pixelColor(60, 425), QColor(Qt::black));
    EXPECT_EQ(pages[0].pixelColor(100, 774), QColor(Qt::black));
}

TEST(ReportSheetSurface, PrepareJobLetsADriverMakeTheCopies)
{
    struct CopyingReport : TImageReport {
        int MaxCopies() const override { return 99; }
    };
    CopyingReport copying;
    // A report whose driver copies returns one page and takes the three sheets as copies. A plain
    // report gets three pages and one copy, and is switched to landscape for rotated cards.
    EXPECT_EQ(ReportSheetSurface::PrepareJob(copying, false, 3, true), 1);
    EXPECT_EQ(copying.Copies(), 3);
    TImageReport plain;
    EXPECT_EQ(ReportSheetSurface::PrepareJob(plain, true, 3, true), 3);
    EXPECT_EQ(plain.Copies(), 1);
    EXPECT_EQ(plain.Orientation(), poLandscape);
}
