// GDI-like drawing onto QPainter for the metafile players: mapping modes, pens, brushes, text, bitmaps, clipping and paths.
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

// Every coefficient must be finite; one NaN or infinity would spoil every point mapped afterwards.
bool Finite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22())
        && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// Size in millimetres of one logical unit of the fixed-scale mapping modes.
double UnitMillimetres(int mode)
{
    // A twip is 1/1440 inch, so one unit is 25.4 / 1440 ≈ 0.0176 mm; other modes return 1, but
    // pageTransform calls this only for the fixed-scale modes.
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
    // Any mode not listed here, the plain copy included, draws with normal source-over; black and
    // white are handled by makePen and makeBrush, and no-op by preparePainter.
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
    // Only these raster operations are mapped; any other draws as a plain copy with source-over.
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
    // Hatch indices 0 to 5 pick a pattern, and any other value falls back to a solid brush.
    return hatch >= 0 && hatch < 6 ? kStyles[hatch] : Qt::SolidPattern;
}

// Parametric angle (degrees, counter-clockwise on screen) of the ray from the box centre through p.
double RayAngle(const QRectF& box, QPointF p)
{
    const QPointF c = box.center();
    const double rx = std::max(box.width() / 2, 1e-9);
    const double ry = std::max(box.height() / 2, 1e-9);
    // Dividing by the half-axes gives the angle on the circle the ellipse is stretched from, the
    // angle QPainterPath::arcTo takes; y is negated because device y grows downward. For box
    // (0,0,200,100) and p (200,0), the centre is (100,50) and atan2(1,1) gives 45 degrees. The
    // 1e-9 floor keeps a flat box from dividing by zero.
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

} // namespace

MetafileCanvas::MetafileCanvas(QPainter& painter, const CanvasSetup& setup) : m_painter(painter), m_setup(setup)
{
    // The destructor restores the state saved here, so clip, transform and composition changes
    // made while playing never outlive the canvas.
    m_painter.save();
    m_base = m_painter.worldTransform();
    QRectF frame = m_setup.deviceFrame;
    // A zero-width or zero-height frame is widened to 1 so the scale below never divides by zero.
    if (frame.width() == 0)
        frame.setWidth(1);
    if (frame.height() == 0)
        frame.setHeight(1);
    // Maps the device frame onto target: with frame (100,100,200,100) and target (0,0,400,200),
    // the point (100,100) lands at (0,0) and each unit becomes 2.
    m_deviceToPainter = QTransform::fromTranslate(-frame.left(), -frame.top())
        * QTransform::fromScale(m_setup.target.width() / frame.width(), m_setup.target.height() / frame.height())
        * QTransform::fromTranslate(m_setup.target.left(), m_setup.target.top());
    // The base clip is the target in the painter's device coordinates, narrowed by any clip the
    // painter already had, which is also mapped to device coordinates through m_base.
    m_baseClip = QRegion(m_base.map(QPolygonF(m_setup.target)).toPolygon());
    if (m_painter.hasClipping())
        m_baseClip &= m_base.map(m_painter.clipRegion());
    // With a fixed viewport the page starts anisotropic, with the initial window as its window
    // when that has area and the device frame otherwise, so records that set no window still fill
    // the target.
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
    // With a fixed viewport, text mode scales like anisotropic and the viewport is always the
    // device frame, so window records still take effect but viewport records do not.
    if (m_setup.fixedViewport && mode == MmText)
        mode = MmAnisotropic;
    const QPointF vpOrg = m_setup.fixedViewport ? m_setup.deviceFrame.topLeft() : m.viewportOrg;
    const QSizeF vpExt = m_setup.fixedViewport ? m_setup.deviceFrame.size() : m.viewportExt;
    double sx = 1;
    double sy = 1;
    // Fixed-scale modes count y upward, hence the negative sy; in low-metric mode at 4 pixels per
    // millimetre, sx is 0.4 and sy is -0.4.
    if (mode >= MmLoMetric && mode <= MmTwips) {
        sx = UnitMillimetres(mode) * m_setup.pixelsPerMmX;
        sy = -UnitMillimetres(mode) * m_setup.pixelsPerMmY;
    } else if (mode == MmIsotropic || mode == MmAnisotropic) {
        sx = m.windowExt.width() != 0 ? vpExt.width() / m.windowExt.width() : 1;
        sy = m.windowExt.height() != 0 ? vpExt.height() / m.windowExt.height() : 1;
        // Isotropic uses the smaller magnitude on both axes and keeps each axis's sign: a 100 x 50
        // window on a 200 x 200 viewport gives 2 and 4, and both become 2.
        if (mode == MmIsotropic) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    // The translation puts the window origin onto the viewport origin.
    return QTransform(sx, 0, 0, sy, vpOrg.x() - m.windowOrg.x() * sx, vpOrg.y() - m.windowOrg.y() * sy);
}

const QTransform& MetafileCanvas::fullTransform()
{
    // The product is cached until mappingChanged or restoreDc marks it dirty; in Qt's row-vector
    // order the world transform applies first and m_base last.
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
    // The square root of the absolute determinant is the mean linear scale: a mapping that
    // stretches x by 2 and y by 8 gives 4. Pen widths are sized by it.
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

void MetafileCanvas::mappingChanged()
{
    m_fullDirty = true;
}

void MetafileCanvas::setMapMode(int mode)
{
    // Modes outside text to anisotropic are ignored, and the current mode stays.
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
    // A zero extent is ignored and the previous one stays; through this, scaleWindowExt also
    // ignores a zero numerator.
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
    // Zero extents are ignored here as well, keeping the previous viewport extent.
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
    // A zero denominator leaves the extent unchanged.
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
    // Non-finite or singular transforms are dropped, so the world part of the mapping stays
    // invertible.
    if (!Finite(world) || !world.isInvertible())
        return;
    m_dc.world = world;
    mappingChanged();
}

void MetafileCanvas::modifyWorldTransform(const QTransform& xform, int mode)
{
    // Mode 1 resets to identity, 2 applies xform before the current world transform and 3 applies
    // it after, in Qt's order; any other mode is ignored.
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
    // Pushes the whole drawing state in m_dc, including its mapping, world transform, clip, pen,
    // brush and position.
    m_stack.push(m_dc);
}

void MetafileCanvas::restoreDc(int n)
{
    // m_dc changes only when the pop succeeds; the restored state may then differ in both mapping
    // and clip, so both caches are marked dirty.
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
    // The clip region is in device pixels, so the transform is reset before setting it;
    // preparePainter sets the drawing transform again afterwards.
    m_painter.resetTransform();
    // Replacing the clip with an intersection with the base clip keeps drawing inside the target
    // and the painter's original clip, whatever the metafile clips to.
    m_painter.setClipRegion(m_dc.clip ? (*m_dc.clip & m_baseClip) : m_baseClip, Qt::ReplaceClip);
    m_clipDirty = false;
}

bool MetafileCanvas::preparePainter()
{
    // R2Nop draws nothing, so every caller skips the figure.
    if (m_dc.rop2 == R2Nop)
        return false;
    // applyClip resets the transform, so it must run before the drawing transform is set.
    applyClip();
    m_painter.setTransform(fullTransform());
    applyRop2();
    return true;
}

void MetafileCanvas::applyRop2()
{
    // On paint engines without raster operations every mode falls back to source-over, so such
    // modes then draw as a plain copy.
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
    // The black and white raster modes ignore the pen's colour and draw in that colour.
    if (m_dc.rop2 == R2Black)
        color = Qt::black;
    else if (m_dc.rop2 == R2White)
        color = Qt::white;
    QPen pen(color);
    // A pen of width 0, or one under 1.5 device pixels wide, is drawn cosmetic at one pixel
    // whatever the scale; width 1 at scale 1.2 gives 1.2, so it counts as thin.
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
    // Qt measures dash lengths in pen widths, so thin pens get pixel-sized patterns and wide pens
    // short multiples of their width.
    switch (lp.style) {
    case PsDash: pen.setDashPattern(thin ? QVector<qreal>{18, 6} : QVector<qreal>{3, 1}); break;
    case PsDot: pen.setDashPattern(thin ? QVector<qreal>{3, 3} : QVector<qreal>{1, 1}); break;
    case PsDashDot: pen.setDashPattern(thin ? QVector<qreal>{9, 6, 3, 6} : QVector<qreal>{3, 1, 1, 1}); break;
    case PsDashDotDot: pen.setDashPattern(thin ? QVector<qreal>{9, 3, 3, 3, 3, 3} : QVector<qreal>{3, 1, 1, 1, 1, 1}); break;
    case PsAlternate: pen.setDashPattern({1, 1}); break;
    case PsUserStyle: {
        QVector<qreal> dashes;
        // User dash lengths are in logical units, and dividing by unit turns them into pen widths:
        // 1 / scale for a thin pen, which makes them device pixels, or the width for a wide one.
        // Dashes 10, 5, 2 on a pen 5 wide give 2, 1, 0.4, and the odd count becomes 2, 1, 0.4,
        // 0.4. Lengths below 0.1 are raised to 0.1.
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
        // The brush transform undoes the painter's current world transform, so makeBrush must run
        // after preparePainter has set the transform for this draw.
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
    // Bounds are checked in device space before anything is set on the painter; a figure that
    // Reasonable refuses is skipped.
    const QRectF bounds = fullTransform().mapRect(logical.controlPointRect());
    if (!Reasonable(bounds) || !preparePainter())
        return;
    QPainterPath path = logical;
    path.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (fill && m_dc.brush.style != BsNull) {
        // A hatched brush over an opaque background first fills the background colour, so the gaps
        // between hatch lines are covered.
        if (m_dc.brush.style == BsHatched && m_dc.bkOpaque)
            m_painter.fillPath(path, m_dc.bkColor);
        m_painter.fillPath(path, makeBrush(m_dc.brush));
    }
    // The stroke comes after the fill, so the outline lies on top of it.
    if (stroke && m_dc.pen.style != PsNull)
        m_painter.strokePath(path, makePen(deviceScale()));
}

void MetafileCanvas::paintDevicePath(const QPainterPath& device, bool fill, bool stroke)
{
    if (!Reasonable(device.controlPointRect()) || !preparePainter())
        return;
    // The scale comes from the logical mapping and is taken before the painter transform is reset;
    // because the path is already in device coordinates, a wide pen's width is multiplied by it to
    // match paintPath.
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
    // While a path bracket is open, figures are recorded into m_path in device coordinates instead
    // of being painted, so the mapping in force when they are recorded is the one that counts.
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
    // Inside a path bracket a move starts a new subpath.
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
        // A moveTo is added only when the path does not already end at the current position, so
        // consecutive segments stay one connected figure.
        if (m_path.elementCount() == 0 || m_path.currentPosition() != start)
            m_path.moveTo(start);
        for (QPointF p : points)
            m_path.lineTo(toDevice(p));
        m_pathRecorded = true;
    } else {
        // Outside a path the line runs from the current position through every point; in both
        // cases the last point then becomes the current position.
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
    // All the polygons share one path, so the fill rule decides where they overlap; with odd-even
    // filling, a polygon inside another cuts a hole.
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
    // The curve takes one start point plus three points per curve, and points after the last
    // complete triple are ignored: with 6 points, only points 1 to 3 make a curve.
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
    // i stops at the number of points used, so the current position becomes the end of the last
    // complete curve: with 5 points, i is 3 and the position is points[2].
    m_dc.position = points[i - 1];
}

void MetafileCanvas::polyDraw(const QPolygonF& points, const QVector<std::uint8_t>& types)
{
    QPainterPath path(m_dc.position);
    const qsizetype n = std::min(points.size(), types.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The close flag is stripped before the kind is tested and is read afterwards from the
        // last point consumed; an unknown kind or a curve short of points ends the figure there.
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
    // Corner sizes are full ellipse sizes, so they are halved to radii and capped at half the box.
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
    // The sweep runs from start to end in the drawing direction and is brought into (-360, 360) by
    // fmod; a sweep at or below zero gains 360, so equal start and end points draw the whole
    // ellipse. Counter-clockwise from 45 to -45 gives -90, which becomes 270.
    double sweep = m_dc.arcClockwise ? a0 - a1 : a1 - a0;
    sweep = std::fmod(sweep, 360.0);
    if (sweep <= 1e-9)
        sweep += 360.0;
    if (m_dc.arcClockwise)
        sweep = -sweep;
    QPainterPath path;
    // Pies start at the centre and ArcTo at the current position, so arcTo adds a line to the
    // arc's start; other arcs start on the arc itself.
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
        // The current position moves to the arc's end, whether the arc was recorded or painted.
        m_dc.position = path.currentPosition();
        return;
    }
    // Chords and pies are filled, while open arcs are only stroked.
    drawFigure(path, kind != ArcOpen, true);
}

void MetafileCanvas::angleArc(QPointF center, double radius, double startDeg, double sweepDeg)
{
    if (!std::isfinite(startDeg) || !std::isfinite(sweepDeg) || radius <= 0)
        return;
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(m_dc.position);
    // The arc starts from the current position, so a line joins that position to the arc's start;
    // sweeps are capped at one full turn in either direction.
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
    // A pixel set while a path is open is dropped, not recorded.
    if (m_pathOpen || !preparePainter())
        return;
    const QPointF d = toDevice(p);
    if (!Reasonable(QRectF(d, QSizeF(1, 1))))
        return;
    // With the transform reset, the pixel is exactly one device pixel at the floored mapped point,
    // whatever the mapping's scale.
    m_painter.resetTransform();
    m_painter.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), color);
}


} // namespace metafile
