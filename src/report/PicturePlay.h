// Plays a recorded QPicture stretched into a rectangle of any painter.
#pragma once
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPicture;

// Draws a picture recorded with recordedSize logical pixels so that it fills target (painter coordinates).
// Qt already scales a picture by the device's dpi over the picture's own dpi while playing it; that factor
// is taken out here so that only the stretch remains. An empty recorded size draws nothing.
void PlayPictureStretched(QPainter& painter, const QPicture& picture, const QSizeF& recordedSize,
                          const QRectF& target);
