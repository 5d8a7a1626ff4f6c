// Drawing canvas over QPainter with the host's pixel conventions: pens, brushes, fonts, figures, text and clipping.
#pragma once
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTransform>
#include <array>
#include <functional>
#include <memory>

class QPainter;

// Ordinal orders are those the object stream writes.
enum TPenStyle : quint8 { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : quint8 {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle : quint8 { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TFontStyle : quint8 { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch : quint8 { fpDefault, fpVariable, fpFixed };
enum TFillMode : quint8 { fmAlternate, fmWinding };

// A set of font styles.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) { for (TFontStyle s : styles) m_bits |= Bit(s); }
    constexpr bool Contains(TFontStyle s) const { return (m_bits & Bit(s)) != 0; }
    constexpr void Include(TFontStyle s) { m_bits |= Bit(s); }
    constexpr void Exclude(TFontStyle s) { m_bits &= quint8(~Bit(s)); }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr quint8 Bits() const { return m_bits; }
    static constexpr TFontStyles FromBits(quint8 bits) { TFontStyles s; s.m_bits = bits & 0x0F; return s; }
    friend constexpr bool operator==(TFontStyles a, TFontStyles b) { return a.m_bits == b.m_bits; }
private:
    static constexpr quint8 Bit(TFontStyle s) { return quint8(1u << s); }
    quint8 m_bits = 0;
};

// Windows-style MulDiv: a * b / c rounded half away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);

// Pen: colour, width in pixels, style and raster mode. Copying copies the attributes, never the change callback.
class TPen {
public:
    TPen() = default;
    TPen(const TPen& other) { CopyAttributes(other); }
    TPen& operator=(const TPen& other) { Assign(other); return *this; }
    void Assign(const TPen& other);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Width() const { return m_width; }
    void SetWidth(int width);
    TPenStyle Style() const { return m_style; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return m_mode; }
    void SetMode(TPenMode mode);

    std::function<void()> OnChange;   // called after any attribute changed
private:
    void CopyAttributes(const TPen& other);
    void Changed() { if (OnChange) OnChange(); }
    TColor m_color = clBlack;
    int m_width = 1;
    TPenStyle m_style = psSolid;
    TPenMode m_mode = pmCopy;
};

// Brush: colour and style, or an 8 x 8 (or larger) pattern bitmap that replaces the style when set.
class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush& other) { CopyAttributes(other); }
    TBrush& operator=(const TBrush& other) { Assign(other); return *this; }
    void Assign(const TBrush& other);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style);
    const QImage& Bitmap() const { return m_bitmap; }
    void SetBitmap(const QImage& pattern);   // a null image removes the pattern

    std::function<void()> OnChange;
private:
    void CopyAttributes(const TBrush& other);
    void Changed() { if (OnChange) OnChange(); }
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
    QImage m_bitmap;
};

// Font: name, size in points or height in pixels (negative = character height, positive = cell height),
// styles, colour, escapement in tenths of a degree counter-clockwise, character set and pitch.
class TFont {
public:
    TFont();
    TFont(const TFont& other) { CopyAttributes(other); }
    TFont& operator=(const TFont& other) { Assign(other); return *this; }
    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

    QString Name() const { return m_name; }
    void SetName(const QString& name);          // at most 255 characters are kept
    int Height() const { return m_height; }
    void SetHeight(int height);
    int Size() const;                           // points: -MulDiv(Height, 72, PixelsPerInch)
    void SetSize(int points);                   // Height := -MulDiv(points, PixelsPerInch, 72)
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    int Escapement() const { return m_escapement; }
    void SetEscapement(int tenthsOfDegree);
    int Charset() const { return m_charset; }
    void SetCharset(int charset);
    TFontPitch Pitch() const { return m_pitch; }
    void SetPitch(TFontPitch pitch);
    int PixelsPerInch() const { return m_ppi; }
    void SetPixelsPerInch(int ppi) { m_ppi = ppi > 0 ? ppi : 96; }

    // The Qt font at this font's pixel height (escapement is applied when drawing).
    QFont ToQFont() const;

    std::function<void()> OnChange;
private:
    void CopyAttributes(const TFont& other);
    void Changed() { if (OnChange) OnChange(); }
    QString m_name;
    int m_height = -11;
    TFontStyles m_style;
    TColor m_color = clWindowText;
    int m_escapement = 0;
    int m_charset = 1;   // default character set
    TFontPitch m_pitch = fpDefault;
    int m_ppi = 96;
};

// Options of TextRect.
struct TTextRectOptions {
    bool clip = true;     // clip the text to the rectangle
    bool opaque = true;   // fill the rectangle with the brush first (only when the brush is not clear)
};

// Canvas over a QPainter. Rectangles, ellipses and rounded rectangles given as (x1, y1, x2, y2) exclude
// the right and bottom edge; a pen is centred on the figure's edge (pixel-centre line), so a pen of width
// w covers w pixels across the edge, w div 2 of them outside it. Coordinates are logical: the origin
// (viewport origin) is added to them. Clip calls take logical coordinates too and intersect with the
// base clip set by whoever attached the canvas.
class TCanvas {
public:
    TCanvas();                                   // unattached: text metrics only
    explicit TCanvas(QPainter* painter);         // draws through an existing painter
    explicit TCanvas(QImage* image);             // paints on the image (Pixels available)
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void Attach(QPainter* painter, QImage* image = nullptr);
    void Detach();
    bool IsAttached() const { return m_painter != nullptr; }
    QPainter* Painter() const { return m_painter; }

    TPen& Pen() { return m_pen; }
    TBrush& Brush() { return m_brush; }
    TFont& Font() { return m_font; }
    const TPen& Pen() const { return m_pen; }
    const TBrush& Brush() const { return m_brush; }
    const TFont& Font() const { return m_font; }

    // Drawing origin (viewport origin), in device pixels.
    QPoint Origin() const { return m_origin; }
    void SetOrigin(int x, int y);

    // Clipping. The base clip (device coordinates) is the limit no clip call can widen; empty = none.
    void SetBaseClip(const QRegion& deviceRegion);
    void SelectClipRegion(const QRegion& logicalRegion);   // replaces the clip (within the base clip)
    void ClipRect(int x1, int y1, int x2, int y2);
    void ClipEllipse(int x1, int y1, int x2, int y2);
    void ClipRoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH);
    void ClipPolygon(const QPolygon& points, TFillMode mode = fmAlternate);
    void ClipPath(const QPainterPath& path);   // with the path's own fill rule
    void ResetClip();                                       // back to the base clip
    static QRegion RectRegion(int x1, int y1, int x2, int y2);
    static QRegion EllipticRegion(int x1, int y1, int x2, int y2);
    static QRegion RoundRectRegion(int x1, int y1, int x2, int y2, int cornerW, int cornerH);
    static QRegion PolygonRegion(const QPolygon& points, TFillMode mode = fmAlternate);

    // Figures: brush inside, pen on the edge.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const QRect& r) { Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const QRect& r) { Ellipse(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
    void RoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH);
    void Polygon(const QPolygon& points);
    // A figure given by the closed line its pen runs along (pixel centres at .5): brush inside, pen on the line.
    void Figure(const QPainterPath& centreLine);
    void Polyline(const QPolygon& points);
    void FillPath(const QPainterPath& path);                 // brush only
    // Fills a path (logical coordinates) with a Qt brush whose pattern starts at the logical origin.
    void FillPathWith(const QPainterPath& path, const QBrush& brush);
    // Strokes a closed path along its lines with the pen (colour, width, style).
    void StrokePath(const QPainterPath& path);
    TFillMode PolyFillMode() const { return m_fillMode; }
    void SetPolyFillMode(TFillMode mode) { m_fillMode = mode; }

    // Lines: the last pixel is not drawn.
    void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_penPos; }

    // Brush-only fills and frames; rectangles exclude right and bottom.
    void FillRect(const QRect& r);
    void FrameRect(const QRect& r);                         // one-pixel frame in the brush colour
    // Hollow dotted one-pixel rectangle in XOR with white: drawing it twice restores the picture.
    void DrawXorDottedRect(const QRect& r);
    void DrawFocusRect(const QRect& r) { DrawXorDottedRect(r); }
    // Fills r through an 8 x 8 monochrome pattern ANDed with the picture: 0 bits become `foreground`
    // (ANDed), 1 bits `background` (ANDed; white leaves the picture unchanged). Row 0 is the top row,
    // bit 7 of a row byte is column 0; the pattern is aligned with the device origin.
    void FillPatternAnd(const QRect& r, const std::array<quint8, 8>& rows, TColor foreground, TColor background);

    // Text with the cell's top-left at (x, y), rotated by the font's escapement about that point. The
    // background is filled with the brush colour unless the brush is clear.
    void TextOut(int x, int y, const QString& text);
    void TextRect(const QRect& r, int x, int y, const QString& text, TTextRectOptions options = {});
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    QSize TextExtent(const QString& text) const;

    // Pictures, copying pixels (no smoothing), at (x, y) or stretched into r.
    void Draw(int x, int y, const QImage& image);
    void StretchDraw(const QRect& r, const QImage& image);
    // Runs draw on the painter in logical coordinates with this canvas's origin and clip applied; the
    // painter's state is restored afterwards (rich text paints this way).
    void DrawWithPainter(const std::function<void(QPainter&)>& draw);

    // The part of the logical plane that reaches the device: its bounds within the clip. A recording (a
    // picture played later at any size) reaches everywhere.
    QRect VisibleRect() const;

    // Pixels of an attached image (logical coordinates); clNone when unavailable or outside.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

private:
    void Prepare(int composition) const;
    bool ApplyMode(QColor& color) const;   // false for pmNop
    void FillShape(const QPainterPath& path, const QColor& color) const;
    void FillWithBrush(const QPainterPath& path) const;
    void StrokeFigure(const QPainterPath& centreLine, bool closed) const;
    QRectF FigureRect(int x1, int y1, int x2, int y2) const;
    void DrawFigure(const QPainterPath& centreLine, const QPainterPath& fillWhenClear);
    void PlotLinePixels(QPoint from, QPoint to);
    void DrawTextCell(int x, int y, const QString& text, const QRect* clip, bool opaque);
    QRegion ToDevice(const QRegion& logical) const { return logical.translated(m_origin); }

    QPainter* m_painter = nullptr;
    QTransform m_baseTransform;   // the painter's own transform when attached
    std::unique_ptr<QPainter> m_ownPainter;
    QImage* m_image = nullptr;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    QPoint m_origin;
    QPoint m_penPos;
    QRegion m_baseClip;      // device coordinates
    QRegion m_clip;          // device coordinates; empty = base clip only
    bool m_hasClip = false;
    TFillMode m_fillMode = fmAlternate;
    int m_styleCounter = 0;  // position in the dash pattern across LineTo calls
};

// A font as the font dialog shows it, and back: name, size, the four styles and the colour.
FontChoice ToFontChoice(const TFont& font);
// The same choice offering outline fonts only (the dialogs that ask for TrueType fonts).
inline FontChoice ScalableOnly(FontChoice choice)
{
    choice.scalableOnly = true;
    return choice;
}
void ApplyFontChoice(TFont& font, const FontChoice& choice);
