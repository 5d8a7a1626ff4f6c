// TRurevArara: the multi-purpose effect shape with solid, texture or gradient surface, outline and drop shadow.
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectShapeDialog.h"
#include "objects/shapes/ShapeObjects.h"
#include "objects/shapes/Shapes.h"
#include "objects/text/TextObjectsUi.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace EffectShapeGeometry;

TRurevArara::TRurevArara(QObject* owner) : TGGraphicControl(owner)
{
    SetBounds(Left(), Top(), kInitialSize, kInitialSize);
    RebuildGradient();
}

// ---------------------------------------------------------------- setters

void TRurevArara::RebuildGradient()
{
    m_gradient = EffectSurface::BuildGradient(Width(), Height(), m_backColor, m_gradientToColor, m_fillDirection);
    ++m_gradientBuilds;
    Invalidate();
}

void TRurevArara::RebuildSolid() { m_solid = EffectSurface::BuildSolid(Width(), Height(), m_backColor); }

void TRurevArara::RebuildGradientIfUsed()
{
    if (m_surfaceType == stGradientFill)
        RebuildGradient();
}

void TRurevArara::RebuildSolidIfUsed()
{
    if (m_surfaceType == stBrushPattern)
        RebuildSolid();
}

void TRurevArara::SetBackColor(TColor color)
{
    ChangeProperty(m_backColor, color, TNotify::No, [this] {
        RebuildGradientIfUsed();
        RebuildSolidIfUsed();
    });
}

void TRurevArara::SetFillDirection(TFillDirection direction)
{
    ChangeProperty(m_fillDirection, direction, TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TRurevArara::SetForeColor(TColor color)
{
    ChangeProperty(m_foreColor, color, TNotify::No, [this] { RebuildSolidIfUsed(); });
}

void TRurevArara::SetGradientToColor(TColor color)
{
    ChangeProperty(m_gradientToColor, color, TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TRurevArara::SetImage(const TBitmap& bitmap)
{
    m_texture.Set(bitmap);
    Invalidate();
}

void TRurevArara::SetInVectorPercent(int percent)
{
    if (percent >= 0 && percent <= 100)
        ChangeProperty(m_inVectorPercent, percent, TNotify::No);
}

void TRurevArara::SetOutlineColor(TColor color) { ChangeProperty(m_outlineColor, color, TNotify::No); }

void TRurevArara::SetOutlineStyle(TPenStyle style) { ChangeProperty(m_outlineStyle, style, TNotify::No); }

void TRurevArara::SetOutlineWidth(int width) { ChangeProperty(m_outlineWidth, width, TNotify::No); }

void TRurevArara::SetPattern(TBrushStyle pattern)
{
    ChangeProperty(m_pattern, pattern, TNotify::No, [this] { RebuildSolid(); });
}

void TRurevArara::SetRoundPerc(int percent) { ChangeProperty(m_roundPerc, percent, TNotify::No); }

void TRurevArara::SetShadowColor(TColor color)
{
    ChangeProperty(m_shadowColor, color, TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TRurevArara::SetShadowDepth(int depth)
{
    // The current depth must fit half the object. A stored value is always taken back, so that a card
    // reads and saves unchanged.
    if (!IsReadingOrLoading() && (m_shadowDepth > Width() / 2 || m_shadowDepth > Height() / 2))
        return;
    ChangeProperty(m_shadowDepth, depth, TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TRurevArara::SetShadowOrient(int orient)
{
    if (orient >= soNone && orient <= soLowerLeft)
        ChangeProperty(m_shadowOrient, TShadowOrient(orient), TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TRurevArara::SetShape(TGPShapeType shape)
{
    ChangeProperty(m_shape, shape, TNotify::No, [this] {
        if (m_shape != gstStar)
            return;
        // A new star starts from usable star parameters.
        if (m_inVectorPercent == 0)
            SetInVectorPercent(50);
        if (m_vectors < 10)
            SetVectors(10);
        if (m_startingAngle != 90)
            SetStartingAngle(90);
    });
}

void TRurevArara::SetStartingAngle(int degrees)
{
    if (degrees >= 0 && degrees <= 359)
        ChangeProperty(m_startingAngle, degrees, TNotify::No);
}

void TRurevArara::SetSurfaceType(TSurfaceType type)
{
    ChangeProperty(m_surfaceType, type, TNotify::No, [this, type] {
        if (type != stBrushImage)
            SetImage(TBitmap());
        switch (type) {
        case stGradientFill:
            RebuildGradient();
            break;
        case stBrushPattern:
            RebuildSolid();
            break;
        case stBrushTransparent:
            m_shadowOrient = soNone;
            m_pattern = bsClear;
            if (m_outlineStyle == psClear)
                m_outlineStyle = psSolid;
            break;
        case stBrushImage:
            break;
        }
    });
}

void TRurevArara::SetVectors(int vectors)
{
    if (vectors >= 3 && vectors <= 60)
        ChangeProperty(m_vectors, vectors, TNotify::No);
}

void TRurevArara::SetLastBitmapFileNameandPath(const QString& path) { m_lastBitmapFile = path; }

void TRurevArara::AssignProperties(const TRurevArara& s)
{
    // The shape and the surface go first: their setters force star parameters, the shadow, the pattern,
    // the outline and the texture, which the copies after them then give exactly the source's values.
    SetShape(s.m_shape);
    SetSurfaceType(s.m_surfaceType);
    SetBackColor(s.m_backColor);
    SetFillDirection(s.m_fillDirection);
    SetForeColor(s.m_foreColor);
    SetGradientToColor(s.m_gradientToColor);
    SetImage(s.Image());
    SetInVectorPercent(s.m_inVectorPercent);
    SetOutlineColor(s.m_outlineColor);
    SetOutlineStyle(s.m_outlineStyle);
    SetOutlineWidth(s.m_outlineWidth);
    SetPattern(s.m_pattern);
    SetRoundPerc(s.m_roundPerc);
    SetShadowColor(s.m_shadowColor);
    SetShadowDepth(s.m_shadowDepth);
    SetShadowOrient(s.m_shadowOrient);
    SetStartingAngle(s.m_startingAngle);
    SetVectors(s.m_vectors);
}

void TRurevArara::Assign(const TRurevArara& source)
{
    AssignProperties(source);
    SetBounds(Left(), Top(), source.Width(), source.Height());
}

void TRurevArara::Loaded()
{
    TGGraphicControl::Loaded();
    // The pictures of the surface were left alone while the properties were read.
    RebuildGradientIfUsed();
    RebuildSolidIfUsed();
}

void TRurevArara::SetBounds(int left, int top, int width, int height)
{
    TGGraphicControl::SetBounds(left, top, width, height);
    // Only a new size changes the gradient; a move keeps the picture.
    if (!IsReadingOrLoading() && m_surfaceType == stGradientFill && m_gradient.size() != QSize(Width(), Height()))
        RebuildGradient();
}

void TRurevArara::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Properties"), [this] { PropertiesClick(); });
}

void TRurevArara::PropertiesClick()
{
    TRurevAraraProperties dialog(Panel());
    dialog.Sample()->Assign(*this);
    dialog.SetLastBitmapFile(m_lastBitmapFile);
    if (TextObjectsUi::RunDialog(dialog) != QDialog::Accepted)
        return;
    AssignProperties(*dialog.Sample());
    m_lastBitmapFile = dialog.LastBitmapFile();
    NotifyChange();
}

// ---------------------------------------------------------------- screen

namespace {

// The largest shadow offset or outline width any dialog offers; values up to it always paint as stored.
constexpr int kDialogLimit = 10;

// Figures on screen, in object pixels: the area a clip region covers (pixel edges), or the line a pen runs
// along (pixel centres), pulled in by `inset` on the rectangle-based figures for an inside-frame pen.
Placement ScreenArea(int corner)
{
    return {[](const Box& r) { return QRectF(r.L, r.T, r.W(), r.H()).normalized(); },
            [](QPoint p) { return QPointF(p); }, QSizeF(corner, corner)};
}

Placement PenLine(int corner, double inset)
{
    return {[inset](const Box& r) {
                return QRectF(r.L + 0.5, r.T + 0.5, r.W() - 1, r.H() - 1)
                    .adjusted(inset, inset, -inset, -inset)
                    .normalized();
            },
            [](QPoint p) { return QPointF(p.x() + 0.5, p.y() + 0.5); }, QSizeF(corner, corner)};
}

} // namespace

int TRurevArara::PaintBound() const { return std::max({Width(), Height(), kDialogLimit}); }

int TRurevArara::PaintedShadowDepth() const
{
    // Beyond the object's size an offset only turns the figures inside out; the bound keeps them finite.
    const int bound = PaintBound();
    return std::clamp(ZoomedDepth(std::clamp(m_shadowDepth, -bound, bound), ZoomFactor()), -bound, bound);
}

int TRurevArara::PaintedOutlineWidth() const
{
    const int bound = PaintBound();
    return std::clamp(m_outlineWidth, -bound, bound);
}

int TRurevArara::CornerSize() const
{
    return TGLabelShapes::CornerSize(Width(), Height(), std::clamp(m_roundPerc, 0, 100));
}

EffectShapeGeometry::WorkingRects TRurevArara::WorkingRects() const
{
    return Working(Width(), Height(), PaintedOutlineWidth(), PaintedShadowDepth(), m_shadowOrient, m_shape);
}

const QImage* TRurevArara::FillBitmap() const
{
    switch (m_surfaceType) {
    case stBrushPattern: return &m_solid;
    case stBrushImage: return &m_texture.Pixels();
    case stGradientFill: return &m_gradient;
    default: return nullptr;
    }
}

void TRurevArara::DrawFigure(TCanvas& canvas, const Box& r)
{
    const TPen& pen = canvas.Pen();
    // An inside-frame pen keeps a wide line within the rectangle-based figures.
    const double inset = pen.Style() == psInsideFrame && pen.Width() > 1 ? (pen.Width() - 1) / 2.0 : 0.0;
    canvas.Figure(FigurePath(m_shape, r, Star(), PenLine(CornerSize(), inset)));
}

void TRurevArara::ClipFigure(TCanvas& canvas, const Box& r)
{
    QPainterPath figure = FigurePath(m_shape, r, Star(), ScreenArea(CornerSize()));
    // A figure far larger than any screen (a size read from a file) is cut to the visible part first, so
    // that making its region stays quick.
    constexpr int kLargeFigure = 4096;
    QPaintDevice* device = canvas.Painter() ? canvas.Painter()->device() : nullptr;
    if (device && (r.W() > kLargeFigure || r.H() > kLargeFigure)) {
        QPainterPath visible;
        visible.addRect(QRectF(-canvas.Origin(), QSizeF(device->width(), device->height())).adjusted(-2, -2, 2, 2));
        figure = figure.intersected(visible);
        figure.setFillRule(Qt::WindingFill);
    }
    canvas.ClipPath(figure);
}

void TRurevArara::Paint()
{
    if (Panel() && Panel()->PaintingSuspended())
        return;
    TCanvas& canvas = Canvas();
    if (m_surfaceType == stBrushPattern && m_solid.isNull())
        RebuildSolid();
    const EffectShapeGeometry::WorkingRects wr = WorkingRects();
    if (m_shadowOrient != soNone) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(m_shadowColor);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetMode(pmCopy);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(clBlack);
        DrawFigure(canvas, wr.shadow);
    }
    if (const QImage* bitmap = FillBitmap()) {
        canvas.Brush().SetStyle(bsSolid);
        ClipFigure(canvas, wr.shape);
        const QSize tile = m_surfaceType == stBrushImage ? EffectSurface::ZoomedTile(*bitmap, ZoomFactor())
                                                         : bitmap->size();
        EffectSurface::TileFill(canvas, *bitmap, Width(), Height(), tile);
        canvas.ResetClip();
    }
    if (m_outlineStyle != psClear) {
        canvas.Brush().SetStyle(bsClear);
        canvas.Pen().SetColor(m_outlineColor);
        canvas.Pen().SetWidth(PaintedOutlineWidth());
        canvas.Pen().SetStyle(m_outlineStyle);
        canvas.Pen().SetMode(pmCopy);
        DrawFigure(canvas, wr.shape);
    }
    if (IsOwnCanvas()) {
        DrawSelectionGrips();
        CheckBounds();
    }
}

// ---------------------------------------------------------------- paper

EffectShapeGeometry::Placement TRurevArara::PrintedPlacement(const EffectSurface::PrintContext& ctx, int inset) const
{
    // The rectangle-based figures are placed as the engine places them from inches; polygon points go
    // straight to printer pixels. A visible pen runs through the last covered pixel (inset 1).
    const TBaseReport& report = *ctx.report;
    const auto box = [&ctx, &report, inset, left = Left(), top = Top()](const Box& r) {
        const QRect d(QPoint(report.XI2D(ctx.InchX(left + r.L)), report.YI2D(ctx.InchY(top + r.T))),
                      QPoint(report.XI2D(ctx.InchX(left + r.R)), report.YI2D(ctx.InchY(top + r.B))));
        return QRectF(d.left(), d.top(), d.right() - d.left() - inset, d.bottom() - d.top() - inset).normalized();
    };
    const auto point = [&ctx, at = QPoint(Left(), Top())](QPoint p) { return QPointF(ctx.Device(p + at)); };
    const double c = CornerSize() / ctx.ppi;
    return {box, point, QSizeF(c * report.XDPI(), c * report.YDPI())};
}

void TRurevArara::PrintFigure(const EffectSurface::PrintContext& ctx, const Box& r)
{
    TBaseReport& report = *ctx.report;
    // The engine takes a figure in printer pixels only as a polygon; the curved figures go to its own
    // ellipse and rounded rectangle (from inches, placed as the figure's path places them), so that they
    // stay curves on the page.
    if (m_shape == gstEllipse || m_shape == gstRoundRect) {
        const double x1 = ctx.InchX(Left() + r.L), y1 = ctx.InchY(Top() + r.T);
        const double x2 = ctx.InchX(Left() + r.R), y2 = ctx.InchY(Top() + r.B);
        const double c = CornerSize() / ctx.ppi;
        m_shape == gstEllipse ? report.Ellipse(x1, y1, x2, y2) : report.RoundRect(x1, y1, x2, y2, c, c);
        return;
    }
    report.PolygonDevice(FigurePath(m_shape, r, Star(), PrintedPlacement(ctx, 1)).toFillPolygon().toPolygon());
}

void TRurevArara::PrintFill(const EffectSurface::PrintContext& ctx)
{
    const QRect p = ctx.ObjectRect(Left(), Top(), Width(), Height());
    switch (m_surfaceType) {
    case stBrushPattern:
        // The solid bitmap holds nothing but BackColor: one filled rectangle prints the same tiles.
        ctx.report->SetBrush(m_backColor, Qt::SolidPattern);
        ctx.report->FillRectDevice(QRect(p.topLeft() - ctx.printable, QSize(p.width() + 1, p.height() + 1)));
        break;
    case stBrushImage:
        EffectSurface::PrintTiledFill(ctx, p, m_texture.Pixels(), m_printCache);
        break;
    case stGradientFill:
        EffectSurface::PrintGradient(ctx, p, m_backColor, m_gradientToColor, m_fillDirection, m_printCache);
        break;
    case stBrushTransparent:
        break;
    }
}

void TRurevArara::PrintTo(TBaseReport& report, double x, double y)
{
    const EffectSurface::PrintContext ctx = EffectSurface::PrintContext::Make(report, x, y);
    if (m_surfaceType == stBrushPattern && m_solid.isNull())
        RebuildSolid();
    const EffectShapeGeometry::WorkingRects wr = WorkingRects();
    if (m_shadowOrient != soNone) {
        report.SetBrush(m_shadowColor, Qt::SolidPattern);
        report.SetPen(clBlack, Qt::SolidLine, -1);
        PrintFigure(ctx, wr.shadow);
    }
    if (m_surfaceType != stBrushTransparent) {
        report.SetBrush(m_foreColor, Qt::SolidPattern);
        report.SelectClip(FigurePath(m_shape, wr.shape, Star(), PrintedPlacement(ctx, 0)));
        PrintFill(ctx);
        report.ClearClip();
    }
    report.SetBrush(m_foreColor, Qt::NoBrush);
    report.SetPen(m_outlineColor, ShapeObjects::ReportPenStyle(m_outlineStyle), -PaintedOutlineWidth());
    PrintFigure(ctx, wr.shape);
}
