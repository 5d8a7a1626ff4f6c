// Surfaces shared by the effect objects (shapes and lettering): the 256-band gradient, tiled fills on screen and on paper.
#include "objects/effects/EffectSurface.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/CardObject.h"
#include "surface/PropertyTable.h"
#include <QPainter>
#include <cmath>

// The four names follow the stored ordinal order of TFillDirection, so a stored 0 reads as gdUp
// and a stored 3 as gdRight.
const TEnumType kFillDirectionType{QStringLiteral("TFillDirection"), {"gdUp", "gdDown", "gdLeft", "gdRight"}};

namespace EffectSurface {

namespace {

// Every gradient has exactly 256 bands whatever its length; over fewer than 256 pixels some bands
// get an empty span and are skipped.
constexpr int kBands = 256;
// Largest picture an effect object builds or composes, in pixels: sizes come from card files.
constexpr qint64 kMaxPixels = 32 * 1024 * 1024;

// The product is taken in 64 bits so that a size such as 50000 x 50000 read from a file cannot
// overflow; 8000 x 4000 (32,000,000) passes, 8192 x 4097 (33,562,624) is over 32 x 1024 x 1024 and
// fails.
bool Affordable(qint64 w, qint64 h) { return w >= 1 && h >= 1 && w * h <= kMaxPixels; }

QRgb ToRgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

void Texture::Set(const TBitmap& bitmap)
{
    m_bitmap = bitmap;
    // The RGB32 copy is made once here so that screen and printed tiling do not convert on each
    // paint; an empty bitmap leaves a null image, which TileFill, SurfaceBrush and PrintedTileSize
    // treat as nothing to draw.
    m_pixels = m_bitmap.Empty() ? QImage() : m_bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

// A null image goes through the same path as an empty bitmap, so both members end up empty
// together.
void Texture::Set(const QImage& image) { Set(image.isNull() ? TBitmap() : TBitmap(image)); }

TColor ResolveColor(TColor color)
{
    // Negative TColor values are system colours; the round trip through QColor turns them into
    // their RGB value, while non-negative colours come back unchanged.
    return color < 0 ? QColorToColor(ColorToQColor(color)) : color;
}

GradientEnds Ends(TColor from, TColor to, TFillDirection direction)
{
    const TColor a = ResolveColor(from);
    const TColor b = ResolveColor(to);
    // Band 0 (top or left) takes `start`, so swapping the ends for gdUp and gdLeft makes `from`
    // sit at the bottom or right and the gradient rise toward `to`.
    if (direction == gdUp || direction == gdLeft)
        return {b, a};
    return {a, b};
}

TColor BandColor(const GradientEnds& ends, int i)
{
    // Band 0 gives `start` exactly and band 255 gives `end` exactly; for a channel from 0 to 200,
    // band 51 gives 51 x 200 / 255 = 40.
    const auto channel = [i](int start, int end) { return start + MulDiv(i, end - start, 255); };
    return RGBColor(channel(GetRValue(ends.start), GetRValue(ends.end)),
                    channel(GetGValue(ends.start), GetGValue(ends.end)),
                    channel(GetBValue(ends.start), GetBValue(ends.end)));
}

// Band i covers [BandEdge(i, n), BandEdge(i + 1, n)); over n = 512 band 3 covers pixels 6 and 7,
// and BandEdge(256, n) is n, so the last band reaches the far edge.
int BandEdge(int i, int n) { return MulDiv(i, n, kBands); }

QImage BuildGradient(int w, int h, TColor from, TColor to, TFillDirection direction)
{
    if (!Affordable(w, h))
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    // An allocation failure also gives a null image rather than a partly built one.
    if (image.isNull())
        return {};
    const GradientEnds ends = Ends(from, to, direction);
    const bool across = direction == gdLeft || direction == gdRight;
    if (across) {
        // One row holds every band; the other rows copy it.
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(0));
        for (int i = 0; i < kBands; ++i) {
            const QRgb c = ToRgb(BandColor(ends, i));
            // The clamps keep x inside [0, w) whatever MulDiv returns.
            for (int x = std::max(0, BandEdge(i, w)); x < std::min(w, BandEdge(i + 1, w)); ++x)
                row[x] = c;
        }
        for (int y = 1; y < h; ++y)
            std::copy(row, row + w, reinterpret_cast<QRgb*>(image.scanLine(y)));
        return image;
    }
    for (int i = 0; i < kBands; ++i) {
        const QRgb c = ToRgb(BandColor(ends, i));
        for (int y = std::max(0, BandEdge(i, h)); y < std::min(h, BandEdge(i + 1, h)); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(row, row + w, c);
        }
    }
    return image;
}

QImage BuildSolid(int w, int h, TColor color)
{
    if (!Affordable(w, h))
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ToRgb(ResolveColor(color)));
    return image;
}

QSize ZoomedTile(const QImage& image, float zoom)
{
    // Zoom exactly 1 keeps the texture's own size so no scaling happens; at 1.5 a 33 x 20 tile
    // becomes 49 x 30, and a small tile at a small zoom can truncate to 0, which TileFill then
    // rejects.
    if (zoom == 1.0f)
        return image.size();
    return QSize(int(std::trunc(image.width() * double(zoom))), int(std::trunc(image.height() * double(zoom))));
}

void TileFill(TCanvas& canvas, const QImage& image, int w, int h, QSize tile)
{
    if (image.isNull() || !Affordable(tile.width(), tile.height()) || w < 1 || h < 1)
        return;
    // A texture brush repeats the (stretched) tile from the object's corner over the visible part only.
    const QImage piece = tile == image.size() ? image : image.scaled(tile, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainterPath area;
    area.addRect(0, 0, w, h);
    // The brush is anchored at the canvas origin, so tiles line up with the object's (0, 0)
    // wherever the clip cuts them.
    canvas.FillPathWith(area, QBrush(piece));
}

// ---------------------------------------------------------------- printing

PrintContext PrintContext::Make(TBaseReport& report, double x, double y)
{
    PrintContext c;
    c.report = &report;
    c.ppi = Screen::PixelsPerInch();
    // A 600 dpi printer over a 96 ppi screen gives a scale of 6.25 printer pixels per screen
    // pixel.
    c.hscale = report.XDPI() / c.ppi;
    c.vscale = report.YDPI() / c.ppi;
    c.printable = QPoint(int(std::trunc(report.LeftWaste() * report.XDPI())),
                         int(std::trunc(report.TopWaste() * report.YDPI())));
    c.card = QPoint(int(std::trunc(x * report.XDPI())), int(std::trunc(y * report.YDPI())));
    c.cardX = x;
    c.cardY = y;
    const int bits = Screen::ColorDepth();
    // Depths of 1 to 30 bits give 2 ^ bits (8 gives 256, 24 gives 16777216); 0, negative and 31 or
    // more fall back to 256.
    c.screenColors = bits > 0 && bits < 31 ? 1 << bits : 256;
    return c;
}

QPoint PrintContext::Device(QPoint cardPixels) const
{
    // With hscale 6.25, card.x 600 and printable.x 150, x = 10 becomes trunc(62.5) + 600 - 150 =
    // 512.
    return QPoint(int(std::trunc(cardPixels.x() * hscale)) + card.x() - printable.x(),
                  int(std::trunc(cardPixels.y() * vscale)) + card.y() - printable.y());
}

QRect PrintContext::ObjectRect(int left, int top, int width, int height) const
{
    // Unlike Device, the result is measured from the paper's corner, not from the printable area;
    // a width of 3 at 6.25 gives 18.75, rounded to 19.
    return QRect(int(std::trunc(left * hscale)) + card.x(), int(std::trunc(top * vscale)) + card.y(),
                 RoundHalfEven(width * hscale), RoundHalfEven(height * vscale));
}

namespace {

// The area a printed fill covers: P one pixel wider and higher, relative to the printable area.
QRect FillArea(const PrintContext& ctx, const QRect& p)
{
    // Subtracting the printable origin gives the coordinates that the report's device calls take.
    return QRect(p.topLeft() - ctx.printable, QSize(p.width() + 1, p.height() + 1));
}

} // namespace

namespace {

// The size of one texture tile at printer resolution, or nothing for a picture that prints nothing.
std::optional<QSize> PrintedTileSize(const PrintContext& ctx, const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    // An image that rounds to a zero side at a scale below 1, or whose scaled tile exceeds the
    // pixel limit, yields nothing, so neither the composed nor the pattern-brush path prints it.
    const QSize tile(RoundHalfEven(image.width() * ctx.hscale), RoundHalfEven(image.height() * ctx.vscale));
    if (tile.width() < 1 || tile.height() < 1 || !Affordable(tile.width(), tile.height()))
        return std::nullopt;
    return tile;
}

} // namespace

std::optional<QRect> ComposeTiledFill(const PrintContext& ctx, const QRect& p, const QImage& image, PrintCache& cache)
{
    const auto tile = PrintedTileSize(ctx, image);
    const QRect area = FillArea(ctx, p);
    if (!tile || !Affordable(area.width(), area.height()))
        return std::nullopt;
    const int tw = tile->width(), th = tile->height();
    // cacheKey identifies the image's pixel data, so the same texture at the same tile and area
    // size is composed only once for the whole job; the position is left out because the tiles
    // start at the area's own corner.
    const QString key = QStringLiteral("tile %1 %2x%3 %4x%5").arg(image.cacheKey()).arg(tw).arg(th)
                            .arg(area.width()).arg(area.height());
    if (cache.key != key || cache.image.isNull()) {
        // One picture per object instead of a picture per tile: the same pixels, far fewer page objects.
        QImage composed(area.size(), QImage::Format_RGB32);
        if (composed.isNull())
            return std::nullopt;
        composed.fill(Qt::white);
        const QImage piece = image.convertToFormat(QImage::Format_RGB32)
                                 .scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&composed);
        // For an area 100 wide with 40-pixel tiles, tiles start at x = 0, 40 and 80, and the last
        // one is cut off by the composed picture's edge.
        for (int y = 0; y < area.height(); y += th)
            for (int x = 0; x < area.width(); x += tw)
                painter.drawImage(x, y, piece);
        painter.end();
        // The cache is replaced only after a successful composition; when allocation fails the
        // earlier picture is kept and the caller falls back.
        cache = {composed, key};
    }
    return area;
}

void PrintTiledFill(const PrintContext& ctx, const QRect& p, const QImage& image, PrintCache& cache)
{
    if (const auto area = ComposeTiledFill(ctx, p, image, cache)) {
        // The composed picture has exactly the area's size, so the stretch draws it at one-to-one.
        ctx.report->StretchDrawDevice(*area, cache.image);
        return;
    }
    const auto tile = PrintedTileSize(ctx, image);
    if (!tile)
        return;
    // Too large to compose: the same tiles through a pattern brush.
    ctx.report->SetBrush(clWhite, Qt::SolidPattern,
                         image.scaled(tile->width(), tile->height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The same area the composed picture would cover, filled with the pattern brush.
    ctx.report->FillRectDevice(FillArea(ctx, p));
}

std::optional<QRect> ComposeGradient(const PrintContext& ctx, const QRect& p, TColor from, TColor to,
                                     TFillDirection direction, PrintCache& cache)
{
    const QRect area = FillArea(ctx, p);
    if (!Affordable(area.width(), area.height()))
        return std::nullopt;
    // The key holds the colours as given, not as resolved, together with the direction and the
    // area's size.
    const QString key = QStringLiteral("gradient %1 %2 %3 %4x%5").arg(from).arg(to).arg(int(direction))
                            .arg(area.width()).arg(area.height());
    if (cache.key != key || cache.image.isNull())
        cache = {BuildGradient(area.width(), area.height(), from, to, direction), key};
    return area;
}

void PrintGradient(const PrintContext& ctx, const QRect& p, TColor from, TColor to, TFillDirection direction,
                   PrintCache& cache)
{
    if (const auto area = ComposeGradient(ctx, p, from, to, direction, cache)) {
        ctx.report->StretchDrawDevice(*area, cache.image);
        return;
    }
    // Too large to compose: the 256 bands as rectangles.
    const QRect area = FillArea(ctx, p);
    const GradientEnds ends = Ends(from, to, direction);
    const bool across = direction == gdLeft || direction == gdRight;
    // The same band arithmetic as BuildGradient, but as rectangles; over an area 1024 high each
    // band is 4 rows, and bands with b equal to a give empty rectangles.
    for (int i = 0; i < kBands; ++i) {
        ctx.report->SetBrush(BandColor(ends, i), Qt::SolidPattern);
        const int n = across ? area.width() : area.height();
        const int a = BandEdge(i, n), b = BandEdge(i + 1, n);
        ctx.report->FillRectDevice(across ? QRect(area.left() + a, area.top(), b - a, area.height())
                                          : QRect(area.left(), area.top() + a, area.width(), b - a));
    }
}

} // namespace EffectSurface
