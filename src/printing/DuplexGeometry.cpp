// Where the back of each card lands on the back sheet.
#include "printing/DuplexGeometry.h"

DuplexGeometry::DuplexGeometry(DuplexFlip flip, BackOffset offset, QSizeF page) : m_page(page)
{
    const bool portrait = page.height() >= page.width();
    // Manual printing reinserts the stack turned over its long edge.
    const bool longEdge = flip != DuplexFlip::ShortEdge;
    // The long edges of a portrait page are its sides: turning over them mirrors left and right.
    m_mirrorX = longEdge == portrait;
    m_offset = offset.OnPage(!portrait);
}

QPointF DuplexGeometry::Mirrored(QPointF front) const
{
    return m_mirrorX ? QPointF(m_page.width() - front.x(), front.y()) : QPointF(front.x(), m_page.height() - front.y());
}

QPointF DuplexGeometry::Behind(QPointF front) const { return Mirrored(front) + m_offset; }

QRectF DuplexGeometry::MirroredRect(const QRectF& front) const
{
    if (m_mirrorX)
        return QRectF(m_page.width() - front.x() - front.width(), front.y(), front.width(), front.height());
    return QRectF(front.x(), m_page.height() - front.y() - front.height(), front.width(), front.height());
}

CardPlacement DuplexGeometry::Behind(const CardPlacement& front) const
{
    CardPlacement back = front;
    back.Card = MirroredRect(front.Card).translated(m_offset);
    // The back's art sits at its own card's corner, as on the back's panel.
    back.Background = QRectF(back.Card.topLeft(), front.Background.size());
    return back;
}
