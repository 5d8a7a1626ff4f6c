// TRichTextEdit: the rich text editor control, a page of a size in twips shown at a zoom, edited as RTF.
#include "richtext/RichTextEdit.h"
#include "richtext/LayoutDevice.h"
#include "richtext/RichTextStorage.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "platform/Screen.h"
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {

constexpr int kDefaultTabTwips = 720;

} // namespace

void ScaleParagraphLengths(QTextDocument& document, double factor)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        format.setTopMargin(format.topMargin() * factor);
        format.setBottomMargin(format.bottomMargin() * factor);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

TRichTextEdit::TRichTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("WPRichText1"));
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    ApplyResolution();
}

TRichTextEdit::~TRichTextEdit()
{
    document()->documentLayout()->setPaintDevice(nullptr);
}

double TRichTextEdit::UnitsPerTwip() const
{
    return double(Screen::PixelsPerInch()) * m_zoom / 100.0 / TLayoutDevice::kTwipsPerInch;
}

QSize TRichTextEdit::PagePixels() const
{
    const double k = UnitsPerTwip();
    return QSize(int(std::lround(m_page.width() * k)), int(std::lround(m_page.height() * k)));
}

void TRichTextEdit::ApplyResolution()
{
    const double k = UnitsPerTwip();
    auto device = std::make_unique<TLayoutDevice>(std::max(1, int(std::lround(k * TLayoutDevice::kTwipsPerInch))));
    document()->documentLayout()->setPaintDevice(device.get());
    m_device = std::move(device);
    if (k != m_unitsPerTwip) {
        const bool undo = document()->isUndoRedoEnabled();
        document()->setUndoRedoEnabled(false);
        ScaleParagraphLengths(*document(), k / m_unitsPerTwip);
        document()->setUndoRedoEnabled(undo);
        m_unitsPerTwip = k;
    }
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(kDefaultTabTwips * k);
    document()->setDefaultTextOption(option);
    setLineWrapColumnOrWidth(std::max(1, PagePixels().width()));
    viewport()->update();
}

void TRichTextEdit::LoadRtf(const QByteArray& rtf)
{
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    ReadRtf(rtf, *doc);
    m_unitsPerTwip = 1.0;   // the reader gives twips
    ApplyResolution();
    doc->setUndoRedoEnabled(true);
    CaretToStart();
}

QByteArray TRichTextEdit::Rtf() const
{
    if (document()->isEmpty())
        return {};
    std::unique_ptr<QTextDocument> copy(document()->clone());
    ScaleParagraphLengths(*copy, 1.0 / m_unitsPerTwip);
    return WriteRtf(*copy);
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
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void TRichTextEdit::SetPageColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}
