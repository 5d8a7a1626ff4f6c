// Drives the printing of sheets: every selected card position of a page, page after page.
#include "printing/SheetPainter.h"
#include "report/PrintReadyPage.h"
#include <algorithm>
#include <exception>
#include <utility>

namespace {
bool IsStopped(const SheetCallbacks& callbacks) { return callbacks.Stopped && callbacks.Stopped(); }
} // namespace

SheetPainter::SheetPainter(SheetGeometry geometry, PositionSelection selection, SheetMode mode)
    : m_geometry(std::move(geometry)), m_selection(std::move(selection)), m_mode(mode)
{
}

bool SheetPainter::PaintPage(SheetSurface& surface, const SheetCallbacks& callbacks) const
{
    for (const CardPlacement& placement : m_geometry.Placements(m_selection, surface.PageHeight())) {
        if (IsStopped(callbacks))
            return false;
        PaintCard(surface, placement, callbacks);
    }
    if (m_cropMarks)
        surface.CropMarks(CutMarks(m_geometry, surface.PageHeight()));
    return !IsStopped(callbacks);
}

std::vector<QLineF> SheetPainter::CutMarks(const SheetGeometry& geometry, double pageHeight)
{
    // Every position of the layout, selected or not: the cuts are those of the stock.
    std::vector<double> xs, ys;
    QRectF all;
    for (int row = 0; row < geometry.Down; ++row) {
        for (int column = 0; column < geometry.Across; ++column) {
            const QRectF card = geometry.CardRect(row, column, pageHeight);
            xs.insert(xs.end(), {card.left(), card.right()});
            ys.insert(ys.end(), {card.top(), card.bottom()});
            all |= card;
        }
    }
    if (all.isEmpty())
        return {};
    // Neighbouring cards that touch share their cut.
    const auto distinct = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(), [](double a, double b) { return b - a < 1e-6; }), v.end());
    };
    distinct(xs);
    distinct(ys);
    constexpr double gap = PrintReadyPage::kMarkGap;
    constexpr double length = PrintReadyPage::kMarkLength;
    std::vector<QLineF> marks;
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
    for (int page = 1;; ++page) {
        if (!PaintPage(surface, callbacks))
            return false;
        if (page >= pages)
            return true;
        surface.NewPage();
    }
}

void SheetPainter::PaintCard(SheetSurface& surface, const CardPlacement& placement,
                             const SheetCallbacks& callbacks) const
{
    if (callbacks.Status)
        callbacks.Status(SheetGeometry::CardStatus(placement.Index));
    if (m_mode == SheetMode::Outline) {
        surface.OutlineCard(placement.Card);
        return;
    }
    if (callbacks.PrintBackground) {
        // Background art is optional decoration: a picture that fails to print leaves the card without it.
        try {
            callbacks.PrintBackground(placement.Background);
        } catch (const std::exception&) {
        }
    }
    if (m_mode == SheetMode::Preview)
        surface.PreviewOutline(placement.Card);
    if (callbacks.PrintCard)
        callbacks.PrintCard(placement.Corner());
}
