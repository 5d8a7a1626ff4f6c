// Tests of scaling bitmaps to a box: area averages on shrinking sides, whole pixels on growing ones.
#include "graphics/AreaScale.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// A 1-bit picture (index 0 black, 1 white) whose pixel (x, y) is black where `black` says so.
QImage Mono(int w, int h, const std::function<bool(int, int)>& black)
{
    QImage image(w, h, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, black(x, y) ? 0 : 1);
    return image;
}

// The sum of darkness (255 - grey) over the picture: ink is kept by area averaging.
qint64 Ink(const QImage& image)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

bool Uniform(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

} // namespace

// Halving a 1-bit pattern of single-pixel detail picked every other pixel, so stripes and checkerboards came
// out all black or all white (blank). Averaged, each comes out as its share of grey.
TEST(AreaScale, HalvedOnePixelPatternsBecomeGreyNotBlankOrBlack)
{
    struct Case {
        const char* what;
        std::function<bool(int, int)> black;
    };
    const Case cases[] = {
        {"vertical stripes", [](int x, int) { return x % 2 == 1; }},
        {"horizontal stripes", [](int, int y) { return y % 2 == 0; }},
        {"checkerboard", [](int x, int y) { return (x + y) % 2 == 0; }},
    };
    // 130 rows: more than one band of source rows.
    for (const Case& c : cases) {
        const QImage scaled = AreaScale::Scaled(Mono(130, 130, c.black), QSize(65, 65));
        ASSERT_EQ(scaled.size(), QSize(65, 65)) << c.what;
        EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
        EXPECT_TRUE(Uniform(scaled, qRgb(128, 128, 128))) << c.what;
    }
}

TEST(AreaScale, SparseStrokesStayVisibleAndInkIsKept)
{
    // One black pixel in each 8 x 8 block of white: shrunk 8:1 each block keeps a 1/64 grey.
    const QImage dots = Mono(64, 64, [](int x, int y) { return x % 8 == 3 && y % 8 == 5; });
    const QImage eighth = AreaScale::Scaled(dots, QSize(8, 8));
    EXPECT_TRUE(Uniform(eighth, qRgb(251, 251, 251)));
    // Ratios that do not divide: a 1-pixel frame around 97 x 61 shrunk to 10 x 7 keeps its ink.
    const QImage frame = Mono(97, 61, [](int x, int y) { return x == 0 || y == 0 || x == 96 || y == 60; });
    const QImage shrunk = AreaScale::Scaled(frame, QSize(10, 7));
    const double ratio = double(10 * 7) / (97 * 61);
    EXPECT_NEAR(double(Ink(shrunk)), Ink(frame) * ratio, 10 * 7 * 0.5);
    EXPECT_LT(qGray(shrunk.pixel(0, 3)), 255);   // the left edge shows
    EXPECT_EQ(shrunk.pixel(5, 3), qRgb(255, 255, 255));
    // A solid black area stays solid black; white stays white.
    const QImage solid = AreaScale::Scaled(Mono(90, 90, [](int x, int) { return x < 45; }), QSize(30, 30));
    EXPECT_EQ(solid.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(solid.pixel(14, 29), qRgb(0, 0, 0));
    EXPECT_EQ(solid.pixel(15, 0), qRgb(255, 255, 255));
}

// Colour pictures, direct or through a colour palette, average each channel on its own.
TEST(AreaScale, ColourPicturesAverageEachChannel)
{
    QImage direct(4, 2, QImage::Format_RGB32);
    QImage palette(4, 2, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            direct.setPixel(x, y, x < 2 ? (x + y) % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0) : qRgb(0, 255, 0));
            palette.setPixel(x, y, x < 2 ? (x + y) % 2 : 2);
        }
    for (const QImage& source : {direct, palette}) {
        const QImage halved = AreaScale::Scaled(source, QSize(2, 1));
        EXPECT_EQ(halved.pixel(0, 0), qRgb(128, 0, 128)) << source.format();
        EXPECT_EQ(halved.pixel(1, 0), qRgb(0, 255, 0)) << source.format();
    }
}

// Growing (or keeping) a side repeats whole pixels, as a stretching block copy does; a box that shrinks one
// side and grows the other averages only the shrinking one.
TEST(AreaScale, GrowingSidesRepeatWholePixels)
{
    QImage colours(3, 2, QImage::Format_RGB32);
    const QRgb palette[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            colours.setPixel(x, y, palette[(x + y) % 3]);
    for (const QSize size : {QSize(3, 2), QSize(7, 5), QSize(30, 2)})
        EXPECT_EQ(AreaScale::Scaled(colours, size),
                  colours.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation))
            << size.width() << "x" << size.height();
    // 4 x 1 stripes into 2 x 3: each row the same two greys of averaged pairs.
    const QImage mixed = AreaScale::Scaled(Mono(4, 1, [](int x, int) { return x == 0; }), QSize(2, 3));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(mixed.pixel(0, y), qRgb(128, 128, 128));
        EXPECT_EQ(mixed.pixel(1, y), qRgb(255, 255, 255));
    }
    EXPECT_TRUE(AreaScale::Scaled(QImage(), QSize(4, 4)).isNull());
    EXPECT_TRUE(AreaScale::Scaled(colours, QSize(0, 4)).isNull());
}
