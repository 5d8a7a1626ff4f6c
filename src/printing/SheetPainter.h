// Drives the printing of sheets: every selected card position of a page, page after page, for print, preview and outline pages.
#pragma once
#include "printing/SheetGeometry.h"
#include <QLineF>
#include <functional>
#include <vector>

// What the sheet walk draws on. `ReportSheetSurface` puts it on a report; tests record it.
class SheetSurface {
public:
    virtual ~SheetSurface() = default;
    virtual double PageHeight() const = 0;   // inches, in the page's orientation
    virtual void NewPage() = 0;
    // The outline test page: the card's extent with the current pen and brush.
    virtual void OutlineCard(const QRectF& inches) = 0;
    // The preview's light grey outline around each card, with a clear brush.
    virtual void PreviewOutline(const QRectF& inches) = 0;
    // Crop marks: thin black lines, inches.
    virtual void CropMarks(const std::vector<QLineF>& inches) { (void)inches; }
};

// What the caller does at each card. Every member may be empty.
struct SheetCallbacks {
    std::function<void(const QString& status)> Status;     // "Card n"; a good place to let events run
    std::function<void(const QRectF& box)> PrintBackground; // the 3.5 x 2 inch box (2 x 3.5 rotated)
    std::function<void(QPointF corner)> PrintCard;          // the card's objects at its top-left corner
    std::function<bool()> Stopped;                          // asked before each card and each new page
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
    bool PaintJob(SheetSurface& surface, int pages, const SheetCallbacks& callbacks) const;

    const SheetGeometry& Geometry() const { return m_geometry; }
    const PositionSelection& Selection() const { return m_selection; }
    SheetMode Mode() const { return m_mode; }

private:
    void PaintCard(SheetSurface& surface, const CardPlacement& placement, const SheetCallbacks& callbacks) const;

    SheetGeometry m_geometry;
    PositionSelection m_selection;
    SheetMode m_mode;
    bool m_cropMarks = false;
};
