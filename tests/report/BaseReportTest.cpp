// Tests of the report canvas: inch placement, pens, clip regions, text, paths, pictures, job and status.
#include "ReportTestSupport.h"
#include "report/ImageReport.h"
#include <QLabel>
#include <QPicture>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace reporttest;

namespace {

// Runs one page of drawing on a letter page image at the given dpi and returns it.
QImage DrawPage(const std::function<void(TBaseReport&)>& draw, double dpi = 100,
                const QMarginsF& unprintable = QMarginsF())
{
    // At the default 100 dpi an inch is 100 pixels on this page, so the tests below read inch
    // positions directly as hundreds of pixels.
    TImageReport report(dpi);
    report.SetUnprintableMargins(unprintable);
    report.OnPrint = draw;
    // Execute's result is only checked with EXPECT, so a failed job still reaches the return; just
    // the first page is handed back, and tests needing more pages drive TImageReport themselves.
    EXPECT_TRUE(report.Execute());
    return report.Pages().at(0);
}

// Counts only exact pure red or pure blue, the two colours of the two-pixel picture used below;
// smoothed edge pixels mixed with white are not counted.
int ColouredPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(255, 0, 0) || image.pixel(x, y) == qRgb(0, 0, 255);
    return n;
}

} // namespace

TEST(BaseReportTest, FilledSquareCoversInchesExcludingLastPixel)
{
    const QImage page = DrawPage([](TBaseReport& r) {
        // No pen, so only the brush fill is measured and no outline widens the square.
        r.SetPen(clBlack, Qt::NoPen, 1);
        r.SetBrush(clBlack, Qt::SolidPattern);
        // At 100 dpi this covers pixels 100 to 199 both ways: the edge at 2 inches, pixel 200,
        // stays uncovered.
        r.Rectangle(1, 1, 2, 2);
    });
    EXPECT_EQ(DarkSpanInRow(page, 150), std::make_pair(100, 199));
    EXPECT_EQ(DarkSpanInColumn(page, 150), std::make_pair(100, 199));
}

TEST(BaseReportTest, OutlineRunsThroughFirstAndLastCoveredPixel)
{
    const QImage page = DrawPage([](TBaseReport& r) {
        r.SetPen(clBlack, Qt::SolidLine, 1);
        r.SetBrush(clWhite, Qt::NoBrush);
        // A one-pixel pen with no brush: only the outline shows.
        r.Rectangle(1, 1, 2, 2);
    });
    // The outline runs through the first and last covered pixels, 100 and 199, not 200; the inside
    // at 150 stays white.
    EXPECT_TRUE(IsDark(page, 100, 150));
    EXPECT_TRUE(IsDark(page, 199, 150));
    EXPECT_FALSE(IsDark(page, 101, 150));
    EXPECT_FALSE(IsDark(page, 200, 150));
    EXPECT_FALSE(IsDark(page, 150, 150));
}

TEST(BaseReportTest, UnprintableMarginsMoveDeviceOriginButNotInches)
{
    const QImage page = DrawPage(
        [](TBaseReport& r) {
            // Margins 0.25 and 0.5 inch at 100 dpi put the device origin at paper pixel (25, 50),
            // so 1 inch is device x 100 - 25 = 75 and device y 100 - 50 = 50.
            EXPECT_EQ(r.XI2D(1.0), 75);
            EXPECT_EQ(r.YI2D(1.0), 50);
            EXPECT_DOUBLE_EQ(r.XD2I(75), 1.0);
            r.SetPen(clBlack, Qt::NoPen, 1);
            r.SetBrush(clBlack, Qt::SolidPattern);
            r.Rectangle(1, 1, 2, 2);   // inches: from the paper's corner
            // Device coordinates are offset by the origin: x 275..375 lands on paper 300..399 and
            // y 150..200 on paper 200..249, the last pixel excluded as for inch shapes.
            r.PolygonDevice(QPolygon({QPoint(275, 150), QPoint(375, 150), QPoint(375, 200), QPoint(275, 200)}));
        },
        100, QMarginsF(0.25, 0.5, 0, 0));
    EXPECT_EQ(DarkSpanInRow(page, 150), std::make_pair(100, 199));
    EXPECT_EQ(DarkSpanInRow(page, 220), std::make_pair(300, 399));   // device polygon, paper pixels
    // Column 350 lies right of the inch square (100..199), so only the polygon shows there.
    EXPECT_EQ(DarkSpanInColumn(page, 350), std::make_pair(200, 249));
}

// width is passed to SetPen as given, dpi is the report's resolution and devicePixels is the
// expected PenDeviceWidth.
struct PenCase {
    int width;
    double dpi;
    int devicePixels;
};

class PenWidthTest : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenWidthTest, NegativeIsHundredthsPositiveIsPixelsAtLeastOne)
{
    const PenCase c = GetParam();
    TImageReport report(c.dpi);
    report.SetPen(clBlack, Qt::SolidLine, c.width);
    // Checked on the report before any job runs, so SetPen works outside Execute.
    EXPECT_EQ(report.PenDeviceWidth(), c.devicePixels);
}

INSTANTIATE_TEST_SUITE_P(Widths, PenWidthTest,
                         ::testing::Values(PenCase{-1, 100, 1}, PenCase{-1, 300, 3}, PenCase{-5, 300, 15},
                                           PenCase{-2, 1200, 24}, PenCase{-1, 40, 1}, PenCase{0, 300, 1},
                                           PenCase{1, 300, 1}, PenCase{4, 300, 4}));

TEST(BaseReportTest, ThickNegativePenDrawsItsWidthInHundredths)
{
    const QImage page = DrawPage([](TBaseReport& r) {
        r.SetPen(clBlack, Qt::SolidLine, -10);   // 0.1 inch = 10 pixels at 100 dpi
        r.Line(1, 1, 1, 3);
    });
    // Row 200 is 2 inches down, inside the vertical line from 1 to 3 inches; the 10-pixel band is
    // centred on x = 100 within a pixel.
    const auto span = DarkSpanInRow(page, 200);
    EXPECT_EQ(span.second - span.first + 1, 10);
    EXPECT_NEAR((span.first + span.second) / 2.0, 100, 1);
}

TEST(BaseReportTest, EllipseClipRegionCutsFill)
{
    const QImage page = DrawPage([](TBaseReport& r) {
        // The ellipse is inscribed in the box 100..300 pixels; its centre (200, 200) and the
        // middle of its top (200, 105) lie inside, the box corner near (105, 105) outside.
        r.SelectClip(r.CreateEllipseRegion(1, 1, 3, 3));
        r.SetBrush(clBlack, Qt::SolidPattern);
        // The fill covers 0..499 in device pixels, so only the clip limits what is painted.
        r.FillRectDevice(QRect(0, 0, 500, 500));
        r.ClearClip();
    });
    EXPECT_TRUE(IsDark(page, 200, 200));
    EXPECT_TRUE(IsDark(page, 200, 105));
    EXPECT_FALSE(IsDark(page, 105, 105));   // corner of the box lies outside the ellipse
    EXPECT_FALSE(IsDark(page, 50, 50));
}

TEST(BaseReportTest, RoundRectClipKeepsCornerOut)
{
    const QImage page = DrawPage([](TBaseReport& r) {
        // The expected pixels fit corners of 25-pixel radius: (101, 101) is about 34 pixels from
        // the corner centre (125, 125) and so cut, while (130, 101) and (101, 150) lie on the
        // straight edges past the arcs.
        r.SelectClip(r.CreateRoundRectRegion(1, 1, 3, 2, 0.5, 0.5));
        r.SetBrush(clBlack, Qt::SolidPattern);
        r.FillRectDevice(QRect(0, 0, 500, 500));
    });
    EXPECT_FALSE(IsDark(page, 101, 101));
    EXPECT_TRUE(IsDark(page, 130, 101));
    EXPECT_TRUE(IsDark(page, 101, 150));
}

TEST(BaseReportTest, TextSitsOnItsBaseline)
{
    const QImage page = DrawPage([](TBaseReport& r) {
        // 36 pt at 100 dpi is 36 / 72 * 100 = 50 pixels to the em, so a cap height of 0.716 em is
        // about 36 pixels, putting the top of the H near row 163.
        r.SetFont(QStringLiteral("Arial"), 36);
        r.PrintXY(1, 2, QStringLiteral("H"));
        // TextWidth measures the string in the current font, so two letters must measure wider
        // than one.
        EXPECT_GT(r.TextWidth(QStringLiteral("HH")), r.TextWidth(QStringLiteral("H")));
    }, 100);
    // Column 108 crosses the H's left stem just right of the 1-inch start.
    const auto rows = DarkSpanInColumn(page, 100 + 8);
    EXPECT_NEAR(rows.second, 199, 1);                   // bottom of the H on the baseline at 2 inches
    EXPECT_NEAR(199 - rows.first, 36.0 / 72 * 100 * 0.716, 4);   // cap height of a 36 pt font
    // Row 190, near the baseline, checks the glyph begins no left of the print position.
    EXPECT_GE(DarkSpanInRow(page, 190).first, 100);
}

TEST(BaseReportTest, TextPathClipsFillToLetters)
{
    QImage direct, clipped;
    direct = DrawPage([](TBaseReport& r) {
        r.SetFont(QStringLiteral("Arial"), 48);
        // 48 pt at 100 dpi is about 67 pixels to the em; row 180 crosses the I's stem above its
        // baseline at row 200.
        r.PrintXY(1, 2, QStringLiteral("I"));
    });
    clipped = DrawPage([](TBaseReport& r) {
        r.SetFont(QStringLiteral("Arial"), 48);
        r.BeginPath();
        r.PrintXY(1, 2, QStringLiteral("I"));
        r.EndPath();
        r.SelectClipPath();
        r.SetBrush(clBlack, Qt::SolidPattern);
        r.FillRectDevice(QRect(0, 0, 400, 400));
        r.ClearClip();
    });
    const auto a = DarkSpanInRow(direct, 180);
    const auto b = DarkSpanInRow(clipped, 180);
    ASSERT_GE(a.first, 0);
    // The fill clipped to the letter's path must cover the same stem columns as printing the
    // letter, within a pixel.
    EXPECT_NEAR(b.first, a.first, 1);
    EXPECT_NEAR(b.second, a.second, 1);
    // Outside the letter the full-page fill is cut away, so x = 50 stays white.
    EXPECT_FALSE(IsDark(clipped, 50, 180));
}

// Letters filled with a picture look like the picture clipped to the letters' outlines, and nothing of
// them shows outside the picture's rectangle.
TEST(BaseReportTest, TextFilledWithAPictureMatchesThePictureClippedToTheLetters)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    // The picture's two pixels stretch over x 100..399: red on 100..249, blue on 250..399, while
    // sixteen 72-pt letters run well past x = 400.
    const QRect area(100, 100, 300, 150);   // ends before the last letters
    const auto text = [](TBaseReport& r) {
        r.SetFont(QStringLiteral("Arial"), 72);
        // Transparent text keeps any background box from painting the white outside the letters.
        r.SetTransparentText(true);
    };
    const QImage filled = DrawPage([&](TBaseReport& r) {
        text(r);
        r.PrintXYFilled(1, 2, QStringLiteral("IIIIIIIIIIIIIIII"), picture, area);
    });
    const QImage clipped = DrawPage([&](TBaseReport& r) {
        text(r);
        r.BeginPath();
        r.PrintXY(1, 2, QStringLiteral("IIIIIIIIIIIIIIII"));
        r.EndPath();
        r.SelectClipPath();
        r.StretchDrawDevice(area, picture);
        r.ClearClip();
    });
    // Pure colours must agree; the letters' edges may be smoothed differently.
    const auto pure = [](QRgb p) { return p == qRgb(255, 0, 0) || p == qRgb(0, 0, 255); };
    int red = 0, blue = 0, disagreeing = 0;
    for (int y = 100; y < 260; ++y)
        for (int x = 90; x < 700; ++x) {
            const QRgb a = filled.pixel(x, y), b = clipped.pixel(x, y);
            red += a == qRgb(255, 0, 0);
            blue += a == qRgb(0, 0, 255);
            disagreeing += pure(a) && pure(b) && a != b;
            // area.right() is 399; one extra column of smoothing is allowed, so from x = 401 on
            // the filled page must be plain white.
            if (x > area.right() + 1) {
                ASSERT_EQ(a, qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    EXPECT_GT(red, 2000);
    EXPECT_GT(blue, 2000);
    EXPECT_LT(disagreeing, 80);   // at most the one column where the picture's halves meet
    // The whole clipped page is counted against the scanned window, allowing a fifth either way
    // for edge smoothing.
    EXPECT_NEAR(red + blue, ColouredPixels(clipped), (red + blue) / 5);
}

// A path is kept where its text was printed, however far from the page corner, and figures added to it
// keep their own place.
TEST(BaseReportTest, StrokedPathsOfTextAndFiguresLieWhereTheyWereDrawn)
{
    const QImage direct = DrawPage([](TBaseReport& r) {
        r.SetFont(QStringLiteral("Arial"), 48);
        // At 100 dpi the letter starts near x = 350 with its baseline at row 400; row 380 crosses
        // its stem.
        r.PrintXY(3.5, 4, QStringLiteral("I"));
    });
    const QImage stroked = DrawPage([](TBaseReport& r) {
        r.SetFont(QStringLiteral("Arial"), 48);
        r.SetPen(clBlack, Qt::SolidLine, 1);
        r.BeginPath();
        r.PrintXY(3.5, 4, QStringLiteral("I"));
        // The rectangle joins the same path as the text and is stroked with it.
        r.Rectangle(1, 1, 2, 2);
        r.EndPath();
        r.StrokePath();
    });
    const auto letter = DarkSpanInRow(direct, 380);
    const auto outline = DarkSpanInRow(stroked, 380);
    ASSERT_GE(letter.first, 350);
    // Stroking the text's path outlines the letter where it was printed, within a pixel of its
    // filled edges.
    EXPECT_NEAR(outline.first, letter.first, 1);
    EXPECT_NEAR(outline.second, letter.second, 1);
    EXPECT_EQ(DarkSpanInRow(stroked, 150).first, 100);   // the rectangle's left edge at 1 inch
}

TEST(BaseReportTest, StretchedBitmapFillsInchRectangle)
{
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    // The 2 by 2 bitmap stretches to x 100..199 and, 1 to 1.5 inches down, y 100..149.
    const QImage page = DrawPage([&](TBaseReport& r) { r.StretchDraw(1, 1, 2, 1.5, bitmap); });
    EXPECT_EQ(DarkSpanInRow(page, 120), std::make_pair(100, 199));
    EXPECT_EQ(DarkSpanInColumn(page, 150), std::make_pair(100, 149));
}

TEST(BaseReportTest, ScreenPictureStretchesIntoInchRectangle)
{
    // A 96 x 48 picture recorded at screen resolution, filled completely, stretched to 1 x 0.5 inch.
    QPicture picture;
    {
        QPainter p(&picture);
        p.fillRect(QRect(0, 0, 96, 48), Qt::black);
    }
    for (double dpi : {100.0, 300.0}) {
        const QImage page = DrawPage([&](TBaseReport& r) {
            // The picture's 96 by 48 units are mapped onto the 1 by 0.5 inch rectangle whatever
            // the page dpi.
            r.StretchDrawPicture(1, 1, 2, 1.5, picture, QSizeF(96, 48));
        }, dpi);
        // At 100 dpi the row is 125 with the span 100..199; at 300 dpi row 375 and 300..599.
        const auto row = DarkSpanInRow(page, int(1.25 * dpi));
        EXPECT_NEAR(row.first, dpi, 1) << dpi;
        EXPECT_NEAR(row.second, 2 * dpi - 1, 1) << dpi;
        const auto column = DarkSpanInColumn(page, int(1.5 * dpi));
        // The bottom lands at 1.5 inches less a pixel: 149 at 100 dpi, 449 at 300.
        EXPECT_NEAR(column.second, 1.5 * dpi - 1, 1) << dpi;
    }
}

TEST(BaseReportTest, PaperCodesAndOrientation)
{
    TImageReport report;
    // Paper code 1 gives 8.5 by 11 inches and code 9 gives about 8.27 by 11.69.
    ASSERT_TRUE(report.SetPaperSize(1));
    EXPECT_NEAR(report.PageWidth(), 8.5, 1e-9);
    EXPECT_NEAR(report.PageHeight(), 11.0, 1e-9);
    ASSERT_TRUE(report.SetPaperSize(9));
    EXPECT_NEAR(report.PageWidth(), 8.27, 0.01);
    EXPECT_NEAR(report.PageHeight(), 11.69, 0.01);
    // Landscape swaps width and height of the current paper.
    report.SetOrientation(poLandscape);
    EXPECT_NEAR(report.PageWidth(), 11.69, 0.01);
    // Code 3 is refused and the previous paper stays: the landscape height is still 8.27.
    EXPECT_FALSE(report.SetPaperSize(3));
    EXPECT_NEAR(report.PageHeight(), 8.27, 0.01);
}

TEST(BaseReportTest, JobRunsEventsInOrderAndCountsPages)
{
    // 20 dpi keeps the page images small; only the page count and shape are checked.
    TImageReport report(20);
    QStringList calls;
    report.OnBeforePrint = [&](TBaseReport& r) {
        calls << QStringLiteral("before");
        r.SetOrientation(poLandscape);   // still allowed here
    };
    report.OnPrint = [&](TBaseReport& r) {
        calls << QStringLiteral("print");
        // Execute from inside a running job returns false and leaves the job going.
        EXPECT_FALSE(r.Execute());   // no second job while one runs
        r.NewPage();
        r.NewPage();
        // Execute starts on page 1, so two NewPage calls reach page 3.
        EXPECT_EQ(r.CurrentPage(), 3);
    };
    report.OnAfterPrint = [&](TBaseReport&) { calls << QStringLiteral("after"); };
    ASSERT_TRUE(report.Execute());
    EXPECT_EQ(calls, QStringList({"before", "print", "after"}));
    ASSERT_EQ(report.Pages().size(), 3u);
    // The landscape set in OnBeforePrint shows in the page images: wider than tall.
    EXPECT_GT(report.Pages()[0].width(), report.Pages()[0].height());
    EXPECT_FALSE(report.Printing());
}

TEST(BaseReportTest, AbortStopsNewPagesAndErrorsEndTheJob)
{
    TImageReport report(20);
    report.OnPrint = [](TBaseReport& r) {
        // After Abort, NewPage adds no page and Execute still reports success with Aborted set.
        r.Abort();
        r.NewPage();
    };
    ASSERT_TRUE(report.Execute());
    EXPECT_TRUE(report.Aborted());
    EXPECT_EQ(report.Pages().size(), 1u);

    report.OnPrint = [](TBaseReport&) { throw std::runtime_error("drawing failed"); };
    // An exception from OnPrint leaves Execute uncaught, yet Printing is cleared afterwards.
    EXPECT_THROW(report.Execute(), std::runtime_error);
    EXPECT_FALSE(report.Printing());
    report.OnPrint = nullptr;
    // With no OnPrint the job still runs, and Aborted is reset from the earlier job.
    EXPECT_TRUE(report.Execute());   // the report is usable again
    EXPECT_FALSE(report.Aborted());
}

TEST(BaseReportTest, StatusFillsPlaceholdersAndBreaksLines)
{
    TImageReport report(20);
    QLabel label;
    report.StatusLabel = &label;
    // %p is the page number, %0 and %1 index StatusText, %% is a literal percent and \r separates
    // lines.
    report.StatusFormat = QStringLiteral("Printing Page %p\r%0\r%1 100%%");
    report.StatusText = QStringList({QStringLiteral("one"), QStringLiteral("two")});
    report.OnPrint = [](TBaseReport& r) { r.NewPage(); };
    QStringList seen;
    QObject::connect(&report, &TBaseReport::StatusChanged, [&](const QString& s) { seen << s; });
    report.Execute();
    EXPECT_EQ(report.StatusString(), QStringLiteral("Printing Page 2\rone\rtwo 100%"));
    // The label shows \r as a line break \n; StatusString keeps \r.
    EXPECT_EQ(label.text(), QStringLiteral("Printing Page 2\none\ntwo 100%"));
    // StatusChanged is first emitted for page 1, before NewPage moves to page 2.
    EXPECT_EQ(seen.first(), QStringLiteral("Printing Page 1\rone\rtwo 100%"));
    report.StatusText.clear();
    report.StatusFormat = QStringLiteral("%1|%9|%x");
    // With StatusText empty, %1 and %9 become empty, while %x is not a placeholder and stays as
    // written.
    EXPECT_EQ(report.StatusString(), QStringLiteral("||%x"));
}
