// TImageGraphic: drawing a graphic held as decoded pixels; the causes stored picture data is refused with.
#include "graphics/Graphic.h"
#include <QPainter>

void TImageGraphic::Draw(QPainter& painter, const QRectF& target) const
{
    if (!Empty())
        painter.drawImage(target, m_image, QRectF(m_image.rect()));
}

QString StoredPictureRefusal(const QString& detail)
{
    const bool tooLarge = detail.contains(QLatin1String("too large"), Qt::CaseInsensitive)
                       || detail.contains(QLatin1String("memory"), Qt::CaseInsensitive);
    return tooLarge ? QStringLiteral("picture too large") : QStringLiteral("damaged picture data");
}
