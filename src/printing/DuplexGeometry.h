// Where the back of each card lands: its front mirrored across the sheet's centre line the sheet turns over, plus the back offset.
#pragma once
#include "printing/DuplexSettings.h"
#include "printing/SheetGeometry.h"
#include <QSizeF>

// A sheet turned over its long edge brings a point of the front to the mirror point across the centre
// line parallel to the long edges (across the vertical centre of a portrait page, the horizontal centre
// of a landscape one); turned over its short edge, across the centre line parallel to the short edges.
// The sheet's centre is used, not the layout's, so a layout with unequal margins still lands behind.
class DuplexGeometry {
public:
    // `page`: the page as printed, in inches (wider than high for a landscape page).
    DuplexGeometry(DuplexFlip flip, BackOffset offset, QSizeF page);

    // The point of the back page behind `front`, without and with the back offset.
    QPointF Mirrored(QPointF front) const;
    QPointF Behind(QPointF front) const;
    // The back of a card: its extent behind the front's, offset; the background box at its corner.
    CardPlacement Behind(const CardPlacement& front) const;

    bool MirrorsColumns() const { return m_mirrorX; }   // else rows (on the page as printed)
    bool Landscape() const { return m_page.width() > m_page.height(); }
    QPointF OffsetInches() const { return m_offset; }

private:
    QRectF MirroredRect(const QRectF& front) const;

    QSizeF m_page;
    bool m_mirrorX = true;
    QPointF m_offset;
};
