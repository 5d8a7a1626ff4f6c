// TRichTextEdit: the rich text editor control, a page of a size in twips shown at a zoom, edited as RTF.
#include "richtext/RichTextEdit.h"
#include "richtext/LayoutDevice.h"
#include "richtext/RichTextRenderer.h"
#include "richtext/RichTextStorage.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "platform/Screen.h"
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cmath>

namespace {

constexpr double kDefaultTab = 48;   // half an inch, in the document's 96ths of an inch

// A layout painted scaled repaints more than the text control asks for: its update rectangles are in twips.
void RepaintOnChange(TRichTextEdit& edit)
{
    // Each change to content, cursor or selection repaints the whole viewport. The connections use
    // the edit as context, so they end with it.
    auto repaint = [&edit] { edit.viewport()->update(); };
    QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit, repaint);
    QObject::connect(&edit, &QTextEdit::cursorPositionChanged, &edit, repaint);
    QObject::connect(&edit, &QTextEdit::selectionChanged, &edit, repaint);
}

} // namespace

TRichTextEdit::TRichTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("WPRichText1"));
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    // Wrap width is a fixed layout width, set by ApplyResolution to the page width in twips.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A zero margin puts the text at the page's corner, matching the card.
    document()->setDocumentMargin(0);
    document()->setUseDesignMetrics(true);
    SetPageColor(Qt::white);
    RepaintOnChange(*this);
    // The page never scrolls: the text control measures in twips against a viewport in pixels.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [bar] { bar->setValue(0); });
    // Runs last, once wrapping and margins are set, to attach the twips layout device.
    ApplyResolution();
}

TRichTextEdit::~TRichTextEdit()
{
    // The layout is detached from the shared twips device before the editor's document goes away.
    document()->documentLayout()->setPaintDevice(nullptr);
}


double TRichTextEdit::PixelsPerTwip() const
{
    // At 96 pixels per inch and 100% zoom this is 96/1440, about 0.0667 pixels per twip; at 200%
    // it is about 0.1333.
    return double(Screen::PixelsPerInch()) * m_zoom / 100.0 / TLayoutDevice::kTwipsPerInch;
}

QSize TRichTextEdit::PagePixels() const
{
    const double k = PixelsPerTwip();
    // A 5760 by 2880 twip page (4 by 2 inches) at 96 ppi and 100% is 384 by 192 pixels.
    return QSize(int(std::lround(m_page.width() * k)), int(std::lround(m_page.height() * k)));
}

void TRichTextEdit::ApplyResolution()
{
    // Layout always measures at 1440 dpi, so positions are twips whatever the zoom. Zoom enters
    // only when painting scales and mouse positions are divided.
    document()->documentLayout()->setPaintDevice(&TLayoutDevice::Twips());
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(kDefaultTab);
    document()->setDefaultTextOption(option);
    // The page width in twips, with a minimum of 1 for a zero-width page.
    setLineWrapColumnOrWidth(std::max(1, m_page.width()));
    viewport()->update();
}

// Replaces QTextEdit's painting: fills the page color, then scales twips to pixels and draws the
// layout directly.
void TRichTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const double k = PixelsPerTwip();
    painter.scale(k, k);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Only whole lines, as on the card: a line the page cuts is not shown.
    const double bottom = TRichTextRenderer::LastWholeLineBottom(*document(), m_page.height());
    // The viewport is converted to twips, and its height is capped at the last whole line. For
    // example, 384 pixels at 0.0667 is 5760 twips, and a last whole line ending at 2700 clips to
    // 2700.
    context.clip = QRectF(QPointF(0, 0), QSizeF(viewport()->width() / k, std::min(viewport()->height() / k, bottom)));
    painter.setClipRect(context.clip);
    const QTextCursor cursor = textCursor();
    // The caret is drawn only while the control is focused and editable.
    if (hasFocus() && !isReadOnly())
        context.cursorPosition = cursor.position();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections << selection;
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    document()->documentLayout()->draw(&painter, context);
}

bool TRichTextEdit::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Mouse positions are divided into twips so hit testing matches the layout. A click 48
        // pixels in at 0.0667 lands at 720 twips, half an inch.
        QMouseEvent inTwips(mouse.type(), mouse.position() / PixelsPerTwip(), mouse.scenePosition(),
                            mouse.globalPosition(), mouse.button(), mouse.buttons(), mouse.modifiers(),
                            mouse.pointingDevice());
        const bool handled = QTextEdit::viewportEvent(&inTwips);
        // The acceptance of the twips copy is passed back to the original event.
        event->setAccepted(inTwips.isAccepted());
        return handled;
    }
    default: return QTextEdit::viewportEvent(event);
    }
}

void TRichTextEdit::LoadRtf(const QByteArray& rtf)
{
    QTextDocument* doc = document();
    // With undo off while reading, loading cannot be undone. Design metrics and resolution are
    // applied again after the reader has filled the document.
    doc->setUndoRedoEnabled(false);
    m_unmodelled = ReadRtf(rtf, *doc).unmodelled;
    doc->setUseDesignMetrics(true);
    ApplyResolution();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    CaretToStart();
}

bool TRichTextEdit::IsModified() const { return document()->isModified(); }

void TRichTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Plain text and other formats take the control's usual path; only HTML is converted.
    if (!source || !source->hasHtml()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Through the writer and the reader: the editor then shows what Ok will store.
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    pasted.setHtml(source->html());
    QTextDocument storable;
    ReadRtf(WriteRtf(pasted), storable);
    textCursor().insertFragment(QTextDocumentFragment(&storable));
    ensureCursorVisible();
}

QByteArray TRichTextEdit::Rtf() const
{
    // An empty document stores no bytes rather than an empty RTF body.
    if (document()->isEmpty())
        return {};
    return WriteRtf(*document());
}

void TRichTextEdit::LoadFrom(const TRichTextStorage& storage) { LoadRtf(storage.Rtf()); }

void TRichTextEdit::SaveTo(TRichTextStorage& storage) const { storage.LoadFromBytes(Rtf()); }

void TRichTextEdit::SetPageSize(int widthTwips, int heightTwips)
{
    m_page = QSize(widthTwips, heightTwips);
    ApplyResolution();
}

void TRichTextEdit::SetZoom(int percent)
{
    // Zero, negative or unchanged zoom is ignored and triggers no relayout.
    if (percent <= 0 || percent == m_zoom)
        return;
    m_zoom = percent;
    ApplyResolution();
}

void TRichTextEdit::CaretToStart()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void TRichTextEdit::Refresh()
{
    // Marks every character dirty so the whole layout is redone, then repaints.
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void TRichTextEdit::SetPageColor(const QColor& color)
{
    QPalette p = palette();
    // The page color becomes the base in all groups, with black text so it stays readable on any
    // page color.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, color);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(p);
}
