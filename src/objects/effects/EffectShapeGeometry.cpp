// Pure geometry of the effect shape: working rectangles with the shadow, figure polygons and the star polygon.
#include "objects/effects/EffectShapeGeometry.h"
#include "surface/CardObject.h"
#include <algorithm>
#include <cmath>

namespace EffectShapeGeometry {

int ZoomedDepth(int depth, float zoom)
{
    // At zoom 1 the depth passes through unchanged; otherwise it is scaled and truncated toward
    // zero, so depth 5 at zoom 0.5 gives 2.
    return zoom == 1.0f ? depth : int(std::trunc(depth * zoom));
}

WorkingRects Working(int width, int height, int outlineWidth, int d, TShadowOrient orient, TGPShapeType shape)
{
    // b is half the outline width, and w and h shrink by the full width. Worked example: width
    // 100, outline 3 and d 5 under soLowerRight give b 1 and w 98, so the first box is {1, 1, 93,
    // 93} and the second is {6, 6, 98, 98}.
    const int b = outlineWidth / 2;
    const int w = width - outlineWidth + 1;
    const int h = height - outlineWidth + 1;
    // For a diamond with a shadow, only the horizontal values move by d: right-hand orientations
    // move the second box to the right and left-hand ones move it to the left, while the vertical
    // extent stays b to h.
    if (shape == gstDiamond && orient != soNone) {
        if (orient == soLowerRight || orient == soUpperRight)
            return {{b, b, w - d, h}, {b + d, b, w, h}};
        return {{b + d, b, w, h}, {b, b, w - d, h}};
    }
    switch (orient) {
    case soLowerRight: return {{b, b, w - d, h - d}, {b + d, b + d, w, h}};
    case soUpperRight: return {{b, b + d, w - d, h}, {b + d, b, w, h - d}};
    case soUpperLeft: return {{b + d, b + d, w, h}, {b, b, w - d, h - d}};
    case soLowerLeft: return {{b + d, b, w, h - d}, {b, b + d, w - d, h}};
    case soNone: break;
    }
    // With no shadow, the first box takes the whole area and the second is left empty.
    return {{b, b, w, h}, {}};
}

QPolygon StarPoints(const Box& r, const StarParams& star, int ox, int oy)
{
    const int cx = r.W() / 2;
    const int cy = r.H() / 2;
    // The outer radius sits 4 px inside the smaller half-side, and the inner radius is a
    // percentage of it: outer 40 at 50 percent gives an inner radius of 20.
    const int outer = std::min(cx, cy) - 4;
    const double inner = outer * (100 - star.inVectorPercent) * 0.01;
    // With n vectors the loop emits n + 1 points, and the last one lies at 360 degrees on top of
    // the first. Even k use the outer radius and odd k the inner. With a starting angle of 90, the
    // first point is at -90 degrees, which is straight up because screen y grows downward.
    const int n = std::clamp(star.vectors, 0, 60);
    QPolygon points;
    for (int k = 0; k <= n; ++k) {
        const double radius = k % 2 == 0 ? double(outer) : inner;
        const double theta = (360.0 / n * k - star.startingAngle) * M_PI / 180.0;
        points << QPoint(r.L + cx + RoundHalfEven(std::cos(theta) * radius) + ox,
                         r.T + cy + RoundHalfEven(std::sin(theta) * radius) + oy);
    }
    return points;
}

QPolygon FigurePoints(TGPShapeType shape, const Box& r, const StarParams& star)
{
    const int w = r.W(), h = r.H(), L = r.L, T = r.T;
    switch (shape) {
    case gstDiamond:
        return QPolygon({QPoint(L + w / 2, T), QPoint(L + w - 1, T + h / 2), QPoint(L + w / 2, T + h - 1),
                         QPoint(L, T + h / 2)});
    case gstTriangleLeft:
        return QPolygon({QPoint(L + w - 1, T), QPoint(L + w - 1, T + h - 1), QPoint(L, T + h / 2)});
    case gstTriangleRight:
        return QPolygon({QPoint(L, T), QPoint(L + w - 1, T + h / 2), QPoint(L, T + h - 1)});
    case gstTriangleUp:
        return QPolygon({QPoint(L + w / 2, T), QPoint(L, T + h - 1), QPoint(L + w - 1, T + h - 1)});
    case gstTriangleDown:
        return QPolygon({QPoint(L, T), QPoint(L + w / 2, T + h - 1), QPoint(L + w - 1, T)});
    case gstStar:
    case gstPolyGon: {
        QPolygon points = StarPoints(r, star);
        if (!points.isEmpty())
            points.removeLast();   // the figure and its region use the first `vectors` points
        return points;
    }
    default:
        // Rectangle, round rectangle and ellipse produce no points here; FigurePath draws them
        // with its own path primitives.
        return {};
    }
}

QPainterPath FigurePath(TGPShapeType shape, const Box& r, const StarParams& star, const Placement& place)
{
    QPainterPath path;
    switch (shape) {
    case gstRectangle:
        path.addRect(place.box(r));
        break;
    case gstRoundRect:
        // The corner size is halved to give the x and y radii of the rounded corners.
        path.addRoundedRect(place.box(r), place.corner.width() / 2, place.corner.height() / 2);
        break;
    case gstEllipse:
        path.addEllipse(place.box(r));
        break;
    default: {
        QPolygonF points;
        // Polygon shapes are built in integer box coordinates, and each point is then mapped
        // through place.point into the placed coordinates.
        for (const QPoint& p : FigurePoints(shape, r, star))
            points << place.point(p);
        path.addPolygon(points);
        path.closeSubpath();
        break;
    }
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace EffectShapeGeometry
