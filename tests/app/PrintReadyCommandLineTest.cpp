// --export OUT.pdf|svg, --bleed and --crop-marks: the arguments, and the print-shop PDF and marked sheet as real runs.
#include "BatchExportTestProcess.h"
#include "app/CommandLine.h"
#include "objects/CardObjects.h"
#include "report/PdfPageBoxes.h"
#include "support/TestSupport.h"
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using namespace batchtest;

namespace {

// Turns a test line into the argument list by splitting at spaces and dropping empty pieces, so no
// argument in these tables may itself hold a space.
QStringList Split(const char* line) { return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// In the 0x00BBGGRR order the green byte is 0xA0, that is 160, which is why the box's middle is
// later expected to rasterise as qRgb(0, 160, 0).
constexpr TColor kGreen = 0x0000A000;   // 0x00BBGGRR

} // namespace

TEST(PrintReadyCommandLine, BleedAndCropMarksArguments)
{
    // Each row pairs an argument line with what ParseCommandLine must make of it; a bleed of -1
    // marks a line without --bleed, and the rows show that both 0 and 10 are accepted.
    const struct {
        const char* args;
        double bleed;
        bool marks;
    } good[] = {
        {"--export c.pdf c.QLF", -1, false},
        {"--export c.pdf --bleed 3.175 --crop-marks c.QLF", 3.175, true},
        {"--export c.pdf --bleed 0 c.QLF", 0, false},
        {"--export c.pdf --bleed 10 c.QLF", 10, false},
        {"--print-pdf s.pdf --crop-marks c.QLF", -1, true},
    };
    for (const auto& c : good) {
        const CommandLine cl = ParseCommandLine(Split(c.args));
        EXPECT_TRUE(cl.error.isEmpty()) << c.args << ": " << cl.error.toStdString();
        EXPECT_DOUBLE_EQ(cl.bleedMm, c.bleed) << c.args;
        EXPECT_EQ(cl.cropMarks, c.marks) << c.args;
    }
    // These are refused: a bleed above 10, below 0, not a number, or missing its value; --bleed
    // with --print-pdf; and --crop-marks with --resave or with no output mode at all.
    const char* bad[] = {
        "--export c.pdf --bleed 10.5 c.QLF", "--export c.pdf --bleed -1 c.QLF", "--export c.pdf --bleed nan c.QLF",
        "--export c.pdf --bleed three c.QLF", "--export c.pdf --bleed", "--print-pdf s.pdf --bleed 3 c.QLF",
        "--resave a.QLF b.QLF --crop-marks", "--crop-marks c.QLF",
    };
    for (const char* args : bad)
        EXPECT_FALSE(ParseCommandLine(Split(args)).error.isEmpty()) << args;
}

// Leaves Art.bmp, a 336 x 192 image of one colour, and Card.QLF, a 336 x 192 card with one green
// box that takes that image as its background.
class PrintReadyBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCardObjects();
        ASSERT_TRUE(dir.isValid());
        QImage art(336, 192, QImage::Format_RGB32);
        art.fill(qRgb(20, 60, 140));
        ASSERT_TRUE(art.save(Path("Art.bmp")));
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        AddBox(panel, {40, 30, 100, 70}, kGreen);
        SaveDocument(panel, Path("Card.QLF"), TCardLayout{}, Path("Art.bmp"));
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString Home() const { return dir.filePath(QStringLiteral("home")); }
    // At 96 dpi pdftoppm turns one PDF point into 4/3 pixel, so the 252 pt trim width comes out as
    // 336 px, one raster pixel per card pixel; the result is read back as RGB32 so that its pixels
    // compare directly with qRgb values.
    QImage Rasterise(const QString& pdf, const char* stem)
    {
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                                       QStringLiteral("-singlefile"), pdf, Path(stem)});
        return QImage(Path(stem) + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir;
};

TEST_F(PrintReadyBatchTest, PrintShopPdfHasTheBoxesTheBackgroundToTheCornersAndMarksOutside)
{
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--export"), Path("card.pdf"), QStringLiteral("--bleed"),
                                                  QStringLiteral("3.175"), QStringLiteral("--crop-marks"), Path("Card.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const PdfBoxesRead boxes = PdfBoxes::Read(Path("card.pdf"));
    EXPECT_EQ(boxes.Pages, 1);
    EXPECT_NEAR(boxes.Trim.Width(), 252, 1e-4);
    EXPECT_NEAR(boxes.Trim.Height(), 144, 1e-4);
    // A 3.175 mm bleed is 1/8 inch, which is 9 pt beyond the trim box on each side; PDF y grows
    // upward, so the bleed's Bottom lies below the trim's.
    EXPECT_NEAR(boxes.Trim.Left - boxes.Bleed.Left, 9, 1e-4);
    EXPECT_NEAR(boxes.Trim.Bottom - boxes.Bleed.Bottom, 9, 1e-4);
    EXPECT_NEAR(boxes.Bleed.Right - boxes.Trim.Right, 9, 1e-4);
    EXPECT_NEAR(boxes.Bleed.Top - boxes.Trim.Top, 9, 1e-4);
    EXPECT_GT(boxes.Bleed.Left, boxes.Media.Left);

    const QImage page = Rasterise(Path("card.pdf"), "card");
    // room is where the bleed box is taken to begin in the raster, 30 px in from the page edge; b
    // is the 9 pt bleed in pixels, 9 x 4/3 = 12.
    const int room = 30, b = 12;
    const QRgb art = qRgb(20, 60, 140);
    // The bleed box's four corner pixels carry the art colour, so the background runs all the way
    // through the bleed.
    for (const QPoint corner : {QPoint(room, room), QPoint(page.width() - room - 1, room),
                                QPoint(room, page.height() - room - 1), QPoint(page.width() - room - 1, page.height() - room - 1)})
        EXPECT_EQ(page.pixel(corner), art) << corner.x() << "," << corner.y();
    // The bleed is 12 px wide, so card pixel (70, 50), inside the box, is found at 30 + 12 + 70
    // across and 30 + 12 + 50 down.
    EXPECT_EQ(page.pixel(room + b + 70, room + b + 50), qRgb(0, 160, 0));
    // The pixel diagonally outside the bleed corner is white, so the art stops at the bleed box.
    EXPECT_EQ(page.pixel(room - 1, room - 1), qRgb(255, 255, 255));
}

TEST_F(PrintReadyBatchTest, SvgExportRendersLikeThePngExport)
{
    for (const char* name : {"card.svg", "card.png"}) {
        const ProcessResult run = RunProgram(Home(), {QStringLiteral("--export"), Path(name), Path("Card.QLF")});
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    }
    const QImage png = QImage(Path("card.png")).convertToFormat(QImage::Format_RGB32);
    QSvgRenderer svg(Path("card.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage drawn(png.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    int different = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            different += drawn.pixel(x, y) != png.pixel(x, y);
    // The SVG drawn over white may differ from the PNG in under 3 % of pixels; for a 336 x 192
    // image that allows 64512 x 3 / 100 = 1935.
    EXPECT_LT(different, png.width() * png.height() * 3 / 100);
}

TEST_F(PrintReadyBatchTest, MarkedSheetHasMarksAtTheCutLinesOutsideTheCards)
{
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--print-pdf"), Path("sheet.pdf"),
                                                  QStringLiteral("--crop-marks"), Path("Card.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QImage page = Rasterise(Path("sheet.pdf"), "sheet");
    // 816 x 1056 px at 96 dpi is an 8.5 x 11 inch page.
    ASSERT_EQ(page.size(), QSize(816, 1056));
    // A mark counts when the pixel or its left neighbour is darker than grey 200, which absorbs a
    // one-pixel shift from converting inches to pixels.
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 200 || qGray(page.pixel(x - 1, y)) < 200; };
    // 0.75, 4.25 and 7.75 inches are the cut lines of two 3.5 inch columns that start 0.75 inch
    // in.
    for (const double x : {0.75, 4.25, 7.75}) {
        EXPECT_TRUE(dark(int(x * 96), 20)) << x;     // above the first row, which starts at 0.5 inch
        EXPECT_TRUE(dark(int(x * 96), 1036)) << x;   // below the last, which ends at 10.5 inches
    }
    EXPECT_FALSE(dark(int(2.0 * 96), 20));
    const ProcessResult merged = RunProgram(Home(), {QStringLiteral("--export"), Path("c.png"), QStringLiteral("--bleed"),
                                                     QStringLiteral("3"), Path("Card.QLF")});
    // Combining a bleed with PNG output is an argument error, exit code 2.
    EXPECT_EQ(merged.exitCode, 2);
}
