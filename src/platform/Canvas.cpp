// Drawing canvas over QPainter with the host's pixel conventions: pens, brushes, fonts, figures, text and clipping.
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// SetName keeps at most this many characters of a name.
constexpr int kMaxFontNameLength = 255;
const QString kDefaultFontName = QStringLiteral("MS Sans Serif");

// Dash patterns of one-pixel pens, in pixels on/off.
QList<int> DashPattern(TPenStyle style)
{
    // The patterns serve two uses: Bresenham lines step through them one pixel at a time, and
    // one-pixel strokes use them as dash lengths. Solid, clear and inside-frame styles get an
    // empty pattern, which means always on.
    switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// This finds the pattern entry that `index` falls in, within one period. Even entries are on and
// odd entries are off. For {9, 6, 3, 6} the period is 24: index 30 gives position 6, which lies in
// the first dash (on), while index 12 gives position 3 of the first gap (off).
bool PatternOn(const QList<int>& pattern, int index)
{
    if (pattern.isEmpty())
        return true;
    int period = 0;
    for (int v : pattern)
        period += v;
    int pos = index % period;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i])
            return i % 2 == 0;
        pos -= pattern[i];
    }
    return true;
}

QPainter::CompositionMode CompositionFor(TPenMode mode)
{
    switch (mode) {
    // Each pen mode maps to the raster operation that combines the pen colour (source) with the
    // pixels below (destination) in the same way. Modes not listed, including copy, draw over
    // normally.
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle HatchFor(TBrushStyle style)
{
    switch (style) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::BDiagPattern;   // host's forward diagonal rises to the right
    case bsBDiagonal: return Qt::FDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// Qt's aliased rasteriser fills a pixel when its centre lies inside the shape, after snapping the shape to
// 1/64 pixel. Shifting shapes up and left by a few 64ths makes a centre lying exactly on an edge count for
// the left/top edge and not for the right/bottom one, as the host does.
constexpr qreal kEdgeHair = 4.0 / 64;
constexpr qreal kCentreShift = -kEdgeHair;

// Pixel-exact XOR of a list of device pixels (each touched once).
void XorPixels(QPainter& painter, const QList<QPoint>& pixels, const QColor& color)
{
    // The save and restore keep the XOR mode from leaking into the caller's later drawing.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QPoint& p : pixels)
        painter.fillRect(QRect(p, QSize(1, 1)), color);
    painter.restore();
}

} // namespace

// This is a × b / c computed in 64 bits, rounding halves away from zero. For example, MulDiv(8,
// 96, 72) = (768 + 36) / 72 = 11, and MulDiv(-11, 72, 96) = -((792 + 48) / 96) = -8.
int MulDiv(int a, int b, int c)
{
    // A zero divisor gives 0 rather than a division fault.
    if (c == 0)
        return 0;
    const long long num = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (num < 0) != (c < 0);
    // Rounding is done on magnitudes and the sign is applied afterwards, so negative results round
    // the same way as positive ones.
    const long long q = (std::llabs(num) + half) / std::llabs(static_cast<long long>(c));
    return int(negative ? -q : q);
}

// ---- TPen ----

void TPen::CopyAttributes(const TPen& other)
{
    m_color = other.m_color;
    m_width = other.m_width;
    m_style = other.m_style;
    m_mode = other.m_mode;
}

// Unlike the setters, Assign notifies even when nothing differs; only assigning an object to
// itself is skipped.
void TPen::Assign(const TPen& other)
{
    if (this == &other)
        return;
    CopyAttributes(other);
    Changed();
}

// Each setter notifies only when the value actually changes.
void TPen::SetColor(TColor color) { if (color != m_color) { m_color = color; Changed(); } }
void TPen::SetWidth(int width) { if (width != m_width) { m_width = width; Changed(); } }
void TPen::SetStyle(TPenStyle style) { if (style != m_style) { m_style = style; Changed(); } }
void TPen::SetMode(TPenMode mode) { if (mode != m_mode) { m_mode = mode; Changed(); } }

// ---- TBrush ----

void TBrush::CopyAttributes(const TBrush& other)
{
    m_color = other.m_color;
    m_style = other.m_style;
    m_bitmap = other.m_bitmap;
}

void TBrush::Assign(const TBrush& other)
{
    if (this == &other)
        return;
    CopyAttributes(other);
    Changed();
}

void TBrush::SetColor(TColor color) { if (color != m_color) { m_color = color; Changed(); } }
void TBrush::SetStyle(TBrushStyle style) { if (style != m_style) { m_style = style; Changed(); } }
// Images are not compared, so setting a pattern always notifies.
void TBrush::SetBitmap(const QImage& pattern) { m_bitmap = pattern; Changed(); }

// ---- TFont ----

namespace {

// Qt refuses a pixel size below 1; far beyond any card, glyphs are not drawn larger than this.
constexpr qint64 kMaxPixelSize = 16384;
constexpr int kMaxHintedPixelSize = 256;

// Sizes are kept within 1 and kMaxPixelSize; for example, 0 becomes 1 and 100000 becomes 16384.
int ClampedPixelSize(qint64 pixels) { return int(std::clamp<qint64>(pixels, 1, kMaxPixelSize)); }

} // namespace

TFont::TFont() : m_name(kDefaultFontName), m_ppi(Screen::PixelsPerInch())
{
    // A negative height is the em size in pixels. The default is 8 points at the screen's
    // resolution: -11 at 96 pixels per inch.
    m_height = -MulDiv(8, m_ppi, 72);
}

void TFont::CopyAttributes(const TFont& other)
{
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_color = other.m_color;
    m_escapement = other.m_escapement;
    m_charset = other.m_charset;
    m_pitch = other.m_pitch;
    m_ppi = other.m_ppi;
}

// The pixels per inch are left out of the comparison, so fonts that differ only in resolution
// compare equal.
bool TFont::SameAs(const TFont& other) const
{
    return m_name == other.m_name && m_height == other.m_height && m_style == other.m_style
        && m_color == other.m_color && m_escapement == other.m_escapement && m_charset == other.m_charset
        && m_pitch == other.m_pitch;
}

void TFont::Assign(const TFont& other)
{
    if (this == &other)
        return;
    CopyAttributes(other);
    Changed();
}

void TFont::SetName(const QString& name)
{
    // The name is cut to kMaxFontNameLength before the comparison, so a longer name whose first
    // 255 characters match the stored name causes no notification.
    const QString kept = name.left(kMaxFontNameLength);
    if (kept != m_name) { m_name = kept; Changed(); }
}

void TFont::SetHeight(int height) { if (height != m_height) { m_height = height; Changed(); } }
// The size in points is rounded through MulDiv. For example, a height of -13 at 96 pixels per inch
// gives -MulDiv(-13, 72, 96) = 10.
int TFont::Size() const { return -MulDiv(m_height, 72, m_ppi); }
// Setting a size stores the matching negative height: 10 points at 96 pixels per inch gives -13.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, m_ppi, 72)); }
void TFont::SetStyle(TFontStyles style) { if (!(style == m_style)) { m_style = style; Changed(); } }
void TFont::SetColor(TColor color) { if (color != m_color) { m_color = color; Changed(); } }
void TFont::SetEscapement(int tenths) { if (tenths != m_escapement) { m_escapement = tenths; Changed(); } }
void TFont::SetCharset(int charset) { if (charset != m_charset) { m_charset = charset; Changed(); } }
void TFont::SetPitch(TFontPitch pitch) { if (pitch != m_pitch) { m_pitch = pitch; Changed(); } }

QFont TFont::ToQFont() const
{
    QFont font(m_name);
    font.setBold(m_style.Contains(fsBold));
    font.setItalic(m_style.Contains(fsItalic));
    font.setUnderline(m_style.Contains(fsUnderline));
    font.setStrikeOut(m_style.Contains(fsStrikeOut));
    if (m_pitch == fpFixed)
        font.setFixedPitch(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (m_height < 0) {
        font.setPixelSize(ClampedPixelSize(-qint64(m_height)));
    } else if (m_height > 0) {
        // A positive height is the cell height (ascent + descent): find the em size that gives it.
        font.setPixelSize(100);
        // The font is measured at 100 pixels and then scaled to the requested cell height. For
        // example, if the cell is 115 at 100 pixels and the height is 23, the pixel size becomes
        // round(2300 / 115) = 20. A zero cell falls back to a factor of 1.
        const QFontMetricsF m(font);
        const qreal cell = m.ascent() + m.descent();
        font.setPixelSize(ClampedPixelSize(std::llround(m_height * 100.0 / (cell > 0 ? cell : 100.0))));
    } else {
        // Height 0 is the default size, 8 points.
        font.setPixelSize(MulDiv(8, m_ppi, 72));
    }
    // Hinting fits outlines to the pixel grid; far above text sizes it changes nothing visible and makes
    // every glyph slow to load.
    if (font.pixelSize() > kMaxHintedPixelSize)
        font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// ---- TCanvas ----

TCanvas::TCanvas() = default;

TCanvas::TCanvas(QPainter* painter) { Attach(painter); }

TCanvas::TCanvas(QImage* image)
{
    // This canvas owns its painter, which draws on the image until the destructor ends it.
    m_ownPainter = std::make_unique<QPainter>(image);
    Attach(m_ownPainter.get(), image);
}

TCanvas::~TCanvas()
{
    // Only a painter owned by this canvas is ended; a painter that was passed in stays with its
    // owner.
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

void TCanvas::Attach(QPainter* painter, QImage* image)
{
    m_painter = painter;
    m_image = image;
    // The painter's world transform at this moment becomes the base that Prepare composes the
    // origin shift onto.
    m_baseTransform = painter ? painter->worldTransform() : QTransform();
}

void TCanvas::Detach()
{
    m_painter = nullptr;
    m_image = nullptr;
    // Detaching drops the clip and the origin but keeps the pen, brush and font.
    m_baseClip = QRegion();
    m_clip = QRegion();
    m_hasClip = false;
    m_origin = QPoint();
}

void TCanvas::SetOrigin(int x, int y) { m_origin = QPoint(x, y); }

void TCanvas::SetBaseClip(const QRegion& deviceRegion) { m_baseClip = deviceRegion; }

void TCanvas::SelectClipRegion(const QRegion& logicalRegion)
{
    // A new selection replaces the earlier one rather than intersecting with it. It is kept in
    // device coordinates, which is what Prepare expects.
    m_clip = ToDevice(logicalRegion);
    m_hasClip = true;
}

void TCanvas::ClipRect(int x1, int y1, int x2, int y2) { SelectClipRegion(RectRegion(x1, y1, x2, y2)); }
void TCanvas::ClipEllipse(int x1, int y1, int x2, int y2) { SelectClipRegion(EllipticRegion(x1, y1, x2, y2)); }
void TCanvas::ClipRoundRect(int x1, int y1, int x2, int y2, int cw, int ch)
{
    SelectClipRegion(RoundRectRegion(x1, y1, x2, y2, cw, ch));
}
void TCanvas::ClipPolygon(const QPolygon& points, TFillMode mode) { SelectClipRegion(PolygonRegion(points, mode)); }
void TCanvas::ClipPath(const QPainterPath& path)
{
    // The path is flattened to a polygon, so curves are clipped along their straight-segment
    // approximation.
    SelectClipRegion(QRegion(path.toFillPolygon().toPolygon(), path.fillRule()));
}

void TCanvas::ResetClip()
{
    m_clip = QRegion();
    m_hasClip = false;
}

QRegion TCanvas::RectRegion(int x1, int y1, int x2, int y2)
{
    // The corners may come in either order: the rectangle is normalised, and its size is the plain
    // difference, with no extra pixel.
    return QRegion(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QSize(std::abs(x2 - x1), std::abs(y2 - y1))));
}

QRegion TCanvas::EllipticRegion(int x1, int y1, int x2, int y2)
{
    // Unlike RectRegion, the corners are not reordered here.
    return QRegion(QRect(x1, y1, x2 - x1, y2 - y1), QRegion::Ellipse);
}

QRegion TCanvas::RoundRectRegion(int x1, int y1, int x2, int y2, int cw, int ch)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), cw / 2.0, ch / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

QRegion TCanvas::PolygonRegion(const QPolygon& points, TFillMode mode)
{
    return QRegion(points, mode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TCanvas::Prepare(int composition) const
{
    // Every drawing call runs between save() and restore(), so the painter's own transform and clip
    // (a scaled export, a paint event) come back afterwards; ours are applied on top of them.
    QPainter& p = *m_painter;
    // The origin shift is applied in logical units before the base transform, so under a scaled
    // export it scales with everything else.
    p.setWorldTransform(QTransform::fromTranslate(m_origin.x(), m_origin.y()) * m_baseTransform);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The composition arrives as an int and is cast back, which lets callers pass either a raster
    // operation or a plain mode.
    p.setCompositionMode(QPainter::CompositionMode(composition));
    // Clip regions are kept in device coordinates; QPainter takes them in logical ones.
    QRegion clip;
    bool clipped = false;
    if (!m_baseClip.isEmpty()) {
        clip = m_baseClip;
        clipped = true;
    }
    if (m_hasClip) {
        // The base clip and the selected clip intersect; when only one of them is set, it is used
        // alone.
        clip = clipped ? clip.intersected(m_clip) : m_clip;
        clipped = true;
    }
    if (clipped)
        p.setClipRegion(clip.translated(-m_origin), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

bool TCanvas::ApplyMode(QColor& color) const
{
    // pmNop suppresses drawing entirely, and pmBlack and pmWhite replace the colour. Every other
    // mode keeps the colour and relies on CompositionFor to combine it.
    switch (m_pen.Mode()) {
    case pmNop: return false;
    case pmBlack: color = Qt::black; return true;
    case pmWhite: color = Qt::white; return true;
    default: return true;
    }
}

void TCanvas::FillShape(const QPainterPath& path, const QColor& color) const
{
    QColor c = color;
    if (!ApplyMode(c))
        return;
    Prepare(CompositionFor(m_pen.Mode()));
    m_painter->fillPath(path, c);
}

void TCanvas::FillWithBrush(const QPainterPath& path) const
{
    // A bitmap pattern takes precedence over the brush style, so it fills even when the style is
    // clear.
    if (!m_brush.Bitmap().isNull()) {
        Prepare(CompositionFor(m_pen.Mode()));
        QBrush brush(m_brush.Bitmap());
        // The pattern is aligned with the device origin.
        brush.setTransform(QTransform::fromTranslate(-m_origin.x(), -m_origin.y()));
        m_painter->fillPath(path, brush);
        return;
    }
    if (m_brush.Style() == bsClear)
        return;
    QColor c = ColorToQColor(m_brush.Color());
    if (!ApplyMode(c))
        return;
    Prepare(CompositionFor(m_pen.Mode()));
    QBrush brush(c, HatchFor(m_brush.Style()));
    // A solid colour looks the same at any offset, so only hatches need to be aligned.
    if (m_brush.Style() != bsSolid)
        brush.setTransform(QTransform::fromTranslate(-m_origin.x(), -m_origin.y()));
    m_painter->fillPath(path, brush);
}

void TCanvas::StrokeFigure(const QPainterPath& centreLine, bool closed) const
{
    if (m_pen.Style() == psClear)
        return;
    // A pen width of zero or less still draws one pixel wide.
    const int width = std::max(1, m_pen.Width());
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::MiterJoin);
    // Closed figures get square caps. Open lines get round caps when wide, and flat caps at one
    // pixel, so they end exactly at their last pixel.
    stroker.setCapStyle(closed ? Qt::SquareCap : (width > 1 ? Qt::RoundCap : Qt::FlatCap));
    // Styled outlines exist only for one-pixel pens, as on the host.
    if (width == 1 && m_pen.Style() != psSolid && m_pen.Style() != psInsideFrame) {
        QList<qreal> dashes;
        for (int v : DashPattern(m_pen.Style()))
            dashes << v;
        stroker.setDashPattern(dashes);
    }
    // The stroke outline is shifted by the same hair as the fills, so edge pixels are chosen
    // consistently with them.
    const QPainterPath outline = stroker.createStroke(centreLine).translated(kCentreShift, kCentreShift);
    FillShape(outline, ColorToQColor(m_pen.Color()));
}

QRectF TCanvas::FigureRect(int x1, int y1, int x2, int y2) const
{
    // The pen's centre line runs through the centres of the edge pixels: left/top x1, y1 and right/bottom
    // x2 - 1, y2 - 1. An inside-frame pen is pulled in so that it stays within (x1, y1, x2, y2).
    QRectF r(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    if (m_pen.Style() == psInsideFrame && m_pen.Width() > 1) {
        const qreal inset = (m_pen.Width() - 1) / 2.0;
        r.adjust(inset, inset, -inset, -inset);
    }
    return r.normalized();
}

void TCanvas::DrawFigure(const QPainterPath& centreLine, const QPainterPath& fillWhenClear)
{
    if (!m_painter)
        return;
    m_painter->save();
    // With a clear pen only the interior is filled, using the path one pixel smaller that the
    // caller passes in. Otherwise the fill follows the centre line and the stroke covers its edge.
    if (m_pen.Style() == psClear) {
        FillWithBrush(fillWhenClear);
    } else {
        FillWithBrush(centreLine.translated(kCentreShift, kCentreShift));
        StrokeFigure(centreLine, true);
    }
    m_painter->restore();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainterPath line;
    line.addRect(FigureRect(x1, y1, x2, y2));
    // Without a pen the host fills one pixel less to the right and bottom.
    QPainterPath clear;
    // This rectangle covers x1 through x2 - 2 and y1 through y2 - 2. It is shifted by the hair so
    // that its right and bottom pixels stay out.
    clear.addRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1).translated(-kEdgeHair, -kEdgeHair));
    DrawFigure(line, clear);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainterPath line;
    line.addEllipse(FigureRect(x1, y1, x2, y2));
    QPainterPath clear;
    clear.addEllipse(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    DrawFigure(line, clear);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH)
{
    QPainterPath line;
    line.addRoundedRect(FigureRect(x1, y1, x2, y2), cornerW / 2.0, cornerH / 2.0);
    QPainterPath clear;
    clear.addRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), cornerW / 2.0, cornerH / 2.0);
    DrawFigure(line, clear);
}

void TCanvas::Polygon(const QPolygon& points)
{
    // A polygon needs at least two points; with fewer, nothing is drawn and the pen position is
    // left unchanged.
    if (!m_painter || points.size() < 2)
        return;
    QPolygonF centres;
    // Each vertex moves to its pixel's centre, so the stroke passes through the named pixels.
    for (const QPoint& p : points)
        centres << QPointF(p.x() + 0.5, p.y() + 0.5);
    QPainterPath line;
    line.addPolygon(centres);
    line.closeSubpath();
    // The canvas fill mode chooses whether overlapping parts of the polygon are filled (winding)
    // or alternate (odd-even).
    line.setFillRule(m_fillMode == fmWinding ? Qt::WindingFill : Qt::OddEvenFill);
    Figure(line);
}

void TCanvas::Figure(const QPainterPath& centreLine)
{
    DrawFigure(centreLine, centreLine.translated(kCentreShift, kCentreShift));
}

void TCanvas::Polyline(const QPolygon& points)
{
    if (points.isEmpty())
        return;
    // Each LineTo leaves out its end pixel, but that pixel starts the next segment, so only the
    // final point is not drawn.
    MoveTo(points[0].x(), points[0].y());
    for (int i = 1; i < points.size(); ++i)
        LineTo(points[i].x(), points[i].y());
}

void TCanvas::FillPath(const QPainterPath& path)
{
    if (!m_painter)
        return;
    // FillWithBrush leaves the painter prepared, and restore puts back its earlier state.
    m_painter->save();
    FillWithBrush(path);
    m_painter->restore();
}

void TCanvas::FillPathWith(const QPainterPath& path, const QBrush& brush)
{
    if (!m_painter)
        return;
    m_painter->save();
    // A brush that is passed in is drawn as given, ignoring the pen mode and the canvas brush.
    Prepare(QPainter::CompositionMode_SourceOver);
    m_painter->fillPath(path, brush);
    m_painter->restore();
}

void TCanvas::StrokePath(const QPainterPath& path)
{
    if (!m_painter)
        return;
    m_painter->save();
    StrokeFigure(path, true);
    m_painter->restore();
}

void TCanvas::PlotLinePixels(QPoint from, QPoint to)
{
    // Bresenham from `from` up to, not including, `to`, with the pen's dash pattern running on.
    QColor c = ColorToQColor(m_pen.Color());
    if (!ApplyMode(c))
        return;
    const QList<int> pattern = DashPattern(m_pen.Style());
    QPainterPath pixels;
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    // This is standard integer Bresenham with err = dx + dy, where dy is negative. For example,
    // from (0,0) to (3,1) it plots (0,0), (1,0) and (2,1), and then stops at (3,1) without
    // plotting it.
    int err = dx + dy;
    // When from equals to, the loop does not run and nothing is drawn.
    while (!(x == to.x() && y == to.y())) {
        // The style counter is a member that keeps running across calls, so dashes continue around
        // the corners of a polyline instead of restarting at each segment.
        if (PatternOn(pattern, m_styleCounter++))
            pixels.addRect(x, y, 1, 1);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    Prepare(CompositionFor(m_pen.Mode()));
    m_painter->fillPath(pixels, c);
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = m_penPos;
    // The pen position moves even when nothing is drawn: with no painter, or with a clear pen.
    m_penPos = QPoint(x, y);
    if (!m_painter || m_pen.Style() == psClear)
        return;
    m_painter->save();
    // Thin lines are plotted pixel by pixel so that they follow Bresenham and the dash pattern.
    // Wider lines are stroked along the pixel centres.
    if (m_pen.Width() <= 1) {
        PlotLinePixels(from, m_penPos);
    } else {
        QPainterPath line;
        line.moveTo(from.x() + 0.5, from.y() + 0.5);
        line.lineTo(x + 0.5, y + 0.5);
        StrokeFigure(line, false);
    }
    m_painter->restore();
}

void TCanvas::FillRect(const QRect& r)
{
    QPainterPath path;
    // The rectangle is normalised and shifted by the hair, so its right and bottom edges stay out,
    // as they do for Rectangle without a pen.
    path.addRect(QRectF(r).normalized().translated(-kEdgeHair, -kEdgeHair));
    FillPath(path);
}

void TCanvas::DrawWithPainter(const std::function<void(QPainter&)>& draw)
{
    if (!m_painter)
        return;
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    draw(*m_painter);
    m_painter->restore();
}

QRect TCanvas::VisibleRect() const
{
    // A quarter of INT_MAX keeps 2 × kAll from overflowing an int.
    constexpr int kAll = INT_MAX / 4;
    QRect visible(-kAll, -kAll, 2 * kAll, 2 * kAll);
    // Recordings into a picture have no fixed device bounds, so the whole plane counts as visible.
    if (!m_painter || m_painter->device()->devType() == QInternal::Picture)
        return visible;
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    const QPaintDevice& device = *m_painter->device();
    bool invertible = false;
    const QTransform toLogical = m_painter->deviceTransform().inverted(&invertible);
    if (invertible) {
        // The device rectangle is mapped back into logical coordinates and cut down to the clip.
        // It then gets a margin of one pixel on each side, so partly covered pixels count as
        // visible.
        QRectF r = toLogical.mapRect(QRectF(0, 0, device.width(), device.height()));
        if (m_painter->hasClipping())
            r &= m_painter->clipBoundingRect();
        visible = r.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    m_painter->restore();
    return visible;
}

void TCanvas::FrameRect(const QRect& r)
{
    if (!m_painter || r.width() <= 0 || r.height() <= 0)
        return;
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    // The frame is drawn in the brush colour, not the pen colour, one pixel wide on all four
    // sides.
    const QColor c = ColorToQColor(m_brush.Color());
    m_painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    // QRect::bottom() and right() are the last pixel inside the rectangle, so these lines lie
    // within it.
    m_painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    m_painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    m_painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    m_painter->restore();
}

void TCanvas::DrawXorDottedRect(const QRect& rect)
{
    const QRect r = rect.normalized();
    if (!m_painter || r.width() <= 0 || r.height() <= 0)
        return;
    // The perimeter walked once clockwise, every other pixel on.
    QList<QPoint> pixels;
    int index = 0;
    auto visit = [&](int x, int y) {
        // Even positions along the walk are lit and odd ones are skipped, so the dots alternate
        // around the corners.
        if (index++ % 2 == 0)
            pixels << QPoint(x, y);
    };
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    for (int x = l; x <= rr; ++x) visit(x, t);
    for (int y = t + 1; y <= b; ++y) visit(rr, y);
    // These guards stop a rectangle one pixel high or wide from walking its single row or column a
    // second time, which would XOR those pixels back. A 1 × 1 rectangle visits its pixel exactly
    // once.
    if (b > t)
        for (int x = rr - 1; x >= l; --x) visit(x, b);
    if (rr > l)
        for (int y = b - 1; y > t; --y) visit(l, y);
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    XorPixels(*m_painter, pixels, Qt::white);
    m_painter->restore();
}

void TCanvas::FillPatternAnd(const QRect& r, const std::array<quint8, 8>& rows, TColor foreground, TColor background)
{
    if (!m_painter)
        return;
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QRgb fore = ColorToQColor(foreground).rgb(), back = ColorToQColor(background).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, (rows[size_t(y)] & (0x80 >> x)) ? back : fore);
    m_painter->save();
    // The pattern is ANDed with what is already there, and it is anchored to the device origin
    // like the brush patterns.
    Prepare(QPainter::RasterOp_SourceAndDestination);
    QBrush brush(pattern);
    brush.setTransform(QTransform::fromTranslate(-m_origin.x(), -m_origin.y()));
    m_painter->fillRect(QRectF(r), brush);
    m_painter->restore();
}

void TCanvas::DrawTextCell(int x, int y, const QString& text, const QRect* clip, bool opaque)
{
    if (!m_painter)
        return;
    const QFont font = m_font.ToQFont();
    const QFontMetrics metrics(font);
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    // The text clip is intersected with the canvas clip applied by Prepare and never widens it.
    if (clip)
        m_painter->setClipRect(*clip, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter->translate(x, y);
    // The escapement is in tenths of a degree counter-clockwise. Qt turns clockwise with y
    // pointing down, hence the minus sign.
    if (m_font.Escapement() != 0)
        m_painter->rotate(-m_font.Escapement() / 10.0);
    // The opaque cell covers the text's advance by the font height, measured in the same
    // coordinates as the turned text.
    if (opaque && m_brush.Style() != bsClear)
        m_painter->fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()),
                            ColorToQColor(m_brush.Color()));
    m_painter->setFont(font);
    m_painter->setPen(ColorToQColor(m_font.Color()));
    // The baseline sits at the ascent, so (x, y) is the top-left of the text cell rather than the
    // baseline.
    m_painter->drawText(QPoint(0, metrics.ascent()), text);
    m_painter->restore();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    DrawTextCell(x, y, text, nullptr, true);
    // The pen position moves to the end of the text, as measured along an unturned line.
    m_penPos = QPoint(x + TextWidth(text), y);
}

void TCanvas::TextRect(const QRect& r, int x, int y, const QString& text, TTextRectOptions options)
{
    if (!m_painter)
        return;
    // The background fills the whole rectangle r. The text itself is drawn without a cell
    // background and is clipped to r only when options.clip is set.
    if (options.opaque && m_brush.Style() != bsClear) {
        m_painter->save();
        Prepare(QPainter::CompositionMode_SourceOver);
        m_painter->fillRect(r, ColorToQColor(m_brush.Color()));
        m_painter->restore();
    }
    DrawTextCell(x, y, text, options.clip ? &r : nullptr, false);
}

int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(m_font.ToQFont()).horizontalAdvance(text); }
// The height is that of the font alone, the same for any text.
int TCanvas::TextHeight(const QString& text) const { Q_UNUSED(text); return QFontMetrics(m_font.ToQFont()).height(); }
QSize TCanvas::TextExtent(const QString& text) const { return QSize(TextWidth(text), TextHeight(text)); }

void TCanvas::Draw(int x, int y, const QImage& image)
{
    if (!m_painter || image.isNull())
        return;
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    m_painter->drawImage(QPoint(x, y), image);
    m_painter->restore();
}

void TCanvas::StretchDraw(const QRect& r, const QImage& image)
{
    if (!m_painter || image.isNull())
        return;
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(r, image);
    m_painter->restore();
}

TColor TCanvas::Pixel(int x, int y) const
{
    // Pixels can be read only on a canvas built over an image. The origin is added, and points
    // outside the image give clNone.
    const QPoint p = QPoint(x, y) + m_origin;
    if (!m_image || !m_image->rect().contains(p))
        return clNone;
    return QColorToColor(QColor(m_image->pixel(p)));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (!m_painter)
        return;
    m_painter->save();
    Prepare(QPainter::CompositionMode_SourceOver);
    // The pixel is drawn through the painter, so the clip and the base transform apply to it,
    // unlike Pixel.
    m_painter->fillRect(QRect(x, y, 1, 1), ColorToQColor(color));
    m_painter->restore();
}

FontChoice ToFontChoice(const TFont& font)
{
    FontChoice choice;
    choice.name = font.Name();
    // Size is in points, rounded by MulDiv from the stored height.
    choice.size = font.Size();
    choice.bold = font.Style().Contains(fsBold);
    choice.italic = font.Style().Contains(fsItalic);
    choice.underline = font.Style().Contains(fsUnderline);
    choice.strikeOut = font.Style().Contains(fsStrikeOut);
    choice.color = font.Color();
    return choice;
}

void ApplyFontChoice(TFont& font, const FontChoice& choice)
{
    // The style is rebuilt from the four flags and replaces the font's whole style set.
    TFontStyles style;
    if (choice.bold)
        style.Include(fsBold);
    if (choice.italic)
        style.Include(fsItalic);
    if (choice.underline)
        style.Include(fsUnderline);
    if (choice.strikeOut)
        style.Include(fsStrikeOut);
    // Each setter notifies separately, so applying a choice can send up to four change
    // notifications.
    font.SetName(choice.name);
    font.SetSize(choice.size);
    font.SetStyle(style);
    font.SetColor(choice.color);
}
