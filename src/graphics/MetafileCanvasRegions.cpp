// Metafile canvas: regions, clipping and paths.
#include "MetafileCanvas.h"

#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <cmath>
#include <numeric>
#include "MetafileCanvasLimits.h"

namespace metafile {
namespace {

// The axis-aligned rectangle a closed polygon outlines, if it is one.
std::optional<QRectF> AlignedRect(const QPolygonF& p)
{
    // Accepts only a five-point ring whose last point repeats the first, traced in either
    // direction and starting along either axis; for example (0,0),(4,0),(4,3),(0,3),(0,0) passes
    // the horizontal-first test.
    if (p.size() != 5 || p[0] != p[4])
        return std::nullopt;
    const bool horizontalFirst = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool verticalFirst = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (!horizontalFirst && !verticalFirst)
        return std::nullopt;
    // p[0] and p[2] are opposite corners in both tracing orders. normalized() keeps the width and
    // height positive when the ring runs leftward or upward.
    return QRectF(p[0], p[2]).normalized();
}

// Largest logical coordinate a region rectangle may have for the frame arithmetic (kept far from int overflow).
constexpr double kMaxRegionCoordinate = 1 << 29;

// The rectangles of a region made of axis-aligned rectangles (what region records hold), corners rounded to
// whole units.
std::optional<QVector<QRect>> RegionRects(const QPainterPath& region)
{
    QVector<QRect> rects;
    for (const QPolygonF& polygon : region.toSubpathPolygons()) {
        const auto r = AlignedRect(polygon);
        // A single subpath that is not a rectangle, or that lies beyond the limit, rejects the
        // whole region. frameRegion then draws nothing.
        if (!r || std::abs(r->left()) > kMaxRegionCoordinate || std::abs(r->right()) > kMaxRegionCoordinate
            || std::abs(r->top()) > kMaxRegionCoordinate || std::abs(r->bottom()) > kMaxRegionCoordinate)
            return std::nullopt;
        const QPoint topLeft(int(std::lround(r->left())), int(std::lround(r->top())));
        const QPoint bottomRight(int(std::lround(r->right())), int(std::lround(r->bottom())));
        // A rectangle that rounds to no area is skipped. QRect's right and bottom are inclusive,
        // so (0,0)-(4,3) becomes a QRect covering pixel columns 0..3 and rows 0..2, which is 4 by
        // 3.
        if (topLeft.x() < bottomRight.x() && topLeft.y() < bottomRight.y())
            rects.append(QRect(topLeft, bottomRight - QPoint(1, 1)));
    }
    return rects;
}

// The union of many rectangles, merged pairwise in halves: n log n, where adding them one by one is quadratic.
QRegion UnionOf(const QVector<QRect>& rects, qsizetype from, qsizetype to)
{
    // Only an empty list reaches the to <= from case, and it yields an empty region. For three
    // rectangles the split falls at 1, giving [0,1) and [1,3).
    if (to - from == 1)
        return QRegion(rects[from]);
    if (to <= from)
        return {};
    const qsizetype middle = from + (to - from) / 2;
    return UnionOf(rects, from, middle) | UnionOf(rects, middle, to);
}

QRegion UnionOf(const QVector<QRect>& rects)
{
    return UnionOf(rects, 0, rects.size());
}

} // namespace

// ---- regions and clipping ----

void MetafileCanvas::fillRegion(const QPainterPath& region, const LogBrush& brush)
{
    // Nothing is painted while a path is being recorded, when the mapped bounds exceed the device
    // limits, or when preparePainter reports false. The region goes to the painter in logical
    // coordinates.
    if (m_pathOpen || !Reasonable(fullTransform().mapRect(region.controlPointRect())) || !preparePainter())
        return;
    m_painter.fillPath(region, makeBrush(brush));
}

// The frame is the part of the region within `frame` (logical units) of its outside: the region less the
// region shrunk by the frame's width and height. It is built from region operations, near-linear in the
// number of rectangles, in device pixels (at least one pixel wide) unless the mapping turns or shears.
void MetafileCanvas::frameRegion(const QPainterPath& region, const LogBrush& brush, QSizeF frame)
{
    if (m_pathOpen || !Reasonable(fullTransform().mapRect(region.controlPointRect())) || !preparePainter())
        return;
    const QTransform& t = fullTransform();
    // Without rotation or shear, the region is mapped to device pixels first. The frame is then
    // measured in whole pixels. For example, a frame 2 wide under m11 = 3 gives w = 6, and a frame
    // 0.1 wide under scale 1 rounds to 0 and is clamped to 1.
    const bool aligned = t.m12() == 0 && t.m21() == 0;
    const auto rects = RegionRects(aligned ? t.map(region) : region);
    if (!rects || rects->isEmpty())
        return;
    const double sx = aligned ? std::abs(t.m11()) : 1.0, sy = aligned ? std::abs(t.m22()) : 1.0;
    const int w = int(std::clamp(std::round(std::abs(frame.width()) * sx), 1.0, kMaxRegionCoordinate));
    const int h = int(std::clamp(std::round(std::abs(frame.height()) * sy), 1.0, kMaxRegionCoordinate));
    const QRegion whole = UnionOf(*rects);
    // A pixel belongs to inner only if the region also covers it when shifted w left and right and
    // h up and down. For example, a region spanning columns 0..9 with w = 2 gives inner columns
    // 2..7, so the band is columns 0–1 and 8–9.
    const QRegion inner = whole & whole.translated(w, 0) & whole.translated(-w, 0) & whole.translated(0, h)
        & whole.translated(0, -h);
    QPainterPath band;
    band.addRegion(whole - inner);
    // In the aligned case the band is in device pixels, so the painter's transform is dropped.
    // Otherwise the band stays in logical units under the current transform.
    if (aligned)
        m_painter.resetTransform();
    m_painter.fillPath(band, makeBrush(brush));
}

void MetafileCanvas::invertRegion(const QPainterPath& region)
{
    if (m_pathOpen || !Reasonable(fullTransform().mapRect(region.controlPointRect())) || !preparePainter())
        return;
    // The raster operation is set before the fill, so the fill is drawn under it.
    applyRop3(kRopDstInvert);
    m_painter.fillPath(region, Qt::white);
}

QRegion MetafileCanvas::regionFromDevicePath(const QPainterPath& device) const
{
    // Shapes are cut to the bounds of the base clip, widened by 2 pixels so that rounding at the
    // edges cannot lose visible pixels.
    const QRectF limit = QRectF(m_baseClip.boundingRect()).adjusted(-2, -2, 2, 2);
    // Rectangle lists (clip rectangles, region records) become regions directly, without path clipping.
    const QList<QPolygonF> subpaths = device.toSubpathPolygons();
    QVector<QRect> visibleRects;
    bool allRects = true;
    for (const QPolygonF& polygon : subpaths) {
        const auto r = AlignedRect(polygon);
        if (!r) {
            allRects = false;
            break;
        }
        // Rectangles wholly outside the limit are dropped. The rest get the same inclusive QRect
        // conversion as in RegionRects.
        const QRectF visible = r->intersected(limit);
        if (!visible.isEmpty())
            visibleRects.append(QRect(QPoint(int(std::lround(visible.left())), int(std::lround(visible.top()))),
                                      QPoint(int(std::lround(visible.right())) - 1, int(std::lround(visible.bottom())) - 1)));
    }
    // An empty path also counts as all rectangles and yields an empty region.
    const QRegion rects = allRects ? UnionOf(visibleRects) : QRegion();
    if (allRects)
        return rects;
    QPainterPath path = device;
    // Any other path is cut to the limit box before being turned into polygons. A path with
    // non-finite bounds yields an empty region.
    if (!limit.contains(path.controlPointRect())) {
        if (!std::isfinite(path.controlPointRect().width()) || !std::isfinite(path.controlPointRect().height()))
            return {};
        QPainterPath box;
        box.addRect(limit);
        path = path.intersected(box);
    }
    QRegion region;
    for (const QPolygonF& polygon : path.toFillPolygons())
        region |= QRegion(polygon.toPolygon(), device.fillRule());
    return region;
}

void MetafileCanvas::combineClip(const QRegion& region, int mode)
{
    // While the DC has no clip of its own, the base clip stands in for it. ANDing with nothing
    // therefore still stays inside the target.
    const QRegion current = m_dc.clip ? *m_dc.clip : m_baseClip;
    switch (mode) {
    case RgnAnd: m_dc.clip = current & region; break;
    case RgnOr:
        // With no DC clip, everything inside the base already shows, so OR leaves the DC
        // unclipped.
        if (m_dc.clip)
            m_dc.clip = current | region;
        break;
    case RgnXor: m_dc.clip = current ^ region; break;
    case RgnDiff: m_dc.clip = current - region; break;
    case RgnCopy: m_dc.clip = region; break;
    // An unknown mode changes neither the clip nor the dirty flag.
    default: return;
    }
    m_clipDirty = true;
}

void MetafileCanvas::intersectClipRect(const QRectF& box)
{
    QPainterPath path;
    // normalized() lets boxes with negative extents still cut or exclude their area.
    path.addRect(box.normalized());
    combineClip(regionFromDevicePath(toDevice(path)), RgnAnd);
}

void MetafileCanvas::excludeClipRect(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    combineClip(regionFromDevicePath(toDevice(path)), RgnDiff);
}

void MetafileCanvas::offsetClip(QPointF delta)
{
    if (!m_dc.clip)
        return;
    // The delta is mapped as a vector, with the origin's image subtracted to cancel translation.
    // For example, scale 2 with origin offset 100 turns (5,0) into 110 − 100 = 10.
    const QPointF d = toDevice(delta) - toDevice(QPointF(0, 0));
    if (!Reasonable(QRectF(d, QSizeF(1, 1))))
        return;
    m_dc.clip->translate(int(std::lround(d.x())), int(std::lround(d.y())));
    m_clipDirty = true;
}

void MetafileCanvas::selectClipRegion(const QPainterPath* logicalRegion, int mode)
{
    // A null region resets the clip to the base only for RgnCopy. Any other mode with a null
    // region is ignored.
    if (!logicalRegion) {
        if (mode == RgnCopy) {
            m_dc.clip.reset();
            m_clipDirty = true;
        }
        return;
    }
    combineClip(regionFromDevicePath(toDevice(*logicalRegion)), mode);
}

void MetafileCanvas::selectClipDeviceRegion(const QPainterPath* deviceRegion, int mode)
{
    if (!deviceRegion) {
        selectClipRegion(nullptr, mode);
        return;
    }
    // Device regions are in reference-device pixels, so they skip the world and page mapping and
    // take only the device-to-painter and base transforms.
    combineClip(regionFromDevicePath((m_deviceToPainter * m_base).map(*deviceRegion)), mode);
}

// ---- paths ----

void MetafileCanvas::beginPath()
{
    // Opening a path discards any earlier one, recorded or not.
    m_path = QPainterPath();
    m_pathOpen = true;
    m_pathRecorded = false;
}

void MetafileCanvas::endPath()
{
    // The recorded path is kept for a later fill, stroke or clip call.
    m_pathOpen = false;
}

void MetafileCanvas::abortPath()
{
    m_pathOpen = false;
    m_pathRecorded = false;
    m_path = QPainterPath();
}

void MetafileCanvas::closeFigure()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

void MetafileCanvas::fillPath()
{
    // Only an ended path that received a figure is painted. abortPath runs in every case, so each
    // path serves one call, and a call made while the path is still open discards it.
    if (!m_pathOpen && m_pathRecorded)
        paintDevicePath(m_path, true, false);
    abortPath();
}

void MetafileCanvas::strokePath()
{
    if (!m_pathOpen && m_pathRecorded)
        paintDevicePath(m_path, false, true);
    abortPath();
}

void MetafileCanvas::strokeAndFillPath()
{
    if (!m_pathOpen && m_pathRecorded)
        paintDevicePath(m_path, true, true);
    abortPath();
}

void MetafileCanvas::selectClipPath(int mode)
{
    if (!m_pathOpen && m_pathRecorded) {
        QPainterPath path = m_path;
        // The path's fill rule follows the DC's winding setting, not the rule it was recorded
        // with.
        path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
        combineClip(regionFromDevicePath(path), mode);
    }
    abortPath();
}

} // namespace metafile
