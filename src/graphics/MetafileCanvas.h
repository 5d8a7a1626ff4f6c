// The drawing side of metafile playback: a GDI-like device context (mapping, clipping, paths, current objects) drawn onto a QPainter.
#pragma once
#include "MetafileState.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace metafile {

// How logical coordinates reach the target rectangle.
struct CanvasSetup {
    QRectF target;          // painter coordinates the picture fills
    QRectF deviceFrame;     // reference-device pixels that map onto the target
    double pixelsPerMmX = kNaturalDpi / 25.4; // reference device resolution, for the metric mapping modes
    double pixelsPerMmY = kNaturalDpi / 25.4;
    bool fixedViewport = false; // WMF: the viewport is the whole frame; MM_TEXT behaves as anisotropic
    QRectF initialWindow;       // WMF: window origin and extent before any record sets them
};

// The part of a bit-block record's source that lies on its bitmap: its own copy, mirrored as the record's
// extents ask, the rectangle it fills (logical units) and the record's whole destination box.
struct SourcePiece {
    QImage image;
    QRectF target;
    QRectF box;
};
// Nothing when dest has no area or the source lies off the bitmap. Source edges are widened to whole
// pixels and the target widened with them; a source without area stands for the whole bitmap.
std::optional<SourcePiece> CutSourcePiece(const QRectF& dest, const QImage& image, const QRectF& source);

// Point types of PolyDraw.
enum PointType : std::uint8_t { PtCloseFigure = 0x01, PtLineTo = 0x02, PtBezierTo = 0x04, PtMoveTo = 0x06 };

class MetafileCanvas {
public:
    MetafileCanvas(QPainter& painter, const CanvasSetup& setup);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    DcState& dc() { return m_dc; }
    const DcState& dc() const { return m_dc; }

    // Mapping and world transform.
    void setMapMode(int mode);
    void setWindowOrg(QPointF org);
    void setWindowExt(QSizeF ext);
    void setViewportOrg(QPointF org);
    void setViewportExt(QSizeF ext);
    void offsetWindowOrg(QPointF delta);
    void offsetViewportOrg(QPointF delta);
    void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    void setWorldTransform(const QTransform& world);
    void modifyWorldTransform(const QTransform& xform, int mode);
    void mappingChanged();

    // Saved states.
    void saveDc();
    void restoreDc(int n);

    // Figures, in logical coordinates.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const QVector<QPolygonF>& polygons);
    void polyPolyline(const QVector<QPolygonF>& polylines);
    void polyBezier(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    void polyDraw(const QPolygonF& points, const QVector<std::uint8_t>& types);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF center, double radius, double startDeg, double sweepDeg);
    void setPixel(QPointF p, const QColor& color);

    // Text at a reference point; dx gives each character's advance in logical units when not empty.
    void textOut(QPointF reference, const QString& text, const QVector<double>& dx, std::uint32_t options,
                 const QRectF* rect);

    // Raster records.
    // The part of source (bitmap pixels) on the bitmap is copied into an image of its own and drawn whole, so
    // the painter's scaler is never handed a source rectangle it could read past; a negative extent of dest
    // or source mirrors the bitmap along that axis.
    void drawImage(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop);
    void patBlt(const QRectF& box, std::uint32_t rop);
    void alphaBlend(const QRectF& dest, const QImage& image, const QRectF& source, int constantAlpha);

    // Regions (logical coordinates) and clipping.
    void fillRegion(const QPainterPath& region, const LogBrush& brush);
    void frameRegion(const QPainterPath& region, const LogBrush& brush, QSizeF frame);
    void invertRegion(const QPainterPath& region);
    void intersectClipRect(const QRectF& box);
    void excludeClipRect(const QRectF& box);
    void offsetClip(QPointF delta);
    void selectClipRegion(const QPainterPath* logicalRegion, int mode);
    void selectClipDeviceRegion(const QPainterPath* deviceRegion, int mode);

    // Paths.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

private:
    QTransform pageTransform() const;
    const QTransform& fullTransform();
    QPointF toDevice(QPointF logical);
    QPainterPath toDevice(const QPainterPath& logical);
    double deviceScale();

    // Every figure passes here: recorded into the open path or painted.
    void drawFigure(const QPainterPath& figure, bool fill, bool stroke);
    void paintPath(const QPainterPath& logical, bool fill, bool stroke);
    void paintDevicePath(const QPainterPath& device, bool fill, bool stroke);
    bool preparePainter();
    QPen makePen(double scale) const;
    QBrush makeBrush(const LogBrush& brush) const;
    void drawSourcePiece(const SourcePiece& piece);
    void applyRop2();
    void applyRop3(std::uint32_t rop);
    void applyClip();
    void combineClip(const QRegion& region, int mode);
    QRegion regionFromDevicePath(const QPainterPath& device) const;
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, ArcKind kind) const;

    void textBackground(const QTransform& textTransform, const QRectF& cell);
    QFont makeFont(double pixelSize) const;
    QString symbolText(const QString& text) const;

    QPainter& m_painter;
    CanvasSetup m_setup;
    QTransform m_base;            // the caller's painter transform
    QTransform m_deviceToPainter; // reference-device pixels to the caller's painter coordinates (before m_base)
    QTransform m_full;            // world, page, device and base transform together
    bool m_fullDirty = true;
    QRegion m_baseClip;           // target (and the caller's clip) in painter-device pixels
    bool m_clipDirty = true;
    DcState m_dc;
    DcStack m_stack;
    bool m_pathOpen = false;
    bool m_pathRecorded = false;
    QPainterPath m_path;          // device coordinates
};

} // namespace metafile
