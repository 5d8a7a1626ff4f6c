// TGLineShape: a straight line inside the object's box, horizontal, vertical or along a diagonal.
#include "objects/shapes/LineShape.h"
#include <cstdlib>
#include "objects/shapes/ShapeObjects.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include <QAction>
#include <QMenu>

namespace {

constexpr int kInitialSize = 10;
// The captions are in TLineStyle order: item n selects TLineStyle(n), and RefreshMenu checks the
// item whose index equals the style.
const char* const kStyleCaptions[] = {"Horizontal", "Vertical", "Angled Sloping Up", "Angled Sloping Down"};

} // namespace

TGLineShape::TGLineShape(QObject* owner) : TGGraphicControl(owner)
{
    SetBounds(Left(), Top(), kInitialSize, kInitialSize);
    // Every pen change (colour, width, style) repaints the line.
    m_pen.OnChange = [this] { Invalidate(); };
}

void TGLineShape::SetLineStyle(TLineStyle style)
{
    // Setting the same style again does nothing and does not repaint.
    if (style == m_lineStyle)
        return;
    m_lineStyle = style;
    Invalidate();
}

// ---------------------------------------------------------------- menu

void TGLineShape::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    QMenu* menu = PopupMenu();
    AddMenuSeparator();
    QMenu* styles = menu->addMenu(QStringLiteral("Style"));
    for (int n = 0; n < int(std::size(kStyleCaptions)); ++n) {
        QAction* item = styles->addAction(QString::fromLatin1(kStyleCaptions[n]));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, n] { StyleClick(TLineStyle(n)); });
        m_styleItems.append(item);
    }
    AddMenuItem(QStringLiteral("Color"), [this] { ColorClick(); });
    // The returned thickness items are checked against the pen width in RefreshMenu.
    m_thicknessItems = ShapeObjects::AddThicknessMenu(*menu, [this](int n) { ThicknessClick(n); });
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Stretch To Edges"), [this] { StretchToEdgesClick(); });
}

void TGLineShape::RefreshMenu()
{
    ShapeObjects::CheckThickness(m_thicknessItems, m_pen.Width());
    for (int n = 0; n < m_styleItems.size(); ++n)
        m_styleItems[n]->setChecked(n == int(m_lineStyle));
}

void TGLineShape::StyleClick(TLineStyle style)
{
    NotifyChange();
    SetLineStyle(style);
}

void TGLineShape::ColorClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(Panel(), m_pen.Color());
    if (!chosen)
        return;
    NotifyChange();
    m_pen.SetColor(*chosen);
    Invalidate();
}

void TGLineShape::ThicknessClick(int width)
{
    m_pen.SetWidth(width);
    NotifyChange();
}

void TGLineShape::StretchToEdgesClick()
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    // Only horizontal and vertical lines stretch, to the panel's full width or height; angled
    // lines keep their box and are only repainted.
    if (m_lineStyle == stHorizontal)
        SetBounds(0, Top(), panel->width(), Height());
    else if (m_lineStyle == stVertical)
        SetBounds(Left(), 0, Width(), panel->height());
    Invalidate();
}

// ---------------------------------------------------------------- drawing

TLineStyle TGLineShape::StyleForDrag(int dx, int dy)
{
    const int w = std::abs(dx);
    const int h = std::abs(dy);
    constexpr int kMinDiagonal = 8;   // shorter drags are taken as straight
    // Diagonal only when both sides are at least 8 and neither is more than twice the other: dx
    // 20, dy -15 is diagonal with opposite signs, so it slopes up; dx 30, dy 10 fails because 30
    // exceeds 20, so it is horizontal; dx 5, dy 5 is too short, and with w not greater than h it
    // is vertical.
    const bool diagonal = w >= kMinDiagonal && h >= kMinDiagonal && w <= 2 * h && h <= 2 * w;
    if (diagonal)
        return (dx > 0) == (dy > 0) ? stAngleSlopingDown : stAngleSlopingUp;
    return w > h ? stHorizontal : stVertical;
}

int TGLineShape::CanvasPenWidth(int penWidth, float zoom)
{
    // At exactly 1.0 the width is kept as it is; otherwise it is scaled and rounded, so width 3 at
    // zoom 1.5 gives 4.5, which rounds to 4.
    return zoom == 1.0f ? penWidth : RoundHalfEven(double(penWidth) * double(zoom));
}

void TGLineShape::Paint()
{
    if (Panel() && Panel()->PaintingSuspended())
        return;
    TCanvas& canvas = Canvas();
    const int pw = CanvasPenWidth(m_pen.Width(), ZoomFactor());
    canvas.Pen().Assign(m_pen);
    canvas.Pen().SetWidth(pw);
    // Straight lines are offset by half the pen width so a thick pen stays inside the box: with
    // Width 100 and a pen of 4, hw is 2 and the line runs from x 2 to x 99.
    const int hw = pw / 2;
    switch (m_lineStyle) {
    case stHorizontal:
        canvas.MoveTo(hw, hw);
        canvas.LineTo(Width() + hw - pw + 1, hw);
        break;
    case stVertical:
        canvas.MoveTo(hw, hw);
        canvas.LineTo(hw, hw + Height() - pw + 1);
        break;
    case stAngleSlopingUp:
        // Angled lines run corner to corner with no pen-width offset.
        canvas.MoveTo(Width(), 0);
        canvas.LineTo(0, Height());
        break;
    case stAngleSlopingDown:
        canvas.MoveTo(0, 0);
        canvas.LineTo(Width(), Height());
        break;
    }
    // The bounds check and selection grips are drawn only when painting on the object's own
    // canvas.
    if (IsOwnCanvas()) {
        CheckBounds();
        DrawSelectionGrips();
    }
}

void TGLineShape::PrintTo(TBaseReport& report, double x, double y)
{
    const double ppi = Screen::PixelsPerInch();
    // Lines take their pixel width as hundredths of an inch (a width-2 line prints 0.02 inch wide).
    report.SetPen(m_pen.Color(), ShapeObjects::ReportPenStyle(m_pen.Style()), -m_pen.Width());
    // Positions are pixels divided by the screen resolution plus the report offset, with y moved
    // down by half the pen width in pixels: Left 96 at 96 ppi puts x1 one inch past x, and a pen
    // of 3 moves y by 1 pixel.
    const int h = m_pen.Width() / 2;
    const double x1 = x + Left() / ppi;
    const double y1 = y + (h + Top()) / ppi;
    const double x2 = x + (Left() + Width()) / ppi;
    const double y2 = y + (h + Top() + Height()) / ppi;
    switch (m_lineStyle) {
    case stHorizontal: report.Line(x1, y1, x2, y1); break;
    case stVertical: report.Line(x1, y1, x1, y2); break;
    case stAngleSlopingUp: report.Line(x1, y2, x2, y1); break;
    case stAngleSlopingDown: report.Line(x1, y1, x2, y2); break;
    }
}
