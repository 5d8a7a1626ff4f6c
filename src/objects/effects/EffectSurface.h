// Surfaces shared by the effect objects (shapes and lettering): the 256-band gradient, tiled fills on screen and on paper.
#pragma once
#include "graphics/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class TBaseReport;
struct TEnumType;

// Ordinal order as stored.
enum TFillDirection : quint8 { gdUp, gdDown, gdLeft, gdRight };
extern const TEnumType kFillDirectionType;

namespace EffectSurface {

// The texture of an effect object (its "Image"): the picture as stored, and its pixels ready for tiling.
class Texture {
public:
    const TBitmap& Bitmap() const { return m_bitmap; }
    const QImage& Pixels() const { return m_pixels; }
    // Takes a copy of the picture; an empty one (or a null image) empties the texture.
    void Set(const TBitmap& bitmap);
    void Set(const QImage& image);

private:
    TBitmap m_bitmap;
    QImage m_pixels;   // 32-bit pixels of m_bitmap
};

// A system colour resolved to its RGB value; plain colours unchanged.
TColor ResolveColor(TColor color);

// The gradient's two ends: for gdUp and gdLeft the start (top or left) is `to`, otherwise `from`.
struct GradientEnds {
    TColor start = clBlack;
    TColor end = clBlack;
};
GradientEnds Ends(TColor from, TColor to, TFillDirection direction);

// Colour of band i (0 .. 255): each channel start + MulDiv(i, end - start, 255).
TColor BandColor(const GradientEnds& ends, int i);
// The pixel span [first, last) of band i over a length of n pixels: MulDiv(i, n, 256) .. MulDiv(i + 1, n, 256).
int BandEdge(int i, int n);

// The gradient picture of size w x h: 256 bands running from `from` to `to` in the named direction.
// An empty size gives a null image.
QImage BuildGradient(int w, int h, TColor from, TColor to, TFillDirection direction);
// A picture of size w x h filled with one colour; an empty size gives a null image.
QImage BuildSolid(int w, int h, TColor color);

// Tiles `image` from (0, 0) over w x h on the canvas (within its current clip), each tile `tile` in size.
// Nothing is drawn for an empty picture or tile.
void TileFill(TCanvas& canvas, const QImage& image, int w, int h, QSize tile);
// The tile size of a texture at a zoom: its own size at zoom 1, else trunc(size x zoom).
QSize ZoomedTile(const QImage& image, float zoom);

// What an effect object needs to know of the report it prints on: scales from screen pixels to printer
// pixels, the printable-area origin and the card's origin in printer pixels and in inches.
struct PrintContext {
    TBaseReport* report = nullptr;
    double hscale = 1.0;        // printer dots per inch / screen pixels per inch
    double vscale = 1.0;
    QPoint printable;           // unprintable left and top margins in printer pixels (truncated)
    QPoint card;                // the card's corner in printer pixels from the paper's corner (truncated)
    double cardX = 0.0;         // the card's corner in inches
    double cardY = 0.0;
    double ppi = 96.0;          // screen pixels per inch
    int screenColors = 256;     // 2 ^ screen bits per pixel

    static PrintContext Make(TBaseReport& report, double x, double y);
    // An object coordinate (relative to the card) in inches on the page.
    double InchX(double cardPixels) const { return cardX + cardPixels / ppi; }
    double InchY(double cardPixels) const { return cardY + cardPixels / ppi; }
    // An object coordinate (relative to the card) in printer pixels of the printable area.
    QPoint Device(QPoint cardPixels) const;
    // The object's printer-pixel rectangle from the paper's corner: corner truncated, size rounded.
    QRect ObjectRect(int left, int top, int width, int height) const;
};

// Prints a picture tiled over the printer-pixel rectangle p (from the paper's corner), each tile the
// picture's size scaled to the printer. The tiles are composed into one picture, kept in `cache` so that
// a print job embeds it once, and handed to the report in one piece.
struct PrintCache {
    QImage image;
    QString key;   // what the picture was composed from
};
void PrintTiledFill(const PrintContext& ctx, const QRect& p, const QImage& image, PrintCache& cache);
// The composed pictures of the two fills, kept in `cache`, and the printable-area rectangle they cover;
// nothing when the area is too large to compose as one picture.
std::optional<QRect> ComposeTiledFill(const PrintContext& ctx, const QRect& p, const QImage& image, PrintCache& cache);
std::optional<QRect> ComposeGradient(const PrintContext& ctx, const QRect& p, TColor from, TColor to,
                                     TFillDirection direction, PrintCache& cache);
// Prints the gradient over the printer-pixel rectangle p, 256 bands at printer resolution; `cache`
// keeps the composed picture for the rest of the job.
void PrintGradient(const PrintContext& ctx, const QRect& p, TColor from, TColor to, TFillDirection direction,
                   PrintCache& cache);

} // namespace EffectSurface
