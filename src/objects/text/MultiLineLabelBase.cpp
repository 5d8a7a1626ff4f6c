// TGMultiLineBaseLabel: a block of text lines in one font, aligned per line, optionally word-wrapped to the box.
#include "objects/text/MultiLineLabelBase.h"
#include "objects/text/TextObjects.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/DesignPanel.h"
#include "surface/DrawableRanges.h"
#include <QMenu>
#include <QPainter>
#include <cmath>

TGMultiLineBaseLabel::TGMultiLineBaseLabel(QObject* owner)
    : TGGraphicControl(owner)
{
    // A new label starts as a 190 by 33 box with the default font.
    SetState(csLoading, true);   // construction values are stored quietly
    SetBounds(Left(), Top(), 190, 33);
    TextObjects::SetDefaultFont(Font());
    SetState(csLoading, false);
}

// Replaces the lines without rewrapping. The wrapped copy keeps the old text until Rewrap runs.
void TGMultiLineBaseLabel::SetItems(const QStringList& items)
{
    m_items = items;
    Invalidate();
}

void TGMultiLineBaseLabel::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

// Turning wrap on rebuilds the wrapped lines, while turning it off simply draws the raw lines
// again. Changes made while reading or loading are not reported to the document.
void TGMultiLineBaseLabel::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    if (m_wordWrap)
        Rewrap();
    Invalidate();
    if (!IsReadingOrLoading())
        NotifyChange();
}

// At any zoom other than 1, the font size is scaled, so text grows with the box.
void TGMultiLineBaseLabel::PrepareFont(TCanvas& canvas) const
{
    canvas.Font().Assign(Font());
    if (ZoomFactor() != 1.0f)
        canvas.Font().SetSize(TextLayout::ZoomedFontSize(Font().Size(), ZoomFactor()));
}

void TGMultiLineBaseLabel::Rewrap()
{
    if (!m_wordWrap)
        return;
    // Lines break at the card's own size (zoom 1) and are drawn scaled, so that every zoom and every export
    // resolution breaks at the same words; fonts do not scale in proportion to whole pixels.
    TCanvas& measure = OwnCanvas();
    measure.Font().Assign(Font());
    // For example, a box 380 pixels wide at zoom 2 wraps at 190 pixels, less the edit-box loss.
    const int widthAtOne = int(std::nearbyint(Width() / double(ZoomFactor())));
    m_wrapped = TextLayout::WrapLines(m_items, widthAtOne - TextLayout::kEditBoxLoss, TextObjects::MeasureWith(measure));
    Invalidate();
}

QStringList TGMultiLineBaseLabel::DrawnLines() const
{
    return TextLayout::WithPlaceholder(m_wordWrap ? m_wrapped : m_items);
}

// Measures "XXX" in the zoomed font, the same way that DrawLines and FitToText measure a line.
int TGMultiLineBaseLabel::LineHeight() const
{
    TCanvas measure;
    PrepareFont(measure);
    return measure.TextHeight(QStringLiteral("XXX"));
}

void TGMultiLineBaseLabel::DrawLines(TCanvas& canvas)
{
    const QStringList lines = DrawnLines();
    PrepareFont(canvas);
    canvas.Brush().SetStyle(bsClear);
    const int h = canvas.TextHeight(QStringLiteral("XXX"));
    const auto measure = TextObjects::MeasureWith(canvas);
    // Lines below the box, and the parts of long lines beside it, cannot show and are not drawn.
    for (qsizetype i = 0; i < lines.size() && qint64(i) * h < Height(); ++i) {
        const QString& line = lines[i];
        const int y = int(i) * h;
        const TextLayout::MeasuredText measured(line, measure);
        const int x = TextLayout::LineX(m_alignment, Width(), measured.Width());
        // The visible span, in the line's own coordinates, runs from -x to Width - x. Only that
        // span is drawn, offset back into the box.
        const TextLayout::TextSlice slice = measured.Slice(-x, Width() - x, h);
        if (slice.length > 0)
            canvas.TextRect(QRect(0, y, Width(), h), x + slice.offset, y, line.mid(slice.start, slice.length),
                            TTextRectOptions{true, false});
    }
}

// The width only grows from its current value, to the widest line. The height becomes one line
// height per line. Both are capped at the drawable extent, and the height is computed in 64 bits
// before the cap.
void TGMultiLineBaseLabel::FitToText()
{
    TCanvas measure;
    PrepareFont(measure);
    if (m_wordWrap)
        Rewrap();
    const QStringList& lines = m_wordWrap ? m_wrapped : m_items;
    const int h = measure.TextHeight(QStringLiteral("XXX"));
    int widest = Width();
    const auto width = TextObjects::MeasureWith(measure);
    for (const QString& line : lines)
        widest = std::max(widest, TextLayout::ChunkedWidth(line, width));
    SetBounds(Left(), Top(), std::min(widest, DrawableRanges::kExtent),
              int(std::min<qint64>(qint64(h) * lines.size(), DrawableRanges::kExtent)));
    Invalidate();
}

void TGMultiLineBaseLabel::Paint()
{
    // The base Paint runs after the text, so whatever it draws lies on top of the lines.
    DrawLines(Canvas());
    TGGraphicControl::Paint();
}

// Rewrapping here makes the breaks follow a box that was resized.
void TGMultiLineBaseLabel::CheckBounds()
{
    if (m_wordWrap)
        Rewrap();
    TGGraphicControl::CheckBounds();
}

// Rewraps because line breaks depend on the font's widths.
void TGMultiLineBaseLabel::ApplyFont(const TFont& font)
{
    Font().Assign(font);
    if (m_wordWrap)
        Rewrap();
    Invalidate();
}

void TGMultiLineBaseLabel::PrintTo(TBaseReport& report, double x, double y)
{
    // Printing records the same drawing that Paint performs and hands it to the report as a
    // picture.
    PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) { DrawLines(canvas); });
}

// Adds the Font item and an Alignment submenu with three checkable items, whose check marks
// RefreshMenu keeps in step.
void TGMultiLineBaseLabel::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    QMenu* menu = PopupMenu();
    if (!menu)
        return;
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Font"), [this] { FontClick(); });
    QMenu* alignment = menu->addMenu(QStringLiteral("Alignment"));
    m_leftItem = alignment->addAction(QStringLiteral("Left"), [this] { AlignClick(taLeftJustify); });
    m_centerItem = alignment->addAction(QStringLiteral("Center"), [this] { AlignClick(taCenter); });
    m_rightItem = alignment->addAction(QStringLiteral("Right"), [this] { AlignClick(taRightJustify); });
    for (QAction* item : {m_leftItem, m_centerItem, m_rightItem})
        item->setCheckable(true);
}

void TGMultiLineBaseLabel::RefreshMenu()
{
    // The alignment items are null until BuildMenu creates them.
    if (!m_leftItem)
        return;
    m_leftItem->setChecked(m_alignment == taLeftJustify);
    m_rightItem->setChecked(m_alignment == taRightJustify);
    m_centerItem->setChecked(m_alignment == taCenter);
}

void TGMultiLineBaseLabel::FontClick()
{
    // A cancelled font dialog changes nothing.
    const auto chosen = Dialogs::Get().ChooseFont(nullptr, ToFontChoice(Font()));
    if (!chosen)
        return;
    ApplyFontChoice(Font(), *chosen);
    // The box grows (or shrinks) to the lines in the new font, so that no line is cut.
    FitToText();
    NotifyChange();
}

void TGMultiLineBaseLabel::AlignClick(TAlignment alignment)
{
    SetAlignment(alignment);
    NotifyChange();
}
