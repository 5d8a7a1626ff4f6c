// Pure sheet geometry: where each card position of a layout lands on the page, in inches and in the chooser's miniature.
#pragma once
#include "printing/CardLayout.h"
#include "printing/PositionSelection.h"
#include "printing/PrinterNudges.h"
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

// One card to print: its position and, in page inches, the card's extent and the background box.
struct CardPlacement {
    int Index = 0;   // row × Across + column
    int Row = 0;
    int Column = 0;
    QRectF Card;         // top-left is the corner the card's objects are printed at
    QRectF Background;   // the standard 3.5 × 2 inch box (2 × 3.5 when rotated) at the same corner

    QPointF Corner() const { return Card.topLeft(); }
};

// How a job of several sheets is produced.
struct SheetJobPlan {
    int Pages = 1;          // pages the walk produces
    int ReportCopies = 1;   // copies the printer driver makes of the job
};

class SheetGeometry {
public:
    // Size of the box the background art is printed into, independent of the layout's card size.
    static constexpr double BackgroundWidth = 3.5;
    static constexpr double BackgroundHeight = 2.0;

    // The layout as printed: lengths as doubles with the nudges added. A rotated card is printed on a
    // landscape page.
    SheetGeometry(const TCardLayout& layout, const PrinterNudges& nudges, bool rotated);
    // The layout as the position chooser shows it: no nudges, not rotated.
    explicit SheetGeometry(const TCardLayout& layout);

    double Height = 0, Width = 0;
    int Across = 0, Down = 0;
    double TopMargin = 0, LeftMargin = 0, HPitch = 0, VPitch = 0;
    bool Rotated = false;

    int PositionCount() const { return Across * Down; }
    int PositionIndex(int row, int column) const { return row * Across + column; }

    // The card's extent on the page; `pageHeight` (inches) is the height of the page as printed,
    // used for rotated cards only.
    QRectF CardRect(int row, int column, double pageHeight) const;
    QRectF BackgroundRect(int row, int column, double pageHeight) const;
    CardPlacement Placement(int row, int column, double pageHeight) const;

    // The selected positions of one sheet, row by row, left to right within a row.
    std::vector<CardPlacement> Placements(const PositionSelection& selection, double pageHeight) const;

    // Status line while a card is printed: "Card " and the position number counted from 1.
    static QString CardStatus(int index);
    // The same for the back of a card: "Back of card " and the number.
    static QString BackCardStatus(int index);

    // How far (inches) the lowest selected card reaches into the printer's unprintable bottom margin
    // `bottomMargin` of a portrait sheet `paperHeight` high; nothing when every selected card is clear.
    // Measured in the layout's own frame, so rotated cards are checked where the chooser shows them.
    std::optional<double> BottomMarginOverlap(const PositionSelection& selection, double paperHeight,
                                              double bottomMargin) const;

    // The selection a preview prints: one card, position 0, or position 1 for a rotated card when
    // the sheet has it (the top-left card of the landscape page).
    PositionSelection PreviewSelection() const;

    // Pages and driver copies for `sheets` sheets: a printer whose driver makes copies itself
    // prints one page that many times.
    static SheetJobPlan PlanJob(int sheets, bool toPrinter, int driverMaxCopies);

    // The position chooser's one-fifth miniature, in pixels of its paint box at `pixelsPerInch`.
    static constexpr int MiniatureOrigin = 10;
    QRect MiniatureRect(int row, int column, int pixelsPerInch) const;
    static QRect MiniaturePaper(QSizeF paperInches, int pixelsPerInch);
    // The first position, row by row, whose miniature rectangle (edges included) holds `point`; -1 for none.
    int MiniaturePositionAt(QPoint point, int pixelsPerInch) const;
};
