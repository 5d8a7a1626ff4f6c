// GDI-like drawing onto QPainter for the metafile players: mapping modes, pens, brushes, text, bitmaps, clipping and paths.
#include "MetafileCanvas.h"

#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <cmath>
#include <numeric>

namespace metafile {
namespace {

// Figures reaching beyond this many device pixels are dropped: no real picture needs them,
// and they only cost time in the rasteriser.
constexpr double kMaxDeviceCoordinate = 1e7;
constexpr double kMaxFontPixels = 20000;
constexpr double kMinFontPixels = 0.05;
constexpr double kDefaultFontHeight = 12;
constexpr double kMaxEnginePixels = 512;

// The axis-aligned rectangle a closed polygon outlines, if it is one.
std::optional<QRectF> AlignedRect(const QPolygonF& p)
{
    if (p.size() != 5 || p[0] != p[4])
        return std::nullopt;
    const bool horizontalFirst = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool verticalFirst = p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
    if (!horizontalFirst && !verticalFirst)
        return std::nullopt;
    return QRectF(p[0], p[2]).normalized();
}

bool Finite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
        && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

bool Reasonable(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom())
        && std::abs(r.left()) < kMaxDeviceCoordinate && std::abs(r.right()) < kMaxDeviceCoordinate
        && std::abs(r.top()) < kMaxDeviceCoordinate && std::abs(r.bottom()) < kMaxDeviceCoordinate;
}

// Size in millimetres of one logical unit of the fixed-scale mapping modes.
double UnitMillimetres(int mode)
{
    switch (mode) {
    case MmLoMetric: return 0.1;
    case MmHiMetric: return 0.01;
    case MmLoEnglish: return 0.254;
    case MmHiEnglish: return 0.0254;
    case MmTwips: return 25.4 / 1440.0;
    default: return 1.0;
    }
}

QPainter::CompositionMode Rop2Mode(int rop2)
{
    switch (rop2) {
    case R2XorPen: return QPainter::RasterOp_SourceXorDestination;
    case R2NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case R2MaskPen: return QPainter::RasterOp_SourceAndDestination;
    case R2MergePen: return QPainter::RasterOp_SourceOrDestination;
    case R2NotCopyPen: return QPainter::RasterOp_NotSource;
    case R2Not: return QPainter::RasterOp_NotDestination;
    case R2MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case R2MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case R2NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case R2MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QPainter::CompositionMode Rop3Mode(std::uint32_t rop)
{
    switch (rop) {
    case kRopSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case kRopSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case kRopSrcInvert:
    case kRopPatInvert: return QPainter::RasterOp_SourceXorDestination;
    case kRopNotSrcCopy: return QPainter::RasterOp_NotSource;
    case kRopDstInvert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle HatchStyle(int hatch)
{
    static constexpr Qt::BrushStyle kStyles[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern,
                                                 Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch >= 0 && hatch < 6 ? kStyles[hatch] : Qt::SolidPattern;
}

// Parametric angle (degrees, counter-clockwise on screen) of the ray from the box centre through p.
double RayAngle(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double rx = std::max(box.width() / 2, 1e-9);
    const double ry = std::max(box.height() / 2, 1e-9);
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

} // namespace

MetafileCanvas::MetafileCanvas(QPainter& painter, const CanvasSetup& setup) : m_painter(painter), m_setup(setup)
{
    m_painter.save();
    m_base = m_painter.worldTransform();
    QRectF frame = m_setup.deviceFrame;
    if (frame.width() == 0)
        frame.setWidth(1);
    if (frame.height() == 0)
        frame.setHeight(1);
    m_deviceToPainter = QTransform::fromTranslate(-frame.left(), -frame.top())
        * QTransform::fromScale(m_setup.target.width() / frame.width(), m_setup.target.height() / frame.height())
        * QTransform::fromTranslate(m_setup.target.left(), m_setup.target.top());
    m_baseClip = QRegion(m_base.map(QPolygonF(m_setup.target)).toPolygon());
    if (m_painter.hasClipping())
        m_baseClip &= m_base.map(m_painter.clipRegion());
    if (m_setup.fixedViewport) {
        m_dc.mapping.mode = MmAnisotropic;
        const QRectF window = (m_setup.initialWindow.width() != 0 && m_setup.initialWindow.height() != 0) ? m_setup.initialWindow : m_setup.deviceFrame;
        m_dc.mapping.windowOrg = window.topLeft();
        m_dc.mapping.windowExt = window.size();
    }
    m_painter.setBrush(Qt::NoBrush);
}

MetafileCanvas::~MetafileCanvas()
{
    m_painter.restore();
}

// ---- mapping ----

QTransform MetafileCanvas::pageTransform() const
{
    const Mapping& m = m_dc.mapping;
    int mode = m.mode;
    if (m_setup.fixedViewport && mode == MmText)
        mode = MmAnisotropic;
    const QPointF vpOrg = m_setup.fixedViewport ? m_setup.deviceFrame.topLeft() : m.viewportOrg;
    const QSizeF vpExt = m_setup.fixedViewport ? m_setup.deviceFrame.size() : m.viewportExt;
    double sx = 1;
    double sy = 1;
    if (mode >= MmLoMetric && mode <= MmTwips) {
        sx = UnitMillimetres(mode) * m_setup.pixelsPerMmX;
        sy = -UnitMillimetres(mode) * m_setup.pixelsPerMmY;
    } else if (mode == MmIsotropic || mode == MmAnisotropic) {
        sx = m.windowExt.width() != 0 ? vpExt.width() / m.windowExt.width() : 1;
        sy = m.windowExt.height() != 0 ? vpExt.height() / m.windowExt.height() : 1;
        if (mode == MmIsotropic) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    return QTransform(sx, 0, 0, sy, vpOrg.x() - m.windowOrg.x() * sx, vpOrg.y() - m.windowOrg.y() * sy);
}

const QTransform& MetafileCanvas::fullTransform()
{
    if (m_fullDirty) {
        m_full = m_dc.world * pageTransform() * m_deviceToPainter * m_base;
        m_fullDirty = false;
    }
    return m_full;
}

QPointF MetafileCanvas::toDevice(QPointF logical)
{
    return fullTransform().map(logical);
}

QPainterPath MetafileCanvas::toDevice(const QPainterPath& logical)
{
    return fullTransform().map(logical);
}

double MetafileCanvas::deviceScale()
{
    const QTransform& t = fullTransform();
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

void MetafileCanvas::mappingChanged()
{
    m_fullDirty = true;
}

void MetafileCanvas::setMapMode(int mode)
{
    if (mode < MmText || mode > MmAnisotropic)
        return;
    m_dc.mapping.mode = mode;
    mappingChanged();
}

void MetafileCanvas::setWindowOrg(QPointF org)
{
    m_dc.mapping.windowOrg = org;
    mappingChanged();
}

void MetafileCanvas::setWindowExt(QSizeF ext)
{
    if (ext.width() == 0 || ext.height() == 0)
        return;
    m_dc.mapping.windowExt = ext;
    mappingChanged();
}

void MetafileCanvas::setViewportOrg(QPointF org)
{
    m_dc.mapping.viewportOrg = org;
    mappingChanged();
}

void MetafileCanvas::setViewportExt(QSizeF ext)
{
    if (ext.width() == 0 || ext.height() == 0)
        return;
    m_dc.mapping.viewportExt = ext;
    mappingChanged();
}

void MetafileCanvas::offsetWindowOrg(QPointF delta)
{
    setWindowOrg(m_dc.mapping.windowOrg + delta);
}

void MetafileCanvas::offsetViewportOrg(QPointF delta)
{
    setViewportOrg(m_dc.mapping.viewportOrg + delta);
}

void MetafileCanvas::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom == 0 || yDenom == 0)
        return;
    const QSizeF e = m_dc.mapping.windowExt;
    setWindowExt(QSizeF(e.width() * xNum / xDenom, e.height() * yNum / yDenom));
}

void MetafileCanvas::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom == 0 || yDenom == 0)
        return;
    const QSizeF e = m_dc.mapping.viewportExt;
    setViewportExt(QSizeF(e.width() * xNum / xDenom, e.height() * yNum / yDenom));
}

void MetafileCanvas::setWorldTransform(const QTransform& world)
{
    if (!Finite(world) || !world.isInvertible())
        return;
    m_dc.world = world;
    mappingChanged();
}

void MetafileCanvas::modifyWorldTransform(const QTransform& xform, int mode)
{
    constexpr int kIdentity = 1, kLeftMultiply = 2, kRightMultiply = 3;
    if (mode == kIdentity)
        setWorldTransform(QTransform());
    else if (mode == kLeftMultiply)
        setWorldTransform(xform * m_dc.world);
    else if (mode == kRightMultiply)
        setWorldTransform(m_dc.world * xform);
}

// ---- saved states ----

void MetafileCanvas::saveDc()
{
    m_stack.push(m_dc);
}

void MetafileCanvas::restoreDc(int n)
{
    if (m_stack.pop(n, m_dc)) {
        m_fullDirty = true;
        m_clipDirty = true;
    }
}

// ---- painting primitives ----

void MetafileCanvas::applyClip()
{
    if (!m_clipDirty)
        return;
    m_painter.resetTransform();
    m_painter.setClipRegion(m_dc.clip ? (*m_dc.clip & m_baseClip) : m_baseClip, Qt::ReplaceClip);
    m_clipDirty = false;
}

bool MetafileCanvas::preparePainter()
{
    if (m_dc.rop2 == R2Nop)
        return false;
    applyClip();
    m_painter.setTransform(fullTransform());
    applyRop2();
    return true;
}

void MetafileCanvas::applyRop2()
{
    const bool rasterOps = m_painter.paintEngine() && m_painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    const QPainter::CompositionMode mode = Rop2Mode(m_dc.rop2);
    m_painter.setCompositionMode(rasterOps ? mode : QPainter::CompositionMode_SourceOver);
}

void MetafileCanvas::applyRop3(std::uint32_t rop)
{
    const bool rasterOps = m_painter.paintEngine() && m_painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_painter.setCompositionMode(rasterOps ? Rop3Mode(rop) : QPainter::CompositionMode_SourceOver);
}

QPen MetafileCanvas::makePen(double scale) const
{
    const LogPen& lp = m_dc.pen;
    if (lp.style == PsNull)
        return Qt::NoPen;
    QColor color = lp.color;
    if (m_dc.rop2 == R2Black)
        color = Qt::black;
    else if (m_dc.rop2 == R2White)
        color = Qt::white;
    QPen pen(color);
    const bool thin = lp.width <= 0 || lp.width * scale < 1.5;
    if (thin) {
        pen.setCosmetic(true);
        pen.setWidthF(1);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setWidthF(lp.width);
        static constexpr Qt::PenCapStyle kCaps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
        static constexpr Qt::PenJoinStyle kJoins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
        pen.setCapStyle(lp.endCap >= 0 && lp.endCap < 3 ? kCaps[lp.endCap] : Qt::RoundCap);
        pen.setJoinStyle(lp.join >= 0 && lp.join < 3 ? kJoins[lp.join] : Qt::RoundJoin);
        pen.setMiterLimit(m_dc.miterLimit);
    }
    switch (lp.style) {
    case PsDash: pen.setDashPattern(thin ? QVector<qreal>{18, 6} : QVector<qreal>{3, 1}); break;
    case PsDot: pen.setDashPattern(thin ? QVector<qreal>{3, 3} : QVector<qreal>{1, 1}); break;
    case PsDashDot: pen.setDashPattern(thin ? QVector<qreal>{9, 6, 3, 6} : QVector<qreal>{3, 1, 1, 1}); break;
    case PsDashDotDot: pen.setDashPattern(thin ? QVector<qreal>{9, 3, 3, 3, 3, 3} : QVector<qreal>{3, 1, 1, 1, 1, 1}); break;
    case PsAlternate: pen.setDashPattern({1, 1}); break;
    case PsUserStyle: {
        QVector<qreal> dashes;
        const double unit = thin ? 1.0 / std::max(scale, 1e-9) : lp.width;
        for (double d : lp.userDashes)
            dashes.append(std::max(d / unit, 0.1));
        if (dashes.size() % 2 == 1)
            dashes.append(dashes.constLast());
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        break;
    }
    default: break;
    }
    return pen;
}

QBrush MetafileCanvas::makeBrush(const LogBrush& lb) const
{
    QColor color = lb.color;
    if (m_dc.rop2 == R2Black)
        color = Qt::black;
    else if (m_dc.rop2 == R2White)
        color = Qt::white;
    switch (lb.style) {
    case BsNull: return Qt::NoBrush;
    case BsHatched: return QBrush(color, HatchStyle(lb.hatch));
    case BsPattern:
    case BsDibPattern:
    case BsDibPatternPt: {
        if (lb.pattern.isNull())
            return QBrush(color);
        QBrush brush(lb.pattern);
        // Patterns stay one pattern pixel per device pixel, anchored at the target's corner.
        const QPointF anchor = m_base.map(m_setup.target.topLeft());
        const QTransform painterTransform = m_painter.worldTransform();
        if (painterTransform.isInvertible())
            brush.setTransform(QTransform::fromTranslate(anchor.x(), anchor.y()) * painterTransform.inverted());
        return brush;
    }
    default: return QBrush(color);
    }
}

void MetafileCanvas::paintPath(const QPainterPath& logical, bool fill, bool stroke)
{
    const QRectF bounds = fullTransform().mapRect(logical.controlPointRect());
    if (!Reasonable(bounds) || !preparePainter())
        return;
    QPainterPath path = logical;
    path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (fill && m_dc.brush.style != BsNull) {
        if (m_dc.brush.style == BsHatched && m_dc.bkOpaque)
            m_painter.fillPath(path, m_dc.bkColor);
        m_painter.fillPath(path, makeBrush(m_dc.brush));
    }
    if (stroke && m_dc.pen.style != PsNull)
        m_painter.strokePath(path, makePen(deviceScale()));
}

void MetafileCanvas::paintDevicePath(const QPainterPath& device, bool fill, bool stroke)
{
    if (!Reasonable(device.controlPointRect()) || !preparePainter())
        return;
    const double scale = deviceScale();
    m_painter.resetTransform();
    QPainterPath path = device;
    path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (fill && m_dc.brush.style != BsNull) {
        if (m_dc.brush.style == BsHatched && m_dc.bkOpaque)
            m_painter.fillPath(path, m_dc.bkColor);
        m_painter.fillPath(path, makeBrush(m_dc.brush));
    }
    if (stroke && m_dc.pen.style != PsNull) {
        QPen pen = makePen(scale);
        if (!pen.isCosmetic())
            pen.setWidthF(pen.widthF() * scale);
        m_painter.strokePath(path, pen);
    }
}

void MetafileCanvas::drawFigure(const QPainterPath& figure, bool fill, bool stroke)
{
    if (m_pathOpen) {
        m_path.addPath(toDevice(figure));
        m_pathRecorded = true;
        return;
    }
    paintPath(figure, fill, stroke);
}

// ---- figures ----

void MetafileCanvas::moveTo(QPointF p)
{
    m_dc.position = p;
    if (m_pathOpen)
        m_path.moveTo(toDevice(p));
}

void MetafileCanvas::lineTo(QPointF p)
{
    polylineTo(QPolygonF{p});
}

void MetafileCanvas::polyline(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    drawFigure(path, false, true);
}

void MetafileCanvas::polylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    if (m_pathOpen) {
        const QPointF start = toDevice(m_dc.position);
        if (m_path.elementCount() == 0 || m_path.currentPosition() != start)
            m_path.moveTo(start);
        for (QPointF p : points)
            m_path.lineTo(toDevice(p));
        m_pathRecorded = true;
    } else {
        QPolygonF all{m_dc.position};
        all += points;
        QPainterPath path;
        path.addPolygon(all);
        paintPath(path, false, true);
    }
    m_dc.position = points.constLast();
}

void MetafileCanvas::polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    drawFigure(path, true, true);
}

void MetafileCanvas::polyPolygon(const QVector<QPolygonF>& polygons)
{
    QPainterPath path;
    for (const QPolygonF& p : polygons) {
        if (p.size() < 2)
            continue;
        path.addPolygon(p);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        drawFigure(path, true, true);
}

void MetafileCanvas::polyPolyline(const QVector<QPolygonF>& polylines)
{
    QPainterPath path;
    for (const QPolygonF& p : polylines) {
        if (p.size() >= 2)
            path.addPolygon(p);
    }
    if (!path.isEmpty())
        drawFigure(path, false, true);
}

void MetafileCanvas::polyBezier(const QPolygonF& points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    drawFigure(path, false, true);
}

void MetafileCanvas::polyBezierTo(const QPolygonF& points)
{
    if (points.size() < 3)
        return;
    QPainterPath path(m_dc.position);
    qsizetype i = 0;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (m_pathOpen) {
        const QPointF start = toDevice(m_dc.position);
        if (m_path.elementCount() == 0 || m_path.currentPosition() != start)
            m_path.moveTo(start);
        m_path.connectPath(toDevice(path));
        m_pathRecorded = true;
    } else {
        paintPath(path, false, true);
    }
    m_dc.position = points[i - 1];
}

void MetafileCanvas::polyDraw(const QPolygonF& points, const QVector<std::uint8_t>& types)
{
    QPainterPath path(m_dc.position);
    const qsizetype n = std::min(points.size(), types.size());
    for (qsizetype i = 0; i < n; ++i) {
        const std::uint8_t kind = types[i] & ~PtCloseFigure;
        if (kind == PtMoveTo) {
            path.moveTo(points[i]);
        } else if (kind == PtLineTo) {
            path.lineTo(points[i]);
        } else if (kind == PtBezierTo && i + 2 < n) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else {
            break;
        }
        if (types[i] & PtCloseFigure)
            path.closeSubpath();
        m_dc.position = points[i];
    }
    drawFigure(path, false, true);
}

void MetafileCanvas::rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    drawFigure(path, true, true);
}

void MetafileCanvas::roundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath path;
    const QRectF r = box.normalized();
    path.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
                        std::min(std::abs(corner.height()) / 2, r.height() / 2));
    drawFigure(path, true, true);
}

void MetafileCanvas::ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    drawFigure(path, true, true);
}

QPainterPath MetafileCanvas::arcPath(const QRectF& box, QPointF start, QPointF end, ArcKind kind) const
{
    const double a0 = RayAngle(box, start);
    const double a1 = RayAngle(box, end);
    double sweep = m_dc.arcClockwise ? a0 - a1 : a1 - a0;
    sweep = std::fmod(sweep, 360.0);
    if (sweep <= 1e-9)
        sweep += 360.0;
    if (m_dc.arcClockwise)
        sweep = -sweep;
    QPainterPath path;
    if (kind == ArcPie)
        path.moveTo(box.center());
    else if (kind == ArcTo)
        path.moveTo(m_dc.position);
    else
        path.arcMoveTo(box, a0);
    path.arcTo(box, a0, sweep);
    if (kind == ArcPie || kind == ArcChord)
        path.closeSubpath();
    return path;
}

void MetafileCanvas::arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind)
{
    const QRectF r = box.normalized();
    if (r.isEmpty())
        return;
    const QPainterPath path = arcPath(r, start, end, kind);
    if (kind == ArcTo) {
        if (m_pathOpen) {
            m_path.connectPath(toDevice(path));
            m_pathRecorded = true;
        } else {
            paintPath(path, false, true);
        }
        m_dc.position = path.currentPosition();
        return;
    }
    drawFigure(path, kind != ArcOpen, true);
}

void MetafileCanvas::angleArc(QPointF center, double radius, double startDeg, double sweepDeg)
{
    if (!std::isfinite(startDeg) || !std::isfinite(sweepDeg) || radius <= 0)
        return;
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(m_dc.position);
    path.arcTo(box, startDeg, std::clamp(sweepDeg, -360.0, 360.0));
    if (m_pathOpen) {
        m_path.connectPath(toDevice(path));
        m_pathRecorded = true;
    } else {
        paintPath(path, false, true);
    }
    m_dc.position = path.currentPosition();
}

void MetafileCanvas::setPixel(QPointF p, const QColor& color)
{
    if (m_pathOpen || !preparePainter())
        return;
    const QPointF d = toDevice(p);
    if (!Reasonable(QRectF(d, QSizeF(1, 1))))
        return;
    m_painter.resetTransform();
    m_painter.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), color);
}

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

void MetafileCanvas::textBackground(const QTransform& textTransform, const QRectF& cell)
{
    m_painter.setTransform(textTransform);
    m_painter.fillRect(cell, m_dc.bkColor);
}

// Symbol-font codes 0x20..0xFF reach the font's own glyphs, wherever the installed face keeps them.
QString MetafileCanvas::symbolText(const QString& text) const
{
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

void MetafileCanvas::textOut(QPointF reference, const QString& original, const QVector<double>& dx, std::uint32_t options,
                             const QRectF* rect)
{
    const QString text = symbolText(original);
    const bool updateCp = m_dc.textAlign & TaUpdateCp;
    const QPointF refLogical = updateCp ? m_dc.position : reference;
    const QTransform& full = fullTransform();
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
    const QPointF ex = full.map(refLogical + QPointF(1, 0)) - origin;
    const QPointF ey = full.map(refLogical + QPointF(0, 1)) - origin;
    const double sx = std::hypot(ex.x(), ex.y());
    const double sy = std::hypot(ey.x(), ey.y());
    const bool rotated = std::abs(full.m12()) > 1e-9 || std::abs(full.m21()) > 1e-9;
    double angle = rotated ? std::atan2(ex.y(), ex.x()) * 180.0 / M_PI : 0.0;
    angle -= m_dc.font.escapement / 10.0;
    double pixels = (m_dc.font.height == 0 ? kDefaultFontHeight : std::abs(m_dc.font.height)) * sy;
    if (m_dc.font.height > 0) {
        const QFontMetricsF probe(makeFont(100));
        const double cell = probe.ascent() + probe.descent();
        if (cell > 0)
            pixels *= 100 / cell;
    }
    if (!std::isfinite(pixels) || pixels < kMinFontPixels || pixels > kMaxFontPixels || !Reasonable(QRectF(origin, QSizeF(1, 1))))
        return;
    // Larger text is drawn from a font of at most kMaxEnginePixels, scaled: Qt keeps one engine per size.
    const QFont font = makeFont(std::min(pixels, kMaxEnginePixels));
    const double k = pixels / double(font.pixelSize()); // local unit in device pixels
    const QFontMetricsF fm(font);
    const double toLocal = sx / k;                      // logical x units to local units

    QVector<double> advances;
    advances.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double extra = m_dc.charExtra * toLocal;
        advances.append(i < dx.size() ? dx[i] * toLocal : fm.horizontalAdvance(text[i]) + extra);
    }
    const double total = std::accumulate(advances.begin(), advances.end(), 0.0);
    const std::uint32_t horizontal = m_dc.textAlign & TaCenter;
    const double x0 = horizontal == TaCenter ? -total / 2 : horizontal == TaRight ? -total : 0;
    const std::uint32_t vertical = m_dc.textAlign & TaBaseline;
    const double baseline = vertical == TaBaseline ? 0 : vertical == TaBottom ? -fm.descent() : fm.ascent();

    QTransform local;
    local.translate(origin.x(), origin.y());
    local.rotate(angle);
    local.scale(k, k);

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
    if (updateCp && horizontal == 0)
        m_dc.position = refLogical + QPointF(total * k / std::max(sx, 1e-9), 0);
}

// ---- raster records ----

void MetafileCanvas::drawImage(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop)
{
    if (image.isNull() || m_pathOpen)
        return;
    if (!Reasonable(fullTransform().mapRect(dest)) || !preparePainter())
        return;
    applyRop3(rop);
    QImage picture = image;
    if (dest.width() < 0 || dest.height() < 0)
        picture = picture.mirrored(dest.width() < 0, dest.height() < 0);
    QRectF src = source.normalized().intersected(QRectF(picture.rect()));
    if (src.isEmpty())
        src = QRectF(picture.rect());
    constexpr int kHalftone = 4;
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_dc.stretchMode == kHalftone);
    m_painter.drawImage(dest.normalized(), picture, src);
}

void MetafileCanvas::alphaBlend(const QRectF& dest, const QImage& image, const QRectF& source, int constantAlpha)
{
    if (image.isNull() || m_pathOpen || !Reasonable(fullTransform().mapRect(dest)) || !preparePainter())
        return;
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    m_painter.drawImage(dest.normalized(), image, source.normalized().intersected(QRectF(image.rect())));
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

// ---- regions and clipping ----

void MetafileCanvas::fillRegion(const QPainterPath& region, const LogBrush& brush)
{
    if (m_pathOpen || !Reasonable(fullTransform().mapRect(region.controlPointRect())) || !preparePainter())
        return;
    m_painter.fillPath(region, makeBrush(brush));
}

void MetafileCanvas::frameRegion(const QPainterPath& region, const LogBrush& brush, QSizeF frame)
{
    if (m_pathOpen || !Reasonable(fullTransform().mapRect(region.controlPointRect())) || !preparePainter())
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(std::abs(frame.width()), 1e-3) * 2);
    const QPainterPath band = stroker.createStroke(region).intersected(region);
    m_painter.fillPath(band, makeBrush(brush));
}

void MetafileCanvas::invertRegion(const QPainterPath& region)
{
    if (m_pathOpen || !Reasonable(fullTransform().mapRect(region.controlPointRect())) || !preparePainter())
        return;
    applyRop3(kRopDstInvert);
    m_painter.fillPath(region, Qt::white);
}

QRegion MetafileCanvas::regionFromDevicePath(const QPainterPath& device) const
{
    const QRectF limit = QRectF(m_baseClip.boundingRect()).adjusted(-2, -2, 2, 2);
    // Rectangle lists (clip rectangles, region records) become regions directly, without path clipping.
    const QList<QPolygonF> subpaths = device.toSubpathPolygons();
    QRegion rects;
    bool allRects = true;
    for (const QPolygonF& polygon : subpaths) {
        const auto r = AlignedRect(polygon);
        if (!r) {
            allRects = false;
            break;
        }
        const QRectF visible = r->intersected(limit);
        if (!visible.isEmpty())
            rects |= QRect(QPoint(int(std::lround(visible.left())), int(std::lround(visible.top()))),
                           QPoint(int(std::lround(visible.right())) - 1, int(std::lround(visible.bottom())) - 1));
    }
    if (allRects)
        return rects;
    QPainterPath path = device;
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
    const QRegion current = m_dc.clip ? *m_dc.clip : m_baseClip;
    switch (mode) {
    case RgnAnd: m_dc.clip = current & region; break;
    case RgnOr:
        if (m_dc.clip)
            m_dc.clip = current | region;
        break;
    case RgnXor: m_dc.clip = current ^ region; break;
    case RgnDiff: m_dc.clip = current - region; break;
    case RgnCopy: m_dc.clip = region; break;
    default: return;
    }
    m_clipDirty = true;
}

void MetafileCanvas::intersectClipRect(const QRectF& box)
{
    QPainterPath path;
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
    const QPointF d = toDevice(delta) - toDevice(QPointF(0, 0));
    if (!Reasonable(QRectF(d, QSizeF(1, 1))))
        return;
    m_dc.clip->translate(int(std::lround(d.x())), int(std::lround(d.y())));
    m_clipDirty = true;
}

void MetafileCanvas::selectClipRegion(const QPainterPath* logicalRegion, int mode)
{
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
    combineClip(regionFromDevicePath((m_deviceToPainter * m_base).map(*deviceRegion)), mode);
}

// ---- paths ----

void MetafileCanvas::beginPath()
{
    m_path = QPainterPath();
    m_pathOpen = true;
    m_pathRecorded = false;
}

void MetafileCanvas::endPath()
{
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
        path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
        combineClip(regionFromDevicePath(path), mode);
    }
    abortPath();
}

} // namespace metafile
