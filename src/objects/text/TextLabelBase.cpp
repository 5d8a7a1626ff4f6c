// TGBaseLabel: the single-line text object's drawing, layout, rotation, 3D effects and context-menu items.
#include "objects/text/TextLabelBase.h"
#include "objects/text/TextEffectsDialog.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include "surface/DrawableRanges.h"
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <climits>

namespace {

// Box edges are exclusive, while QRect(QPoint, QPoint) takes inclusive corners, hence the -1. For
// example, Box {0, 0, 10, 5} becomes a QRect 10 wide and 5 high.
QRect ToQRect(const TextLayout::Box& b)
{
    return QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1));
}

} // namespace

// The label's line height is the font's cell height plus internal leading plus external leading.
// Example: with a pixel size of 20, a cell height of 24 and leading of 2, this gives 24 + 4 + 2 =
// 30. For a font given in points, pixelSize() is not positive, so em equals the cell and internal
// leading is 0.
int LabelTextHeight(const TFont& font)
{
    const QFont qfont = font.ToQFont();
    const QFontMetrics metrics(qfont);
    const int cell = metrics.height();
    const int em = qfont.pixelSize() > 0 ? qfont.pixelSize() : cell;
    const int internalLeading = std::max(0, cell - em);
    const int externalLeading = std::max(0, metrics.leading());
    return cell + internalLeading + externalLeading;
}

// The shown text depends on the font name as well as the caption, so the cache in DisplayedCaption
// is keyed on both.
QString DisplayText(const TFont& font, const QString& caption)
{
    return TextObjects::SymbolDisplayText(font.Name(), caption);
}

TGBaseLabel::TGBaseLabel(QObject* owner)
    : TGGraphicControl(owner)
{
    // The loading state makes the setters skip NotifyChange and CaptionChanged while the defaults
    // are stored.
    SetState(csLoading, true);   // construction values are stored quietly
    m_caption = QStringLiteral("Text");
    SetBounds(Left(), Top(), 142, 33);
    TextObjects::SetDefaultFont(Font());
    SetState(csLoading, false);
}

// ---- Property setters

void TGBaseLabel::SetCaption(const QString& caption)
{
    // An unchanged caption does nothing: no relayout, no repaint, no notification.
    if (caption == m_caption)
        return;
    m_caption = caption;
    m_layoutNeeded = true;
    RequestRepaint();
    // While reading or loading, neither NotifyChange nor CaptionChanged runs, so a TGSymbolLabel
    // does not fit in mid-load; it fits in Loaded instead.
    if (IsReadingOrLoading())
        return;
    NotifyChange();
    CaptionChanged();
}

void TGBaseLabel::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    RequestRepaint();
    if (!IsReadingOrLoading())
        NotifyChange();
}

void TGBaseLabel::UpdateShadowOffset()
{
    // The offsets move the text origins, so the layout is flagged as well as repainted.
    m_shadowOffset = TextLayout::ShadowOffset(m_directionShadow, m_depthShadow, m_shadowOffset);
    m_layoutNeeded = true;
    RequestRepaint();
}

void TGBaseLabel::UpdateHighlightOffset()
{
    m_highlightOffset = TextLayout::HighlightOffset(m_directionHighlight, m_depthHighlight, m_highlightOffset);
    m_layoutNeeded = true;
    RequestRepaint();
}

// The four depth and direction setters do not notify; after the 3D effects dialog ends with OK,
// Effects3DClick notifies once.
void TGBaseLabel::SetDepthHighlight(int depth)
{
    if (depth == m_depthHighlight)
        return;
    m_depthHighlight = depth;
    UpdateHighlightOffset();
}

void TGBaseLabel::SetDirectionHighlight(THighlightDirection direction)
{
    if (direction == m_directionHighlight)
        return;
    m_directionHighlight = direction;
    UpdateHighlightOffset();
}

void TGBaseLabel::SetDepthShadow(int depth)
{
    if (depth == m_depthShadow)
        return;
    m_depthShadow = depth;
    UpdateShadowOffset();
}

void TGBaseLabel::SetDirectionShadow(TShadowDirection direction)
{
    if (direction == m_directionShadow)
        return;
    m_directionShadow = direction;
    UpdateShadowOffset();
}

// A colour changes neither size nor position, so only a repaint is needed.
void TGBaseLabel::SetcolorHighlight(TColor color)
{
    if (color == m_colorHighlight)
        return;
    m_colorHighlight = color;
    RequestRepaint();
}

void TGBaseLabel::SetcolorShadow(TColor color)
{
    if (color == m_colorShadow)
        return;
    m_colorShadow = color;
    RequestRepaint();
}

void TGBaseLabel::SetAngle(int angle)
{
    // Only quarter turns are accepted; any other angle is ignored.
    if (!TextLayout::IsQuarterTurn(angle) || angle == m_angle)
        return;
    const QSize old(Width(), Height());
    m_angle = angle;
    m_layoutNeeded = true;
    // A stored alignment read before the angle is kept: only a user's turn resets it.
    if (angle != 0 && !IsReadingOrLoading())
        m_alignment = taLeftJustify;
    // TurnedBox gives the box for the new angle from the old size. SetBounds runs only when that
    // box differs.
    const QSize turned = TextLayout::TurnedBox(angle, old);
    if (turned != old)
        SetBounds(Left(), Top(), turned.width(), turned.height());
    RequestRepaint();
}

void TGBaseLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_layoutNeeded = true;
    RequestRepaint();
    if (!IsReadingOrLoading())
        NotifyChange();
}

void TGBaseLabel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    if (!IsReadingOrLoading())
        NotifyChange();
    RequestRepaint();
}

void TGBaseLabel::SetBackColor(TColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    if (!IsReadingOrLoading())
        NotifyChange();
    RequestRepaint();
}

// ---- Layout and drawing

void TGBaseLabel::PrepareFont(TCanvas& canvas, bool rotated) const
{
    // The zoomed size is used only when the zoom is not 1. Escapement is in tenths of a degree, so
    // 90 becomes 900.
    canvas.Font().Assign(Font());
    if (ZoomFactor() != 1.0f)
        canvas.Font().SetSize(TextLayout::ZoomedFontSize(Font().Size(), ZoomFactor()));
    canvas.Font().SetEscapement(rotated ? m_angle * 10 : 0);
}

void TGBaseLabel::LayoutPass()
{
    // The layout is cached; setters, bounds checks and font changes set m_layoutNeeded to ask for
    // a new pass.
    if (!m_layoutNeeded)
        return;
    TCanvas& measure = OwnCanvas();
    PrepareFont(measure, m_angle != 0);
    TextLayout::LabelInput in;
    in.angle = m_angle;
    in.width = Width();
    in.height = Height();
    in.shadow = m_shadowOffset;
    in.highlight = m_highlightOffset;
    in.alignment = m_alignment;
    in.textHeight = LabelTextHeight(measure.Font());
    // The width is measured with one trailing space appended.
    in.textWidth = CaptionWidthWith(measure, QStringLiteral(" "));
    m_layout = TextLayout::LayoutLabel(in);
    // A box grown to a very long caption stays within the stored range.
    m_layout.width = std::min(m_layout.width, DrawableRanges::kExtent);
    m_layout.height = std::min(m_layout.height, DrawableRanges::kExtent);
    if (m_layout.width != Width() || m_layout.height != Height())
        SetBounds(Left(), Top(), m_layout.width, m_layout.height);
    // Escapement is reset because OwnCanvas is shared with other measuring, such as GrowToFit and
    // Fit.
    measure.Font().SetEscapement(0);
    m_layoutNeeded = false;
}

const QString& TGBaseLabel::DisplayedCaption(const TFont& font) const
{
    TextCache& c = m_textCache;
    // A change of font name or caption resets the measured text, because the display string it was
    // built from is different.
    if (c.fontName != font.Name() || c.caption != m_caption) {
        c.fontName = font.Name();
        c.caption = m_caption;
        c.display = DisplayText(font, m_caption);
        c.measured.reset();
    }
    return c.display;
}

const TextLayout::MeasuredText& TGBaseLabel::MeasuredCaption(const TCanvas& canvas) const
{
    const QString& text = DisplayedCaption(canvas.Font());
    const QFont font = canvas.Font().ToQFont();
    // Measurement also depends on the full QFont, so a size or zoom change with the same name
    // measures again.
    if (!m_textCache.measured || !(m_textCache.font == font)) {
        m_textCache.measured = TextLayout::MeasuredText(text, TextObjects::MeasureWith(canvas));
        m_textCache.font = font;
    }
    return *m_textCache.measured;
}

int TGBaseLabel::CaptionWidthWith(const TCanvas& canvas, const QString& suffix) const
{
    // Captions up to kMeasureChunk characters are measured whole with the suffix. Longer ones use
    // the cached measurement plus the suffix's own width, summed in 64 bits and capped at INT_MAX.
    if (m_caption.size() <= TextLayout::kMeasureChunk)
        return canvas.TextWidth(DisplayText(canvas.Font(), m_caption + suffix));
    const qint64 width = qint64(MeasuredCaption(canvas).Width()) + canvas.TextWidth(DisplayText(canvas.Font(), suffix));
    return int(std::min<qint64>(width, INT_MAX));
}

void TGBaseLabel::DrawCopy(TCanvas& canvas, TColor color, QPoint origin, const TextLayout::Box& clip)
{
    // Shadow, highlight and main text all go through this path, each with its own colour, origin
    // and clip.
    canvas.Font().SetColor(color);
    // Only the part of a long caption that reaches the clip rectangle is drawn (and recorded for print).
    const TextLayout::MeasuredText& text = MeasuredCaption(canvas);
    // Only what reaches the device counts: a label far wider than the picture painted draws its visible part.
    const QRect visible = canvas.VisibleRect().intersected(ToQRect(clip));
    if (visible.isEmpty())
        return;
    // The visible area is turned back into a Box with exclusive right and bottom edges for
    // SpanAlong.
    const TextLayout::Box reach{visible.left(), visible.top(), visible.right() + 1, visible.bottom() + 1};
    const auto [from, to] = TextLayout::SpanAlong(m_angle, origin, reach);
    const TextLayout::TextSlice slice = text.Slice(from, to, LabelTextHeight(canvas.Font()));
    if (slice.length == 0)
        return;
    const QPoint at = TextLayout::PointAlong(m_angle, origin, slice.offset);
    // The whole string is reused when the slice covers all of it, avoiding a copy.
    const QString part = slice.length == text.Text().size() ? text.Text() : text.Text().mid(slice.start, slice.length);
    canvas.TextRect(ToQRect(clip), at.x(), at.y(), part, TTextRectOptions{true, false});
}

void TGBaseLabel::DrawLabel(TCanvas& canvas)
{
    LayoutPass();
    if (!m_transparent) {
        // Solid fill with the pen cleared, so the background has no outline.
        canvas.Pen().SetStyle(psClear);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(m_backColor);
        canvas.FillRect(QRect(0, 0, Width(), Height()));
    }
    PrepareFont(canvas, m_angle != 0);
    // A clear brush means the three text copies draw no background boxes over one another.
    canvas.Brush().SetStyle(bsClear);
    // Drawing order is shadow, then highlight, then text, so the main text ends up on top. A copy
    // is drawn only with depth above 0 and a direction other than none.
    if (m_depthShadow > 0 && m_directionShadow != sdNone)
        DrawCopy(canvas, m_colorShadow, m_layout.shadowOrigin, m_layout.shadowRect);
    if (m_depthHighlight > 0 && m_directionHighlight != hdNone)
        DrawCopy(canvas, m_colorHighlight, m_layout.highlightOrigin, m_layout.highlightRect);
    DrawCopy(canvas, Font().Color(), m_layout.textOrigin, m_layout.textRect);
    // Escapement is reset before the border so the frame is drawn unrotated.
    canvas.Font().SetEscapement(0);
    if (m_borderStyle == bsSingle)
        DrawBorderFrame(canvas, Width(), Height());
}

// A 1-pixel black outline over the whole box with no fill.
void DrawBorderFrame(TCanvas& canvas, int width, int height)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(0, 0, width, height);
}

void TGBaseLabel::Paint()
{
    if (Panel() && Panel()->PaintingSuspended())
        return;
    // A box under 5 pixels in either direction is laid out again on every paint.
    if (Width() < 5 || Height() < 5)
        m_layoutNeeded = true;
    DrawLabel(Canvas());
    TGGraphicControl::Paint();
}

void TGBaseLabel::CheckBounds()
{
    TGGraphicControl::CheckBounds();
    m_layoutNeeded = true;
    // The box is kept at least 1 by 1 pixel.
    if (Width() < 1 || Height() < 1)
        SetBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TGBaseLabel::ApplyFont(const TFont& font)
{
    Font().Assign(font);
    m_layoutNeeded = true;
    RequestRepaint();
}

void TGBaseLabel::PrintTo(TBaseReport& report, double x, double y)
{
    // Printing records the same DrawLabel output as a picture, so print matches screen.
    PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) { DrawLabel(canvas); });
}

void TGBaseLabel::GrowToFit()
{
    // Rotated labels are not grown.
    if (m_angle != 0)
        return;
    TCanvas& measure = OwnCanvas();
    PrepareFont(measure, false);
    // Five spaces are appended as a margin to the measured width.
    const int widthPlusFive = CaptionWidthWith(measure, QStringLiteral("     "));
    const int height = measure.TextHeight(m_caption);
    // The grown size stays within the stored range, like the layout pass.
    const QSize grown = TextLayout::GrowToFit(m_layout, QSize(Width(), Height()), widthPlusFive, height)
                            .boundedTo(QSize(DrawableRanges::kExtent, DrawableRanges::kExtent));
    if (grown != QSize(Width(), Height()))
        SetBounds(Left(), Top(), grown.width(), grown.height());
    m_layoutNeeded = true;
    RequestRepaint();
}

// ---- Menu

void TGBaseLabel::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    QMenu* menu = PopupMenu();
    // No menu means nothing to add.
    if (!menu)
        return;
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Font"), [this] { FontClick(); });
    m_effectsItem = AddMenuItem(QStringLiteral("3D Effects"), [this] { Effects3DClick(); });
    m_alignmentMenu = menu->addMenu(QStringLiteral("Alignment"));
    m_alignLeftItem = m_alignmentMenu->addAction(QStringLiteral("Left"), [this] { AlignLeftClick(); });
    m_alignCenterItem = m_alignmentMenu->addAction(QStringLiteral("Center"), [this] { AlignCenterClick(); });
    m_alignRightItem = m_alignmentMenu->addAction(QStringLiteral("Right"), [this] { AlignRightClick(); });
    for (QAction* item : {m_alignLeftItem, m_alignCenterItem, m_alignRightItem})
        item->setCheckable(true);
    m_transparentItem = AddMenuItem(QStringLiteral("Transparent"), [this] { TransparentClick(); });
    m_transparentItem->setCheckable(true);
    m_backColorItem = AddMenuItem(QStringLiteral("Background Color"), [this] { BackgroundColorClick(); });
    m_borderItem = AddMenuItem(QStringLiteral("Border"), [this] { BorderClick(); });
    m_borderItem->setCheckable(true);
}

void TGBaseLabel::RefreshMenu()
{
    // The checks on the item pointers let this run before BuildMenu has made the items.
    if (m_borderItem)
        m_borderItem->setChecked(m_borderStyle == bsSingle);
    if (m_alignLeftItem) {
        m_alignLeftItem->setChecked(m_alignment == taLeftJustify);
        m_alignRightItem->setChecked(m_alignment == taRightJustify);
        m_alignCenterItem->setChecked(m_alignment == taCenter);
    }
}

QAction* TGBaseLabel::FindMenuItem(const QString& caption) const
{
    if (!PopupMenu())
        return nullptr;
    // Only top-level actions are searched: "Alignment" is found as a submenu entry, but "Left" is
    // not.
    for (QAction* item : PopupMenu()->actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

void TGBaseLabel::SyncTransparentItem()
{
    if (m_transparentItem)
        m_transparentItem->setChecked(m_transparent);
}

// ---- Commands

void TGBaseLabel::FontDialog()
{
    const auto chosen = Dialogs::Get().ChooseFont(nullptr, ToFontChoice(Font()));
    if (!chosen)
        return;
    // The layout is flagged because a new font changes the text size.
    ApplyFontChoice(Font(), *chosen);
    m_layoutNeeded = true;
    RequestRepaint();
}

void TGBaseLabel::Effects3DClick()
{
    TGFont3DEffects dialog(*this);
    // The dialog has already written the target on OK, so only the notification is left to do
    // here; Cancel changes nothing.
    if (TextObjectsUi::RunDialog(dialog) == QDialog::Accepted)
        NotifyChange();
}

void TGBaseLabel::AlignClick(TAlignment alignment)
{
    SetAlignment(alignment);
    // NotifyChange runs here even when the alignment did not change.
    NotifyChange();
}

void TGBaseLabel::TransparentClick()
{
    SetTransparent(!m_transparent);
    // The menu check mark is synced after the toggle.
    SyncTransparentItem();
}

void TGBaseLabel::BackgroundColorClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(nullptr, m_backColor);
    if (!chosen)
        return;
    SetBackColor(*chosen);
    // Picking a colour also turns transparency off, so the new background shows.
    SetTransparent(false);
    SyncTransparentItem();
    RequestRepaint();
}

void TGBaseLabel::BorderClick()
{
    // This toggles between bsSingle and bsNone; any other style becomes bsSingle.
    SetBorderStyle(m_borderStyle == bsSingle ? bsNone : bsSingle);
}
