// The print-shop page of one card: the card (trim), its bleed, the room for crop marks and the marks themselves.
#include "PrintReadyPage.h"
#include <algorithm>
#include <cmath>

PrintReadyPage::PrintReadyPage(QSizeF cardInches, double bleedMm, bool cropMarks)
    : m_bleedInches(std::clamp(bleedMm, 0.0, kMaxBleedMm) / 25.4), m_cropMarks(cropMarks)
{
    const double room = cropMarks ? kMarkGap + kMarkLength : 0.0;
    const double edge = m_bleedInches + room;
    m_trim = QRectF(QPointF(edge, edge), cardInches);
    m_bleed = m_trim.adjusted(-m_bleedInches, -m_bleedInches, m_bleedInches, m_bleedInches);
    m_page = QSizeF(cardInches.width() + 2 * edge, cardInches.height() + 2 * edge);
}

std::vector<QLineF> PrintReadyPage::CropMarkLines() const
{
    if (!m_cropMarks)
        return {};
    const double near = m_bleedInches + kMarkGap;   // from the trim edge to the mark's inner end
    const double far = near + kMarkLength;
    std::vector<QLineF> lines;
    for (const double out : {-1.0, 1.0}) {
        const double x = out < 0 ? m_trim.left() : m_trim.right();
        for (const double down : {-1.0, 1.0}) {
            const double y = down < 0 ? m_trim.top() : m_trim.bottom();
            lines.emplace_back(x + out * near, y, x + out * far, y);     // in line with the horizontal edge
            lines.emplace_back(x, y + down * near, x, y + down * far);   // in line with the vertical edge
        }
    }
    return lines;
}

std::vector<QRectF> PrintReadyPage::MarkMargin(double clearance) const
{
    if (!m_cropMarks)
        return {};
    const QRectF page(QPointF(0, 0), m_page);
    const QRectF bleed = m_bleed.adjusted(-clearance, -clearance, clearance, clearance);
    return {QRectF(page.topLeft(), QPointF(page.right(), bleed.top())),
            QRectF(QPointF(page.left(), bleed.bottom()), page.bottomRight()),
            QRectF(QPointF(page.left(), bleed.top()), bleed.bottomLeft()),
            QRectF(bleed.topRight(), QPointF(page.right(), bleed.bottom()))};
}

int PrintReadyPage::MarkPenPixels(double dpi)
{
    return std::max(1, int(std::lround(kMarkWidthPoints / kPointsPerInch * dpi)));
}
