// The print-shop page: trim, bleed and page for a bleed and crop marks; where the marks go; page boxes of bad bytes.
#include "report/PdfPageBoxes.h"
#include "report/PrintReadyPage.h"
#include <gtest/gtest.h>
#include <stdexcept>

// Bleeds are given in millimetres and reported in inches: 3.175 mm is 0.125 inch, -2 mm gives 0
// and 25 mm is held to 10 mm, 10 / 25.4 inch.
TEST(PrintReadyPage, TrimBleedAndPageForBleedsAndMarks)
{
    struct Case {
        double mm;
        bool marks;
        double bleed;   // inches
    };
    const Case cases[] = {{0, false, 0}, {3.175, false, 0.125}, {3.175, true, 0.125}, {5, true, 5 / 25.4},
                          {-2, false, 0}, {25, false, 10 / 25.4}};
    const QSizeF card(3.5, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mm);
        const PrintReadyPage page(card, c.mm, c.marks);
        // Room for crop marks is added around the bleed only when marks are on.
        const double room = c.marks ? PrintReadyPage::kMarkGap + PrintReadyPage::kMarkLength : 0;
        EXPECT_NEAR(page.BleedInches(), c.bleed, 1e-12);
        EXPECT_EQ(page.Trim().size(), card);
        // The sheet nests outward trim, bleed, mark room: for 3.175 mm with marks, trim starts at
        // 0.125 + kMarkGap + kMarkLength and the page is 3.5 + 2 * (0.125 + room) wide.
        EXPECT_NEAR(page.Trim().left(), c.bleed + room, 1e-12);
        EXPECT_NEAR(page.Bleed().left(), room, 1e-12);
        EXPECT_NEAR(page.Bleed().width(), 3.5 + 2 * c.bleed, 1e-12);
        EXPECT_NEAR(page.Page().width(), 3.5 + 2 * (c.bleed + room), 1e-12);
        EXPECT_NEAR(page.Page().height(), 2 + 2 * (c.bleed + room), 1e-12);
        // With marks there are eight lines, two at each corner, and four margin entries.
        EXPECT_EQ(page.CropMarkLines().size(), c.marks ? 8u : 0u);
        EXPECT_EQ(page.MarkMargin().size(), c.marks ? 4u : 0u);
    }
    // ValidBleed accepts 0 and 10 and rejects 10.01 and -0.1, the bounds the constructor held its
    // millimetres to above.
    EXPECT_TRUE(PrintReadyPage::ValidBleed(0));
    EXPECT_TRUE(PrintReadyPage::ValidBleed(10));
    EXPECT_FALSE(PrintReadyPage::ValidBleed(10.01));
    EXPECT_FALSE(PrintReadyPage::ValidBleed(-0.1));
}

TEST(PrintReadyPage, CropMarksAreInLineWithTheTrimEdgesAndNeverEnterTheBleed)
{
    const PrintReadyPage page(QSizeF(2, 3.5), 3.175, true);
    const QRectF trim = page.Trim(), bleed = page.Bleed();
    const QRectF sheet(QPointF(0, 0), page.Page());
    int horizontal = 0;
    for (const QLineF& m : page.CropMarkLines()) {
        EXPECT_NEAR(m.length(), PrintReadyPage::kMarkLength, 1e-12);
        // Each mark's ends must lie on the sheet, with a 1e-12 tolerance for rounding at its edge.
        EXPECT_TRUE(sheet.adjusted(-1e-12, -1e-12, 1e-12, 1e-12).contains(m.p1()));
        EXPECT_TRUE(sheet.adjusted(-1e-12, -1e-12, 1e-12, 1e-12).contains(m.p2()));
        const bool isHorizontal = m.y1() == m.y2();
        horizontal += isHorizontal;
        if (isHorizontal) {
            EXPECT_TRUE(m.y1() == trim.top() || m.y1() == trim.bottom());
            // A horizontal mark continues a trim edge, starts at least kMarkGap from the bleed's
            // sides and lies wholly left or right of the bleed.
            EXPECT_GE(std::min(std::abs(m.x1() - bleed.left()), std::abs(m.x1() - bleed.right())),
                      PrintReadyPage::kMarkGap - 1e-12);
            EXPECT_TRUE(std::max(m.x1(), m.x2()) <= bleed.left() || std::min(m.x1(), m.x2()) >= bleed.right());
        } else {
            EXPECT_TRUE(m.x1() == trim.left() || m.x1() == trim.right());
            EXPECT_TRUE(std::max(m.y1(), m.y2()) <= bleed.top() || std::min(m.y1(), m.y2()) >= bleed.bottom());
        }
    }
    // Half of the eight marks are horizontal, the other half vertical.
    EXPECT_EQ(horizontal, 4);
}

TEST(PdfPageBoxes, BytesThatAreNoPdfAreAnError)
{
    PdfPageBoxes boxes{QSizeF(100, 100), QRectF(0, 0, 100, 100), QRectF(10, 10, 80, 80)};
    try {
        PdfBoxes::Apply(QByteArray("not a PDF at all"), 100, boxes, QStringLiteral("Card.pdf"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The error message names the file passed in, so a caller can tell which input failed.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Card.pdf"))) << e.what();
    }
    // Reading from a path that does not exist is also an error.
    EXPECT_THROW(PdfBoxes::Read(QStringLiteral("/no/such/file.pdf")), std::runtime_error);
}
