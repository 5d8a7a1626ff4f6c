// Quarter-turn clockwise rotation of bitmaps, keeping their pixel format and palette.
#include "graphics/Rotate.h"
#include "graphics/Bitmap.h"
#include <cstring>

namespace {

// Sub-byte pixels move one at a time by their index.
void RotateByIndex(const QImage& src, QImage* dst)
{
    const int h = src.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < src.width(); ++x)
            dst->setPixel(h - 1 - y, x, uint(src.pixelIndex(x, y)));
}

// Whole-byte pixels move as groups of bytes.
void RotateByBytes(const QImage& src, QImage* dst)
{
    const int bytes = src.depth() / 8;
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        const uchar* line = src.constScanLine(y);
        for (int x = 0; x < src.width(); ++x)
            std::memcpy(dst->scanLine(x) + (h - 1 - y) * bytes, line + x * bytes, size_t(bytes));
    }
}

} // namespace

QImage RotateQuarterClockwise(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage turned(image.height(), image.width(), image.format());
    if (turned.isNull())
        return {};
    turned.setColorTable(image.colorTable());
    turned.setDotsPerMeterX(image.dotsPerMeterY());
    turned.setDotsPerMeterY(image.dotsPerMeterX());
    if (image.depth() < 8)
        RotateByIndex(image, &turned);
    else
        RotateByBytes(image, &turned);
    return turned;
}

void RotateQuarterClockwise(TBitmap& bitmap)
{
    if (!bitmap.Empty())
        bitmap.SetImage(RotateQuarterClockwise(bitmap.Image()));
}
