// Prints through the system's default print queue when it is a test queue writing into a file.
#include "ReportTestSupport.h"
#include "report/ReportPrinter.h"
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The file a queue prints into ("device for Q: file:///dir/out.prn"; lpstat may drop the scheme), or
// an empty string when the queue prints anywhere else.
QString QueueOutputFile(const QString& queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), queue});
    if (!lpstat.waitForFinished(10000))
        return {};
    const QString line = QString::fromLocal8Bit(lpstat.readAllStandardOutput()).trimmed();
    QString uri = line.section(QStringLiteral(": "), 1);
    if (uri.startsWith(QStringLiteral("file:")))
        uri.remove(0, 5);
    if (!uri.startsWith(QStringLiteral("///")))
        return {};
    return uri.mid(2);
}

bool HoldsCompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.contains("%PDF-") && bytes.contains("%%EOF");
}

} // namespace

TEST(PrintQueueTest, OnePageReachesTheQueueFileAsPdf)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no print queue (scripts/cups-test-queue.sh start DIR makes one)";
    const QString queue = QPrinterInfo::defaultPrinterName();
    const QString output = QueueOutputFile(queue);
    if (output.isEmpty())
        GTEST_SKIP() << "the default queue " << queue.toStdString() << " does not print into a file";
    QFile::remove(output);

    TReportPrinter printer;
    printer.SetPrinterName(queue);
    printer.SetPaperSize(1);
    printer.Title = QStringLiteral("Kestrion queue test");
    printer.OnPrint = [](TBaseReport& r) {
        EXPECT_GE(r.LeftWaste(), 0.0);
        EXPECT_LT(r.LeftWaste(), 1.0);
        r.SetPen(clBlack, Qt::SolidLine, -1);
        r.SetBrush(clWhite, Qt::NoBrush);
        r.Rectangle(1, 1, 4.5, 3);
        r.SetFont(QStringLiteral("Arial"), 12);
        r.PrintXY(1.2, 2, QStringLiteral("Kestrion"));
    };
    ASSERT_TRUE(printer.Execute());
    // The spooler converts and writes the job on its own time: wait for the finished file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return HoldsCompletePdf(output); }, 60000)) << output.toStdString();

    // The page lies behind a printer-language header; on it the outline starts at 1 inch despite the
    // queue's unprintable margins.
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.indexOf("%PDF-");
    const qsizetype end = bytes.lastIndexOf("%%EOF");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.mid(start, end + 5 - start));
    out.close();
    const QImage page = reporttest::RasterisePdf(pdf, 300);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(2550, 3300));
    EXPECT_NEAR(reporttest::DarkSpanInRow(page, 600).first, 300, 2);
    EXPECT_NEAR(reporttest::DarkSpanInColumn(page, 900).first, 300, 2);
}
