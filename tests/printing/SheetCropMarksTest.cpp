// Crop marks on sheets: the marks of a layout's cut lines, measured on a rendered page, and the print dialog's check box.
#include "printing/PositionChooser.h"
#include "printing/PredefinedLayouts.h"
#include "printing/SheetJob.h"
#include "report/ImageReport.h"
#include "report/PrintReadyPage.h"
#include "surface/CardPanel.h"
#include <QCheckBox>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace {

constexpr double kGap = PrintReadyPage::kMarkGap;
constexpr double kLength = PrintReadyPage::kMarkLength;

// The distinct x of the vertical marks and y of the horizontal ones.
std::pair<std::set<double>, std::set<double>> CutLines(const std::vector<QLineF>& marks)
{
    std::set<double> xs, ys;
    for (const QLineF& m : marks)
        (m.x1() == m.x2() ? xs : ys).insert(m.x1() == m.x2() ? m.x1() : m.y1());
    return {xs, ys};
}

} // namespace

TEST(SheetCropMarks, EveryCutLineOfTheLayoutIsMarkedOutsideEveryCard)
{
    struct Case {
        const char* name;
        TCardLayout layout;
        bool rotated;
        std::set<double> xs, ys;
    };
    TCardLayout gutters;   // two across with a gutter: four vertical cuts
    gutters.Across = 2;
    gutters.Down = 2;
    gutters.LeftMargin = 0.5f;
    gutters.HPitch = 4.0f;
    gutters.VPitch = 2.5f;
    const Case cases[] = {
        {"default, cards touching", TCardLayout{}, false, {0.75, 4.25, 7.75}, {0.5, 2.5, 4.5, 6.5, 8.5, 10.5}},
        {"gutters", gutters, false, {0.5, 4.0, 4.5, 8.0}, {0.5, 2.5, 3.0, 5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetGeometry geometry(c.layout, PrinterNudges{}, c.rotated);
        const std::vector<QLineF> marks = SheetPainter::CutMarks(geometry, 11.0);
        const auto [xs, ys] = CutLines(marks);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(marks.size(), 2 * (c.xs.size() + c.ys.size()));
        for (const QLineF& m : marks) {
            EXPECT_NEAR(m.length(), kLength, 1e-9);
            for (int r = 0; r < geometry.Down; ++r)
                for (int col = 0; col < geometry.Across; ++col) {
                    const QRectF card = geometry.CardRect(r, col, 11.0).adjusted(-kGap + 1e-9, -kGap + 1e-9, kGap - 1e-9, kGap - 1e-9);
                    EXPECT_FALSE(card.contains(m.p1()) || card.contains(m.p2()) || card.contains(m.center()));
                }
        }
    }
    const SheetGeometry rotated(TCardLayout{}, PrinterNudges{}, true);
    const auto [rx, ry] = CutLines(SheetPainter::CutMarks(rotated, 8.5));
    EXPECT_EQ(rx.size(), 6u);   // the five rows become columns on the landscape page
    EXPECT_EQ(ry.size(), 3u);
}

TEST(SheetCropMarks, MarksAreDrawnOnTheRenderedSheetOnlyWhenAsked)
{
    TGBusinessCardPanel32 panel;
    for (const bool marks : {false, true}) {
        SheetJobSettings settings;
        settings.Selection = PositionSelection(10, true);
        settings.CropMarks = marks;
        SheetJob job(panel, settings);
        TImageReport report(96);
        ASSERT_TRUE(job.Run(report));
        const QImage& page = report.Pages().front();
        const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 160; };
        // The vertical cut at 4.25 inches above the first row (which starts 0.5 inch down) and the horizontal
        // cut at 2.5 inches left of the first column (which starts 0.75 inch in).
        const int x = int(4.25 * 96), y = int(2.5 * 96);
        const int aboveRow = int((0.5 - kGap - kLength / 2) * 96), leftOfColumn = int((0.75 - kGap - kLength / 2) * 96);
        EXPECT_EQ(dark(x, aboveRow) || dark(x - 1, aboveRow), marks);
        EXPECT_EQ(dark(leftOfColumn, y) || dark(leftOfColumn, y - 1), marks);
        // The marks end a gap short of the cards.
        for (int gapY = int((0.5 - kGap) * 96) + 1; gapY < 48; ++gapY)
            EXPECT_FALSE(dark(x, gapY) || dark(x - 1, gapY)) << gapY;
    }
}

TEST(SheetCropMarks, ThePrintDialogOffersCropMarks)
{
    TSelectSpecificLabels dialog{TCardLayout{}, PositionSelection(), nullptr};
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CropMarks"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("C&rop marks"));
    EXPECT_FALSE(dialog.CropMarks());
    dialog.SetCropMarks(true);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    EXPECT_FALSE(dialog.CropMarks());
}
