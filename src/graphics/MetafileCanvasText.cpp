// Metafile canvas: text output and raster records (bit-block copies, alpha blending, pattern fills).
#include "MetafileCanvas.h"

#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <cmath>
#include <numeric>
#include "MetafileCanvasLimits.h"

namespace metafile {
namespace {

constexpr double kMaxFontPixels = 20000;
constexpr double kMinFontPixels = 0.05;
constexpr double kDefaultFontHeight = 12;
constexpr double kMaxEnginePixels = 512;

} // namespace

// ---- text ----

QFont MetafileCanvas::makeFont(double pixelSize) const
{
    const LogFont& lf = m_dc.font;
    QFont font;
    QString face = Fonts::Resolve(lf.faceName);
    if (face.compare(QStringLiteral("Symbol"), Qt::CaseInsensitive) == 0 && !QFontDatabase::hasFamily(face))
        face = QStringLiteral("Standard Symbols PS");
    if (!face.isEmpty())
        font.setFamily(face);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(std::clamp(lf.weight <= 0 ? 400 : lf.weight, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    return font;
}

// Leaves the painter on textTransform; textOut sets the same transform again right after, so the
// glyphs land on this cell.
void MetafileCanvas::textBackground(const QTransform& textTransform, const QRectF& cell)
{
    m_painter.setTransform(textTransform);
    m_painter.fillRect(cell, m_dc.bkColor);
}

// Symbol-font codes 0x20..0xFF reach the font's own glyphs, wherever the installed face keeps them.
QString MetafileCanvas::symbolText(const QString& text) const
{
    // Only fonts whose charSet is 2 are remapped; text in any other character set passes through
    // unchanged.
    constexpr int kSymbolCharSet = 2;
    if (m_dc.font.charSet != kSymbolCharSet)
        return text;
    QString shown = text;
    for (QChar& ch : shown) {
        if (ch.unicode() >= 0x20 && ch.unicode() <= 0xFF)
            ch = Fonts::SymbolCharToString(m_dc.font.faceName, ch.unicode()).at(0);
    }
    return shown;
}

// When the TaUpdateCp flag is set, the text starts at the current position instead of `reference`,
// and left-aligned text moves that position on.
void MetafileCanvas::textOut(QPointF reference, const QString& original, const QVector<double>& dx, std::uint32_t options,
                             const QRectF* rect)
{
    const QString text = symbolText(original);
    const bool updateCp = m_dc.textAlign & TaUpdateCp;
    const QPointF refLogical = updateCp ? m_dc.position : reference;
    const QTransform& full = fullTransform();
    // The opaque rectangle is filled before the empty-text check, so a record with no characters
    // still paints its background box. It is skipped while a path bracket is open.
    if (!m_pathOpen && rect && (options & EtoOpaque) && preparePainter()) {
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF box = full.mapRect(rect->normalized());
        if (Reasonable(box)) {
            QPainterPath boxPath;
            boxPath.addRect(rect->normalized());
            m_painter.fillPath(boxPath, m_dc.bkColor);
        }
    }
    if (text.isEmpty())
        return;
    // Glyphs stay upright whatever the mapping's axis directions; only rotation (world transform, escapement) turns them.
    const QPointF origin = full.map(refLogical);
    // ex and ey are the device vectors of one logical unit along x and y. sx and sy are their
    // lengths, so a mirrored mapping (negative scale) still gives positive sizes.
    const QPointF ex = full.map(refLogical + QPointF(1, 0)) - origin;
    const QPointF ey = full.map(refLogical + QPointF(0, 1)) - origin;
    const double sx = std::hypot(ex.x(), ex.y());
    const double sy = std::hypot(ey.x(), ey.y());
    // Only a non-zero shear term counts as rotation. A pure flip such as m22 = -1 gives angle 0,
    // so the glyphs are not turned upside down.
    const bool rotated = std::abs(full.m12()) > 1e-9 || std::abs(full.m21()) > 1e-9;
    double angle = rotated ? std::atan2(ex.y(), ex.x()) * 180.0 / M_PI : 0.0;
    // Escapement is in tenths of a degree, so 900 subtracts 90 degrees.
    angle -= m_dc.font.escapement / 10.0;
    // Positive heights are cell heights and are converted to a pixel size using a 100-pixel probe.
    // For example, height 20 at sy 1 with a probe cell of 120 gives 20 * 100 / 120 ≈ 16.7 pixels.
    // Negative heights are taken as the pixel size directly, and zero uses kDefaultFontHeight.
    double pixels = (m_dc.font.height == 0 ? kDefaultFontHeight : std::abs(m_dc.font.height)) * sy;
    if (m_dc.font.height > 0) {
        const QFontMetricsF probe(makeFont(100));
        const double cell = probe.ascent() + probe.descent();
        if (cell > 0)
            pixels *= 100 / cell;
    }
    // Text whose size is non-finite, below kMinFontPixels or above kMaxFontPixels is dropped, as
    // is text whose device origin is unreasonable.
    if (!std::isfinite(pixels) || pixels < kMinFontPixels || pixels > kMaxFontPixels || !Reasonable(QRectF(origin, QSizeF(1, 1))))
        return;
    // Larger text is drawn from a font of at most kMaxEnginePixels, scaled: Qt keeps one engine per size.
    const QFont font = makeFont(std::min(pixels, kMaxEnginePixels));
    // For example, pixels 2000 gives a 512-pixel font and k ≈ 3.91, while pixels 10.4 rounds to a
    // 10-pixel font with k 1.04. Either way, local coordinates times k give device pixels.
    const double k = pixels / double(font.pixelSize()); // local unit in device pixels
    const QFontMetricsF fm(font);
    const double toLocal = sx / k;                      // logical x units to local units

    QVector<double> advances;
    advances.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double extra = m_dc.charExtra * toLocal;
        // An explicit dx entry replaces the font advance and does not get charExtra added.
        // Characters beyond the end of dx use the font advance plus charExtra.
        advances.append(i < dx.size() ? dx[i] * toLocal : fm.horizontalAdvance(text[i]) + extra);
    }
    const double total = std::accumulate(advances.begin(), advances.end(), 0.0);
    const std::uint32_t horizontal = m_dc.textAlign & TaCenter;
    // The horizontal alignment shifts the start so the reference point sits at the left end,
    // centre or right end of the summed advances.
    const double x0 = horizontal == TaCenter ? -total / 2 : horizontal == TaRight ? -total : 0;
    const std::uint32_t vertical = m_dc.textAlign & TaBaseline;
    // With top alignment the baseline sits one ascent below the reference point, and with bottom
    // alignment it sits one descent above it.
    const double baseline = vertical == TaBaseline ? 0 : vertical == TaBottom ? -fm.descent() : fm.ascent();

    // The order translate, then rotate, then scale puts local (0, 0) at the device origin and
    // makes one local unit equal k device pixels along the rotated baseline.
    QTransform local;
    local.translate(origin.x(), origin.y());
    local.rotate(angle);
    local.scale(k, k);

    // Inside a path bracket the glyph outlines are mapped to device coordinates and appended to
    // m_path, and nothing is painted.
    if (m_pathOpen) {
        QPainterPath glyphs;
        double x = x0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            glyphs.addText(QPointF(x, baseline), font, QString(text[i]));
            x += advances[i];
        }
        m_path.addPath(local.map(glyphs));
        m_pathRecorded = true;
    } else if (preparePainter()) {
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The clip is intersected with the current clip, and m_clipDirty is set so the canvas
        // knows the painter clip has been narrowed.
        if (rect && (options & EtoClipped)) {
            QPainterPath clipPath;
            clipPath.addRect(rect->normalized());
            m_painter.setClipPath(clipPath, Qt::IntersectClip);
            m_clipDirty = true;
        }
        if (m_dc.bkOpaque)
            textBackground(local, QRectF(x0, baseline - fm.ascent(), total, fm.ascent() + fm.descent()));
        m_painter.setTransform(local);
        m_painter.setFont(font);
        m_painter.setPen(m_dc.textColor);
        // A single drawText call is used only when no per-character spacing applies. Otherwise
        // each character is drawn at its own accumulated advance.
        if (dx.isEmpty() && m_dc.charExtra == 0) {
            m_painter.drawText(QPointF(x0, baseline), text);
        } else {
            double x = x0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_painter.drawText(QPointF(x, baseline), QString(text[i]));
                x += advances[i];
            }
        }
    }
    // Only left-aligned text moves the current position. The advance is total * k device pixels
    // divided by sx to get logical units; for example, total 50, k 2 and sx 4 give 25. The 1e-9
    // floor avoids dividing by zero.
    if (updateCp && horizontal == 0)
        m_dc.position = refLogical + QPointF(total * k / std::max(sx, 1e-9), 0);
}

// ---- raster records ----

std::optional<SourcePiece> CutSourcePiece(const QRectF& dest, const QImage& image, const QRectF& source)
{
    // A null image or a zero or non-finite destination size yields nothing. Negative destination
    // sizes are allowed and mean mirroring.
    if (image.isNull() || !std::isfinite(dest.width()) || !std::isfinite(dest.height()) || dest.width() == 0
        || dest.height() == 0)
        return std::nullopt;
    QRectF wanted = source.normalized();
    if (!(wanted.width() > 0 && wanted.height() > 0))
        wanted = QRectF(image.rect());   // a record without a source extent copies the whole bitmap
    const auto edge = [](double value, double (*round)(double), int limit) {
        return int(std::clamp(round(value), 0.0, double(limit)));
    };
    // Edges are rounded outward to whole pixels and clamped to the bitmap. For example, a source
    // from 2.5 to 5.5 is cut as pixels 2 to 6.
    const int left = edge(wanted.left(), std::floor, image.width());
    const int right = edge(wanted.right(), std::ceil, image.width());
    const int top = edge(wanted.top(), std::floor, image.height());
    const int bottom = edge(wanted.bottom(), std::ceil, image.height());
    if (left >= right || top >= bottom)
        return std::nullopt;   // the source lies off the bitmap
    // A flip happens only when exactly one of the destination and source extents is negative along
    // that axis.
    const bool flipX = (dest.width() < 0) != (source.width() < 0);
    const bool flipY = (dest.height() < 0) != (source.height() < 0);
    const QRectF box = dest.normalized();
    // Where source coordinate v lands along one axis of the box, reading backwards when flipped.
    const auto along = [](double v, double from, double extent, double start, double length, bool flip) {
        const double offset = (v - from) * length / extent;
        return flip ? start + length - offset : start + offset;
    };
    // The rounded edges are mapped back into the box, so the target can overhang it. With source
    // 2.5..5.5 onto a box 0..30, the target runs from -5 to 35.
    const double x1 = along(left, wanted.left(), wanted.width(), box.left(), box.width(), flipX);
    const double x2 = along(right, wanted.left(), wanted.width(), box.left(), box.width(), flipX);
    const double y1 = along(top, wanted.top(), wanted.height(), box.top(), box.height(), flipY);
    const double y2 = along(bottom, wanted.top(), wanted.height(), box.top(), box.height(), flipY);
    SourcePiece piece;
    // The copy is mirrored to match any flip, so the target rectangle itself is always kept
    // normalized.
    piece.image = image.copy(left, top, right - left, bottom - top).mirrored(flipX, flipY);
    if (piece.image.isNull())
        return std::nullopt;
    piece.target = QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    piece.box = box;
    return piece;
}

namespace {

// Beyond this many device pixels a side, Qt's scaler (16.16 fixed point) loses its step.
constexpr double kMaxScaledSide = 32768;
// A cap on the size of the image ResampleVisible may build for one draw (64 Mi pixels).
constexpr qint64 kMaxResampledPixels = 64LL * 1024 * 1024;

// The part visible of a picture whose image fills the device rectangle `placed`, resampled to the nearest
// pixel at device resolution; `visible` is whole device pixels inside `placed`.
QImage ResampleVisible(const QImage& image, const QRectF& placed, const QRect& visible)
{
    // Converting to premultiplied ARGB32 makes every scanline readable as 32-bit QRgb values.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    // kx and ky are source pixels per device pixel. Each device pixel samples the source pixel
    // under its centre. For example, a 10-pixel-wide image placed 100000 pixels wide gives kx
    // 1e-4, so device column 50000 samples source column 5.
    const double kx = source.width() / placed.width(), ky = source.height() / placed.height();
    const auto index = [](double v, int limit) { return std::clamp(int(std::floor(v)), 0, limit - 1); };
    // Column indices are computed once and reused for every row.
    QList<int> columns(visible.width());
    for (int x = 0; x < visible.width(); ++x)
        columns[x] = index((visible.left() + x + 0.5 - placed.left()) * kx, source.width());
    for (int y = 0; y < visible.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(
            source.constScanLine(index((visible.top() + y + 0.5 - placed.top()) * ky, source.height())));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < visible.width(); ++x)
            line[x] = in[columns[x]];
    }
    return out;
}

} // namespace

// The piece is drawn under the painter's current transform.
void MetafileCanvas::drawSourcePiece(const SourcePiece& piece)
{
    // A fractional source edge widens the piece by part of a pixel; the record's box still bounds what is drawn.
    if (!piece.box.contains(piece.target)) {
        m_painter.setClipRect(piece.box, Qt::IntersectClip);
        m_clipDirty = true;
    }
    const QTransform transform = m_painter.transform();
    const QRectF placed = transform.mapRect(piece.target);
    // Rotated, sheared or projected transforms, and magnifications within kMaxScaledSide, are left
    // to Qt's own drawImage.
    if (transform.type() > QTransform::TxScale
        || (placed.width() <= kMaxScaledSide && placed.height() <= kMaxScaledSide)) {
        m_painter.drawImage(piece.target, piece.image);
        return;
    }
    // A huge magnification: only the part on the device (and inside the clip) is made, at device size.
    QRectF shown = placed & transform.mapRect(piece.box) & QRectF(0, 0, m_painter.device()->width(), m_painter.device()->height());
    if (m_painter.hasClipping())
        shown &= transform.mapRect(m_painter.clipBoundingRect());
    const QRect visible = shown.toAlignedRect() & placed.toAlignedRect();
    // Nothing is drawn when no device pixel is visible or when the visible area exceeds
    // kMaxResampledPixels.
    if (visible.isEmpty() || qint64(visible.width()) * visible.height() > kMaxResampledPixels)
        return;
    const QImage resampled = ResampleVisible(piece.image, placed, visible);
    // The resampled image is already at device size, so it is drawn with an identity transform and
    // the transform is then restored for later records.
    m_painter.resetTransform();
    m_painter.drawImage(visible.topLeft(), resampled);
    m_painter.setTransform(transform);
}

void MetafileCanvas::drawImage(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop)
{
    // Raster records draw nothing while a path bracket is open.
    if (image.isNull() || m_pathOpen)
        return;
    const std::optional<SourcePiece> piece = CutSourcePiece(dest, image, source);
    if (!piece || !Reasonable(fullTransform().mapRect(piece->target)) || !preparePainter())
        return;
    applyRop3(rop);
    constexpr int kHalftone = 4;
    // Smooth scaling is used only in stretch mode 4. Every other mode scales by nearest pixel.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_dc.stretchMode == kHalftone);
    drawSourcePiece(*piece);
}

void MetafileCanvas::alphaBlend(const QRectF& dest, const QImage& image, const QRectF& source, int constantAlpha)
{
    if (image.isNull() || m_pathOpen)
        return;
    const std::optional<SourcePiece> piece = CutSourcePiece(dest, image, source);
    if (!piece || !Reasonable(fullTransform().mapRect(piece->target)) || !preparePainter())
        return;
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The constant alpha 0..255 becomes a painter opacity. It is reset to 1 after drawing so later
    // records are not faded.
    m_painter.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    drawSourcePiece(*piece);
    m_painter.setOpacity(1.0);
}

void MetafileCanvas::patBlt(const QRectF& box, std::uint32_t rop)
{
    if (m_pathOpen)
        return;
    QPainterPath path;
    path.addRect(box.normalized());
    if (!Reasonable(fullTransform().mapRect(path.controlPointRect())) || !preparePainter())
        return;
    applyRop3(rop);
    // kRopDstCopy paints nothing. Any raster operation other than the listed ones fills with the
    // current brush, unless the brush style is BsNull.
    switch (rop) {
    case kRopBlackness: m_painter.fillPath(path, Qt::black); break;
    case kRopWhiteness: m_painter.fillPath(path, Qt::white); break;
    case kRopDstInvert: m_painter.fillPath(path, Qt::white); break;
    case kRopDstCopy: break;
    default:
        if (m_dc.brush.style != BsNull)
            m_painter.fillPath(path, makeBrush(m_dc.brush));
        break;
    }
}


} // namespace metafile
