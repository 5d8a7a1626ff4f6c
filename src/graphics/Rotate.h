// Quarter-turn clockwise rotation of bitmaps, keeping their pixel format and palette.
#pragma once
#include <QImage>

class TBitmap;

// The picture turned a quarter clockwise: pixel (x, y) of a W x H picture lands on
// (H - 1 - y, x) of the H x W result. 1-bit, indexed and 8-or-more-bit pictures keep their
// format and colour table.
QImage RotateQuarterClockwise(const QImage& image);

// Turns the bitmap's pixels; the bitmap is then written from its new image.
void RotateQuarterClockwise(TBitmap& bitmap);
