// TRichTextRenderer: paints the first page of an RTF document into a rectangle at a zoom; one shared service.
#include "richtext/RichTextRenderer.h"
#include "richtext/LayoutDevice.h"
#include "richtext/RtfReader.h"
#include "platform/Screen.h"
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

namespace {

constexpr size_t kCachedLayouts = 64;
constexpr double kDefaultTab = 48;   // half an inch, in the document's 96ths of an inch
constexpr double kSmallestLine = 10;   // twips: a line of the smallest font (half a point) is no lower
constexpr double kNarrowestGlyph = 2;  // twips: the narrowest printable glyph of that font
constexpr int kLongWord = 256;         // longer words may break here even where a wider line could go on

} // namespace

// Lines that do not fit the page whole belong to the next page; the first line always shows.
double TRichTextRenderer::LastWholeLineBottom(const QTextDocument& doc, double pageHeight)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    double bottom = 0;
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const double top = layout->blockBoundingRect(block).top();
        const QTextLayout* lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const double lineBottom = top + lines->lineAt(i).rect().bottom();
            if (lineBottom > pageHeight && !first)
                return bottom;
            bottom = lineBottom;
            first = false;
        }
    }
    return std::max(bottom, pageHeight);
}

TRtfReadOptions TRichTextRenderer::ReadOptionsFor(const QSizeF& pageTwips)
{
    TRtfReadOptions options;
    options.pixelFontDpi = TLayoutDevice::kTwipsPerInch;
    // Every paragraph takes at least one line of the smallest font (half a point: 10 twips), and a line
    // holds no more characters than glyphs of that font (2 twips at the narrowest) fit across: no more
    // paragraphs and characters than these can show on the page.
    const double lines = std::min<double>(RtfLimits::kMaxParagraphs, pageTwips.height() / kSmallestLine + 2);
    options.maxParagraphs = int(lines);
    options.maxCharacters = qsizetype(std::min<double>(double(RtfLimits::kMaxCharacters),
                                                       lines * (pageTwips.width() / kNarrowestGlyph + 1)));
    options.breakLongWordsAfter = kLongWord;
    return options;
}

void TRichTextRenderer::LayOutAtTwips(QTextDocument& doc, bool wordWrap)
{
    // Design metrics: glyph advances do not depend on the resolution, so the editor, laid out at the
    // screen's, breaks lines where the card does.
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(kDefaultTab);
    doc.setDefaultTextOption(option);
    doc.documentLayout()->setPaintDevice(&TLayoutDevice::Twips());
}

double TRichTextRenderer::FirstPageBottom()
{
    LaidOut();
    return m_cache.front().firstPageBottom;
}

bool TRichTextRenderer::Matches(const Entry& entry) const
{
    return entry.serial == m_document.Serial() && entry.page == m_page && entry.margins == m_margins
           && entry.wordWrap == m_wordWrap;
}

void TRichTextRenderer::ClearCache() { m_cache.clear(); }

TRichTextRenderer::TRichTextRenderer() = default;
TRichTextRenderer::~TRichTextRenderer() = default;

const QTextDocument& TRichTextRenderer::LaidOut()
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (Matches(*it)) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return *m_cache.front().document;
        }
    }
    Entry entry{m_document.Serial(), m_page, m_margins, m_wordWrap, std::make_unique<QTextDocument>()};
    QTextDocument& doc = *entry.document;
    const QSizeF content(std::max(1, m_page.width() - m_margins.left() - m_margins.right()),
                         std::max(1, m_page.height() - m_margins.top() - m_margins.bottom()));
    // The reader fills the document in one edit block, so its layout sees one change and lays the text out
    // once; only what can reach the first page is read.
    doc.setTextWidth(content.width());
    LayOutAtTwips(doc, m_wordWrap);
    ReadRtf(m_document.Rtf(), doc, ReadOptionsFor(content));
    entry.firstPageBottom = LastWholeLineBottom(doc, content.height());
    ++m_layouts;
    m_cache.push_front(std::move(entry));
    if (m_cache.size() > kCachedLayouts)
        m_cache.pop_back();
    return *m_cache.front().document;
}

void TRichTextRenderer::PaintFirstPage(QPainter& painter, const QRect& rect)
{
    if (rect.isEmpty() || m_zoom <= 0 || m_page.width() <= 0 || m_page.height() <= 0)
        return;
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
    if (!m_transparent)
        painter.fillRect(QRect(QPoint(0, 0), rect.size()), m_background);
    if (!m_document.IsEmpty()) {
        const QTextDocument& doc = LaidOut();
        const double pageBottom = m_cache.front().firstPageBottom;
        const double scale = m_zoom / 100.0 * Screen::PixelsPerInch() / TLayoutDevice::kTwipsPerInch;
        painter.scale(scale, scale);
        painter.translate(m_margins.left(), m_margins.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        context.clip = QRectF(0, 0, doc.textWidth(), pageBottom);
        painter.setClipRect(context.clip, Qt::IntersectClip);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        doc.documentLayout()->draw(&painter, context);
    }
    painter.restore();
}

namespace RichTextService {

namespace {

bool g_overridden = false;
TRichTextRenderer* g_override = nullptr;

} // namespace

TRichTextRenderer* Renderer()
{
    if (g_overridden)
        return g_override;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Made with the application and gone with it: its laid-out documents hold fonts of that application.
    static TRichTextRenderer* shared = nullptr;
    if (!shared) {
        shared = new TRichTextRenderer;
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return shared;
}

TRichTextRenderer& RequireRenderer()
{
    TRichTextRenderer* renderer = Renderer();
    if (!renderer)
        throw ENoMasterWPRich();
    return *renderer;
}

void Install(TRichTextRenderer* renderer)
{
    g_overridden = true;
    g_override = renderer;
}

void Restore()
{
    g_overridden = false;
    g_override = nullptr;
}

} // namespace RichTextService
