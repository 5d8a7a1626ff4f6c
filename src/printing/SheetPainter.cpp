// Drives the printing of sheets: every selected card position of a page, page after page.
#include "printing/SheetPainter.h"
#include "report/PrintReadyPage.h"
#include <algorithm>
#include <exception>
#include <utility>

namespace {
// True only when a Stopped callback is set and returns true; an empty Stopped never stops the
// walk.
bool StoppedOnly(const SheetCallbacks& callbacks) { return callbacks.Stopped && callbacks.Stopped(); }
// True only when a MoreCards callback is set and returns false; an empty MoreCards means the cards
// never run out.
bool NoMoreCards(const SheetCallbacks& callbacks) { return callbacks.MoreCards && !callbacks.MoreCards(); }
// Either ending ends a one-sided walk. PaintTwoSided tests the two apart because running out of
// cards still lets the backs of the fronts already reached print.
bool IsStopped(const SheetCallbacks& callbacks) { return StoppedOnly(callbacks) || NoMoreCards(callbacks); }

// Pages of a walk: the first is open when the job starts, each later one follows a new page.
class PageStarter {
public:
    explicit PageStarter(SheetSurface& surface) : m_surface(surface) {}
    // The job opens with a page already, so the first call only marks it used and each later call
    // asks for a new page. Fronts and backs over two sheets call this four times and give three
    // NewPage calls.
    void Start()
    {
        if (m_started)
            m_surface.NewPage();
        m_started = true;
    }

private:
    SheetSurface& m_surface;
    bool m_started = false;
};

// The back page of a sheet: the back of each of `fronts` behind it, in their order.
template <typename PaintBack>
bool PaintBackPage(SheetSurface& surface, const BackSheet& back, const std::vector<CardPlacement>& fronts,
                   const SheetCallbacks& callbacks, const PaintBack& paintBack)
{
    // Announced before any back card, so the calls that follow are known to be for the back page.
    if (callbacks.BeginSide)
        callbacks.BeginSide(CardSide::Back);
    // Width and height are taken in the page's orientation, as the surface reports them.
    const DuplexGeometry duplex(back.Flip, back.Offset, QSizeF(surface.PageWidth(), surface.PageHeight()));
    for (const CardPlacement& front : fronts) {
        // Only an explicit stop ends the back page. Cards that have run out do not, because these
        // backs belong to fronts already placed.
        if (StoppedOnly(callbacks))
            return false;
        paintBack(duplex.Behind(front));
    }
    return true;
}
} // namespace

SheetPainter::SheetPainter(SheetGeometry geometry, PositionSelection selection, SheetMode mode)
    : m_geometry(std::move(geometry)), m_selection(std::move(selection)), m_mode(mode)
{
}

bool SheetPainter::PaintPage(SheetSurface& surface, const SheetCallbacks& callbacks) const
{
    // The stop is checked before each card, so a stop leaves the remaining positions unpainted and
    // skips the crop marks.
    for (const CardPlacement& placement : m_geometry.Placements(m_selection, surface.PageHeight())) {
        if (IsStopped(callbacks))
            return false;
        PaintCard(surface, placement, callbacks);
    }
    // Marks follow the cards and are drawn only when no stop arrived during the walk.
    if (m_cropMarks)
        surface.CropMarks(CutMarks(m_geometry, surface.PageHeight()));
    // Catches a stop that arrived during the last card.
    return !IsStopped(callbacks);
}

std::vector<QLineF> SheetPainter::CutMarks(const SheetGeometry& geometry, double pageHeight)
{
    // Every position of the layout, selected or not: the cuts are those of the stock.
    std::vector<double> xs, ys;
    // Starts as an empty rectangle; each union grows it to the block that covers every card.
    QRectF all;
    for (int row = 0; row < geometry.Down; ++row) {
        for (int column = 0; column < geometry.Across; ++column) {
            const QRectF card = geometry.CardRect(row, column, pageHeight);
            xs.insert(xs.end(), {card.left(), card.right()});
            ys.insert(ys.end(), {card.top(), card.bottom()});
            all |= card;
        }
    }
    // A layout with no rows, no columns or zero-sized cards gives no marks.
    if (all.isEmpty())
        return {};
    // Neighbouring cards that touch share their cut.
    const auto distinct = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        // After sorting, values less than a millionth of an inch apart count as one cut. Cards at
        // 0.5 to 4.0 and 4.0 to 7.5 give 0.5, 4.0, 4.0 and 7.5, which become 0.5, 4.0 and 7.5.
        v.erase(std::unique(v.begin(), v.end(), [](double a, double b) { return b - a < 1e-6; }), v.end());
    };
    distinct(xs);
    distinct(ys);
    constexpr double gap = PrintReadyPage::kMarkGap;
    constexpr double length = PrintReadyPage::kMarkLength;
    std::vector<QLineF> marks;
    // Each cut gets two marks, one outside each side of the whole block, `gap` away from it and
    // `length` long. Three x cuts and four y cuts give 6 + 8 = 14 lines.
    for (const double x : xs) {
        marks.emplace_back(x, all.top() - gap - length, x, all.top() - gap);
        marks.emplace_back(x, all.bottom() + gap, x, all.bottom() + gap + length);
    }
    for (const double y : ys) {
        marks.emplace_back(all.left() - gap - length, y, all.left() - gap, y);
        marks.emplace_back(all.right() + gap, y, all.right() + gap + length, y);
    }
    return marks;
}

bool SheetPainter::PaintJob(SheetSurface& surface, int pages, const SheetCallbacks& callbacks) const
{
    // With a back set, `pages` counts sheets, and each sheet may take two pages.
    if (m_back)
        return PaintTwoSided(surface, pages, callbacks);
    // The count is tested after painting, so `pages` of 0 or 1 still paints one page. New pages
    // come only between sheets, so there is no trailing blank page.
    for (int page = 1;; ++page) {
        if (!PaintPage(surface, callbacks))
            return false;
        if (page >= pages)
            return true;
        surface.NewPage();
    }
}

bool SheetPainter::PaintTwoSided(SheetSurface& surface, int sheets, const SheetCallbacks& callbacks) const
{
    // Both sets both flags. A backs-only run still walks the front positions so that it knows
    // which backs to print.
    const bool fronts = m_back->Sides != SheetSides::BacksOnly;
    const bool backs = m_back->Sides != SheetSides::FrontsOnly;
    PageStarter pages(surface);
    for (int sheet = 1;; ++sheet) {
        if (fronts) {
            pages.Start();
            if (callbacks.BeginSide)
                callbacks.BeginSide(CardSide::Front);
        }
        // Holds every placement reached, painted or skipped, in walk order. These are the fronts
        // whose backs the back page prints.
        std::vector<CardPlacement> printed;
        for (const CardPlacement& placement : m_geometry.Placements(m_selection, surface.PageHeight())) {
            // Break rather than return: when the cards run out, the backs of the placements
            // already reached still print.
            if (IsStopped(callbacks))
                break;
            printed.push_back(placement);
            if (fronts)
                PaintCard(surface, placement, callbacks);
            else if (callbacks.SkipFront)
                callbacks.SkipFront();
        }
        // An explicit stop abandons the sheet and does not print its backs.
        if (StoppedOnly(callbacks))
            return false;
        // Crop marks go on front pages only, even when the cards ran out part way through.
        if (fronts && m_cropMarks)
            surface.CropMarks(CutMarks(m_geometry, surface.PageHeight()));
        // A sheet that reached no position gets no back page.
        if (backs && !printed.empty()) {
            pages.Start();
            // Passing CardSide::Back makes the status use the back card text.
            const auto paintBack = [&](const CardPlacement& back) { PaintCard(surface, back, callbacks, CardSide::Back); };
            if (!PaintBackPage(surface, *m_back, printed, callbacks, paintBack))
                return false;
        }
        // After the backs, either ending ends the job. Running out of cards also returns false
        // here.
        if (IsStopped(callbacks))
            return false;
        if (sheet >= sheets)
            return true;
    }
}

void SheetPainter::PaintCard(SheetSurface& surface, const CardPlacement& placement, const SheetCallbacks& callbacks,
                             CardSide side) const
{
    // The status comes before any drawing of the card.
    if (callbacks.Status)
        callbacks.Status(side == CardSide::Front ? SheetGeometry::CardStatus(placement.Index)
                                                 : SheetGeometry::BackCardStatus(placement.Index));
    // Outline mode draws the card's extent and nothing else: no background, no card objects.
    if (m_mode == SheetMode::Outline) {
        surface.OutlineCard(placement.Card);
        return;
    }
    if (callbacks.PrintBackground) {
        // Background art is optional decoration: a picture that fails to print leaves the card without it.
        try {
            // Only std::exception-derived errors are swallowed here; any other exception still
            // propagates.
            callbacks.PrintBackground(placement.Background);
        } catch (const std::exception&) {
        }
    }
    // The preview outline comes after the background and before the card objects, so the objects
    // lie on top of it.
    if (m_mode == SheetMode::Preview)
        surface.PreviewOutline(placement.Card);
    if (callbacks.PrintCard)
        callbacks.PrintCard(placement.Corner());
}
