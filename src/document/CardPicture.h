// Card pictures: the card rendered at the panel's size or a resolution, framed, written as BMP, JPEG or PNG.
#pragma once
#include <QImage>
#include <QString>
#include <optional>

class TGBusinessCardPanel32;

namespace CardPicture {

enum class Format { Bmp, Jpeg, Png };

// JPEG pictures are written at this quality, in colour and not progressive.
constexpr int kJpegQuality = 100;

// The format a file name asks for by its extension (any case); nothing for other extensions.
std::optional<Format> FormatForPath(const QString& path);

// The card as it looks at the panel's current size: background art and every object without grips,
// framed by a one-pixel black rectangle along all four edges when asked.
QImage Render(TGBusinessCardPanel32& panel, bool border);

// Resolutions a picture can be exported at: 0 is the screen's (the card as it looks at zoom 1).
constexpr int kScreenResolution = 0;
constexpr int kMinDpi = 50;
constexpr int kMaxDpi = 1200;

// The card at a resolution in dots per inch: the panel (at zoom 1) is zoomed so that every object draws
// itself at that resolution, text included, then put back. The picture carries the resolution.
QImage RenderAtResolution(TGBusinessCardPanel32& panel, bool border, int dpi);

// Writes the picture; the file is replaced whole, so a failed write leaves the previous one. Throws
// std::runtime_error naming the file and the failure.
void Write(const QImage& image, const QString& path, Format format);

} // namespace CardPicture
