// Vector export of one card and the print-shop PDF: page boxes, mirrored bleed, crop marks, objects past the
// edge, text and fonts, and the SVG against the picture export.
#include "document/CardPicture.h"
#include "document/CardVector.h"
#include "objects/CardObjects.h"
#include "objects/shapes/Shapes.h"
#include "objects/text/TextLabelBase.h"
#include "platform/Screen.h"
#include "printing/CardLayout.h"
#include "report/PdfPageBoxes.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// PDF boxes are in points, 72 to the inch, so a bleed in millimetres becomes points as mm / 25.4 *
// 72; 3.175 mm gives exactly 9 points.
constexpr double kMmPerInch = 25.4;
constexpr TColor kRed = 0x000000FF;   // 0x00BBGGRR
// In the same blue-green-red order, this sets only the blue byte, so it rasterises as pure blue,
// qRgb(0, 0, 255).
constexpr TColor kBlue = 0x00FF0000;

// A poppler tool's standard output; empty when it failed.
QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    // A run longer than a minute and a non-zero exit both give the empty string, so a failing tool
    // shows up as missing output in the checks that follow.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF rendered at 96 dots per inch.
QImage Rasterise(const QString& pdf, const QString& stem)
{
    // With -singlefile the tool writes stem.png with no page number added. At 96 dots per inch one
    // card pixel is one page pixel. The output is not checked here: if the tool fails, the image
    // below is null and the callers' size assertions fail.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    // Converted so that pixel() values compare directly with qRgb constants and with the RGB32
    // art.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Background art of the card's size at 96 pixels per inch: smooth ramps across and down, so that a mirror
// image across an edge is told from a copy of the far side.
QImage PatternArt(QSize size)
{
    // At (100, 50) the pixel is red 75, green 50 and blue 205. Over 336 by 192 the channels stay
    // within 0 to 255: red reaches 251, green 191, and blue falls to 80. Neighbouring pixels
    // differ by at most one level per channel, so small smoothing stays within a few levels.
    QImage art(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            art.setPixel(x, y, qRgb(x * 3 / 4, y, 255 - (x + y) / 3));
    return art;
}

// Each test gets a fresh temporary folder, a default layout and an empty panel.
class CardVectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry can create shapes and labels by class name only after this.
        RegisterCardObjects();
        ASSERT_TRUE(dir.isValid());
        // All the pixel sizes below, such as 336 by 192 for a 3.5 by 2 inch card, assume 96 pixels
        // per inch.
        ASSERT_EQ(Screen::PixelsPerInch(), 96);
    }

    // Lays the card out for the layout's size, turned when asked, with the pattern as background art.
    void MakeCard(bool rotated, bool withArt = true)
    {
        // Set before the size is read, because CardInches swaps width and height for a turned
        // card.
        panel.SetVerticalCard(rotated);
        const QSizeF inches = CardVector::CardInches(layout, rotated);
        panel.resize(int(std::lround(inches.width() * 96)), int(std::lround(inches.height() * 96)));
        if (withArt) {
            // The art is written to a file because the panel loads its picture from a path. It is
            // always 336 by 192, the unturned card's size.
            ASSERT_TRUE(PatternArt(QSize(336, 192)).save(Path("Art.bmp")));
            panel.LoadColorPicture(Path("Art.bmp"));
            ASSERT_FALSE(panel.ColorPicture().Empty());
        }
    }

    // The brush and pen both get the fill colour, so the box is one solid colour up to its border.
    // The exact pixel checks below depend on that.
    TGGraphicControl* AddBox(const TRect& r, TColor fill)
    {
        auto* shape = static_cast<TGLabelShapes*>(
            TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), panel.ObjectOwner()));
        // Loaded() is called before the object is placed and coloured, as for any created object
        // here.
        shape->Loaded();
        panel.PlaceObject(shape, r);
        shape->Brush().SetColor(fill);
        shape->Pen().SetColor(fill);
        return shape;
    }

    void AddText(const TRect& r, const QString& caption, const QString& font)
    {
        auto* label = static_cast<TGBaseLabel*>(
            TGClassRegistry::Instance().Create(QStringLiteral("TGBusinessCardLabel"), panel.ObjectOwner()));
        label->Loaded();
        panel.PlaceObject(label, r);
        label->Font().SetName(font);
        // Fixed at 12 points so the text's size does not depend on the label's default.
        label->Font().SetSize(12);
        label->SetCaption(caption);
    }

    QString Write(const char* name, CardVector::Format format, std::optional<CardVector::PrintShop> shop = {})
    {
        const QString path = Path(name);
        // The size comes from the panel's current orientation. Without a print shop, the file has
        // no bleed and no marks.
        CardVector::Write(panel, CardVector::CardInches(layout, panel.VerticalCard()), path, format, shop);
        return path;
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Declared before the panel, so it is destroyed after it: the panel's objects go before their
    // files' folder.
    QTemporaryDir dir;
    TCardLayout layout;
    TGBusinessCardPanel32 panel;
};

// Values are in PDF points with the origin at the bottom left, given in the order left, bottom,
// right, top.
void ExpectBox(const PdfBox& box, double left, double bottom, double right, double top, const char* what)
{
    constexpr double kExact = 1e-4;   // points: what the file writes, six decimals
    EXPECT_NEAR(box.Left, left, kExact) << what;
    EXPECT_NEAR(box.Bottom, bottom, kExact) << what;
    EXPECT_NEAR(box.Right, right, kExact) << what;
    EXPECT_NEAR(box.Top, top, kExact) << what;
}

} // namespace

TEST_F(CardVectorTest, PageBoxesAreTheCardAndItsBleedForEveryBleedAndOrientation)
{
    for (const bool rotated : {false, true}) {
        MakeCard(rotated, false);
        AddBox({20, 20, 60, 60}, kRed);
        // The default card is 3.5 by 2 inches, which is 252 by 144 points; turning it swaps the
        // two.
        const double w = rotated ? 144 : 252, h = rotated ? 252 : 144;
        for (const double mm : {0.0, 3.175, 5.0}) {
            for (const bool marks : {false, true}) {
                SCOPED_TRACE(testing::Message() << "rotated " << rotated << " bleed " << mm << " marks " << marks);
                const QString path = Write("Boxes.pdf", CardVector::Format::Pdf, CardVector::PrintShop{mm, marks});
                const PdfBoxesRead read = PdfBoxes::Read(path);
                // For 3.175 mm b is 9 points; for 5 mm it is about 14.17.
                const double b = mm / kMmPerInch * 72;
                // The marks' gap and length are in inches; their sum is converted to points and
                // added on every side.
                const double room = marks ? (PrintReadyPage::kMarkGap + PrintReadyPage::kMarkLength) * 72 : 0;
                EXPECT_EQ(read.Pages, 1);
                // The trim box is the card inset by the bleed and the marks' room. With 3.175 mm,
                // no marks and no turn, it is 9, 9, 261, 153.
                ExpectBox(read.Trim, b + room, b + room, b + room + w, b + room + h, "trim");
                // The bleed box extends b past the trim on each side; the media and crop boxes are
                // the whole page.
                ExpectBox(read.Bleed, room, room, room + w + 2 * b, room + h + 2 * b, "bleed");
                ExpectBox(read.Media, 0, 0, w + 2 * (b + room), h + 2 * (b + room), "media");
                ExpectBox(read.Crop, 0, 0, w + 2 * (b + room), h + 2 * (b + room), "crop");
            }
        }
        // Without a print shop the page is exactly the card, and the trim box is the media box.
        const PdfBoxesRead plain = PdfBoxes::Read(Write("Plain.pdf", CardVector::Format::Pdf));
        ExpectBox(plain.Media, 0, 0, w, h, "plain media");
        ExpectBox(plain.Trim, 0, 0, w, h, "plain trim");
        // Deletes the box before the next orientation adds its own.
        qDeleteAll(panel.Objects());
    }
}

TEST_F(CardVectorTest, BackgroundFillsTheBleedMirroredWhileTheCardIsThePictureExport)
{
    MakeCard(false);
    const QImage picture = CardPicture::Render(panel, false);
    const QImage art = PatternArt(QSize(336, 192));
    // A card with only art renders as the art itself, so the art serves as the reference for the
    // bleed.
    ASSERT_EQ(picture, art);
    const QImage page = Rasterise(Write("Bleed.pdf", CardVector::Format::Pdf, CardVector::PrintShop{3.175, false}),
                                  Path("bleed"));
    const int b = 12;   // 1/8 inch at 96 dots per inch
    // The card plus 12 pixels on every side gives 360 by 216.
    ASSERT_EQ(page.size(), QSize(336 + 2 * b, 192 + 2 * b));
    // The card area of the page must match the picture export exactly, pixel for pixel.
    EXPECT_EQ(page.copy(b, b, 336, 192), picture);
    // Across each edge the art continues as its mirror image, up to the bleed box's edges and corners (the
    // renderer smooths flipped pictures by a level or two).
    const auto near = [](QRgb a, QRgb b) {
        // Four levels per channel allow for the smoothing of flipped pictures.
        return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 && std::abs(qBlue(a) - qBlue(b)) <= 4;
    };
    int wrong = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Edge pixels map back to the art in reverse. On the left, x 11 maps to art column 0
            // and x 0 to column 11. On the right, x 348 maps to column 335 and x 359 to column
            // 324.
            const int ax = x < b ? b - 1 - x : x >= b + 336 ? 2 * 336 + b - 1 - x : x - b;
            const int ay = y < b ? b - 1 - y : y >= b + 192 ? 2 * 192 + b - 1 - y : y - b;
            // Every miss is counted, but only the first five are reported, to keep the output
            // short.
            if (!near(page.pixel(x, y), art.pixel(ax, ay)) && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << page.pixel(x, y) << " not "
                              << art.pixel(ax, ay);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(CardVectorTest, CropMarksLieOutsideTheBleedInLineWithTheTrimEdges)
{
    MakeCard(false);
    const QImage page = Rasterise(Write("Marks.pdf", CardVector::Format::Pdf, CardVector::PrintShop{3.175, true}),
                                  Path("marks"));
    // This gives a page of 420 by 276. Its trim lines run at 42 and 378 across, and 42 and 234
    // down.
    const int room = 30, b = 12, edge = room + b;   // 5/16 inch for the marks, 1/8 inch bleed
    ASSERT_EQ(page.size(), QSize(336 + 2 * edge, 192 + 2 * edge));
    // Anything darker than gray 200 counts as mark ink.
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 200; };
    // The rows (columns) the marks darken, measured across a mark's middle.
    const auto darkRows = [&](int x, int from, int to) {
        std::vector<int> rows;
        for (int y = from; y < to; ++y)
            if (dark(x, y))
                rows.push_back(y);
        return rows;
    };
    const auto darkColumns = [&](int y, int from, int to) {
        std::vector<int> columns;
        for (int x = from; x < to; ++x)
            if (dark(x, y))
                columns.push_back(x);
        return columns;
    };
    const int right = edge + 336, bottom = edge + 192;
    // Column 10 lies in the left margin, outside the bleed box, which starts at 30. Column 408
    // lies in the right margin, past the bleed box's right edge at 390. The horizontal marks
    // should cross both columns only on the trim rows.
    for (const int x : {10, right + b + 6 + 12}) {
        for (const int trim : {edge, bottom}) {
            // Only rows within four pixels of the trim line are searched. The dark rows must lie
            // within one pixel of it, so the mark is in line with the trim edge and one or two
            // pixels thick.
            const std::vector<int> rows = darkRows(x, trim - 4, trim + 4);
            ASSERT_FALSE(rows.empty()) << x << "," << trim;
            EXPECT_LE(std::abs(rows.front() - trim), 1);
            EXPECT_LE(std::abs(rows.back() - trim), 1);
        }
    }
    // The same check for the vertical marks, in rows above and below the bleed box.
    for (const int y : {10, bottom + b + 6 + 12}) {
        for (const int trim : {edge, right}) {
            const std::vector<int> columns = darkColumns(y, trim - 4, trim + 4);
            ASSERT_FALSE(columns.empty()) << y << "," << trim;
            EXPECT_LE(std::abs(columns.front() - trim), 1);
            EXPECT_LE(std::abs(columns.back() - trim), 1);
        }
    }
    // Nothing of the marks between their gap and the bleed box: the margin round the bleed is white but
    // for the marks' own lines.
    for (int x = room - 5; x < room; ++x)
        for (int y = 0; y < page.height(); ++y)
            EXPECT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST_F(CardVectorTest, ObjectsCrossingOrLyingOnTheEdgeContinueIntoTheBleedButTextIsNotMirrored)
{
    MakeCard(false, false);
    // The card has no art, so anything in the bleed comes from the objects.
    AddBox({-30, 40, 60, 100}, kRed);    // crosses the left edge
    AddBox({0, 120, 40, 150}, kBlue);    // lies on the left edge
    AddBox({300, 0, 336, 20}, kBlue);    // lies on the top and right edges
    AddText({0, 160, 200, 190}, QStringLiteral("EDGE"), QStringLiteral("Arial"));
    const QImage page = Rasterise(Write("Cross.pdf", CardVector::Format::Pdf, CardVector::PrintShop{5.0, false}),
                                  Path("cross"));
    // 5 mm is 18.9 pixels at 96 per inch, which rounds to 19.
    const int b = int(std::lround(5.0 / kMmPerInch * 96));
    ASSERT_EQ(page.width(), 336 + 2 * b);
    // Pixels 1, 9 and 18 lie in the bleed, and 29 lies on the card. The red box crosses the edge
    // and the blue one only touches it, and both must reach the page edge at their rows.
    for (const int x : {1, b / 2, b - 1, b + 10}) {
        EXPECT_EQ(page.pixel(x, b + 70), qRgb(255, 0, 0)) << x;
        EXPECT_EQ(page.pixel(x, b + 135), qRgb(0, 0, 255)) << x;
    }
    // No object reaches the left edge at this row, so the bleed there stays white.
    EXPECT_EQ(page.pixel(b / 2, b + 20), qRgb(255, 255, 255));
    // The corner piece continues a box lying on two edges; the bleed beyond the text stays white.
    EXPECT_EQ(page.pixel(b + 336 + b / 2, b / 2), qRgb(0, 0, 255));
    // Above the top edge, within the box's span of 300 to 336.
    EXPECT_EQ(page.pixel(b + 320, b / 2), qRgb(0, 0, 255));
    // The label starts at x 0 but its rows stay white to the left of the card: text is not carried
    // into the bleed.
    for (int x = 0; x < b; ++x)
        for (int y = b + 160; y < b + 190; ++y)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST_F(CardVectorTest, TextStaysTextWithEveryFontEmbedded)
{
    MakeCard(false, false);
    AddText({20, 20, 300, 60}, QStringLiteral("Margaret Ellison"), QStringLiteral("Arial"));
    AddText({20, 80, 300, 120}, QStringLiteral("Landscape Architect"), QStringLiteral("Times New Roman"));
    // The check runs once as a plain export and once with bleed and marks.
    for (const auto shop : {std::optional<CardVector::PrintShop>(), std::optional(CardVector::PrintShop{3.175, true})}) {
        const QString path = Write("Text.pdf", CardVector::Format::Pdf, shop);
        // With "-" as the output file, pdftotext writes to standard output. Finding the words
        // shows they were written as text, not as outlines.
        const QString text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Margaret Ellison"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Landscape Architect"))) << text.toStdString();
        const QStringList fonts = RunTool(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
        // pdffonts prints two heading lines, then one line per font.
        ASSERT_GE(fonts.size(), 4) << "two fonts after the two heading lines";
        // Skips the headings.
        for (const QString& line : fonts.mid(2)) {
            // The type column can be one or two words, so fields are counted from the end: emb is
            // fifth from last.
            const QStringList columns = line.simplified().split(u' ');
            ASSERT_GE(columns.size(), 7) << line.toStdString();
            // name, type (one or two words), encoding, emb, sub, uni, object, generation
            EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
        }
    }
}

TEST_F(CardVectorTest, SvgIsWellFormedAndRendersLikeThePictureExport)
{
    MakeCard(false);
    AddBox({40, 30, 140, 90}, kRed);
    AddText({150, 100, 330, 140}, QStringLiteral("Northwind"), QStringLiteral("Arial"));
    const QString path = Write("Card.svg", CardVector::Format::Svg);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString root, text;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            // Only the first start element sets the root.
            if (root.isEmpty())
                root = xml.name().toString();
            // The contents of every text element are joined, so they must read as the caption
            // alone.
            if (xml.name() == QLatin1String("text"))
                text += xml.readElementText();
        }
    }
    // Checked after the loop, since reading stops at the first error.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    EXPECT_EQ(text, QStringLiteral("Northwind"));

    const QImage picture = CardPicture::Render(panel, false);
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    // The white fill matches the picture's empty card. The renderer scales the drawing to the
    // whole image.
    QImage drawn(picture.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    int different = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = picture.pixel(x, y);
            // A pixel differs when its three channel differences sum to more than 48.
            different += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 48;
        }
    // For 336 by 192 that is fewer than 1935 of 64512 pixels. The margin leaves room for
    // differences in anti-aliasing and text drawing.
    EXPECT_LT(different, drawn.width() * drawn.height() * 3 / 100);
}

TEST_F(CardVectorTest, UnwritableFilesAndEmptyCardsAreErrors)
{
    MakeCard(false, false);
    const QString missing = Path("no/such/folder/Card.pdf");
    try {
        // The folder does not exist, so the write throws, and the message must carry the full
        // path.
        Write("no/such/folder/Card.pdf", CardVector::Format::Pdf);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing)) << e.what();
    }
    // The extension is matched regardless of case; an unknown one gives an empty optional.
    EXPECT_EQ(CardVector::FormatForPath(QStringLiteral("A.PDF")), CardVector::Format::Pdf);
    EXPECT_EQ(CardVector::FormatForPath(QStringLiteral("a.svg")), CardVector::Format::Svg);
    EXPECT_FALSE(CardVector::FormatForPath(QStringLiteral("a.eps")));
    // A card of zero width cannot be rendered and throws.
    EXPECT_THROW(CardVector::Render(panel, QSizeF(0, 2), CardVector::Format::Pdf), std::runtime_error);
}
