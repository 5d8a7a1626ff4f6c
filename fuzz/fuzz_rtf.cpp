// Fuzz target of the RTF reader: read as the card does (the renderer's layout and paint), then write and read again.
#include "FuzzSupport.h"
#include "richtext/RichTextRenderer.h"
#include "richtext/RichTextStorage.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

namespace {

// Card documents' rich text comes from the stream; 64 KB holds every case the reader's bounds are about
// (long words, many runs per paragraph, many paragraphs) at a size the fuzzer can mutate.
constexpr std::size_t kMaxInput = 64 * 1024;

// The object's paint: the page of a 190 x 33 box (the new object) and of a whole card, at zoom 1 and 1.5.
void PaintAsTheCard(const TRichTextStorage& storage)
{
    static TRichTextRenderer renderer;
    static QImage image(504, 288, QImage::Format_ARGB32_Premultiplied);
    struct Page {
        QSize box;
        int zoom;
    };
    for (const Page page : {Page{{190, 33}, 100}, Page{{504, 288}, 150}}) {
        renderer.SetDocument(storage);
        renderer.SetZoom(page.zoom);
        renderer.SetPageSize(page.box.width() * 1440 * 100 / page.zoom / 96, page.box.height() * 1440 * 100 / page.zoom / 96);
        renderer.SetMargins(QMargins());
        renderer.SetWordWrap(true);
        renderer.SetTransparent(page.zoom == 100);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.PaintFirstPage(painter, QRect(QPoint(0, 0), page.box));
    }
    renderer.ClearCache();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    TRichTextStorage storage;
    storage.LoadFromBytes(rtf);
    PaintAsTheCard(storage);

    // The editor's way: read, write what was read, read that again.
    static QTextDocument document;
    static QTextDocument again;
    ReadRtf(rtf, document);
    const QByteArray written = WriteRtf(document);
    const TRtfReadResult result = ReadRtf(written, again);
    // What the writer writes is always read whole, with the same text.
    if (result.status != TRtfReadStatus::Complete || again.toPlainText() != document.toPlainText())
        std::abort();
    return 0;
}
