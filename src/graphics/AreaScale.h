// Scaling bitmaps to a box: area averaging where a side shrinks, whole pixels where it grows.
#pragma once
#include <QImage>

namespace AreaScale {

// The picture at `size` (RGB32). A side that shrinks averages every source pixel into the pixels it covers,
// weighted by the covered area, so fine detail (1-pixel strokes, stripes, dither) stays visible as its share
// of grey instead of being dropped or picked by chance; a side that grows or keeps its length repeats whole
// pixels, as a stretching block copy does. The source is read a band of rows at a time: the memory besides
// the result is a few rows, whatever the source's format.
QImage Scaled(const QImage& source, QSize size);

} // namespace AreaScale
