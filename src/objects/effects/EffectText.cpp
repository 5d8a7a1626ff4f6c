// TGSuperText: one line of lettering whose glyph outlines are filled with a colour, texture or gradient, with shadow and outline.
#include "objects/effects/EffectText.h"
#include "objects/effects/EffectTextDialog.h"
#include "objects/shapes/ShapeObjects.h"
#include "objects/text/TextLayout.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace SuperText;

namespace SuperText {

// Each orientation is a direction scaled by d, e.g. sdDownLeft with d = 3 gives (-3, 3); a
// negative d flips the direction, so sdDown with -4 puts the shadow 4 pixels above; sdNone gives
// (0, 0).
QPoint ShadowOffset(TShadowOrientation orientation, int d)
{
    switch (orientation) {
    case sdRight: return {d, 0};
    case sdLeft: return {-d, 0};
    case sdDownRight: return {d, d};
    case sdDownLeft: return {-d, d};
    case sdDown: return {0, d};
    case sdNone: break;
    }
    return {0, 0};
}

} // namespace SuperText

namespace {

// The point size of the default font that the constructor sets.
constexpr int kFontPoints = 48;
// The largest shadow offset the lettering lays out and paints, in pixels at zoom 1: far beyond the dialog's
// 0 .. 10, small enough that the object's size and its painting stay bounded whatever a file holds.
constexpr int kMaxPaintedShadow = 1000;

// Sizes are worked out as 64-bit products and clamped here, so SetWidth, SetHeight and SetBounds
// never receive a wrapped value.
int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Where the engine puts a printed caption's baseline below its top, in font sizes.
constexpr double kBaselineFactor = 0.88;

} // namespace

TGSuperText::TGSuperText(QObject* owner) : TBoxedTextObject(owner)
{
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(kFontPoints);
    font.SetStyle({fsBold});
    font.SetColor(clBlack);
    Font().Assign(font);
    // The gradient is built unconditionally here, whatever the surface type, so m_gradient has the
    // object's size from the start.
    SetBounds(Left(), Top(), kInitialWidth, kInitialHeight);
    RebuildGradient();
}

// ---------------------------------------------------------------- setters

void TGSuperText::UpdateShadowOffset()
{
    // Only the offset is clamped; m_shadowDepth keeps the value as set, so depth 5000 with sdRight
    // stores 5000 but paints at (1000, 0).
    const int depth = std::clamp(m_shadowDepth, -kMaxPaintedShadow, kMaxPaintedShadow);
    m_shadowOffset = ShadowOffset(m_shadowOrientation, depth);
    // The next CurrentLayout reruns RunLayout to place the text and shadow for the new offset.
    m_layoutNeeded = true;
}

void TGSuperText::RebuildGradient()
{
    // The picture spans the whole object, not just the text rectangle, and CheckBounds rebuilds it
    // whenever the size changes.
    m_gradient = EffectSurface::BuildGradient(Width(), Height(), m_gradientFromColor, m_gradientToColor,
                                              m_fillDirection);
    Invalidate();
}

void TGSuperText::RebuildGradientIfUsed()
{
    // Other surface types let m_gradient go stale; SetSurfaceType rebuilds it on the switch to
    // stGradientFill.
    if (m_surfaceType == stGradientFill)
        RebuildGradient();
}

void TGSuperText::SetShadowDepth(int depth)
{
    // Only a real change of depth recomputes the offset and marks the layout.
    if (ChangeProperty(m_shadowDepth, depth, TNotify::No))
        UpdateShadowOffset();
}

void TGSuperText::SetShadowOrientation(TShadowOrientation orientation)
{
    if (ChangeProperty(m_shadowOrientation, orientation, TNotify::No))
        UpdateShadowOffset();
}

void TGSuperText::SetShadowcolor(TColor color) { ChangeProperty(m_shadowColor, color, TNotify::No); }

void TGSuperText::SetCaption(const QString& caption) { ChangeProperty(m_caption, caption, TNotify::Yes); }

void TGSuperText::SetFillDirection(TFillDirection direction)
{
    ChangeProperty(m_fillDirection, direction, TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TGSuperText::SetGradientToColor(TColor color)
{
    ChangeProperty(m_gradientToColor, color, TNotify::No, [this] { RebuildGradientIfUsed(); });
}

void TGSuperText::SetGradientFromColor(TColor color)
{
    ChangeProperty(m_gradientFromColor, color, TNotify::Yes, [this] { RebuildGradientIfUsed(); });
}

void TGSuperText::SetImage(const TBitmap& bitmap)
{
    // There is no comparison here: every call replaces the texture and repaints.
    m_texture.Set(bitmap);
    Invalidate();
}

void TGSuperText::SetOutlineColor(TColor color) { ChangeProperty(m_outlineColor, color, TNotify::No); }

void TGSuperText::SetOutlineStyle(TPenStyle style) { ChangeProperty(m_outlineStyle, style, TNotify::No); }

void TGSuperText::SetOutlineWidth(int width) { ChangeProperty(m_outlineWidth, width, TNotify::No); }

void TGSuperText::SetSurfaceType(TSurfaceType type)
{
    ChangeProperty(m_surfaceType, type, TNotify::No, [this, type] {
        // Leaving stBrushImage drops the texture, so a later switch back starts with no picture
        // until SetImage gives one.
        if (type != stBrushImage)
            SetImage(TBitmap());
        if (type == stGradientFill)
            RebuildGradient();
        // Hollow lettering always keeps an outline.
        if (type == stBrushTransparent && m_outlineStyle == psClear)
            m_outlineStyle = psSolid;
    });
}

// The fill, outline and shadow of another lettering, through the setters. The surface goes first: its
// setter forces the outline and the texture, which the copies after it then give exactly the source's values.
void TGSuperText::CopyEffects(const TGSuperText& s)
{
    SetSurfaceType(s.m_surfaceType);
    SetGradientFromColor(s.m_gradientFromColor);
    SetFillDirection(s.m_fillDirection);
    SetGradientToColor(s.m_gradientToColor);
    SetImage(s.Image());
    SetOutlineColor(s.m_outlineColor);
    SetOutlineStyle(s.m_outlineStyle);
    SetOutlineWidth(s.m_outlineWidth);
    SetShadowcolor(s.m_shadowColor);
    // Depth and orientation each recompute the offset through UpdateShadowOffset, so after both
    // the offset matches the source's.
    SetShadowDepth(s.m_shadowDepth);
    SetShadowOrientation(s.m_shadowOrientation);
}

void TGSuperText::Assign(const TGSuperText& s)
{
    SetCaption(s.m_caption);
    Font().Assign(s.Font());
    SetControlTransparent(s.ControlTransparent());
    SetBGColor(s.BGColor());
    SetBorderStyle(s.BorderStyle());
    SetCaption(s.m_caption);
    CopyEffects(s);
    // Only the size is taken from the source; this object keeps its own Left and Top.
    SetBounds(Left(), Top(), s.Width(), s.Height());
}

void TGSuperText::FontChanged()
{
    // Marks the layout stale before the base class handles the change.
    m_layoutNeeded = true;
    TGGraphicControl::FontChanged();
}

void TGSuperText::ApplyFont(const TFont& font)
{
    // Unlike FontClick this neither repaints nor notifies; the new font takes effect at the next
    // CurrentLayout.
    Font().Assign(font);
    m_layoutNeeded = true;
}

void TGSuperText::CheckBounds()
{
    TGGraphicControl::CheckBounds();
    m_layoutNeeded = true;
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
    // Only a new size changes the gradient picture.
    if (m_surfaceType == stGradientFill && m_gradient.size() != QSize(Width(), Height()))
        RebuildGradient();
}

// ---------------------------------------------------------------- menu

void TGSuperText::Loaded()
{
    TGGraphicControl::Loaded();
    // Builds the gradient from the loaded colours, direction and size.
    RebuildGradientIfUsed();
}

void TGSuperText::FontClick()
{
    const auto chosen = Dialogs::Get().ChooseFont(Panel(), ScalableOnly(ToFontChoice(Font())));
    // A cancelled dialog leaves the font untouched.
    if (!chosen)
        return;
    ApplyFontChoice(Font(), *chosen);
    m_layoutNeeded = true;
    Invalidate();
}

void TGSuperText::PropertiesClick()
{
    TSuperTextProperties dialog(Panel());
    // The dialog edits a copy of this object; only on acceptance are its effects, font and caption
    // taken back.
    dialog.Sample()->Assign(*this);
    dialog.SetLastBitmapFile(m_lastBitmapFile);
    if (TextObjectsUi::RunDialog(dialog) == QDialog::Accepted) {
        const TGSuperText& s = *dialog.Sample();
        CopyEffects(s);
        m_lastBitmapFile = dialog.LastBitmapFile();
        Font().SetColor(s.Font().Color());
        Font().Assign(s.Font());
        SetCaption(s.m_caption);
        RebuildGradientIfUsed();
        m_layoutNeeded = true;
        // Runs the layout now so that the size fits the new font and caption before the repaint
        // and the change notice.
        CurrentLayout();
        Invalidate();
        NotifyChange();
    }
}

// ---------------------------------------------------------------- layout

void TGSuperText::PrepareFont(TCanvas& canvas) const
{
    canvas.Font().Assign(Font());
    // At zoom 1 the font keeps its own size; otherwise TextLayout computes the zoomed size.
    if (ZoomFactor() != 1.0f)
        canvas.Font().SetSize(TextLayout::ZoomedFontSize(Font().Size(), ZoomFactor()));
}

void TGSuperText::RunLayout()
{
    // A nested call while a layout is running returns at once and leaves the outer run to finish.
    if (m_inLayout)
        return;
    m_inLayout = true;
    const auto done = qScopeGuard([this] { m_inLayout = false; });
    QPoint d = m_shadowOffset;
    if (ZoomFactor() != 1.0f)
        d = QPoint(int(std::trunc(d.x() * ZoomFactor())), int(std::trunc(d.y() * ZoomFactor())));
    TCanvas& canvas = OwnCanvas();
    PrepareFont(canvas);
    const QString text = DisplayCaption();
    const int th = canvas.TextHeight(text);
    // A negative offset moves the text right or down by its size, e.g. d = (-4, 4) gives origin
    // (4, 0), so the shadow does not start left of or above the box.
    const QPoint origin(d.x() < 0 ? -d.x() : 0, d.y() < 0 ? -d.y() : 0);
    if (Width() <= 5)
        SetWidth(canvas.TextWidth(text + u' '));
    // f is the text height plus the vertical shadow: text 55 high with dy = 4 gives f = 59.
    const int f = std::abs(d.y()) + th;
    // 1.2 x f < Height, in exact integer arithmetic.
    if (12LL * f < 10LL * Height() && ControlTransparent() && BorderStyle() == bsNone)
        SetHeight(ClampToInt(12LL * f / 10));
    if (Height() < f)
        SetHeight(f);
    m_layout.textOrigin = origin;
    // The text starts 5 pixels right of the origin and runs to the right edge, one text height
    // tall.
    m_layout.textRect = QRect(QPoint(origin.x() + 5, origin.y()), QPoint(Width() - 1, origin.y() + th - 1));
    m_layout.shadowRect = m_layout.textRect.translated(d);
    m_layoutNeeded = false;
}

const SuperText::Layout& TGSuperText::CurrentLayout()
{
    // A box under 5 pixels on either side is laid out again even when nothing was marked.
    if (m_layoutNeeded || Width() < 5 || Height() < 5)
        RunLayout();
    return m_layout;
}

bool TGSuperText::FitToText()
{
    TCanvas& canvas = OwnCanvas();
    PrepareFont(canvas);
    TCanvas unscaled;
    unscaled.Font().Assign(Font());
    // The extent is measured with the unzoomed font on a fresh canvas, so the fitted size is in
    // zoom-1 pixels.
    const QSize extent = unscaled.TextExtent(DisplayCaption());
    const int a = extent.width(), b = extent.height();
    m_layoutNeeded = true;
    const Layout& layout = CurrentLayout();
    const int c = std::max(layout.textRect.left(), layout.shadowRect.left());
    const int e = std::max(layout.textRect.top(), layout.shadowRect.top());
    // trunc(c + 1.2 a) and trunc(1.2 (b + e)) in exact integer arithmetic.
    SetBounds(Left(), Top(), ClampToInt(c + 12LL * a / 10), ClampToInt(12LL * (b + e) / 10));
    if (Height() < b)
        SetHeight(ClampToInt(15LL * b / 10));
    if (Width() < a)
        SetWidth(ClampToInt(15LL * a / 10));
    // True only when the box now holds the whole text.
    return Height() >= b && Width() >= a;
}

QString TGSuperText::DisplayCaption() const { return TextObjects::SymbolDisplayText(Font().Name(), m_caption); }

QString TGSuperText::ShortenedCaption(TCanvas& canvas, int e) const
{
    // The longest beginning of the caption that fits, as cutting one character at a time from the end
    // finds it, but found by doubling and then halving the length: a long caption is never measured whole
    // more than once, and one that fits a small box is not measured whole at all.
    const QString text = DisplayCaption();
    const qint64 room = qint64(Width()) - e;
    const auto fits = [&](qsizetype n) { return canvas.TextWidth(text.left(n)) <= room; };
    // room is negative when the text's left edge lies past the box's width, and nothing fits.
    if (room < 0)
        return QString();
    qsizetype good = 0;        // fits
    qsizetype bad = 1;         // first length tried that may not fit
    // For a 10-character caption of which 6 fit, lengths 1, 2 and 4 fit and 8 does not, leaving
    // good 4 and bad 8; halving tries 6 (fits) and 7 (does not) and returns 6 characters.
    while (bad < text.size() && fits(bad)) {
        good = bad;
        bad = std::min<qsizetype>(2 * bad, text.size());
    }
    if (bad >= text.size()) {
        // Doubling reached the full length without a failure, so the whole caption is measured
        // once here.
        if (fits(text.size()))
            return text;
        bad = text.size();
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return text.left(good);
}

// ---------------------------------------------------------------- screen

QPainterPath TGSuperText::TextPath(const TCanvas& canvas, QPoint position, const QString& text) const
{
    const QFont font = canvas.Font().ToQFont();
    QPainterPath path;
    // addText places the baseline at the given y; adding the ascent makes the path's top start at
    // position.y.
    path.addText(QPointF(position.x(), position.y() + QFontMetrics(font).ascent()), font, text);
    return path;
}

QBrush TGSuperText::SurfaceBrush() const
{
    switch (m_surfaceType) {
    case stNormal:
        return QBrush(ColorToQColor(Font().Color()));
    case stBrushImage: {
        const QImage& pixels = m_texture.Pixels();
        const QSize tile = EffectSurface::ZoomedTile(pixels, ZoomFactor());
        if (pixels.isNull() || tile.isEmpty())
            return Qt::NoBrush;
        // The texture tile follows the zoom, as on the printed tiled fill.
        return QBrush(tile == pixels.size() ? pixels : pixels.scaled(tile));
    }
    case stGradientFill:
        return m_gradient.isNull() ? QBrush(Qt::NoBrush) : QBrush(m_gradient);
    case stBrushTransparent:
        break;
    }
    return Qt::NoBrush;
}

void TGSuperText::DrawText(TCanvas& canvas)
{
    // e, the larger of the two left edges, is the space that ShortenedCaption keeps free of text.
    const Layout layout = CurrentLayout();
    const int e = std::max(layout.textRect.left(), layout.shadowRect.left());
    PrepareFont(canvas);
    DrawBox(canvas);
    // With a clear brush the placeholder's Rectangle draws only a frame.
    canvas.Brush().SetStyle(bsClear);
    const QString text = ShortenedCaption(canvas, e);
    if (text.isEmpty()) {
        // A placeholder cross.
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetStyle(psSolid);
        canvas.Rectangle(0, 0, Width(), Height());
        canvas.MoveTo(0, 0);
        // Two diagonals from corner to corner form the cross.
        canvas.LineTo(Width(), Height());
        canvas.MoveTo(0, Height() - 1);
        canvas.LineTo(Width(), -1);
        return;
    }
    // The shadow goes first so the letters cover it; a depth below 1 paints no shadow, even though
    // UpdateShadowOffset allows negative depths.
    if (m_shadowDepth >= 1 && m_shadowOrientation != SuperText::sdNone)
        canvas.FillPathWith(TextPath(canvas, layout.shadowPos(), text), QBrush(ColorToQColor(m_shadowColor)));
    // Transparent lettering is not filled and keeps only the outline that SetSurfaceType forces
    // on.
    if (m_surfaceType != stBrushTransparent)
        canvas.FillPathWith(TextPath(canvas, layout.textPos(), text), SurfaceBrush());
    if (m_outlineStyle != psClear && m_outlineWidth >= 1) {
        canvas.Pen().SetColor(m_outlineColor);
        canvas.Pen().SetWidth(m_outlineWidth);
        canvas.Pen().SetStyle(m_outlineStyle);
        canvas.Pen().SetMode(pmCopy);
        // The outline is stroked last, along the same path as the fill, so it lies over it.
        canvas.StrokePath(TextPath(canvas, layout.textPos(), text));
    }
}

void TGSuperText::Paint()
{
    // Skips a nested paint and any paint while the panel has painting suspended.
    if (m_inPaint || (Panel() && Panel()->PaintingSuspended()))
        return;
    m_inPaint = true;
    const auto done = qScopeGuard([this] { m_inPaint = false; });
    DrawText(Canvas());
    // Grips are drawn only on the object's own canvas.
    if (IsOwnCanvas())
        DrawSelectionGrips();
}

// ---------------------------------------------------------------- paper

QPointF TGSuperText::CaptionOrigin(double x, double y, QPoint position) const
{
    const double ppi = Screen::PixelsPerInch();
    // In inches: a 48-point font puts the baseline 0.88 x 48 / 72 = 0.587 inch below the top, and
    // Left 96 with position.x 5 at 96 ppi and x = 1 gives 1 + 101 / 96 = 2.052.
    return {x + (Left() + position.x()) / ppi, y + (Top() + position.y()) / ppi + kBaselineFactor * Font().Size() / 72.0};
}

void TGSuperText::PrintCaption(TBaseReport& report, double x, double y, QPoint position, const QString& text)
{
    const QPointF at = CaptionOrigin(x, y, position);
    report.PrintXY(at.x(), at.y(), text);
}

void TGSuperText::PrintLetters(const EffectSurface::PrintContext& ctx, const QString& text)
{
    TBaseReport& report = *ctx.report;
    const double ppi = ctx.ppi;
    // D: the object's rectangle in printer pixels, reaching 0.03 inch further left and up.
    const QPoint from(report.XI2D(ctx.cardX + Left() / ppi - 0.03), report.YI2D(ctx.cardY + Top() / ppi - 0.03));
    const QPoint to(report.XI2D(ctx.cardX + (Left() + Width()) / ppi), report.YI2D(ctx.cardY + (Top() + Height()) / ppi));
    // Adding the printable origin measures d from the paper's corner, as the compose and print
    // fill functions take it.
    const QRect d(from + ctx.printable, QSize(to.x() - from.x(), to.y() - from.y()));
    report.SetTransparentText(true);
    // The letters filled as text with the fill as their picture: the same on paper as the fill clipped
    // to the letters' outlines, in far fewer bytes per card.
    const QPointF at = CaptionOrigin(ctx.cardX, ctx.cardY, CurrentLayout().textPos());
    std::optional<QRect> area;
    // A plain colour prints as ordinary text, clipped to d one pixel wider and higher.
    if (m_surfaceType == stNormal) {
        QPainterPath clip;
        clip.addRect(QRectF(from, d.size() + QSize(1, 1)));
        report.SelectClip(clip);
        report.PrintXY(at.x(), at.y(), text);
        report.ClearClip();
        return;
    }
    if (m_surfaceType == stBrushImage)
        area = EffectSurface::ComposeTiledFill(ctx, d, m_texture.Pixels(), m_printCache);
    else if (m_surfaceType == stGradientFill)
        area = EffectSurface::ComposeGradient(ctx, d, m_gradientFromColor, m_gradientToColor, m_fillDirection, m_printCache);
    if (area) {
        // The text is printed with the composed picture as its fill over the same area.
        report.PrintXYFilled(at.x(), at.y(), text, m_printCache.image, *area);
        return;
    }
    // A fill too large to compose: clipped to the letters' outlines.
    report.BeginPath();
    PrintCaption(report, ctx.cardX, ctx.cardY, CurrentLayout().textPos(), text);
    report.EndPath();
    report.SelectClipPath();
    if (m_surfaceType == stBrushImage)
        EffectSurface::PrintTiledFill(ctx, d, m_texture.Pixels(), m_printCache);
    else
        EffectSurface::PrintGradient(ctx, d, m_gradientFromColor, m_gradientToColor, m_fillDirection, m_printCache);
    report.ClearClip();
}

void TGSuperText::PrintTo(TBaseReport& report, double x, double y)
{
    const EffectSurface::PrintContext ctx = EffectSurface::PrintContext::Make(report, x, y);
    // Forces a fresh layout before printing, whatever the screen state.
    m_layoutNeeded = true;
    const Layout layout = CurrentLayout();
    const int e = std::max(layout.textRect.left(), layout.shadowRect.left());
    report.SetFont(Font().Name(), Font().Size());
    report.Font().Bold = Font().Style().Contains(fsBold);
    report.Font().Italic = Font().Style().Contains(fsItalic);
    report.Font().Underline = Font().Style().Contains(fsUnderline);
    PrintBox(report, x, y);
    // The brush is cleared only after PrintBox, so the letters and outline that follow do not fill
    // a background.
    report.SetBrush(clWhite, Qt::NoBrush);
    TCanvas& measure = OwnCanvas();
    PrepareFont(measure);
    // The caption is shortened by measuring with the screen font on the own canvas, against the
    // same e as on screen.
    const QString text = ShortenedCaption(measure, e);
    if (text.isEmpty())
        return;
    // The shadow prints as plain text in the shadow colour, before the letters so they cover it.
    if (m_shadowDepth > 0 && m_shadowOrientation != SuperText::sdNone) {
        report.Font().Color = m_shadowColor;
        report.SetTransparentText(true);
        PrintCaption(report, x, y, layout.shadowPos(), text);
    }
    // Restores the font colour after the shadow for the letters that follow.
    report.Font().Color = Font().Color();
    if (m_surfaceType != stBrushTransparent)
        PrintLetters(ctx, text);
    if (m_outlineStyle != psClear && m_outlineWidth > 0) {
        report.SetBrush(Font().Color(), Qt::NoBrush);
        report.SetPen(m_outlineColor, ShapeObjects::ReportPenStyle(m_outlineStyle), -m_outlineWidth);
        report.SetTransparentText(true);
        // The text is recorded as a path and then stroked, giving only its outline in the outline
        // pen.
        report.BeginPath();
        PrintCaption(report, x, y, layout.textPos(), text);
        report.EndPath();
        report.StrokePath();
    }
}
