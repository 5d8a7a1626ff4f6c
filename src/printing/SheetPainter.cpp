// Drives the printing of sheets: every selected card position of a page, page after page.
#include "printing/SheetPainter.h"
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
    return !IsStopped(callbacks);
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
