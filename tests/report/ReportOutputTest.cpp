// Tests of report output: PDF through the printer, recorded jobs, their stream, preview and file printer.
#include "ReportTestSupport.h"
#include "report/FilePreview.h"
#include "report/FilePrinter.h"
#include "report/ImageReport.h"
#include "report/ReportFiler.h"
#include "report/ReportPrinter.h"
#include "report/RecordedDrawing.h"
#include "report/PdfOutput.h"
#include "platform/Fonts.h"
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Page n of the sample job: a different black square per page and a thin outline.
void DrawSamplePage(TBaseReport& r, int n)
{
    r.SetPen(clBlack, Qt::NoPen, 1);
    r.SetBrush(clBlack, Qt::SolidPattern);
    // Page n's square moves n inches right: page 1 at 1..2 inches, page 2 at 2..3.
    r.Rectangle(1 + n, 1, 2 + n, 2);
    r.SetPen(clBlack, Qt::SolidLine, -1);
    r.SetBrush(clWhite, Qt::NoBrush);
    // The ellipse spans x 1..4 and y 3..5 inches, touching x = 1 inch at y = 4.
    r.Ellipse(1, 3, 4, 5);
    r.SetFont(QStringLiteral("Arial"), 14);
    r.PrintXY(1, 6, QStringLiteral("Page %1").arg(n + 1));
}

void DrawSampleJob(TBaseReport& r, int pages)
{
    for (int n = 0; n < pages; ++n) {
        // Execute already starts on page 1, so only later pages need NewPage.
        if (n > 0)
            r.NewPage();
        DrawSamplePage(r, n);
    }
}

QByteArray RecordSampleJob(int pages, double dpi)
{
    TReportFiler filer;
    // The resolution the job is recorded at; rendering can scale it to any other.
    filer.DPI = dpi;
    filer.OnPrint = [pages](TBaseReport& r) { DrawSampleJob(r, pages); };
    EXPECT_TRUE(filer.Execute());
    return filer.Data();
}

int CountDifferentPixels(const QImage& a, const QImage& b)
{
    // -1 for differing sizes, so an expectation of 0 also fails then.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void ExpectOutlineAt300Dpi(const QImage& page)
{
    ASSERT_FALSE(page.isNull());
    // 8.5 * 300 = 2550 and 11 * 300 = 3300 pixels.
    EXPECT_EQ(page.size(), QSize(2550, 3300));   // letter at 300 dpi
    // The square of the first page: 1 .. 2 inch = pixels 300 .. 599.
    const auto row = DarkSpanInRow(page, 450);
    EXPECT_NEAR(row.first, 300, 1);
    EXPECT_NEAR(row.second, 599, 1);
    const auto column = DarkSpanInColumn(page, 450);
    EXPECT_NEAR(column.first, 300, 1);
    // The 0.01-inch outline of the ellipse touches x = 1 inch at y = 4 inches, three pixels wide.
    const auto left = DarkSpanInRow(page, 1200);
    EXPECT_NEAR(left.first, 300, 2);
    // Row 1200 is 4 inches down; the 0.01-inch pen is 3 pixels at 300 dpi, so pixel 301 is ink
    // while 310 lies inside the unfilled ellipse.
    EXPECT_LE(left.second - left.first, 1199);
    EXPECT_TRUE(IsDark(page, 301, 1200));
    EXPECT_FALSE(IsDark(page, 310, 1200));
}

} // namespace

TEST(ReportPrinterTest, PdfOutputLandsOnTheInch)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    TReportPrinter printer;
    printer.OutputFileName = pdf;
    printer.SetPaperSize(1);
    printer.OnPrint = [](TBaseReport& r) {
        // PDF output has no unprintable margin, so inch 1 is the paper's inch 1.
        EXPECT_DOUBLE_EQ(r.LeftWaste(), 0.0);
        EXPECT_GE(r.XDPI(), 300.0);
        DrawSamplePage(r, 0);
    };
    ASSERT_TRUE(printer.Execute());
    EXPECT_EQ(printer.MaxCopies(), 1);
    ExpectOutlineAt300Dpi(RasterisePdf(pdf, 300));
}

// What pdftoppm says while reading the PDF: empty for a clean file.
QString PdfComplaints(const QString& pdfPath)
{
    QProcess process;
    // Renders at 10 dpi into files beside the PDF; only what pdftoppm writes to standard error is
    // kept.
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"),
                                               pdfPath, pdfPath + QStringLiteral(".check")});
    // A run over two minutes yields a message, so the empty-string expectation fails rather than
    // hangs.
    if (!process.waitForFinished(120000))
        return QStringLiteral("pdftoppm did not finish");
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
}

// Text in the bundled bitmap-only "MS Sans Serif" (named, or reached as the fallback of C1 characters), drawn
// by the report and played from a recording, makes a PDF readers accept; text in outline faces stays text.
TEST(ReportPrinterTest, TextInEveryFaceMakesACleanPdf)
{
    Fonts::Initialize();
    struct Case {
        const char* face;
        QString text;
    };
    const Case cases[] = {
        {"MS Sans Serif", QStringLiteral("Sample Card")},
        {"Arial", QStringLiteral("C1 \u0085\u0091\u009F here")},
        {"Arial", QStringLiteral("Plain words")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const QString face = QString::fromLatin1(c.face);
        TRecordedDrawing recorded;
        recorded.Record(QSize(300, 60), 96, [&](QPainter& p) {
            QFont font(face);
            font.setPixelSize(13);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(10, 30), c.text);
        });
        // The PDF's name is built from the face and the text length.
        const QString pdf = dir.filePath(face + QString::number(c.text.size()) + QStringLiteral(".pdf"));
        TReportPrinter printer;
        printer.OutputFileName = pdf;
        printer.OnPrint = [&](TBaseReport& r) {
            r.SetFont(face, 14);
            r.PrintXY(1, 1.5, c.text);
            // The 300 by 60 pixel recording at 96 dpi maps to 300 / 96 by 60 / 96 inches, pixels
            // 96..396 and 192..252 when rasterised at 96 dpi.
            r.StretchDrawRecording(1, 2, 1 + 300 / 96.0, 2 + 60 / 96.0, recorded);
        };
        ASSERT_TRUE(printer.Execute());
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file must not carry a font bounding box that begins with zeros.
        EXPECT_FALSE(bytes.contains("/FontBBox [0 0 0 0"));
        EXPECT_EQ(PdfComplaints(pdf), QString());
        const QImage page = RasterisePdf(pdf, 96);
        ASSERT_FALSE(page.isNull());
        // The report's line has its baseline at 1.5 inches, row 144 at 96 dpi; row 140 is four
        // pixels above it.
        EXPECT_GE(DarkSpanInRow(page, 96 + 48 - 4).first, 96);    // the report's line, left edge at 1 inch
        bool recordedInk = false;
        // Rows 192..251 hold the played recording; any ink at or right of x = 96 counts.
        for (int y = 192; y < 192 + 60 && !recordedInk; ++y)
            recordedInk = DarkSpanInRow(page, y).first >= 96;
        EXPECT_TRUE(recordedInk);
    }
}

// Pictures with a side beyond JPEG's 65,500 pixels still reach the PDF (drawn directly and from a recording).
TEST(ReportPrinterTest, PictureWiderThanJpegAllowsAppearsInThePdf)
{
    // One side 36 pixels past kMaxJpegSide, filled pure red.
    QImage wide(PdfOutput::kMaxJpegSide + 36, 2, QImage::Format_RGB32);
    wide.fill(qRgb(255, 0, 0));
    TRecordedDrawing recorded;
    recorded.Record(QSize(96, 96), 96, [&](QPainter& p) { p.drawImage(QRectF(0, 0, 96, 96), wide); });
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
    TReportPrinter printer;
    printer.OutputFileName = pdf;
    printer.OnPrint = [&](TBaseReport& r) {
        r.StretchDraw(1, 1, 2, 2, wide);
        r.StretchDrawRecording(3, 1, 4, 2, recorded);
    };
    ASSERT_TRUE(printer.Execute());
    const QImage page = RasterisePdf(pdf, 96);
    ASSERT_FALSE(page.isNull());
    // The centres of the two 1-inch squares at 96 dpi: x 1.5 and 3.5 inches, y 1.5 inches, each
    // must read near pure red.
    for (const QPoint at : {QPoint(144, 144), QPoint(336, 144)}) {
        const QRgb pixel = page.pixel(at);
        EXPECT_TRUE(qRed(pixel) > 240 && qGreen(pixel) < 16 && qBlue(pixel) < 16) << at.x() << " " << Qt::hex << pixel;
    }
}

TEST(ReportPrinterTest, AbortedPdfLeavesNoFileAndErrorsReachTheCaller)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    TReportPrinter printer;
    printer.OutputFileName = pdf;
    printer.OnPrint = [](TBaseReport& r) {
        DrawSamplePage(r, 0);
        r.Abort();
    };
    // Aborting still counts as a successful Execute, but no file is left behind.
    ASSERT_TRUE(printer.Execute());
    EXPECT_FALSE(QFile::exists(pdf));

    printer.OutputFileName = dir.filePath(QStringLiteral("missing/folder/x.pdf"));
    // A folder that does not exist makes Execute throw, and Printing is cleared afterwards.
    EXPECT_THROW(printer.Execute(), std::runtime_error);
    EXPECT_FALSE(printer.Printing());
}

TEST(ReportFilerTest, RoundTripPlaysTheSamePixels)
{
    const QByteArray stream = RecordSampleJob(3, 100);
    const TReportRecording recording = TReportRecording::FromBytes(stream);
    ASSERT_EQ(recording.PageCount(), 3);
    // Parsing and writing back gives the same bytes.
    EXPECT_EQ(recording.ToBytes(), stream);

    TImageReport direct(100);
    direct.OnPrint = [](TBaseReport& r) { DrawSampleJob(r, 3); };
    ASSERT_TRUE(direct.Execute());
    for (int n = 0; n < 3; ++n) {
        const QImage played = recording.Pages[size_t(n)].Render(100);
        EXPECT_NEAR(recording.Pages[size_t(n)].PageInches.width(), 8.5, 1e-9);
        // Rendering a recorded page at the dpi it was recorded at matches the page drawn directly,
        // pixel for pixel.
        EXPECT_EQ(CountDifferentPixels(played, direct.Pages()[size_t(n)]), 0) << "page " << n + 1;
        EXPECT_EQ(DarkSpanInRow(played, 150), std::make_pair(100 + 100 * n, 199 + 100 * n));
    }
}

TEST(ReportFilerTest, HighResolutionRecordingScalesToAnyTarget)
{
    const TReportRecording recording = TReportRecording::FromBytes(RecordSampleJob(1, 600));
    const QImage page = recording.Pages[0].Render(100);
    // A 600-dpi recording rendered at 100 dpi gives 8.5 * 100 by 11 * 100 pixels, with the square
    // still at 100..199.
    EXPECT_EQ(page.size(), QSize(850, 1100));
    const auto row = DarkSpanInRow(page, 150);
    EXPECT_NEAR(row.first, 100, 1);
    EXPECT_NEAR(row.second, 199, 1);
}

TEST(ReportFilerTest, RefusesForeignTruncatedAndDamagedStreams)
{
    const QByteArray stream = RecordSampleJob(2, 100);
    // Every cut, from empty up to one byte short, must be refused.
    for (qsizetype cut : {qsizetype(0), qsizetype(3), qsizetype(6), qsizetype(20), stream.size() / 2,
                          stream.size() - 4, stream.size() - 1})
        EXPECT_THROW(TReportRecording::FromBytes(stream.left(cut)), TReportStreamError) << "cut at " << cut;
    EXPECT_THROW(TReportRecording::FromBytes(QByteArray("%PDF-1.4 not a job")), TReportStreamError);
    QByteArray damaged = stream;
    // Flipping the bits of one byte inside the stream must be detected.
    damaged[200] = char(damaged[200] ^ 0x5A);
    EXPECT_THROW(TReportRecording::FromBytes(damaged), TReportStreamError);
    QByteArray hugeCount = stream;
    // Writes 0x7fffffff little-endian over the four bytes at offset 42.
    hugeCount.replace(6 + 4 + 32, 4, QByteArray("\xff\xff\xff\x7f", 4));   // picture byte count of page 1
    try {
        TReportRecording::FromBytes(hugeCount);
        FAIL() << "accepted an impossible length";
    } catch (const TReportStreamError& e) {
        // The error reports offset 48, six bytes past where the overwritten count starts, and
        // calls the stream truncated.
        EXPECT_EQ(e.Offset(), 6 + 4 + 32 + 4 + 2);
        EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos);
    }
}

TEST(FilePreviewTest, NavigatesPagesAndZooms)
{
    TFilePreview preview;
    preview.resize(600, 400);
    preview.SetStream(RecordSampleJob(2, 100));
    QSignalSpy pages(&preview, &TFilePreview::PageChanged);
    QSignalSpy zooms(&preview, &TFilePreview::ZoomChanged);
    // Start shows page 1 and emits PageChanged once.
    preview.Start();
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(preview.Pages(), 2);
    EXPECT_EQ(pages.count(), 1);
    preview.NextPage();
    // The second NextPage on the last page neither moves nor signals.
    preview.NextPage();
    EXPECT_EQ(preview.CurrentPage(), 2);
    EXPECT_EQ(pages.count(), 2);
    preview.FirstPageShow();
    EXPECT_EQ(preview.CurrentPage(), 1);

    // At zoom 100 a letter page is 8.5 * 96 by 11 * 96 pixels.
    EXPECT_EQ(preview.PageImage().size(), QSize(816, 1056));   // letter at 96 pixels per inch, zoom 100
    preview.ZoomIn();
    EXPECT_DOUBLE_EQ(preview.ZoomFactor(), 125);
    preview.ZoomOut();
    preview.ZoomOut();
    // Zoom moves in steps of 25: 100, 125, 100, 75, one ZoomChanged each.
    EXPECT_DOUBLE_EQ(preview.ZoomFactor(), 75);
    EXPECT_EQ(zooms.count(), 3);
    // The whole-page zoom fits the page's height in the viewport and is no larger than the
    // page-width zoom.
    preview.SetZoomFactor(preview.ZoomPageFactor());
    EXPECT_LE(preview.PageImage().height(), preview.viewport()->height());
    EXPECT_LT(preview.ZoomPageFactor(), preview.ZoomPageWidthFactor() + 1e-9);

    preview.SetZoomFactor(50);
    const QImage shown = preview.PageImage();
    // At zoom 50 an inch is 48 pixels, so row 72 is 1.5 inches and the square spans 48..95.
    const auto row = DarkSpanInRow(shown, 72);   // the square: 1 .. 2 inch = 48 .. 96 pixels at 48 ppi
    EXPECT_NEAR(row.first, 48, 1);
    EXPECT_NEAR(row.second, 95, 1);
}

TEST(FilePreviewTest, RefusesBadStreamAndKeepsShowingNothing)
{
    TFilePreview preview;
    // Four bytes are too short to be a job; the error leaves the preview empty.
    EXPECT_THROW(preview.SetStream(QByteArray("KRPJ")), TReportStreamError);
    preview.Start();
    EXPECT_EQ(preview.Pages(), 0);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_TRUE(preview.PageImage().isNull());
}

TEST(FilePrinterTest, PrintsARecordingToPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("replayed.pdf"));
    TReportPrinter printer;
    printer.OutputFileName = pdf;
    TFilePrinter filePrinter;
    filePrinter.LastPage = 2;
    // LastPage = 2 of a 3-page job leaves the printer on page 2; the first page is checked as in
    // the direct PDF test.
    ASSERT_TRUE(filePrinter.Execute(RecordSampleJob(3, 300), printer));
    EXPECT_EQ(printer.CurrentPage(), 2);
    ExpectOutlineAt300Dpi(RasterisePdf(pdf, 300));
    // A damaged stream throws the stream error rather than printing.
    EXPECT_THROW(filePrinter.Execute(QByteArray("junk"), printer), TReportStreamError);
}

// A one-bit picture (a scanned logo) goes into the PDF deflated, not as a JPEG many times its size.
TEST(ReportPrinterTest, OneBitPictureStaysSmallAndSharpInThePdf)
{
    QImage stripes(1024, 1024, QImage::Format_Mono);
    stripes.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 4) % 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mono.pdf"));
    TReportPrinter printer;
    printer.OutputFileName = pdf;
    printer.OnPrint = [&](TBaseReport& r) { r.StretchDraw(1, 1, 5, 5, stripes); };
    ASSERT_TRUE(printer.Execute());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // No JPEG filter in the file, and it stays under 64 KiB.
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
    EXPECT_LT(bytes.size(), 64 * 1024);
    // 256 stripe pairs over 4 inches: at 96 dots per inch a stripe is about 1.5 pixels, both colours show.
    const QImage page = RasterisePdf(pdf, 96);
    ASSERT_FALSE(page.isNull());
    int dark = 0, light = 0;
    // Row 288 is 3 inches down, inside the picture's 96..480 pixel square at 96 dpi.
    for (int x = 100; x < 480; ++x)
        (qGray(page.pixel(x, 288)) < 128 ? dark : light) += 1;
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, 100);
}
