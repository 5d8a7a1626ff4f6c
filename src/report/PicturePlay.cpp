// Plays a recorded QPicture stretched into a rectangle of any painter.
#include "PicturePlay.h"
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

void PlayPictureStretched(QPainter& painter, const QPicture& picture, const QSizeF& recordedSize,
                          const QRectF& target)
{
    if (recordedSize.width() <= 0 || recordedSize.height() <= 0 || !painter.device())
        return;
    // The same integer dpi ratio QPicture applies while playing.
    const qreal playX = qreal(painter.device()->logicalDpiX()) / qreal(picture.logicalDpiX());
    const qreal playY = qreal(painter.device()->logicalDpiY()) / qreal(picture.logicalDpiY());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / (recordedSize.width() * playX),
                  target.height() / (recordedSize.height() * playY));
    painter.drawPicture(0, 0, picture);
    painter.restore();
}
