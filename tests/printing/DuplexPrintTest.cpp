// Two-sided printing: where backs land for each flip, the back offset and its preferences, the interleaved
// sheet walk (positions, sides, preview, PDF pages), and the alignment test.
#include "objects/CardObjects.h"
#include "objects/text/TextLabel.h"
#include "platform/Profile.h"
#include "printing/AlignmentTest.h"
#include "printing/DuplexGeometry.h"
#include "printing/SheetJob.h"
#include "report/ImageReport.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// 3 across (an odd count), 2 down, left margin 0.3 and right margin 2.7 on letter paper.
TCardLayout Asymmetric()
{
    // Columns start at 0.3, 2.9 and 5.5, so the last card ends at 7.5. Rows start at 0.7 and 2.5,
    // so the last row ends at 4.0.
    TCardLayout layout;
    layout.Width = 2.0f;
    layout.Height = 1.5f;
    layout.Across = 3;
    layout.Down = 2;
    layout.LeftMargin = 0.3f;
    layout.TopMargin = 0.7f;
    layout.HPitch = 2.6f;
    layout.VPitch = 1.8f;
    return layout;
}

// The float layout values (0.3f and the like) are not exact in double, so each coordinate is
// compared within 1e-6.
void ExpectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

void ExpectPoint(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
}

struct MirrorCase {
    bool rotated;   // a turned card on a landscape page 11 x 8.5
    DuplexFlip flip;
    int index;      // row x Across + column
    QRectF front;
    QRectF back;
};

class MirrorTest : public ::testing::TestWithParam<MirrorCase> {};

// For example, a portrait long-edge back has x' = 8.5 - 0.3 - 2 = 6.2, and a short-edge back has
// y' = 11 - 0.7 - 1.5 = 8.8. Turned, column 0 sits at y 5.6 on the 8.5 inch height, so its
// long-edge back is at 8.5 - 5.6 - 2 = 0.9.
TEST_P(MirrorTest, BackLandsBehindItsFrontAroundTheSheetsCentre)
{
    const MirrorCase& c = GetParam();
    const SheetGeometry geometry(Asymmetric(), PrinterNudges(), c.rotated);
    const QSizeF page = c.rotated ? QSizeF(11.0, 8.5) : QSizeF(8.5, 11.0);
    // With Across = 3, index / 3 is the row and index % 3 the column. The page height passed
    // depends on orientation: 11 upright, 8.5 turned.
    const CardPlacement front = geometry.Placement(c.index / 3, c.index % 3, page.height());
    ExpectRect(front.Card, c.front);
    // A zero offset means only the mirroring moves the back.
    const CardPlacement back = DuplexGeometry(c.flip, BackOffset(), page).Behind(front);
    ExpectRect(back.Card, c.back);
    // Behind keeps the position's index, so a back can be paired with its front.
    EXPECT_EQ(back.Index, c.index);
    // The back's art sits at its own card's corner, in the front's box size.
    ExpectRect(back.Background, QRectF(c.back.topLeft(), front.Background.size()));
}

// Long edge: columns mirror (x on a portrait page, y on a landscape one); short edge: rows mirror.
INSTANTIATE_TEST_SUITE_P(
    Flips, MirrorTest,
    ::testing::Values(
        MirrorCase{false, DuplexFlip::LongEdge, 0, {0.3, 0.7, 2, 1.5}, {6.2, 0.7, 2, 1.5}},
        MirrorCase{false, DuplexFlip::LongEdge, 5, {5.5, 2.5, 2, 1.5}, {1.0, 2.5, 2, 1.5}},
        MirrorCase{false, DuplexFlip::Manual, 1, {2.9, 0.7, 2, 1.5}, {3.6, 0.7, 2, 1.5}},
        MirrorCase{false, DuplexFlip::ShortEdge, 0, {0.3, 0.7, 2, 1.5}, {0.3, 8.8, 2, 1.5}},
        MirrorCase{false, DuplexFlip::ShortEdge, 5, {5.5, 2.5, 2, 1.5}, {5.5, 7.0, 2, 1.5}},
        MirrorCase{true, DuplexFlip::LongEdge, 0, {0.7, 5.6, 1.5, 2}, {0.7, 0.9, 1.5, 2}},
        MirrorCase{true, DuplexFlip::LongEdge, 5, {2.5, 0.4, 1.5, 2}, {2.5, 6.1, 1.5, 2}},
        MirrorCase{true, DuplexFlip::ShortEdge, 0, {0.7, 5.6, 1.5, 2}, {8.8, 5.6, 1.5, 2}},
        MirrorCase{true, DuplexFlip::ShortEdge, 5, {2.5, 0.4, 1.5, 2}, {7.0, 0.4, 1.5, 2}}));

TEST(BackOffsetTest, MovesTheBackInThePortraitSheetsFrame)
{
    const BackOffset offset{2, -1};   // 2/32 right, 1/32 up on the upright back
    // The unit is 1/32 inch: 2/32 = 0.0625 and -1/32 = -0.03125.
    EXPECT_EQ(offset.OnPage(false), QPointF(0.0625, -0.03125));
    // On a landscape page (left edge along the sheet's top): the sheet's right is the page's up, its down the page's right.
    EXPECT_EQ(offset.OnPage(true), QPointF(-0.03125, -0.0625));
    const DuplexGeometry duplex(DuplexFlip::LongEdge, offset, QSizeF(8.5, 11));
    // Mirroring a point reflects it alone, 8.5 - 1 = 7.5, with no card width taken off, and then
    // the offset is added.
    EXPECT_EQ(duplex.Behind(QPointF(1, 1)), QPointF(7.5 + 0.0625, 1 - 0.03125));
}

TEST(BackOffsetTest, RemembersEachPrinterUnderAKeyThatSurvivesItsName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("QLF.INI"));
    Profile prefs(file);
    // Brackets, '=', ';', surrounding spaces, non-ASCII text and an empty name are each chosen to
    // break ini syntax if stored raw.
    const QStringList printers{QStringLiteral("HP LaserJet [2]"), QStringLiteral("a=b;c"), QStringLiteral(" [Printer] "),
                               QStringLiteral("Ünïcode \u5370"), QString()};
    for (int i = 0; i < printers.size(); ++i)
        BackOffset{i + 1, -(i + 1)}.Write(prefs, printers[i]);
    const Profile again(file);
    for (int i = 0; i < printers.size(); ++i)
        EXPECT_EQ(BackOffset::Read(again, printers[i]), (BackOffset{i + 1, -(i + 1)})) << printers[i].toStdString();
    // Keys are percent-encoded, so "hp laserjet [2]" becomes "hp%20laserjet%20%5B2%5D". This
    // matches the stored key because ini lookup ignores case.
    EXPECT_EQ(BackOffset::Read(again, QStringLiteral("hp laserjet [2]")), (BackOffset{1, -1}));   // queue names ignore case
    EXPECT_EQ(BackOffset::Read(again, QStringLiteral("Other")), BackOffset());
    const ProfileText text = ProfileText::Parse(testsupport::readFile(file));
    EXPECT_EQ(text.Sections(), QStringList{QStringLiteral("Back Offset")});
    // Each printer is stored as two keys in the one "Back Offset" section: 5 printers give 10
    // keys.
    EXPECT_EQ(text.Keys(QStringLiteral("Back Offset")).size(), 2 * printers.size());
    EXPECT_EQ(BackOffset::Key(QStringLiteral("HP LaserJet [2]"), QStringLiteral("Vertical")),
              QStringLiteral("HP%20LaserJet%20%5B2%5D.Vertical"));
}

TEST(BackBottomMarginTest, AShortEdgeFlipWarnsForTheTopRowsBacks)
{
    TCardLayout layout;   // 2 x 5: rows from 0.5 to 10.5 inches on an 11 inch sheet
    PositionSelection topRow(10, false);
    topRow.Set(0, true);
    EXPECT_FALSE(NeedsBottomMarginWarning(layout, topRow, 0.667, DuplexFlip::LongEdge));
    // A short-edge flip puts the top row's back at 11 - 0.5 - 2 = 8.5. That leaves 0.5 below it,
    // under 0.667, so a warning is raised.
    EXPECT_TRUE(NeedsBottomMarginWarning(layout, topRow, 0.667, DuplexFlip::ShortEdge));   // its back ends at 10.5
    layout.TopMargin = 0.75f;
    // With TopMargin 0.75 the back ends at 10.25, leaving 0.75, so no warning.
    EXPECT_FALSE(NeedsBottomMarginWarning(layout, topRow, 0.667, DuplexFlip::ShortEdge));
    // Exactly 0.5 against a limit of 0.5 does not warn, so only a margin strictly below the limit
    // triggers one.
    EXPECT_FALSE(NeedsBottomMarginWarning(TCardLayout(), topRow, 0.5, DuplexFlip::ShortEdge));
}

// ---- The sheet walk on a report

class TwoSidedJobTest : public ::testing::Test {
protected:
    // Card object types are registered once for the whole suite, before any panel or label is
    // built.
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void SetUp() override
    {
        // Both panels are children of owner and are deleted with it, so the test frees neither
        // pointer.
        front = new TGBusinessCardPanel32(&owner);
        back = new TGBusinessCardPanel32(&owner);
        for (TGBusinessCardPanel32* panel : {front, back})
            panel->resize(192, 144);   // the layout's 2 x 1.5 inch card at zoom 1
    }
    // Each card side gets a label: the front's on the left half of the card, the back's on the right half.
    void AddLabels()
    {
        AddLabel(front, QStringLiteral("Front"), 4);
        AddLabel(back, QStringLiteral("Back"), 100);
    }
    // Labels are parented to owner and placed on the panel. The front's, at 4..92, lies in the
    // 0..96 left half of the 192-pixel card; the back's, at 100..188, lies in the right half.
    void AddLabel(TGBusinessCardPanel32* panel, const QString& caption, int left)
    {
        auto* label = new TGPLabel(&owner);
        label->SetParentPanel(panel);
        label->Font().SetSize(20);
        label->SetBounds(left, 40, 88, 60);
        label->SetCaption(caption);
        label->Loaded();
    }
    // All six positions are selected. Flip and Sides keep their defaults, which the test at 836
    // shows print both sides with a long-edge flip.
    SheetJobSettings Settings(int sheets) const
    {
        SheetJobSettings settings;
        settings.Layout = Asymmetric();
        settings.Selection = PositionSelection(6, true);
        settings.Sheets = sheets;
        settings.BackPanel = back;
        return settings;
    }
    struct Walk {
        std::vector<std::pair<int, QPointF>> fronts, backs;   // page, corner
        QStringList statuses;
    };
    // Each callback records the report's current page. The back panel must report Printing during
    // back callbacks, and neither panel may still be printing once Run returns.
    Walk Run(TBaseReport& report, const SheetJobSettings& settings)
    {
        Walk walk;
        SheetJob job(*front, settings);
        job.OnCard = [&walk](const QString& s) { walk.statuses << s; };
        job.OnCardPrinted = [&](QPointF c) { walk.fronts.emplace_back(report.CurrentPage(), c); };
        job.OnBackCardPrinted = [&](QPointF c) {
            EXPECT_TRUE(back->Printing());
            walk.backs.emplace_back(report.CurrentPage(), c);
        };
        job.LoadBackGround();
        EXPECT_TRUE(job.Run(report));
        EXPECT_FALSE(front->Printing());
        EXPECT_FALSE(back->Printing());
        return walk;
    }

    QWidget owner;
    TGBusinessCardPanel32* front = nullptr;
    TGBusinessCardPanel32* back = nullptr;
};

// x' = 8.5 - x - 2 for the asymmetric layout's 2 inch cards on letter paper.
QPointF LongEdgeBack(QPointF front) { return QPointF(8.5 - front.x() - 2.0, front.y()); }

TEST_F(TwoSidedJobTest, EverySheetIsFollowedByItsBackWithEachCardBehindItsFront)
{
    TImageReport report(20.0);
    const Walk walk = Run(report, Settings(3));
    EXPECT_EQ(report.Pages().size(), 6u);
    ASSERT_EQ(walk.fronts.size(), 18u);
    ASSERT_EQ(walk.backs.size(), 18u);
    for (size_t i = 0; i < walk.fronts.size(); ++i) {
        // Sheet i / 6 puts fronts on the odd pages 1, 3, 5 and backs on the page right after each.
        EXPECT_EQ(walk.fronts[i].first, int(i / 6) * 2 + 1);
        EXPECT_EQ(walk.backs[i].first, int(i / 6) * 2 + 2);
        ExpectPoint(walk.backs[i].second, LongEdgeBack(walk.fronts[i].second));
    }
    // The statuses show that all six fronts come before the first back of that sheet.
    EXPECT_EQ(walk.statuses.mid(5, 3), (QStringList{"Card 6", "Back of card 1", "Back of card 2"}));
}

TEST_F(TwoSidedJobTest, OnlyPositionsWhoseFrontPrintedGetABack)
{
    SheetJobSettings settings = Settings(1);
    settings.Selection = PositionSelection(6, false);
    for (int index : {0, 4, 5})
        settings.Selection.Set(index, true);
    settings.Flip = DuplexFlip::ShortEdge;
    TImageReport report(20.0);
    const Walk walk = Run(report, settings);
    ASSERT_EQ(walk.backs.size(), 3u);
    // Index 4 is row 1, column 1 at (2.9, 2.5); a short-edge flip keeps x and moves y to 11 - 2.5
    // - 1.5 = 7.0.
    const std::vector<QPointF> expected{{0.3, 11 - 0.7 - 1.5}, {2.9, 11 - 2.5 - 1.5}, {5.5, 11 - 2.5 - 1.5}};
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectPoint(walk.backs[i].second, expected[i]);
}

TEST_F(TwoSidedJobTest, ManualRunsPrintFrontsThenBacksAndNeverLeaveSheetsToTheDriver)
{
    struct Case {
        SheetSides sides;
        size_t fronts, backs;
    };
    for (const Case& c : {Case{SheetSides::FrontsOnly, 12, 0}, Case{SheetSides::BacksOnly, 0, 12}}) {
        SheetJobSettings settings = Settings(2);
        settings.Flip = DuplexFlip::Manual;
        settings.Sides = c.sides;
        TImageReport report(20.0);
        const Walk walk = Run(report, settings);
        EXPECT_EQ(report.Pages().size(), 2u);
        EXPECT_EQ(walk.fronts.size(), c.fronts);
        EXPECT_EQ(walk.backs.size(), c.backs);
        if (!walk.backs.empty())
            ExpectPoint(walk.backs[6].second, LongEdgeBack(QPointF(0.3, 0.7)));
    }
    // A driver that could repeat one page still gets every page: fronts and backs alternate.
    class CopyingReport : public TImageReport {
    public:
        using TImageReport::TImageReport;
        // The driver claims it can repeat a page, but the expectations require six separate pages
        // and one copy.
        int MaxCopies() const override { return 99; }
    } copying(20.0);
    Run(copying, Settings(3));
    EXPECT_EQ(copying.Pages().size(), 6u);
    EXPECT_EQ(copying.Copies(), 1);
}

TEST_F(TwoSidedJobTest, StoppingOnABackPageEndsTheJobAndBothSidesLeavePrinting)
{
    SheetJob job(*front, Settings(3));
    int backs = 0;
    job.OnBackCardPrinted = [&](QPointF) {
        if (++backs == 2)
            job.Stop();
    };
    TImageReport report(20.0);
    job.Run(report);
    // Stopping at the second back ends the job on that back page, so only sheet one's front and
    // back are produced.
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(report.Pages().size(), 2u);
    EXPECT_FALSE(front->Printing());
    EXPECT_FALSE(back->Printing());
}

TEST_F(TwoSidedJobTest, PreviewShowsAFrontPageThenABackPage)
{
    SheetJobSettings settings = Settings(2);
    settings.ToPrinter = false;
    TImageReport report(20.0);
    const Walk walk = Run(report, settings);
    EXPECT_EQ(report.Pages().size(), 4u);
    ASSERT_EQ(walk.backs.size(), 2u);
    // In preview, the second front is on page 3 and there are only two backs for two sheets, one
    // per back page.
    EXPECT_EQ(walk.fronts[1].first, 3);
    EXPECT_EQ(walk.backs[1].first, 4);
    ExpectPoint(walk.backs[0].second, LongEdgeBack(QPointF(0.3, 0.7)));
}

// Ink of a page rendered at `dpi` within an inch rectangle.
int Ink(const QImage& page, const QRectF& inches, double dpi)
{
    int dark = 0;
    // Inches become pixels by truncation. QRect's bottom() and right() are inclusive, so the loops
    // cover exactly width x height pixels.
    const QRect r(int(inches.left() * dpi), int(inches.top() * dpi), int(inches.width() * dpi), int(inches.height() * dpi));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// pdftoppm must be on the PATH. Both flips write the same PDF file, but each renders into its own
// folder so the page images do not mix.
TEST_F(TwoSidedJobTest, PdfInterleavesFrontAndBackPagesWithEveryBackMirrored)
{
    AddLabels();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    for (const DuplexFlip flip : {DuplexFlip::LongEdge, DuplexFlip::ShortEdge}) {
        TReportPrinter printer;
        printer.OutputFileName = pdf;
        SheetJobSettings settings = Settings(3);
        settings.Flip = flip;
        Run(printer, settings);
        const QString pages = dir.filePath(flip == DuplexFlip::LongEdge ? QStringLiteral("long") : QStringLiteral("short"));
        ASSERT_TRUE(QDir().mkpath(pages));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
                                                 pages + QStringLiteral("/page")});
        ASSERT_TRUE(render.waitForFinished(60000));
        const QStringList pngs = QDir(pages).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        ASSERT_EQ(pngs.size(), 6);
        const SheetGeometry geometry(Asymmetric(), PrinterNudges(), false);
        const DuplexGeometry duplex(flip, BackOffset(), QSizeF(8.5, 11));
        for (int p = 0; p < 6; ++p) {
            const QImage page(pages + QLatin1Char('/') + pngs[p]);
            for (const CardPlacement& card : geometry.Placements(PositionSelection(6, true), 11.0)) {
                // Pages 2, 4 and 6 are backs.
                const bool isBack = p % 2 == 1;
                const QRectF where = isBack ? duplex.Behind(card).Card : card.Card;
                const QRectF left(where.topLeft(), QSizeF(where.width() / 2, where.height()));
                const QRectF right = left.translated(where.width() / 2, 0);
                // Backs move to the mirrored position, but their art is drawn unmirrored, so the
                // back label stays in the right half of its card and the front label in the left.
                EXPECT_GT(Ink(page, isBack ? right : left, 40), 20) << "page " << p + 1 << " card " << card.Index;
                EXPECT_EQ(Ink(page, isBack ? left : right, 40), 0) << "page " << p + 1 << " card " << card.Index;
            }
        }
    }
}

// ---- The alignment test

class LineSurface : public SheetSurface {
public:
    // A fake surface that counts pages (the first is already open) and records crosshair centres;
    // outlines are ignored.
    double PageHeight() const override { return 11.0; }
    double PageWidth() const override { return 8.5; }
    void NewPage() override { ++pages; }
    void OutlineCard(const QRectF&) override {}
    void PreviewOutline(const QRectF&) override {}
    void Lines(const std::vector<QLineF>& lines) override
    {
        // A crosshair starts with its horizontal arm; the rulers start with a line along the whole top.
        if (lines.front().length() < 1.0)
            centres.emplace_back(pages, lines.front().center());
    }
    int pages = 1;
    std::vector<std::pair<int, QPointF>> centres;
};

TEST(AlignmentTestPage, FrontCrosshairsAtTheCardCentresAndBackOnesMirroredAndOffset)
{
    for (const bool rotated : {false, true}) {
        const SheetGeometry geometry(Asymmetric(), PrinterNudges(), rotated);
        LineSurface surface;
        // The offset {4, 2} is 0.125 right and 0.0625 down on the back.
        const BackSheet back{DuplexFlip::LongEdge, BackOffset{4, 2}, SheetSides::Both};
        EXPECT_TRUE(AlignmentTest::Paint(surface, geometry, back, SheetCallbacks()));
        EXPECT_EQ(surface.pages, 2);
        ASSERT_EQ(surface.centres.size(), 12u);
        // The first card's centre on the portrait sheet: (0.3 + 1, 0.7 + 0.75). Turned, the landscape page's
        // column 0 lies along the sheet's left edge, a pitch (2.6) less the card (2) from the margin.
        const QPointF centre = surface.centres[0].second;
        EXPECT_NEAR(centre.x(), rotated ? 1.9 : 1.3, 1e-6) << rotated;
        EXPECT_NEAR(centre.y(), 1.45, 1e-6) << rotated;
        for (size_t i = 0; i < 6; ++i) {
            const auto [page, front] = surface.centres[i];
            const auto [backPage, behind] = surface.centres[i + 6];
            EXPECT_EQ(page, 1);
            EXPECT_EQ(backPage, 2);
            // A centre is reflected as a point, 8.5 - x, and then offset. This holds turned too,
            // because the offset stays in the sheet's frame.
            EXPECT_NEAR(behind.x(), 8.5 - front.x() + 0.125, 1e-6);
            EXPECT_NEAR(behind.y(), front.y() + 0.0625, 1e-6);
        }
    }
}

TEST(AlignmentTestPage, RulersTickEveryThirtySecondAndNumberTheInches)
{
    const AlignmentTest::Rulers rulers = AlignmentTest::EdgeRulers(QSizeF(8.5, 11));
    // Two base lines, 8.5 x 32 + 1 ticks across and 11 x 32 + 1 down.
    EXPECT_EQ(rulers.Ticks.size(), 2u + 273u + 353u);
    // The numbers are inches 1 to 8 across and 1 to 11 down, starting with "1".
    EXPECT_EQ(rulers.Numbers.size(), 8u + 11u);
    EXPECT_EQ(rulers.Numbers.front().second, QStringLiteral("1"));
    // The two base lines come first, so Ticks[2 + step] is the top ruler's tick at step/32 inch.
    const auto tick = [&](int step) { return rulers.Ticks[2 + size_t(step)].length(); };
    EXPECT_LT(tick(1), tick(4));
    EXPECT_LT(tick(4), tick(8));
    // Ticks grow at each eighth, quarter and whole inch.
    EXPECT_LT(tick(8), tick(32));
}

TEST_F(TwoSidedJobTest, AlignmentTestIsAPortraitFrontAndBackWithoutCards)
{
    front->SetVerticalCard(true);
    AddLabels();
    SheetJobSettings settings = Settings(5);
    settings.AlignmentTest = true;
    TImageReport report(20.0);
    const Walk walk = Run(report, settings);
    // Five sheets and a vertical card still give only two pages, and the first is portrait.
    ASSERT_EQ(report.Pages().size(), 2u);
    EXPECT_LT(report.Pages()[0].width(), report.Pages()[0].height());
    EXPECT_TRUE(walk.fronts.empty());
    EXPECT_TRUE(walk.backs.empty());
    // No card callbacks fire, yet there are twelve statuses: six positions on each of the two
    // sides.
    EXPECT_EQ(walk.statuses.size(), 12);
}

} // namespace
