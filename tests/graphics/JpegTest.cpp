// Tests of the JPEG decodes (256-colour against djpeg, full colour, grayscale, progressive, CMYK) and the quality-100 encode.
#include "graphics/Jpeg.h"
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <jpeglib.h>

namespace {

// A colourful picture with smooth areas and sharp edges, so quantisation and dithering both matter.
QImage Photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x ^ y) * 7 + (x * y) % 97) & 0xFF));
    return image;
}

// Sends the whole input on stdin and closes the channel so the tool sees end of input, then waits
// up to 60 s. It returns the tool's stdout, or an empty array when the exit code is nonzero;
// callers treat empty as failure.
QByteArray Run(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// Both tools must be on PATH; the tests that need them skip otherwise.
bool HaveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty();
}

// A file made by cjpeg from a BMP of the picture, with extra cjpeg switches.
QByteArray CJpeg(const QImage& image, const QStringList& switches)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // The picture is converted to 24-bit RGB first, so the BMP handed to cjpeg carries no alpha
    // channel.
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return Run(QStringLiteral("cjpeg"), switches, bmp);
}

// Palette and every pixel of our quantised decode equal djpeg's with the same settings.
void ExpectSameAsDjpeg(const QByteArray& jpeg)
{
    QImage ours;
    QString error;
    ASSERT_TRUE(Jpeg::Decode(jpeg, Jpeg::DecodeMode::Quantised, &ours, &error)) << error.toStdString();
    // These djpeg switches ask for 256 colours, Floyd–Steinberg dithering and the integer DCT,
    // which the Quantised decode must reproduce.
    const QByteArray bmp = Run(QStringLiteral("djpeg"), {"-colors", "256", "-dither", "fs", "-dct", "int", "-bmp"}, jpeg);
    QImage theirs;
    ASSERT_TRUE(theirs.loadFromData(bmp, "BMP"));
    ASSERT_EQ(ours.format(), QImage::Format_Indexed8);
    ASSERT_EQ(ours.size(), theirs.size());
    ASSERT_EQ(theirs.format(), QImage::Format_Indexed8);
    ASSERT_LE(ours.colorCount(), 256);
    // djpeg's palette may hold more entries than ours, so only its first ours.colorCount() entries
    // are compared.
    EXPECT_EQ(ours.colorTable(), theirs.colorTable().mid(0, ours.colorCount()));
    int differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            differing += ours.pixelIndex(x, y) != theirs.pixelIndex(x, y);
    // Any single pixel with a different palette index fails the test: the match must be exact.
    EXPECT_EQ(differing, 0);
}

TEST(Jpeg, QuantisedDecodeEqualsDjpeg)
{
    if (!HaveTools())
        GTEST_SKIP() << "djpeg/cjpeg not installed";
    const QImage photo = Photo(67, 45);
    QString error;
    const struct { const char* name; QByteArray file; } cases[] = {
        {"our quality-100 encode", Jpeg::Encode(photo, 100, &error)},
        {"cjpeg 4:2:0 quality 75", CJpeg(photo, {})},
        {"cjpeg 4:4:4", CJpeg(photo, {"-sample", "1x1"})},
        {"cjpeg progressive", CJpeg(photo, {"-progressive"})},
        {"cjpeg grayscale", CJpeg(photo, {"-grayscale"})},
        {"cjpeg restart markers", CJpeg(photo, {"-restart", "1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file means the encode failed, or cjpeg exited nonzero and Run returned nothing.
        ASSERT_FALSE(c.file.isEmpty());
        ExpectSameAsDjpeg(c.file);
    }
}

TEST(Jpeg, GrayscaleQuantisedHasGreyPalette)
{
    if (!HaveTools())
        GTEST_SKIP() << "cjpeg not installed";
    QImage image;
    // A grayscale file decoded in Texture mode must give a palette of pure greys, with R = G = B
    // in every entry.
    ASSERT_TRUE(Jpeg::Decode(CJpeg(Photo(20, 10), {"-grayscale"}), Jpeg::DecodeMode::Texture, &image, nullptr));
    for (QRgb c : image.colorTable())
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
}

TEST(Jpeg, EncodesBaselineColourAtQuality100)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            photo.setPixel(x, y, qRgb(x * 6, y * 8, 255 - x * 3));
    QString error;
    const QByteArray file = Jpeg::Encode(photo, 100, &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    // 0xFFC0 starts a baseline frame and 0xFFC2 a progressive one.
    const qsizetype sof = file.indexOf(QByteArray::fromHex("ffc0"));
    ASSERT_GT(sof, 0) << "no baseline frame";
    EXPECT_EQ(file.indexOf(QByteArray::fromHex("ffc2")), -1) << "progressive frame";
    // The frame header is marker (2 bytes), length (2), precision (1), height (2) and width (2),
    // so byte 9 holds the component count: 3 for colour.
    EXPECT_EQ(uchar(file[sof + 9]), 3) << "components";
    // Quality 100 uses all-ones quantisation tables.
    const qsizetype dqt = file.indexOf(QByteArray::fromHex("ffdb"));
    ASSERT_GT(dqt, 0);
    // The DQT segment is marker (2 bytes), length (2) and precision/table id (1), so the 64 table
    // values start at byte 5.
    EXPECT_EQ(file.mid(dqt + 5, 64), QByteArray(64, '\x01'));

    QImage back;
    ASSERT_TRUE(Jpeg::Decode(file, Jpeg::DecodeMode::FullColour, &back, &error));
    EXPECT_EQ(back.format(), QImage::Format_RGB888);
    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb a = photo.pixel(x, y), b = back.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    // A colour round trip through the quality-100 encode and the full-colour decode may drift by
    // at most 6 in any channel of any pixel.
    EXPECT_LE(worst, 6);
}

// A solid-colour CMYK file with the Adobe marker, inks stored inverted as Adobe writes them.
QByteArray AdobeCmyk(int c, int m, int y, int k)
{
    // Writes a 16 x 8 picture with libjpeg directly, with every row the same. For CMYK input,
    // libjpeg's defaults write the Adobe marker.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(16 * 4);
    for (int x = 0; x < 16; ++x) {
        // Each ink is stored as 255 minus its value. Red (c 0, m 255, y 255, k 0) is therefore
        // stored as 255, 0, 0, 255.
        row[4 * x] = uchar(255 - c); row[4 * x + 1] = uchar(255 - m); row[4 * x + 2] = uchar(255 - y); row[4 * x + 3] = uchar(255 - k);
    }
    // Writes the same row once per scanline until all 8 are done.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    // jpeg_mem_dest allocated the output buffer with malloc, so it is copied into the QByteArray
    // first and then freed.
    std::free(buffer);
    return out;
}

TEST(Jpeg, DecodesAdobeCmyk)
{
    // Red means no cyan, full magenta and yellow, and no black. The full-colour decode must land
    // within 5 of pure red, while the quantised decode gets the looser bound of 200 for red, since
    // its nearest palette entry may sit further away.
    const QByteArray red = AdobeCmyk(0, 255, 255, 0);
    QImage full, quantised;
    ASSERT_TRUE(Jpeg::Decode(red, Jpeg::DecodeMode::FullColour, &full, nullptr));
    const QRgb p = full.pixel(8, 4);
    EXPECT_GE(qRed(p), 250);
    EXPECT_LE(qGreen(p), 5);
    EXPECT_LE(qBlue(p), 5);
    ASSERT_TRUE(Jpeg::Decode(red, Jpeg::DecodeMode::Quantised, &quantised, nullptr));
    EXPECT_EQ(quantised.format(), QImage::Format_Indexed8);
    EXPECT_GE(qRed(quantised.pixel(8, 4)), 200);
}

TEST(Jpeg, RefusesCorruptAndOversizedFiles)
{
    QString error;
    const QByteArray good = Jpeg::Encode(Photo(16, 16), 90, &error);
    QByteArray huge = good;
    const qsizetype sof = huge.indexOf(QByteArray::fromHex("ffc0"));
    // Height is at bytes 5 and 6 after the marker and width at bytes 7 and 8, both big-endian;
    // 0xFDE8 is 65000.
    huge.replace(sof + 5, 4, QByteArray::fromHex("fde8fde8"));   // 65000 x 65000
    const struct { const char* name; QByteArray file; } cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("GIF89a and more bytes")},
        {"header cut", good.left(sof + 4)},
        {"oversized", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto mode : {Jpeg::DecodeMode::Quantised, Jpeg::DecodeMode::FullColour}) {
            QImage image;
            error.clear();
            EXPECT_FALSE(Jpeg::Decode(c.file, mode, &image, &error));
            EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot decode JPEG file: "))) << error.toStdString();
            // The prefix is 25 characters, so a size above 26 demands a cause of at least two
            // characters after it.
            EXPECT_GT(error.size(), 26);
        }
    }
}

// The file with its frame header saying width x height (the data stays that of the small picture).
QByteArray Resized(QByteArray jpeg, int width, int height)
{
    // Patches the first frame header found, baseline before progressive. The height goes before
    // the width, each as a big-endian 16-bit value.
    for (const char* sof : {"\xff\xc0", "\xff\xc2"}) {
        const qsizetype at = jpeg.indexOf(QByteArray(sof, 2));
        if (at >= 0) {
            const char size[4] = {char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF)};
            jpeg.replace(at + 5, 4, QByteArray(size, 4));
            break;
        }
    }
    return jpeg;
}

// A comment segment of n bytes put after the start marker (it only makes the file longer).
QByteArray WithComment(const QByteArray& jpeg, int n)
{
    QByteArray segment("\xff\xfe", 2);
    // The length field counts itself, so it is n + 2. With n at 65000 this still fits in 16 bits.
    segment.append(char((n + 2) >> 8)).append(char((n + 2) & 0xFF)).append(QByteArray(n, 'x'));
    // The segment goes straight after the two-byte start-of-image marker.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

TEST(Jpeg, DamagedFilesAreRefused)
{
    // A picture with missing or corrupt scan data is refused, never handed back with grey or repeated parts.
    const QByteArray good = Jpeg::Encode(Photo(64, 64), 90, nullptr);
    const qsizetype middle = good.size() / 2;
    const struct { const char* name; QByteArray file; } cases[] = {
        {"cut inside its scan data", good.left(good.size() - 200)},
        {"cut before its end marker", good.left(good.size() - 2)},
        {"a marker inside its scan data", good.left(middle) + QByteArray("\xff\xd9", 2) + good.mid(middle + 2)},
        {"a header promising far more pixels than its data holds", Resized(good, 8000, 8000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto mode : {Jpeg::DecodeMode::Quantised, Jpeg::DecodeMode::FullColour}) {
            QImage image;
            QString error;
            EXPECT_FALSE(Jpeg::Decode(c.file, mode, &image, &error));
            EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot decode JPEG file: "))) << error.toStdString();
            EXPECT_TRUE(image.isNull());
        }
    }
    QImage whole;
    // The undamaged file must still decode, which shows each refusal comes from the damage.
    EXPECT_TRUE(Jpeg::Decode(good, Jpeg::DecodeMode::Quantised, &whole, nullptr));
}

TEST(Jpeg, DecoderMemoryIsLimited)
{
    if (!HaveTools())
        GTEST_SKIP() << "cjpeg not installed";
    // Progressive 4:4:4 at 8000 x 8000 (under the pixel cap, and with data enough for it): libjpeg's
    // whole-picture coefficient buffers alone would take 384 MB.
    const QByteArray small = CJpeg(Photo(16, 16), {"-progressive", "-sample", "1x1"});
    ASSERT_FALSE(small.isEmpty());
    // The comment adds some 65 KB to the file without touching the image data.
    const QByteArray big = WithComment(Resized(small, 8000, 8000), 65000);
    QImage image;
    QString error;
    EXPECT_FALSE(Jpeg::Decode(big, Jpeg::DecodeMode::FullColour, &image, &error));
    // Either a message mentioning memory or libjpeg's "Backing store" message counts as the limit
    // being hit.
    EXPECT_TRUE(error.contains(QStringLiteral("memory"), Qt::CaseInsensitive)
                || error.contains(QStringLiteral("Backing store"))) << error.toStdString();
}

} // namespace
