// TGLabelShapes: a rectangle, rounded rectangle or ellipse filling the object's box, with pen and brush.
#include "objects/shapes/Shapes.h"
#include "objects/shapes/ShapeObjects.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A new shape starts as a 25 by 25 box at its current position.
constexpr int kInitialSize = 25;
// The percentages offered in the "Degree of Rounding" submenu, one item each.
constexpr int kRoundingSteps[] = {20, 30, 40, 50, 60, 70, 80};

} // namespace

// The pen and brush invalidate the shape whenever they change, so edits made through the property
// table repaint without an explicit call.
TGLabelShapes::TGLabelShapes(QObject* owner) : TGGraphicControl(owner)
{
    SetBounds(Left(), Top(), kInitialSize, kInitialSize);
    m_pen.OnChange = [this] { Invalidate(); };
    m_brush.OnChange = [this] { Invalidate(); };
}

// Transparency is kept in the brush style (clear or solid), and that style is what Paint and
// PrintTo actually draw with.
void TGLabelShapes::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    m_brush.SetStyle(transparent ? bsClear : bsSolid);
    Invalidate();
}

// An unchanged shape returns early and causes no repaint.
void TGLabelShapes::SetShape(TShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Invalidate();
}

void TGLabelShapes::SetRoundPerc(int percent)
{
    if (percent == m_roundPerc)
        return;
    m_roundPerc = percent;
    Invalidate();
}

// ---------------------------------------------------------------- menu

void TGLabelShapes::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    QMenu* menu = PopupMenu();
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Background Color"), [this] { BackgroundColorClick(); });
    AddMenuItem(QStringLiteral("Line Color"), [this] { LineColorClick(); });
    // The thickness actions are kept so that RefreshMenu can check the current width.
    m_thicknessItems = ShapeObjects::AddThicknessMenu(*menu, [this](int n) { ThicknessClick(n); });
    AddMenuSeparator();
    m_transparentItem = AddMenuItem(QStringLiteral("Transparent"), [this] { TransparentClick(); });
    m_transparentItem->setCheckable(true);
    // The rounding submenu exists only if the shape is rounded when the menu is built; otherwise
    // m_roundingMenu stays null.
    if (IsRounded(m_shape)) {
        AddMenuSeparator();
        m_roundingMenu = menu->addMenu(QStringLiteral("Degree of Rounding"));
        for (int percent : kRoundingSteps) {
            QAction* item = m_roundingMenu->addAction(QStringLiteral("%1 %").arg(percent));
            item->setData(percent);
            connect(item, &QAction::triggered, this, [this, percent] { RoundingClick(percent); });
        }
    }
}

// Runs before the menu is shown, syncing the check marks with the current transparency and pen
// width.
void TGLabelShapes::RefreshMenu()
{
    if (m_transparentItem)
        m_transparentItem->setChecked(m_transparent);
    ShapeObjects::CheckThickness(m_thicknessItems, m_pen.Width());
}

// Choosing a background color also clears transparency, which sets the brush style back to solid
// so the chosen color is visible. A cancelled dialog changes nothing.
void TGLabelShapes::BackgroundColorClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(Panel(), m_brush.Color());
    if (!chosen)
        return;
    m_brush.SetColor(*chosen);
    NotifyChange();
    SetTransparent(false);
    Invalidate();
}

void TGLabelShapes::LineColorClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(Panel(), m_pen.Color());
    if (!chosen)
        return;
    m_pen.SetColor(*chosen);
    NotifyChange();
    Invalidate();
}

void TGLabelShapes::ThicknessClick(int width)
{
    m_pen.SetWidth(width);
    NotifyChange();
}

void TGLabelShapes::TransparentClick()
{
    SetTransparent(!m_transparent);
    // The document changed like with every other menu edit.
    NotifyChange();
}

// SetRoundPerc repaints only if the percent changed, but the document is marked changed either
// way.
void TGLabelShapes::RoundingClick(int percent)
{
    SetRoundPerc(percent);
    NotifyChange();
}

// ---------------------------------------------------------------- drawing

int TGLabelShapes::CanvasPenWidth(int penWidth, float zoom)
{
    // At zoom exactly 1 the width is returned unrounded. Otherwise, if a positive pen rounds to 0
    // or less, it is raised to 1. For example, a pen of 1 at zoom 0.4 gives a product of 0.4,
    // which rounds to 0 and is raised to 1. A pen of 0 stays 0.
    if (zoom == 1.0f)
        return penWidth;
    const int width = RoundHalfEven(double(penWidth) * double(zoom));
    return width <= 0 && penWidth > 0 ? 1 : width;
}

int TGLabelShapes::CornerSize(int width, int height, int percent)
{
    // Scaled in double precision: the product of a size and a percent read from a file can pass int.
    const double c = std::trunc(double(std::max(width, height)) * percent * 0.01);
    // The result is clamped into int range before converting. For example, a 100 by 40 box at 25
    // percent gives trunc(100 x 25 x 0.01) = 25.
    return int(std::clamp(c, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

void TGLabelShapes::Paint()
{
    // While the panel has painting suspended, nothing is drawn.
    if (Panel() && Panel()->PaintingSuspended())
        return;
    TCanvas& canvas = Canvas();
    const int pw = CanvasPenWidth(m_pen.Width(), ZoomFactor());
    canvas.Pen().SetColor(m_pen.Color());
    canvas.Pen().SetMode(m_pen.Mode());
    canvas.Pen().SetStyle(m_pen.Style());
    canvas.Pen().SetWidth(pw);
    canvas.Brush().SetColor(m_brush.Color());
    canvas.Brush().SetStyle(m_brush.Style());
    // Inset by half the pen so that a thick outline stays inside the box.
    const int hw = pw / 2;
    // For example, a 25-pixel-wide box with pw 3 gives hw 1 and x2 = 25 - 3 + 1 + 1 = 24. With pw
    // 1 the outline spans 0 to 25.
    const int x2 = Width() - pw + 1 + hw;
    const int y2 = Height() - pw + 1 + hw;
    switch (m_shape) {
    case stRectangle:
    case stSquare:
        canvas.Rectangle(hw, hw, x2, y2);
        break;
    case stRoundRect:
    case stRoundSquare: {
        // The same corner size is used for both axes, based on the longer side of the box.
        const int r = CornerSize(Width(), Height(), m_roundPerc);
        canvas.RoundRect(hw, hw, x2, y2, r, r);
        break;
    }
    case stEllipse:
    case stCircle:
        canvas.Ellipse(hw, hw, x2, y2);
        break;
    }
    // Selection grips and the bounds check apply only when painting onto the object's own canvas.
    if (IsOwnCanvas()) {
        DrawSelectionGrips();
        CheckBounds();
    }
}

void TGLabelShapes::PrintTo(TBaseReport& report, double x, double y)
{
    // Screen pixels are turned into the report's inch coordinates by dividing by this value.
    const double ppi = Screen::PixelsPerInch();
    // The sheet takes the outline in hundredths of an inch, converted through the screen's pixels per inch.
    const int hundredths = int(std::trunc(m_pen.Width() / ppi * 100));
    // For example, a 3-pixel pen at 96 pixels per inch gives trunc(3 / 96 x 100) = 3 hundredths,
    // which is passed negated.
    report.SetPen(m_pen.Color(), ShapeObjects::ReportPenStyle(m_pen.Style()), -hundredths,
                  ShapeObjects::ReportPenMode(m_pen.Mode()));
    report.SetBrush(m_brush.Color(), ShapeObjects::ReportBrushStyle(m_brush.Style()));
    // For example, a Left of 96 at 96 pixels per inch with an x origin of 0.5 gives x1 = 1.5.
    const double x1 = x + Left() / ppi;
    const double y1 = y + Top() / ppi;
    const double x2 = x + (Left() + Width()) / ppi;
    const double y2 = y + (Top() + Height()) / ppi;
    switch (m_shape) {
    case stRectangle:
    case stSquare:
        report.Rectangle(x1, y1, x2, y2);
        break;
    case stRoundRect:
    case stRoundSquare: {
        // The radius is the rounding percent of the longer side in report units. When width equals
        // height, the vertical extent is used, which has the same length.
        const double r = m_roundPerc * 0.01 * (Width() > Height() ? x2 - x1 : y2 - y1);
        report.RoundRect(x1, y1, x2, y2, r, r);
        break;
    }
    case stEllipse:
    case stCircle:
        report.Ellipse(x1, y1, x2, y2);
        break;
    }
}
