// Drawing on PDF devices what Qt's PDF engine cannot take as it is: text in faces without outlines, pictures too wide for JPEG.
#pragma once
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

// A face without outlines (a bitmap-only TrueType such as Wine's "MS Sans Serif") cannot be described in a
// PDF: Qt's PDF engine embeds it with an empty bounding box and an unreadable stem width, and readers report
// the file as damaged. Text bound for a PDF (a PDF file or a print queue, both fed PDF by Qt) therefore
// passes here: runs in such faces are filled as the outline of the pixels they show on screen, every other
// run is drawn as text.
namespace PdfOutput {

// Whether the painter's device receives fonts embedded in a PDF.
bool EmbedsFonts(const QPainter& painter);
// Whether the face has outlines (a scalable face). Remembered per family and style.
bool HasOutlines(const QRawFont& font);
// The pixels the run shows when drawn on a raster, as a path in the run's coordinates.
QPainterPath PixelOutline(const QGlyphRun& run);

// drawGlyphRun, with the run filled as PixelOutline in the pen's brush when the face has no outlines and
// the device embeds fonts.
void DrawGlyphRun(QPainter& painter, const QGlyphRun& run);
// drawText at a baseline origin, with the same rule for each run of the laid out text (fallback faces
// included); background, underline and strike-out are drawn as drawText draws them.
void DrawText(QPainter& painter, const QPointF& origin, const QString& text);

// Qt's PDF engine writes pictures as JPEG, which cannot hold a side over 65,500 pixels: it writes an empty
// stream instead. Such pictures go to PDF devices losslessly (they draw as drawImage and drawPixmap do).
constexpr int kMaxJpegSide = 65500;
void DrawImage(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source,
               Qt::ImageConversionFlags flags = Qt::AutoColor);
void DrawPixmap(QPainter& painter, const QRectF& target, const QPixmap& pixmap, const QRectF& source);

} // namespace PdfOutput
