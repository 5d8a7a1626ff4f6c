// The print-shop page of one card: the card (trim), its bleed, the room for crop marks and the marks themselves.
#pragma once
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <vector>

// Lengths in inches from the page's top-left corner. The page is the bleed box, widened on every side by
// the room for the crop marks when they are asked for.
class PrintReadyPage {
public:
    static constexpr double kDefaultBleedMm = 3.175;   // 1/8 inch, what most print shops ask for
    static constexpr double kMaxBleedMm = 10.0;
    static constexpr double kMarkGap = 1.0 / 16;      // between the bleed box and a crop mark
    static constexpr double kMarkLength = 0.25;
    static constexpr double kMarkWidthPoints = 0.25;   // a hairline, as print shops draw them

    // A bleed outside 0 .. kMaxBleedMm is brought into that range.
    PrintReadyPage(QSizeF cardInches, double bleedMm, bool cropMarks);

    // The crop marks' pen in device pixels of a device of `dpi` (at least one).
    static int MarkPenPixels(double dpi);
    static bool ValidBleed(double mm) { return mm >= 0 && mm <= kMaxBleedMm; }

    QSizeF Page() const { return m_page; }
    QRectF Trim() const { return m_trim; }
    QRectF Bleed() const { return m_bleed; }
    double BleedInches() const { return m_bleedInches; }
    bool CropMarks() const { return m_cropMarks; }
    // Two marks at each corner of the card, in line with its edges, outside the bleed box; none when not asked.
    std::vector<QLineF> CropMarkLines() const;
    // The margin between the bleed box and the page's edge, as rectangles (empty without crop marks), kept
    // `clearance` inches away from the bleed box.
    std::vector<QRectF> MarkMargin(double clearance = 0) const;

    static constexpr double kPointsPerInch = 72.0;

private:
    double m_bleedInches;
    bool m_cropMarks;
    QSizeF m_page;
    QRectF m_trim;
    QRectF m_bleed;
};
