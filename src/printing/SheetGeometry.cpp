// Pure sheet geometry: card positions on the printed page and in the position chooser's miniature.
#include "printing/SheetGeometry.h"
#include <algorithm>
#include <cmath>

namespace {
// trunc toward zero as an int, saturating for absurd lengths read from files.
int TruncPixels(double v)
{
    // Clamping before the cast keeps the value inside int range. For example, 2.9 gives 2, -2.9
    // gives -2, and 1e12 gives 1000000.
    return int(std::clamp(std::trunc(v), -1.0e6, 1.0e6));
}
} // namespace

SheetGeometry::SheetGeometry(const TCardLayout& layout, const PrinterNudges& nudges, bool rotated)
    : Height(layout.Height)
    , Width(layout.Width)
    , Across(std::clamp(layout.Across, 1, MaxAcross))
    , Down(std::clamp(layout.Down, 1, MaxDown))
    , TopMargin(double(layout.TopMargin) + PrinterNudges::Inches(nudges.TopMarginNudge))
    , LeftMargin(double(layout.LeftMargin) + PrinterNudges::Inches(nudges.LeftMarginNudge))
    , HPitch(double(layout.HPitch) + PrinterNudges::Inches(nudges.HorizontalSpacing))
    , VPitch(double(layout.VPitch) + PrinterNudges::Inches(nudges.VerticalSpacing))
    , Rotated(rotated)
{
}

SheetGeometry::SheetGeometry(const TCardLayout& layout) : SheetGeometry(layout, PrinterNudges(), false) {}

QRectF SheetGeometry::CardRect(int row, int column, double pageHeight) const
{
    // Margins swap roles here: TopMargin is measured from the left edge and LeftMargin up from the
    // bottom edge. For example, TopMargin 0.5, VPitch 2, row 1 gives x = 2.5; pageHeight 8.5,
    // LeftMargin 0.75, HPitch 3.5, column 0 gives y = 4.25.
    if (Rotated) {
        // Rows run left to right across the landscape page; column 0 lies at its bottom.
        const double x = TopMargin + row * VPitch;
        const double y = pageHeight - LeftMargin - (column + 1) * HPitch;
        // Width and height are swapped because the card lies on its side.
        return QRectF(x, y, Height, Width);
    }
    // Portrait placement ignores pageHeight.
    return QRectF(LeftMargin + column * HPitch, TopMargin + row * VPitch, Width, Height);
}

QRectF SheetGeometry::BackgroundRect(int row, int column, double pageHeight) const
{
    // The background shares the card's top-left corner but keeps the fixed 3.5 by 2 inch size,
    // whatever the layout's card size.
    const QPointF corner = CardRect(row, column, pageHeight).topLeft();
    return Rotated ? QRectF(corner, QSizeF(BackgroundHeight, BackgroundWidth))
                   : QRectF(corner, QSizeF(BackgroundWidth, BackgroundHeight));
}

CardPlacement SheetGeometry::Placement(int row, int column, double pageHeight) const
{
    return CardPlacement{PositionIndex(row, column), row, column, CardRect(row, column, pageHeight),
                         BackgroundRect(row, column, pageHeight)};
}

std::vector<CardPlacement> SheetGeometry::Placements(const PositionSelection& selection, double pageHeight) const
{
    std::vector<CardPlacement> result;
    // Row-major order here fixes the order in which cards are printed.
    for (int row = 0; row < Down; ++row)
        for (int column = 0; column < Across; ++column)
            if (selection.IsSelected(PositionIndex(row, column)))
                result.push_back(Placement(row, column, pageHeight));
    return result;
}

// Indexes count from 0, so index 0 shows "Card 1".
QString SheetGeometry::CardStatus(int index) { return QStringLiteral("Card ") + QString::number(index + 1); }

QString SheetGeometry::BackCardStatus(int index) { return QStringLiteral("Back of card ") + QString::number(index + 1); }

std::optional<double> SheetGeometry::BottomMarginOverlap(const PositionSelection& selection, double paperHeight,
                                                         double bottomMargin) const
{
    // The check is done in the unrotated frame; Rotated is not consulted.
    const double printableBottom = paperHeight - bottomMargin;
    std::optional<double> worst;
    for (int row = 0; row < Down; ++row)
        for (int column = 0; column < Across; ++column) {
            if (!selection.IsSelected(PositionIndex(row, column)))
                continue;
            // For example, paper 11, margin 0.6, TopMargin 0.5, VPitch 2, row 4, Height 2 gives
            // 0.5 + 8 + 2 - 10.4 = 0.1 inch.
            const double overlap = TopMargin + row * VPitch + Height - printableBottom;
            // Ignore float dust so a card ending exactly at the printable edge is clear.
            if (overlap > 1e-6 && (!worst || overlap > *worst))
                worst = overlap;
        }
    // The largest overlap is returned. An empty selection gives nothing.
    return worst;
}

PositionSelection SheetGeometry::PreviewSelection() const
{
    PositionSelection preview(PositionCount(), false);
    // A rotated sheet with a single position falls back to position 0.
    preview.Set(Rotated && PositionCount() > 1 ? 1 : 0, true);
    return preview;
}

SheetJobPlan SheetGeometry::PlanJob(int sheets, bool toPrinter, int driverMaxCopies)
{
    // A sheet count of 0 or less counts as 1. For example, 5 sheets to a printer with
    // driverMaxCopies 10 gives {1, 5}; with driverMaxCopies 1 it gives {5, 1}.
    sheets = std::max(sheets, 1);
    if (toPrinter && sheets > 1 && driverMaxCopies > 1)
        return SheetJobPlan{1, sheets};
    return SheetJobPlan{sheets, 1};
}

QRect SheetGeometry::MiniatureRect(int row, int column, int pixelsPerInch) const
{
    // One-fifth scale: at 96 pixels per inch, s is 19.2 pixels per inch.
    const double s = 0.2 * pixelsPerInch;
    // The pitch is truncated once and then multiplied, so neighbouring miniatures are always the
    // same whole number of pixels apart. For example, LeftMargin 0.75, HPitch 3.5, column 1 at 96
    // ppi gives 10 + 14 + 67 = 91.
    const int left = MiniatureOrigin + TruncPixels(LeftMargin * s) + column * TruncPixels(HPitch * s);
    const int top = MiniatureOrigin + TruncPixels(TopMargin * s) + row * TruncPixels(VPitch * s);
    const int right = left + TruncPixels(Width * s);
    const int bottom = top + TruncPixels(Height * s);
    // QRect built from two points includes the bottom-right point, so its width is right - left +
    // 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect SheetGeometry::MiniaturePaper(QSizeF paperInches, int pixelsPerInch)
{
    const double s = 0.2 * pixelsPerInch;
    return QRect(QPoint(MiniatureOrigin, MiniatureOrigin),
                 QPoint(MiniatureOrigin + TruncPixels(paperInches.width() * s),
                        MiniatureOrigin + TruncPixels(paperInches.height() * s)));
}

int SheetGeometry::MiniaturePositionAt(QPoint point, int pixelsPerInch) const
{
    // Edges count as inside, so a click on a border shared by two touching miniatures selects the
    // earlier position in row-major order.
    for (int row = 0; row < Down; ++row)
        for (int column = 0; column < Across; ++column)
            if (MiniatureRect(row, column, pixelsPerInch).contains(point))
                return PositionIndex(row, column);
    return -1;
}
