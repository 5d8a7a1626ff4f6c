// PDF page boxes: sets the media, bleed and trim boxes of a one-page PDF exactly, and reads them back (qpdf).
#include "PdfPageBoxes.h"
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <QFile>
#include <cstdio>
#include <stdexcept>

namespace {

// Every failure in this file leaves as std::runtime_error, so callers catch one type; the message
// is carried as UTF-8.
[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A top-down rectangle on a page `pageHeight` points high as a PDF rectangle.
QPDFObjectHandle PdfRectangle(const QRectF& r, double pageHeight)
{
    // Flips y from top-down to PDF's bottom-up: on a page 300 high, a rectangle from top 10 to
    // bottom 110 becomes lly 190, ury 290.
    return QPDFObjectHandle::newFromRectangle(
        QPDFObjectHandle::Rectangle(r.left(), pageHeight - r.bottom(), r.right(), pageHeight - r.top()));
}

PdfBox BoxOf(QPDFObjectHandle box)
{
    // Anything that is not a four-number rectangle reads as an all-zero box.
    if (!box.isRectangle())
        return {};
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return {r.llx, r.lly, r.urx, r.ury};
}

QPDFPageObjectHelper FirstPage(QPDF& pdf, const QString& what)
{
    // A document with no pages throws here, and Apply or Read wraps that message in its own.
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.empty())
        Fail(QStringLiteral("%1 has no page").arg(what));
    return pages.front();
}

} // namespace

namespace PdfBoxes {

QByteArray Apply(const QByteArray& bytes, double writtenHeight, const PdfPageBoxes& boxes, const QString& what)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(what.toStdString().c_str(), bytes.constData(), size_t(bytes.size()));
        QPDFPageObjectHelper page = FirstPage(pdf, what);
        // The exact page height that every box is flipped against, not the writer's rounded one.
        const double height = boxes.Media.height();
        // The writer hung the drawing from its own, rounded page top; move it under the exact one.
        char shift[80];
        // Example: exact height 252.5 and written 253 give -0.5, moving the drawing down half a
        // point so that its top meets the new media box's top.
        std::snprintf(shift, sizeof shift, "q 1 0 0 1 0 %.6f cm\n", height - writtenHeight);
        // The q prepended here and the Q appended next keep the translation confined to the page's
        // own content.
        page.addPageContents(pdf.newStream(std::string(shift)), true);
        page.addPageContents(pdf.newStream(std::string("\nQ\n")), false);
        QPDFObjectHandle dict = page.getObjectHandle();
        dict.replaceKey("/MediaBox", PdfRectangle(QRectF(QPointF(0, 0), boxes.Media), height));
        // Without a crop box, the visible area falls back to the new media box instead of a stale
        // one.
        dict.removeKey("/CropBox");
        dict.replaceKey("/BleedBox", PdfRectangle(boxes.Bleed, height));
        dict.replaceKey("/TrimBox", PdfRectangle(boxes.Trim, height));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setStaticID(false);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        // Copies the writer's buffer out, since the shared pointer that owns it is released on
        // return.
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception& e) {
        // Also rewraps FirstPage's own failure; Fail never returns, so nothing follows the catch.
        Fail(QStringLiteral("cannot set the page boxes of %1: %2").arg(what, QString::fromStdString(e.what())));
    }
}

PdfBoxesRead Read(const QString& path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        QPDFPageObjectHelper page = FirstPage(pdf, path);
        PdfBoxesRead read;
        // Counts every page, though the boxes below come from the first page only.
        read.Pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
        read.Media = BoxOf(page.getMediaBox());
        read.Crop = BoxOf(page.getCropBox(false, true));
        read.Bleed = BoxOf(page.getBleedBox(false, true));
        read.Trim = BoxOf(page.getTrimBox(false, true));
        return read;
    } catch (const std::exception& e) {
        Fail(QStringLiteral("cannot read %1: %2").arg(path, QString::fromStdString(e.what())));
    }
}

} // namespace PdfBoxes
