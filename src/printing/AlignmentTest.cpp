// The alignment test of two-sided printing: crosshairs, edge rulers and the note of each side.
#include "printing/AlignmentTest.h"
#include <cmath>

namespace AlignmentTest {

namespace {
constexpr double kNotePlace = 0.875;   // the note's left end and baseline, inches from the top-left corner
constexpr double kNumberGap = 0.03;

// Ticks of the rulers by rank: 1/32, 1/8, 1/4 and whole inches.
double TickLength(int step)
{
    if (step % 32 == 0)
        return 0.2;
    if (step % 8 == 0)
        return 0.13;
    if (step % 4 == 0)
        return 0.09;
    return 0.05;
}

QString FlipText(DuplexFlip flip)
{
    // LongEdge, like any value not handled by a case, falls through to the text after the switch.
    switch (flip) {
    case DuplexFlip::ShortEdge:
        return QStringLiteral("flipped on the short edge");
    case DuplexFlip::Manual:
        return QStringLiteral("reinserted by hand");
    case DuplexFlip::LongEdge:
        break;
    }
    return QStringLiteral("flipped on the long edge");
}

// A missing Stopped callback counts as never stopped.
bool IsStopped(const SheetCallbacks& callbacks) { return callbacks.Stopped && callbacks.Stopped(); }
} // namespace

std::vector<QPointF> Centres(const SheetGeometry& geometry, QSizeF paper)
{
    std::vector<QPointF> centres;
    // A turned card's page is landscape: as high as the sheet is wide.
    const double pageHeight = geometry.Rotated ? paper.width() : paper.height();
    for (int row = 0; row < geometry.Down; ++row)
        for (int column = 0; column < geometry.Across; ++column) {
            const QPointF c = geometry.CardRect(row, column, pageHeight).center();
            // A landscape page point (x, y) lands on the sheet at (paper width − y, x). On
            // 8.5-inch-wide paper, a centre at (2, 1) becomes (7.5, 2). The row-by-row order fixes
            // the index that Paint reports for each card.
            centres.push_back(geometry.Rotated ? QPointF(paper.width() - c.y(), c.x()) : c);
        }
    return centres;
}

std::vector<QLineF> Crosshair(QPointF centre, bool scaled)
{
    const double x = centre.x(), y = centre.y();
    std::vector<QLineF> lines{QLineF(x - kArm, y, x + kArm, y), QLineF(x, y - kArm, x, y + kArm)};
    if (!scaled)
        return lines;
    // 0.25 / 0.03125 rounds to 8, so ticks sit at ±1 to ±8 thirty-seconds on both arms, which adds
    // 32 lines. At every 1/8 inch (step % 4 == 0) the half-length doubles to 0.06.
    const int steps = int(std::lround(kScaledArm / kTickStep));
    for (int step = -steps; step <= steps; ++step) {
        if (step == 0)
            continue;
        const double half = step % 4 == 0 ? 0.06 : 0.03;
        const double along = step * kTickStep;
        lines.emplace_back(x + along, y - half, x + along, y + half);
        lines.emplace_back(x - half, y + along, x + half, y + along);
    }
    return lines;
}

Rulers EdgeRulers(QSizeF paper)
{
    Rulers rulers;
    rulers.Ticks.emplace_back(0, kRulerInset, paper.width(), kRulerInset);
    rulers.Ticks.emplace_back(kRulerInset, 0, kRulerInset, paper.height());
    // The 1e-9 keeps a width that is a whole number of ticks from losing its last tick to
    // rounding. For example, 8.5 inches gives 272 steps, and numbers appear at steps 32 to 256,
    // that is 1 to 8.
    const int across = int(std::floor(paper.width() / kTickStep + 1e-9));
    for (int step = 0; step <= across; ++step) {
        const double x = step * kTickStep;
        rulers.Ticks.emplace_back(x, kRulerInset, x, kRulerInset + TickLength(step));
        // The corner, step 0, gets no number. Top numbers sit 0.3 below the ruler line. Left
        // numbers sit 0.24 to the right of it, just above their tick.
        if (step % 32 == 0 && step > 0)
            rulers.Numbers.emplace_back(QPointF(x + kNumberGap, kRulerInset + 0.3), QString::number(step / 32));
    }
    const int down = int(std::floor(paper.height() / kTickStep + 1e-9));
    for (int step = 0; step <= down; ++step) {
        const double y = step * kTickStep;
        rulers.Ticks.emplace_back(kRulerInset, y, kRulerInset + TickLength(step), y);
        if (step % 32 == 0 && step > 0)
            rulers.Numbers.emplace_back(QPointF(kRulerInset + 0.24, y - kNumberGap), QString::number(step / 32));
    }
    return rulers;
}

QString Note(CardSide side, DuplexFlip flip, const BackOffset& offset)
{
    if (side == CardSide::Front)
        return QStringLiteral("Alignment test, front. Hold the sheet to the light: each back crosshair should cover "
                              "its front crosshair.");
    return QStringLiteral("Alignment test, back (%1), back offset %2/32\" across, %3/32\" down. "
                          "Ticks are 1/32\" apart.")
        .arg(FlipText(flip))
        .arg(offset.Horizontal)
        .arg(offset.Vertical);
}

bool Paint(SheetSurface& surface, const SheetGeometry& geometry, const BackSheet& back, const SheetCallbacks& callbacks)
{
    const QSizeF paper(surface.PageWidth(), surface.PageHeight());
    const std::vector<QPointF> centres = Centres(geometry, paper);
    const DuplexGeometry duplex(back.Flip, back.Offset, paper);
    const Rulers rulers = EdgeRulers(paper);
    // pageOpen calls NewPage only between two printed sides, so a FrontsOnly or BacksOnly sheet
    // yields a single page.
    bool pageOpen = false;
    for (const CardSide side : {CardSide::Front, CardSide::Back}) {
        if ((side == CardSide::Front && back.Sides == SheetSides::BacksOnly)
            || (side == CardSide::Back && back.Sides == SheetSides::FrontsOnly))
            continue;
        if (pageOpen)
            surface.NewPage();
        pageOpen = true;
        if (callbacks.BeginSide)
            callbacks.BeginSide(side);
        // The rulers and the note are drawn before any stop check, so a stop always ends a side
        // after these.
        surface.Lines(rulers.Ticks);
        for (const auto& [at, number] : rulers.Numbers)
            surface.Text(at, number);
        surface.Text(QPointF(kNotePlace, kNotePlace), Note(side, back.Flip, back.Offset));
        for (size_t i = 0; i < centres.size(); ++i) {
            // The stop is checked before each card, so a stopped job can leave a side with only
            // some of its crosshairs.
            if (IsStopped(callbacks))
                return false;
            if (callbacks.Status)
                callbacks.Status(side == CardSide::Front ? SheetGeometry::CardStatus(int(i))
                                                         : SheetGeometry::BackCardStatus(int(i)));
            surface.Lines(side == CardSide::Front ? Crosshair(centres[i], false)
                                                  : Crosshair(duplex.Behind(centres[i]), true));
        }
    }
    // This final check makes a stop requested while the last card was drawn still return false.
    return !IsStopped(callbacks);
}

} // namespace AlignmentTest
