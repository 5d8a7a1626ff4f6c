// Tests of the sheet walk: what is drawn at each position, in which order, over how many pages.
#include "printing/SheetPainter.h"
#include "printing/SheetStatus.h"
#include <gtest/gtest.h>
#include <QStringList>
#include <stdexcept>

namespace {

// Records the walk as lines of text.
class RecordingSurface : public SheetSurface {
public:
    explicit RecordingSurface(double pageHeight = 11.0) : m_pageHeight(pageHeight) {}
    double PageHeight() const override { return m_pageHeight; }
    // A page 11 inches high is portrait and 8.5 wide; any other height is taken as landscape, 11
    // wide.
    double PageWidth() const override { return m_pageHeight > 10 ? 8.5 : 11.0; }
    void NewPage() override { log << QStringLiteral("page"); }
    void OutlineCard(const QRectF& r) override { log << QStringLiteral("outline ") + Text(r); }
    void PreviewOutline(const QRectF& r) override { log << QStringLiteral("silver ") + Text(r); }
    static QString Text(const QRectF& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    QStringList log;

private:
    double m_pageHeight;
};

// Status, background and card callbacks write to the surface's own log, so one list shows the
// order of every step.
SheetCallbacks Recorder(RecordingSurface& s)
{
    SheetCallbacks c;
    c.Status = [&s](const QString& text) { s.log << text; };
    c.PrintBackground = [&s](const QRectF& box) { s.log << QStringLiteral("background ") + RecordingSurface::Text(box); };
    c.PrintCard = [&s](QPointF p) { s.log << QStringLiteral("card %1,%2").arg(p.x()).arg(p.y()); };
    return c;
}

// A ten-position selection with only the listed indices set.
PositionSelection Only(std::initializer_list<int> indices)
{
    PositionSelection s(10, false);
    for (int i : indices)
        s.Set(i, true);
    return s;
}

} // namespace

TEST(SheetPainter, PrintDrawsBackgroundThenCard)
{
    RecordingSurface surface;
    SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, false), Only({3}), SheetMode::Print);
    EXPECT_TRUE(painter.PaintJob(surface, 1, Recorder(surface)));
    // For each position the status comes first, then the background box, then the card at its
    // corner.
    EXPECT_EQ(surface.log, QStringList({"Card 4", "background 4.25,2.5 3.5x2", "card 4.25,2.5"}));
}

TEST(SheetPainter, PreviewAddsTheSilverOutlineBeforeTheCard)
{
    RecordingSurface surface;
    const SheetGeometry g(TCardLayout{}, PrinterNudges{}, false);
    SheetPainter painter(g, g.PreviewSelection(), SheetMode::Preview);
    painter.PaintJob(surface, 1, Recorder(surface));
    // A preview draws the silver outline after the background and before the card.
    EXPECT_EQ(surface.log,
              QStringList({"Card 1", "background 0.75,0.5 3.5x2", "silver 0.75,0.5 3.5x2", "card 0.75,0.5"}));
}

TEST(SheetPainter, OutlinePageDrawsOnlyOutlines)
{
    RecordingSurface surface;
    SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, false), Only({0, 9}), SheetMode::Outline);
    painter.PaintJob(surface, 2, Recorder(surface));
    // Outline mode draws neither backgrounds nor cards. Two sheets are separated by a single
    // "page" entry, with no page call before the first sheet.
    EXPECT_EQ(surface.log, QStringList({"Card 1", "outline 0.75,0.5 3.5x2", "Card 10", "outline 4.25,8.5 3.5x2",
                                        "page", "Card 1", "outline 0.75,0.5 3.5x2", "Card 10",
                                        "outline 4.25,8.5 3.5x2"}));
}

TEST(SheetPainter, RotatedCardsUseThePageHeight)
{
    RecordingSurface surface(8.5);
    SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, true), Only({0}), SheetMode::Print);
    painter.PaintJob(surface, 1, Recorder(surface));
    // At page height 8.5, position 0 lies at y 8.5 - 0.75 - 3.5 = 4.25, as a 2 x 3.5 box.
    EXPECT_EQ(surface.log, QStringList({"Card 1", "background 0.5,4.25 2x3.5", "card 0.5,4.25"}));
}

TEST(SheetPainter, StopEndsTheWalkAtOnce)
{
    RecordingSurface surface;
    SheetCallbacks c = Recorder(surface);
    int cards = 0;
    c.PrintCard = [&cards](QPointF) { ++cards; };
    // Stopped turns true once three cards are done. PaintJob then returns false, prints no fourth
    // card and starts none of the other four sheets.
    c.Stopped = [&cards] { return cards == 3; };
    SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, false), PositionSelection(10), SheetMode::Print);
    EXPECT_FALSE(painter.PaintJob(surface, 5, c));
    EXPECT_EQ(cards, 3);
    EXPECT_FALSE(surface.log.contains("page"));
}

TEST(SheetPainter, FailingBackgroundStillPrintsTheCard)
{
    RecordingSurface surface;
    SheetCallbacks c = Recorder(surface);
    // The throw happens before anything is logged. It is absorbed, the card still prints, and the
    // job still reports success.
    c.PrintBackground = [](const QRectF&) { throw std::runtime_error("unreadable picture"); };
    SheetPainter painter(SheetGeometry(TCardLayout{}, PrinterNudges{}, false), Only({0}), SheetMode::Print);
    EXPECT_TRUE(painter.PaintJob(surface, 1, c));
    EXPECT_EQ(surface.log, QStringList({"Card 1", "card 0.75,0.5"}));
}

TEST(SheetStatus, FinalTexts)
{
    // Canceled texts start with a carriage return. A file name changes the finished text to "Saved
    // as PDF", but a canceled print ignores the file name.
    EXPECT_EQ(SheetStatus::Final(false, true, true), "\rBusiness Card Preview Canceled!");
    EXPECT_EQ(SheetStatus::Final(true, false, false), "Print job completed and sent to printer!");
    EXPECT_EQ(SheetStatus::Final(true, false, true, QStringLiteral("/tmp/cards.pdf")), "Saved as PDF: /tmp/cards.pdf");
    EXPECT_EQ(SheetStatus::Final(true, true, false, QStringLiteral("/tmp/cards.pdf")), "\rBusiness Card Print Canceled!");
    EXPECT_TRUE(SheetStatus::Final(false, false, true).startsWith("Business Card preview ready to view!\r\r"));
    EXPECT_EQ(SheetStatus::ProgressFormat(false), "Preparing Preview Page %p\r%0\r%1");
}
