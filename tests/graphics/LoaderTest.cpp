// Tests of the picture loader: each extension to its kind, conversions to bitmaps, and errors.
#include "BmpBuilder.h"
#include "PictureFiles.h"
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/PictureLoader.h"
#include "platform/Screen.h"
#include "support/TestSupport.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder. Write stores bytes there under a name whose extension
// picks the loader's branch, and returns the path.
class Loader : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // Encodes the image into memory through Qt's writer for the named format.
    static QByteArray Encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    QTemporaryDir m_dir;
};

TEST_F(Loader, BmpStaysABitmapWithItsBytes)
{
    const QByteArray bmp = bmpbuilder::Build({5, 3, 4, 40, 0, {}});
    TPicture picture;
    QString error;
    // The upper-case extension still routes to the BMP reader, and the loaded bitmap gives back
    // the file's bytes unchanged.
    ASSERT_TRUE(PictureLoader::LoadFile(Write("Logo.BMP", bmp), &picture, &error)) << error.toStdString();
    ASSERT_NE(picture.Bitmap(), nullptr);
    EXPECT_EQ(picture.Bitmap()->SaveToBmp(), bmp);
}

TEST_F(Loader, JpegBecomesA256ColourBitmap)
{
    QImage photo(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            photo.setPixel(x, y, qRgb(x * 8, y * 12, (x * y) & 0xFF));
    const QByteArray jpeg = Jpeg::Encode(photo, 100, nullptr);
    // Three spellings and cases of the JPEG extension all go to the JPEG decoder, whose default
    // here yields an indexed image of at most 256 colours.
    for (const char* name : {"a.jpg", "b.JIF", "c.Jpeg"}) {
        SCOPED_TRACE(name);
        TPicture picture;
        ASSERT_TRUE(PictureLoader::LoadFile(Write(name, jpeg), &picture, nullptr));
        ASSERT_NE(picture.Bitmap(), nullptr);
        EXPECT_EQ(picture.Bitmap()->Image().format(), QImage::Format_Indexed8);
        EXPECT_LE(picture.Bitmap()->Image().colorCount(), 256);
    }
    TPicture full;
    PictureLoader::Options options;
    // Asking for full colour gives an RGB888 bitmap instead.
    options.jpeg = Jpeg::DecodeMode::FullColour;
    ASSERT_TRUE(PictureLoader::LoadFile(Write("d.jpg", jpeg), &full, nullptr, options));
    EXPECT_EQ(full.Bitmap()->Image().format(), QImage::Format_RGB888);
}

TEST_F(Loader, IconBecomesABitmapOverWhite)
{
    const QByteArray ico = bmpbuilder::IconFile({bmpbuilder::IconImage(32, 32, 2, 1)}, {32}, {32});
    TPicture picture;
    ASSERT_TRUE(PictureLoader::LoadFile(Write("x.ico", ico), &picture, nullptr));
    ASSERT_NE(picture.Bitmap(), nullptr);
    EXPECT_EQ(picture.Width(), 32);
    // The masked pixel (2, 1) comes out white, because the icon is flattened over white, while its
    // neighbour (3, 1) keeps its colour.
    EXPECT_EQ(picture.Bitmap()->Image().pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(picture.Bitmap()->Image().pixel(3, 1), bmpbuilder::kColours[bmpbuilder::Index(3, 1, 32)]);

    PictureLoader::Options keep;
    // With iconsAsBitmaps off, the icon stays an icon and writes its file back byte for byte.
    keep.iconsAsBitmaps = false;
    ASSERT_TRUE(PictureLoader::LoadFile(Write("y.ICO", ico), &picture, nullptr, keep));
    EXPECT_NE(picture.Icon(), nullptr);
    EXPECT_EQ(picture.Graphic()->SaveData(), ico);
}

TEST_F(Loader, MetafilesStayMetafiles)
{
    TPicture picture;
    // The reported size must equal the two numbers given to PlaceableWmf.
    ASSERT_TRUE(PictureLoader::LoadFile(Write("m.WMF", picturefiles::PlaceableWmf(96, 48)), &picture, nullptr));
    ASSERT_NE(picture.Metafile(), nullptr);
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(96, 48));
    ASSERT_TRUE(PictureLoader::LoadFile(Write("m.emf", picturefiles::Emf()), &picture, nullptr));
    EXPECT_TRUE(picture.Metafile()->Enhanced());
}

TEST_F(Loader, OtherFormatsBecomeBitmaps)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(qRgba(0, 128, 0, 255));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    // Qt writes no GIF: a 6 x 4 green GIF with its top-left pixel transparent.
    const QByteArray gif = QByteArray::fromHex("47494638396106000400f0000000800000000021f90401000001002c0000000006000400"
                                               "0002050c8ea97b05003b");
    // TIFF is tried under both extensions. Every file must give a 6 x 4 bitmap, green inside, with
    // its transparent corner turned white.
    const struct { const char* name; QByteArray bytes; } files[] = {
        {"p.png", Encoded(image, "png")}, {"p.GIF", gif}, {"p.tif", Encoded(image, "tiff")}, {"p.tiff", Encoded(image, "tiff")}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        TPicture picture;
        QString error;
        ASSERT_TRUE(PictureLoader::LoadFile(Write(file.name, file.bytes), &picture, &error)) << error.toStdString();
        ASSERT_NE(picture.Bitmap(), nullptr);
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(6, 4));
        EXPECT_EQ(picture.Bitmap()->Image().pixel(3, 2), qRgb(0, 128, 0));
        EXPECT_EQ(picture.Bitmap()->Image().pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST_F(Loader, SvgIsRenderedAtScreenResolution)
{
    // The SVG is 48 x 24 with its left half red, so (5, 5) is red and (40, 5) is the white
    // background.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='24'>"
                           "<rect x='0' y='0' width='24' height='24' fill='#ff0000'/></svg>";
    const QString path = Write("s.svg", svg);
    TPicture picture;
    ASSERT_TRUE(PictureLoader::LoadFile(path, &picture, nullptr));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(48, 24));
    EXPECT_EQ(picture.Bitmap()->Image().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(picture.Bitmap()->Image().pixel(40, 5), qRgb(255, 255, 255));
    // At 120 pixels per inch the size grows by 120/96: 48 becomes 60 and 24 becomes 30. The
    // setting is put back with 0 right after the load, before the sizes are checked.
    Screen::SetPixelsPerInch(120);
    ASSERT_TRUE(PictureLoader::LoadFile(path, &picture, nullptr));
    Screen::SetPixelsPerInch(0);
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(60, 30));
}

TEST_F(Loader, ErrorsCarryAMessageAndLeaveThePicture)
{
    const QByteArray bmp = bmpbuilder::Build({5, 3, 8, 40, 0, {}});
    const struct { const char* name; QString path; } cases[] = {
        {"missing file", m_dir.filePath("missing.bmp")},
        {"unknown extension", Write("notes.txt", "hello")},
        {"no extension", Write("picture", bmp)},
        {"corrupt BMP", Write("bad.bmp", bmp.left(20))},
        {"corrupt JPEG", Write("bad.jpg", "\xff\xd8\xff\xe0 not really")},
        {"corrupt icon", Write("bad.ico", "\0\0\1\0")},
        {"text as metafile", Write("bad.wmf", "not a metafile at all, just text")},
        {"corrupt PNG", Write("bad.png", "\x89PNG\r\n\x1a\n")},
        {"PNG cut off", Write("cut.png", Encoded(QImage(QSize(30, 20), QImage::Format_RGB32), "PNG").chopped(12))},
        {"PNG chunk longer than the file", Write("long.png", QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000000800000006040300000000"
                                                                             "7e4f48ce74455874"))},
        {"corrupt SVG", Write("bad.svg", "<svg")},
    };
    TPicture picture;
    // A good bitmap is loaded first, so each failure can be checked to leave it untouched.
    ASSERT_TRUE(PictureLoader::LoadFile(Write("good.bmp", bmp), &picture, nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(PictureLoader::LoadFile(c.path, &picture, &error));
        EXPECT_FALSE(error.isEmpty());
        // After every failed load, the picture still writes back the good file's bytes.
        EXPECT_EQ(picture.Bitmap()->SaveToBmp(), bmp);
    }
}

TEST_F(Loader, PicturesFarLargerThanTheirDataAreRefused)
{
    // GIF files of a few dozen bytes whose canvas is some 24838 x 2100 pixels (the third 20480 x 1040): 50 megapixels, seconds to
    // decode and store. The second reports the size of its empty frame, not of the canvas it decodes.
    const QByteArray files[] = {
        QByteArray::fromHex("47394608493806610000f20000ff0000cc00339900666600993300cc0000ff0000ffff000021f904000000"
                            "00002c6a7065000000000800060000031a4eba1008fec82987bd96e8ad8bff5e02003b"),
        QByteArray::fromHex("47394608493806610000f20000ff0000cc00339900666600993300cc0000ff0000ffff000021f90400100000002c00000200000000080002003b"),
        // From fuzzing: no signature, a 20480 x 1040 logical screen and no frame size; refused from the header
        // now, where it once had the reader fill an 85 MB canvas first.
        QByteArray::fromHex("000000002600005010040000002c00000000000249454e00ac53f7ff2c000000000002490000"),
    };
    // Each file goes through LoadBytes with the extension "gif". It must be refused with a message
    // starting "Picture " and leave the picture empty.
    for (const QByteArray& gif : files) {
        TPicture picture;
        QString error;
        EXPECT_FALSE(PictureLoader::LoadBytes(gif, QStringLiteral("gif"), &picture, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Picture "))) << error.toStdString();
        EXPECT_TRUE(picture.Empty());
    }
}

TEST_F(Loader, OnlyRegularFilesAreOpened)
{
    // Paths a document may name that are no picture file: a folder, a pipe (opening it would wait for a
    // writer) and an endless device. Each is refused at once.
    const QString folder = m_dir.filePath("folder.bmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = m_dir.filePath("pipe.wmf");
    // Creates a named pipe readable and writable by the owner only.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = m_dir.filePath("zero.bmp");
    // A symbolic link to /dev/zero whose .bmp name would send it to the BMP reader by extension
    // alone.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& path : {folder, pipe, device}) {
        SCOPED_TRACE(path.toStdString());
        TPicture picture;
        QString error;
        EXPECT_FALSE(PictureLoader::LoadFile(path, &picture, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(picture.Empty());
    }
}

} // namespace
