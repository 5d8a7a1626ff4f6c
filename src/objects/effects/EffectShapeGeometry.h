// Pure geometry of the effect shape: working rectangles with the shadow, figure outlines and the star polygon.
#pragma once
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <functional>

// Ordinal orders as stored.
enum TGPShapeType : quint8 {
    gstRectangle, gstRoundRect, gstEllipse, gstDiamond, gstStar, gstTriangleLeft, gstTriangleRight,
    gstTriangleUp, gstTriangleDown, gstPolyGon
};
enum TShadowOrient : quint8 { soNone, soLowerRight, soUpperRight, soUpperLeft, soLowerLeft };

namespace EffectShapeGeometry {

// A rectangle as (left, top, right, bottom), right and bottom exclusive.
struct Box {
    int L = 0, T = 0, R = 0, B = 0;
    int W() const { return R - L; }
    int H() const { return B - T; }
    friend bool operator==(const Box&, const Box&) = default;
};

// The shape rectangle S and the shadow rectangle H of an object.
struct WorkingRects {
    Box shape;
    Box shadow;   // all zero for soNone
};

// outlineWidth w: b = w div 2, W' = width - w + 1, H' = height - w + 1; depth d is the shadow offset at the
// current zoom. A diamond's shadow is only horizontal.
WorkingRects Working(int width, int height, int outlineWidth, int depth, TShadowOrient orient, TGPShapeType shape);
// The shadow offset at a zoom: the depth itself at zoom 1, else trunc(depth x zoom).
int ZoomedDepth(int depth, float zoom);

// Star (and regular polygon) parameters.
struct StarParams {
    int vectors = 10;
    int inVectorPercent = 50;
    int startingAngle = 90;
};
// The star polygon in r offset by (ox, oy): vectors + 1 points (the last repeats the first), even points on
// the outer radius min(w div 2, h div 2) - 4, odd ones on the inner radius; coordinates rounded half to even.
QPolygon StarPoints(const Box& r, const StarParams& star, int ox = 0, int oy = 0);

// The polygon of a diamond, a triangle or a star on r (the points the figure and its region use); empty for
// rectangles, rounded rectangles and ellipses.
QPolygon FigurePoints(TGPShapeType shape, const Box& r, const StarParams& star);

// Where a figure lands on a target (the screen's pen line or area, the printed page), in the target's units:
// the box that a rectangle, rounded rectangle or ellipse on r spans, each point of a polygon figure, and the
// corner ellipse (width and height) of a rounded rectangle.
struct Placement {
    std::function<QRectF(const Box&)> box;
    std::function<QPointF(QPoint)> point;
    QSizeF corner;
};
// The outline of the shape on r, placed on a target, as a closed path with the winding fill rule: the one
// definition of every figure, which drawing, clipping and printing share.
QPainterPath FigurePath(TGPShapeType shape, const Box& r, const StarParams& star, const Placement& place);

} // namespace EffectShapeGeometry
