// Drives the printing of sheets: every selected card position of a page, page after page, for print, preview and outline pages.
#pragma once
#include "printing/DuplexGeometry.h"
#include "printing/SheetGeometry.h"
#include <QLineF>
#include <optional>
#include <functional>
#include <vector>

// What the sheet walk draws on. `ReportSheetSurface` puts it on a report; tests record it.
class SheetSurface {
public:
    virtual ~SheetSurface() = default;
    virtual double PageHeight() const = 0;   // inches, in the page's orientation
    virtual double PageWidth() const = 0;
    virtual void NewPage() = 0;
    // The outline test page: the card's extent with the current pen and brush.
    virtual void OutlineCard(const QRectF& inches) = 0;
    // The preview's light grey outline around each card, with a clear brush.
    virtual void PreviewOutline(const QRectF& inches) = 0;
    // Crop marks: thin black lines, inches.
    virtual void CropMarks(const std::vector<QLineF>& inches) { (void)inches; }
    // The alignment test: thin black lines and small numbers (`at` is the text's left end on its baseline).
    virtual void Lines(const std::vector<QLineF>& inches) { (void)inches; }
    virtual void Text(QPointF at, const QString& text) { (void)at, (void)text; }
};

enum class CardSide { Front, Back };

// What the caller does at each card. Every member may be empty.
struct SheetCallbacks {
    std::function<void(const QString& status)> Status;     // "Card n"; a good place to let events run
    std::function<void(const QRectF& box)> PrintBackground; // the 3.5 x 2 inch box (2 x 3.5 rotated)
    std::function<void(QPointF corner)> PrintCard;          // the card's objects at its top-left corner
    std::function<bool()> Stopped;                          // asked before each card and each new page
    // Cards that differ (a merge): asked with Stopped before each front card and each new sheet; false ends
    // the job once the backs of the fronts printed are done.
    std::function<bool()> MoreCards;
    // Two-sided jobs: a page of that side starts; the calls that follow are for its cards.
    std::function<void(CardSide side)> BeginSide;
    // A front a backs-only run does not print, in the place it would print: its back follows on the back page.
    std::function<void()> SkipFront;
};

// The back of a two-sided job: how the sheet turns, the back offset and which sides a run prints.
struct BackSheet {
    DuplexFlip Flip = DuplexFlip::LongEdge;
    BackOffset Offset;
    SheetSides Sides = SheetSides::Both;
};

enum class SheetMode {
    Print,     // background and card at each position
    Preview,   // the same with a light grey outline round each card
    Outline    // only the card's outline: the printer test page
};

class SheetPainter {
public:
    SheetPainter(SheetGeometry geometry, PositionSelection selection, SheetMode mode);

    // One sheet: every selected position, row by row. False when the job was stopped.
    bool PaintPage(SheetSurface& surface, const SheetCallbacks& callbacks) const;
    // Crop marks on every sheet, drawn after its cards.
    void SetCropMarks(bool marks) { m_cropMarks = marks; }
    bool CropMarks() const { return m_cropMarks; }
    // The crop marks of a layout: short lines in the sheet's margins, in line with every cut line (each
    // edge of every column and row of cards), outside every card. Inches on a page `pageHeight` high.
    static std::vector<QLineF> CutMarks(const SheetGeometry& geometry, double pageHeight);

    // `pages` sheets with a new page between them; ends early when stopped. False when stopped.
    // Two-sided: each sheet's front page, then its back page with the back of every front printed there at
    // the place behind it, in the fronts' order (or only the fronts, or only the backs).
    bool PaintJob(SheetSurface& surface, int pages, const SheetCallbacks& callbacks) const;
    void SetBack(std::optional<BackSheet> back) { m_back = back; }
    const std::optional<BackSheet>& Back() const { return m_back; }

    const SheetGeometry& Geometry() const { return m_geometry; }
    const PositionSelection& Selection() const { return m_selection; }
    SheetMode Mode() const { return m_mode; }

private:
    void PaintCard(SheetSurface& surface, const CardPlacement& placement, const SheetCallbacks& callbacks,
                   CardSide side = CardSide::Front) const;
    bool PaintTwoSided(SheetSurface& surface, int sheets, const SheetCallbacks& callbacks) const;

    SheetGeometry m_geometry;
    PositionSelection m_selection;
    SheetMode m_mode;
    bool m_cropMarks = false;
    std::optional<BackSheet> m_back;
};
