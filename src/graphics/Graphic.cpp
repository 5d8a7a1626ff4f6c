// TImageGraphic: drawing a graphic held as decoded pixels.
#include "graphics/Graphic.h"
#include <QPainter>

void TImageGraphic::Draw(QPainter& painter, const QRectF& target) const
{
    if (!Empty())
        painter.drawImage(target, m_image, QRectF(m_image.rect()));
}
