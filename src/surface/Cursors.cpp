// The screen cursors of the design surface by their numbers, including our own hand-shaped ones.
#include "surface/Cursors.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A hand drawn in a 32 x 32 cursor: an open palm (grab) or a pointing index finger (point).
QCursor DrawHand(bool pointing)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 14, 16, 13), 4, 4);                   // palm
    if (pointing) {
        hand.addRoundedRect(QRectF(10.5, 2, 4.5, 16), 2.2, 2.2);         // index finger
        for (int i = 0; i < 3; ++i)
            hand.addRoundedRect(QRectF(14.5 + i * 3.2, 11 + i * 0.5, 4, 7), 2, 2);   // bent fingers
    } else {
        for (int i = 0; i < 4; ++i)
            hand.addRoundedRect(QRectF(8 + i * 4, 6 + (i == 0 || i == 3 ? 2 : 0), 4, 12), 2, 2);
    }
    hand.addRoundedRect(QRectF(3, 15, 8, 4.5), 2.2, 2.2);               // thumb
    hand.setFillRule(Qt::WindingFill);
    const QPainterPath outline = hand.simplified();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.end();
    return pointing ? QCursor(pixmap, 12, 2) : QCursor(pixmap, 16, 16);
}

} // namespace

QCursor CursorFor(TCursorKind kind)
{
    static const QCursor grab = DrawHand(false);
    static const QCursor point = DrawHand(true);
    switch (kind) {
    case crHandGrab: return grab;
    case crHandPoint: return point;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crDrag: return Qt::DragCopyCursor;
    case crNoDrop: return Qt::ForbiddenCursor;
    case crDefault:
    default: return Qt::ArrowCursor;
    }
}
