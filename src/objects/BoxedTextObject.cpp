// A text object drawn in a box of its own: background colour, transparency, border and their menu items.
#include "objects/BoxedTextObject.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include <QAction>

// Border changes pass TNotify::Yes to ChangeProperty, so BorderClick adds no NotifyChange call of
// its own.
void TBoxedTextObject::SetBorderStyle(TBorderStyle style) { ChangeProperty(m_borderStyle, style, TNotify::Yes); }

void TBoxedTextObject::SetControlTransparent(bool transparent)
{
    // Transparency passes TNotify::No, which is why TransparentClick and BackgroundColorClick call
    // NotifyChange themselves.
    ChangeProperty(m_controlTransparent, transparent, TNotify::No);
}

void TBoxedTextObject::SetBGColor(TColor color) { ChangeProperty(m_bgColor, color, TNotify::Yes); }

void TBoxedTextObject::CopyBox(const TBoxedTextObject& other)
{
    // The fields are assigned directly rather than through the setters, so no ChangeProperty runs
    // for any of the three.
    m_controlTransparent = other.m_controlTransparent;
    m_bgColor = other.m_bgColor;
    m_borderStyle = other.m_borderStyle;
}

void TBoxedTextObject::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Font"), [this] { FontClick(); });
    // Only the Transparent and Border actions are kept, because RefreshMenu sets their check marks
    // from the current state.
    m_transparentItem = AddMenuItem(QStringLiteral("Transparent"), [this] { TransparentClick(); });
    m_transparentItem->setCheckable(true);
    AddMenuItem(QStringLiteral("Background Color"), [this] { BackgroundColorClick(); });
    m_borderItem = AddMenuItem(QStringLiteral("Border"), [this] { BorderClick(); });
    m_borderItem->setCheckable(true);
    AddMenuItem(QStringLiteral("Properties"), [this] { OpenProperties(); });
}

void TBoxedTextObject::RefreshMenu()
{
    // The actions are null until BuildMenu has run, so RefreshMenu may be called before the menu
    // exists.
    if (m_borderItem)
        m_borderItem->setChecked(m_borderStyle == bsSingle);
    if (m_transparentItem)
        m_transparentItem->setChecked(m_controlTransparent);
}

void TBoxedTextObject::TransparentClick()
{
    SetControlTransparent(!m_controlTransparent);
    NotifyChange();
}

void TBoxedTextObject::BackgroundColorClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(Panel(), m_bgColor);
    // A cancelled dialog returns an empty optional and leaves the colour, the transparency and the
    // drawing unchanged.
    if (!chosen)
        return;
    SetBGColor(*chosen);
    NotifyChange();
    // A transparent box draws with a clear brush, so a newly chosen colour would not show unless
    // transparency is turned off here.
    SetControlTransparent(false);
    Invalidate();
}

void TBoxedTextObject::BorderClick() { SetBorderStyle(m_borderStyle == bsSingle ? bsNone : bsSingle); }

void TBoxedTextObject::DrawBox(TCanvas& canvas) const
{
    // A transparent box with no border has neither a fill nor an outline, so nothing is drawn. A
    // transparent box with bsSingle draws only the black one-pixel outline.
    if (m_controlTransparent && m_borderStyle != bsSingle)
        return;
    canvas.Brush().SetColor(m_bgColor);
    canvas.Brush().SetStyle(m_controlTransparent ? bsClear : bsSolid);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetMode(pmCopy);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(m_borderStyle == bsSingle ? psSolid : psClear);
    canvas.Rectangle(0, 0, Width(), Height());
}

void TBoxedTextObject::PrintBox(TBaseReport& report, double x, double y) const
{
    if (m_controlTransparent && m_borderStyle != bsSingle)
        return;
    // Position and size are in screen pixels and are turned into inches to add to the card corner.
    // For example, with 96 pixels per inch, x 1.0 and Left 48, the left edge prints at 1.5 inches.
    const double ppi = Screen::PixelsPerInch();
    report.SetBrush(m_controlTransparent ? clWhite : m_bgColor, m_controlTransparent ? Qt::NoBrush : Qt::SolidPattern);
    report.SetPen(clBlack, m_borderStyle == bsSingle ? Qt::SolidLine : Qt::NoPen, 1);
    report.Rectangle(x + Left() / ppi, y + Top() / ppi, x + (Left() + Width()) / ppi, y + (Top() + Height()) / ppi);
}
