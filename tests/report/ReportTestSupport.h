// Helpers of the report tests: pixel probes and PDF rasterising.
#pragma once
#include <QImage>
#include <QString>
#include <utility>

namespace reporttest {

inline bool IsDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// First and last dark pixel along a row (-1, -1 when none).
std::pair<int, int> DarkSpanInRow(const QImage& image, int y);
std::pair<int, int> DarkSpanInColumn(const QImage& image, int x);

// First page of a PDF rasterised by pdftoppm at the given dpi; null image when that fails.
QImage RasterisePdf(const QString& pdfPath, int dpi);

} // namespace reporttest
