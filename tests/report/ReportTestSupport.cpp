// Helpers of the report tests: pixel probes and PDF rasterising.
#include "ReportTestSupport.h"
#include <QFileInfo>
#include <QProcess>

namespace reporttest {

// Both ends start at -1 and last follows every later dark pixel, so a row whose only dark pixel is
// at x = 7 gives (7, 7) and a row without one keeps (-1, -1).
std::pair<int, int> DarkSpanInRow(const QImage& image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (IsDark(image, x, y)) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

// The same scan as DarkSpanInRow, run down column x from y = 0 to the bottom.
std::pair<int, int> DarkSpanInColumn(const QImage& image, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        if (IsDark(image, x, y)) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

QImage RasterisePdf(const QString& pdfPath, int dpi)
{
    // The PNG goes beside the PDF; with -singlefile pdftoppm only adds ".png" to this prefix,
    // which is the name read back below.
    const QString prefix = pdfPath + QStringLiteral(".raster");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath, prefix});
    // A start failure, a run over two minutes or a nonzero exit code all give the null image.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    // Converting to RGB32 gives every probe one pixel format to pass to qGray.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace reporttest
