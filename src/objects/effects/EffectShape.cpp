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
#include <cmath>

using namespace EffectShapeGeometry;

TRurevArara::TRurevArara(QObject* owner) : TGGraphicControl(owner)
{
    SetBounds(Left(), Top(), kInitialSize, kInitialSize);
    RebuildGradient();
}

// ---------------------------------------------------------------- setters

void TRurevArara::Changed() { Invalidate(); }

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
    if (color == m_backColor)
        return;
    m_backColor = color;
    Changed();
    RebuildGradientIfUsed();
    RebuildSolidIfUsed();
}

void TRurevArara::SetFillDirection(TFillDirection direction)
{
    if (direction == m_fillDirection)
        return;
    m_fillDirection = direction;
    Changed();
    RebuildGradientIfUsed();
}

void TRurevArara::SetForeColor(TColor color)
{
    if (color == m_foreColor)
        return;
    m_foreColor = color;
    Changed();
    RebuildSolidIfUsed();
}

void TRurevArara::SetGradientToColor(TColor color)
{
    if (color == m_gradientToColor)
        return;
    m_gradientToColor = color;
    Changed();
    RebuildGradientIfUsed();
}

void TRurevArara::SetImage(const TBitmap& bitmap)
{
    m_image = bitmap;
    m_imagePixels = m_image.Empty() ? QImage() : m_image.Image().convertToFormat(QImage::Format_RGB32);
    Changed();
}

void TRurevArara::SetImage(const QImage& image)
{
    SetImage(image.isNull() ? TBitmap() : TBitmap(image));
}

void TRurevArara::SetInVectorPercent(int percent)
{
    if (percent == m_inVectorPercent || percent < 0 || percent > 100)
        return;
    m_inVectorPercent = percent;
    Changed();
}

void TRurevArara::SetOutlineColor(TColor color)
{
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    Changed();
}

void TRurevArara::SetOutlineStyle(TPenStyle style)
{
    if (style == m_outlineStyle)
        return;
    m_outlineStyle = style;
    Changed();
}

void TRurevArara::SetOutlineWidth(int width)
{
    if (width == m_outlineWidth)
        return;
    m_outlineWidth = width;
    Changed();
}

void TRurevArara::SetPattern(TBrushStyle pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    Changed();
    RebuildSolid();
}

void TRurevArara::SetRoundPerc(int percent)
{
    if (percent == m_roundPerc)
        return;
    m_roundPerc = percent;
    Changed();
}

void TRurevArara::SetShadowColor(TColor color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    Changed();
    RebuildGradientIfUsed();
}

void TRurevArara::SetShadowDepth(int depth)
{
    if (depth == m_shadowDepth)
        return;
    // The current depth must fit half the object. A stored value is always taken back, so that a card
    // reads and saves unchanged.
    if (!IsReadingOrLoading() && (m_shadowDepth > Width() / 2 || m_shadowDepth > Height() / 2))
        return;
    m_shadowDepth = depth;
    Changed();
    RebuildGradientIfUsed();
}

void TRurevArara::SetShadowOrient(int orient)
{
    if (orient == m_shadowOrient || orient < soNone || orient > soLowerLeft)
        return;
    m_shadowOrient = TShadowOrient(orient);
    Changed();
    RebuildGradientIfUsed();
}

void TRurevArara::SetShape(TGPShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    if (shape == gstStar) {
        if (m_inVectorPercent == 0)
            SetInVectorPercent(50);
        if (m_vectors < 10)
            SetVectors(10);
        if (m_startingAngle != 90)
            SetStartingAngle(90);
    }
    Changed();
}

void TRurevArara::SetStartingAngle(int degrees)
{
    if (degrees == m_startingAngle || degrees < 0 || degrees > 359)
        return;
    m_startingAngle = degrees;
    Changed();
}

void TRurevArara::SetSurfaceType(TSurfaceType type)
{
    if (type == m_surfaceType)
        return;
    m_surfaceType = type;
    Changed();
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
}

void TRurevArara::SetVectors(int vectors)
{
    if (vectors == m_vectors || vectors < 3 || vectors > 60)
        return;
    m_vectors = vectors;
    Changed();
}

void TRurevArara::SetLastBitmapFileNameandPath(const QString& path) { m_lastBitmapFile = path; }

void TRurevArara::AssignProperties(const TRurevArara& s)
{
    SetBackColor(s.m_backColor);
    SetFillDirection(s.m_fillDirection);
    SetForeColor(s.m_foreColor);
    SetGradientToColor(s.m_gradientToColor);
    SetImage(s.m_image);
    SetInVectorPercent(s.m_inVectorPercent);
    SetOutlineColor(s.m_outlineColor);
    SetOutlineStyle(s.m_outlineStyle);
    SetOutlineWidth(s.m_outlineWidth);
    SetPattern(s.m_pattern);
    SetRoundPerc(s.m_roundPerc);
    SetShadowColor(s.m_shadowColor);
    SetShadowDepth(s.m_shadowDepth);
    SetShadowOrient(s.m_shadowOrient);
    SetShape(s.m_shape);
    SetStartingAngle(s.m_startingAngle);
    SetSurfaceType(s.m_surfaceType);
    SetVectors(s.m_vectors);
}

void TRurevArara::Assign(const TRurevArara& source)
{
    AssignProperties(source);
    SetBounds(Left(), Top(), source.Width(), source.Height());
}

void TRurevArara::SetBounds(int left, int top, int width, int height)
{
    TGGraphicControl::SetBounds(left, top, width, height);
    // Only a new size changes the gradient; a move keeps the picture.
    if (m_surfaceType == stGradientFill && m_gradient.size() != QSize(Width(), Height()))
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

EffectShapeGeometry::WorkingRects TRurevArara::WorkingRects() const
{
    return Working(Width(), Height(), m_outlineWidth, ZoomedDepth(m_shadowDepth, ZoomFactor()), m_shadowOrient,
                   m_shape);
}

const QImage* TRurevArara::FillBitmap() const
{
    switch (m_surfaceType) {
    case stBrushPattern: return &m_solid;
    case stBrushImage: return &m_imagePixels;
    case stGradientFill: return &m_gradient;
    default: return nullptr;
    }
}

void TRurevArara::DrawFigure(TCanvas& canvas, const Box& r)
{
    switch (m_shape) {
    case gstRectangle:
        canvas.Rectangle(r.L, r.T, r.R, r.B);
        break;
    case gstRoundRect: {
        const int c = TGLabelShapes::CornerSize(Width(), Height(), m_roundPerc);
        canvas.RoundRect(r.L, r.T, r.R, r.B, c, c);
        break;
    }
    case gstEllipse:
        canvas.Ellipse(r.L, r.T, r.R, r.B);
        break;
    default:
        canvas.Polygon(FigurePoints(m_shape, r, Star()));
        break;
    }
}

void TRurevArara::ClipFigure(TCanvas& canvas, const Box& r)
{
    // A figure far larger than any screen (a size read from a file) is cut to the visible part first, so
    // that making its region stays quick.
    constexpr int kLargeFigure = 4096;
    QPaintDevice* device = canvas.Painter() ? canvas.Painter()->device() : nullptr;
    if (device && (r.W() > kLargeFigure || r.H() > kLargeFigure)) {
        QPainterPath figure;
        const QRectF box(r.L, r.T, r.W(), r.H());
        switch (m_shape) {
        case gstRectangle: figure.addRect(box); break;
        case gstEllipse: figure.addEllipse(box); break;
        case gstRoundRect: {
            const double c = TGLabelShapes::CornerSize(Width(), Height(), m_roundPerc) / 2.0;
            figure.addRoundedRect(box, c, c);
            break;
        }
        default:
            figure.addPolygon(QPolygonF(FigurePoints(m_shape, r, Star())));
            figure.closeSubpath();
            figure.setFillRule(Qt::WindingFill);
            break;
        }
        QPainterPath visible;
        visible.addRect(QRectF(-canvas.Origin(), QSizeF(device->width(), device->height())).adjusted(-2, -2, 2, 2));
        canvas.ClipPolygon(figure.intersected(visible).toFillPolygon().toPolygon(), fmWinding);
        return;
    }
    switch (m_shape) {
    case gstRectangle:
        canvas.ClipRect(r.L, r.T, r.R, r.B);
        break;
    case gstRoundRect: {
        const int c = TGLabelShapes::CornerSize(Width(), Height(), m_roundPerc);
        canvas.ClipRoundRect(r.L, r.T, r.R, r.B, c, c);
        break;
    }
    case gstEllipse:
        canvas.ClipEllipse(r.L, r.T, r.R, r.B);
        break;
    default:
        canvas.ClipPolygon(FigurePoints(m_shape, r, Star()), fmWinding);
        break;
    }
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
        canvas.Pen().SetWidth(m_outlineWidth);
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

void TRurevArara::PrintFigure(const EffectSurface::PrintContext& ctx, const Box& r)
{
    TBaseReport& report = *ctx.report;
    const double x1 = ctx.InchX(Left() + r.L), y1 = ctx.InchY(Top() + r.T);
    const double x2 = ctx.InchX(Left() + r.R), y2 = ctx.InchY(Top() + r.B);
    switch (m_shape) {
    case gstRectangle:
        report.Rectangle(x1, y1, x2, y2);
        break;
    case gstRoundRect: {
        const double c = TGLabelShapes::CornerSize(Width(), Height(), m_roundPerc) / ctx.ppi;
        report.RoundRect(x1, y1, x2, y2, c, c);
        break;
    }
    case gstEllipse:
        report.Ellipse(x1, y1, x2, y2);
        break;
    default: {
        QPolygon device;
        for (const QPoint& p : FigurePoints(m_shape, r, Star()))
            device << ctx.Device(p + QPoint(Left(), Top()));
        report.PolygonDevice(device);
        break;
    }
    }
}

QPainterPath TRurevArara::PrintRegion(const EffectSurface::PrintContext& ctx, const Box& r)
{
    const TBaseReport& report = *ctx.report;
    const double x1 = ctx.InchX(Left() + r.L), y1 = ctx.InchY(Top() + r.T);
    const double x2 = ctx.InchX(Left() + r.R), y2 = ctx.InchY(Top() + r.B);
    switch (m_shape) {
    case gstRectangle:
        return report.CreateRectRegion(x1, y1, x2, y2);
    case gstRoundRect: {
        const double c = TGLabelShapes::CornerSize(Width(), Height(), m_roundPerc) / ctx.ppi;
        return report.CreateRoundRectRegion(x1, y1, x2, y2, c, c);
    }
    case gstEllipse:
        return report.CreateEllipseRegion(x1, y1, x2, y2);
    default: {
        QPolygon device;
        for (const QPoint& p : FigurePoints(m_shape, r, Star()))
            device << ctx.Device(p + QPoint(Left(), Top()));
        QPainterPath region = report.CreatePolygonRegion(device);
        region.setFillRule(Qt::WindingFill);
        return region;
    }
    }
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
        EffectSurface::PrintTiledFill(ctx, p, m_imagePixels, m_printCache);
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
        report.SelectClip(PrintRegion(ctx, wr.shape));
        PrintFill(ctx);
        report.ClearClip();
    }
    report.SetBrush(m_foreColor, Qt::NoBrush);
    report.SetPen(m_outlineColor, ShapeObjects::ReportPenStyle(m_outlineStyle), -m_outlineWidth);
    PrintFigure(ctx, wr.shape);
}
