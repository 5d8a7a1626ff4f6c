// TRichTextRenderer: paints the first page of an RTF document into a rectangle at a zoom; one shared service.
#pragma once
#include "richtext/RichTextStorage.h"
#include "richtext/RtfReader.h"
#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <list>
#include <memory>
#include <stdexcept>

class QPainter;
class QTextDocument;

// Raised when a rich text object cannot reach the renderer.
class ENoMasterWPRich : public std::runtime_error {
public:
    ENoMasterWPRich() : std::runtime_error("No master rich text object found") {}
};

// The renderer is configured per paint (document, background, zoom, page, margins, word wrap) and serves
// every rich text object in turn. Laid-out documents are kept per content and page, so a document is read
// and laid out once per change, not on every paint.
class TRichTextRenderer {
public:
    TRichTextRenderer();
    ~TRichTextRenderer();
    TRichTextRenderer(const TRichTextRenderer&) = delete;
    TRichTextRenderer& operator=(const TRichTextRenderer&) = delete;

    void SetDocument(const TRichTextStorage& document) { m_document.Assign(document); }
    const TRichTextStorage& Document() const { return m_document; }
    void SetBackgroundColor(const QColor& color) { m_background = color; }
    QColor BackgroundColor() const { return m_background; }
    // A transparent renderer paints no background: what lies under the page stays visible.
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool Transparent() const { return m_transparent; }
    void SetZoom(int percent) { m_zoom = percent; }
    int Zoom() const { return m_zoom; }
    void SetPageSize(int widthTwips, int heightTwips) { m_page = QSize(widthTwips, heightTwips); }
    QSize PageSize() const { return m_page; }
    void SetMargins(const QMargins& twips) { m_margins = twips; }
    QMargins Margins() const { return m_margins; }
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; }
    bool WordWrap() const { return m_wordWrap; }

    // Paints the first page with its top-left corner at rect's, scaled by the zoom at the screen's pixels
    // per inch, clipped to rect.
    void PaintFirstPage(QPainter& painter, const QRect& rect);

    // The laid-out document for the current settings (made when missing). Valid until the next call.
    const QTextDocument& LaidOut();
    // The height of the first page's content: down to the last line that fits whole (at least one line).
    double FirstPageBottom();
    // How many documents have been read and laid out so far (tests and benchmarks watch the cache).
    int LayoutCount() const { return m_layouts; }
    void ClearCache();

    // How the renderer reads a document for a page of this height: fonts sized in pixels at 1440 dpi, only
    // the paragraphs that can reach the page, long words given break opportunities.
    static TRtfReadOptions ReadOptionsFor(const QSizeF& pageTwips);
    // Where the last line that fits a page of this height whole ends (the first line always shows).
    static double LastWholeLineBottom(const QTextDocument& doc, double pageHeight);
    // Gives a document its layout at 1440 dpi (design metrics, no document margin, default tab stops).
    static void LayOutAtTwips(QTextDocument& doc, bool wordWrap);

private:
    struct Entry {
        quint64 serial = 0;
        QSize page;
        QMargins margins;
        bool wordWrap = true;
        std::unique_ptr<QTextDocument> document;
        double firstPageBottom = 0;   // where the last whole line of the first page ends
    };
    bool Matches(const Entry& entry) const;
    std::list<Entry> m_cache;   // most recently used first
    TRichTextStorage m_document;
    QColor m_background = Qt::white;
    bool m_transparent = true;
    int m_zoom = 100;
    QSize m_page{1440, 1440};
    QMargins m_margins;
    bool m_wordWrap = true;
    int m_layouts = 0;
};

namespace RichTextService {

// The renderer every rich text object uses; nullptr when none can be reached (there is no GUI application
// to lay out fonts, or a test has taken it away).
TRichTextRenderer* Renderer();
// The renderer, or ENoMasterWPRich.
TRichTextRenderer& RequireRenderer();
// Replaces the shared renderer (nullptr: none reachable); Restore() brings back the program's own.
void Install(TRichTextRenderer* renderer);
void Restore();

} // namespace RichTextService
