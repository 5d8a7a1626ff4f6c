// Tests of the stored picture forms "Picture.Data" and "Image.Data": byte-identical round trips and malformed data.
#include "BmpBuilder.h"
#include "PictureFiles.h"
#include "WmfBuilder.h"
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/Metafile.h"
#include "graphics/Picture.h"
#include "graphics/WmfPlayer.h"
#include <QPainter>
#include <gtest/gtest.h>

using picturefiles::Counted;
using picturefiles::PictureData;

namespace {

// A one-entry 32 x 32 4-bit icon file. It follows the class name raw, with no Counted wrapper,
// unlike bitmaps and metafiles.
QByteArray SmallIcon()
{
    return bmpbuilder::IconFile({bmpbuilder::IconImage(32, 4, 0, 0)}, {32}, {4});
}

TEST(PictureData, UnchangedPicturesWriteBackTheirBytes)
{
    // Each case loads the stored form, checks the size, and expects SaveData to return the input
    // unchanged. The empty bitmap, with a zero count, reads as 0 x 0.
    const struct { const char* name; QByteArray data; QSize size; } cases[] = {
        {"4-bit bitmap", PictureData("TBitmap", Counted(bmpbuilder::Build({5, 3, 4, 40, 0, {}}))), {5, 3}},
        {"RLE8 bitmap", PictureData("TBitmap", Counted(bmpbuilder::Build({5, 3, 8, 40, 1, {}}))), {5, 3}},
        {"empty bitmap", PictureData("TBitmap", Counted({})), {0, 0}},
        {"placeable metafile", PictureData("TMetafile", Counted(picturefiles::PlaceableWmf(200, 100), 4)), {200, 100}},
        {"enhanced metafile", PictureData("TMetafile", Counted(picturefiles::Emf(), 4)), {100, 50}},
        {"icon", PictureData("TIcon", SmallIcon()), {32, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPicture picture;
        QString error;
        ASSERT_TRUE(picture.LoadData(c.data, &error)) << error.toStdString();
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size);
        EXPECT_EQ(picture.SaveData(), c.data);
        // A copy must write back the same bytes as the picture it was copied from.
        const TPicture copy = picture;
        EXPECT_EQ(copy.SaveData(), c.data);
    }
}

TEST(PictureData, KindsAreKeptApart)
{
    TPicture picture;
    // One class name, TMetafile, holds both enhanced and Windows metafiles; Enhanced tells them
    // apart. Loading a metafile leaves no bitmap behind.
    ASSERT_TRUE(picture.LoadData(PictureData("TMetafile", Counted(picturefiles::Emf(), 4)), nullptr));
    ASSERT_NE(picture.Metafile(), nullptr);
    EXPECT_TRUE(picture.Metafile()->Enhanced());
    EXPECT_EQ(picture.Bitmap(), nullptr);
    ASSERT_TRUE(picture.LoadData(PictureData("TMetafile", Counted(picturefiles::PlaceableWmf(10, 10), 4)), nullptr));
    EXPECT_FALSE(picture.Metafile()->Enhanced());
}

// Stored data holding a plain Windows metafile is written back as the placeable metafile it reads as.
TEST(PictureData, PlainMetafileIsStoredPlaceable)
{
    WmfBuilder b;
    b.setMapMode(8).setWindowOrg(0, 0).setWindowExt(200, 100).brush(0x0000FF).select(0).rectangle(0, 0, 100, 50);
    // bytes() with no box gives the plain metafile, with no placeable header.
    const QByteArray plain = b.bytes();
    TPicture picture;
    QString error;
    ASSERT_TRUE(picture.LoadData(PictureData("TMetafile", Counted(plain, 4)), &error)) << error.toStdString();
    ASSERT_NE(picture.Metafile(), nullptr);
    const QByteArray stored = picture.SaveData();
    // After loading, the held bytes are placeable and end with the plain file, so a header has
    // been put in front of it.
    ASSERT_TRUE(WmfPlayer::IsPlaceable(picture.Metafile()->Bytes()));
    EXPECT_TRUE(picture.Metafile()->Bytes().endsWith(plain));
    TPicture reread;
    ASSERT_TRUE(reread.LoadData(stored, &error)) << error.toStdString();
    // Reading the stored form back and saving it again changes nothing.
    EXPECT_EQ(reread.SaveData(), stored);
    EXPECT_EQ(QSize(reread.Width(), reread.Height()), QSize(picture.Width(), picture.Height()));
}

TEST(PictureData, ImageDataRoundTripAndRewrite)
{
    const QByteArray data = Counted(bmpbuilder::Build({5, 3, 8, 40, 0, {}}));
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadData(data, nullptr));
    EXPECT_EQ(bitmap.SaveData(), data);

    // A changed bitmap is written afresh: count + an 8-bit BMP with the same palette and pixels.
    QImage image = bitmap.Image();
    // Setting palette index 3 at (0, 0) marks the bitmap as changed, so SaveData must produce new
    // bytes.
    image.setPixel(0, 0, 3);
    bitmap.SetImage(image);
    const QByteArray rewritten = bitmap.SaveData();
    EXPECT_NE(rewritten, data);
    TBitmap reread;
    ASSERT_TRUE(reread.LoadData(rewritten, nullptr));
    EXPECT_EQ(reread.Image(), image);
    EXPECT_EQ(reread.SaveData(), rewritten);
}

TEST(PictureData, UnknownClassLeavesPictureEmpty)
{
    TPicture picture;
    ASSERT_TRUE(picture.LoadData(PictureData("TBitmap", Counted(bmpbuilder::Build({5, 3, 8, 40, 0, {}}))), nullptr));
    QString error;
    // An unknown class name still loads successfully, but it empties the picture, and SaveData
    // then writes nothing.
    EXPECT_TRUE(picture.LoadData(PictureData("TJPEGImage", "whatever follows"), &error));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_TRUE(picture.SaveData().isEmpty());
}

TEST(PictureData, MalformedDataIsRefusedWithItsCauseAndChangesNothing)
{
    const QByteArray bmp = bmpbuilder::Build({5, 3, 8, 40, 0, {}});
    QByteArray huge = bmp;   // the same file claiming 70,000 x 70,000 pixels
    // In a BMP, width and height are little-endian dwords at bytes 18 and 22: the 14-byte file
    // header plus the 4-byte info-header size before them.
    for (const int at : {18, 22})
        for (int i = 0; i < 4; ++i)
            huge[at + i] = char((70000 >> (8 * i)) & 0xFF);
    const QString damaged = QStringLiteral("damaged picture data"), tooLarge = QStringLiteral("picture too large");
    const struct { const char* name; QByteArray data; QString cause; } cases[] = {
        {"nothing", QByteArray(), damaged},
        {"class name cut", QByteArray("\x07TBit"), damaged},
        {"bitmap length missing", PictureData("TBitmap", "\x10"), damaged},
        {"bitmap longer than data", PictureData("TBitmap", Counted(bmp).left(40)), damaged},
        {"bitmap not a BMP", PictureData("TBitmap", Counted("not a bitmap file at all")), damaged},
        {"bitmap too large", PictureData("TBitmap", Counted(huge)), tooLarge},
        {"metafile length below 4", PictureData("TMetafile", QByteArray::fromHex("02000000")), damaged},
        {"metafile not a metafile", PictureData("TMetafile", Counted("garbage bytes here", 4)), damaged},
        {"metafile too large", PictureData("TMetafile", Counted(picturefiles::PlaceableWmf(30000, 30000), 4)), tooLarge},
        {"icon not an icon", PictureData("TIcon", "garbage"), damaged},
    };
    TPicture picture;
    const QByteArray original = PictureData("TBitmap", Counted(bmp));
    // Every refused load must leave SaveData equal to this original.
    ASSERT_TRUE(picture.LoadData(original, nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(picture.LoadData(c.data, &error));
        EXPECT_EQ(error, c.cause);
        EXPECT_EQ(picture.SaveData(), original);
    }
    QString error;
    TBitmap bitmap;
    // TBitmap on its own reports the same cause for data that is not a BMP.
    EXPECT_FALSE(bitmap.LoadData(Counted("not a bitmap file at all"), &error));
    EXPECT_EQ(error, damaged);
}

TEST(PictureData, ChangesAreAnnouncedToTheOwnerOnly)
{
    int changes = 0;
    TPicture picture;
    // The callback counts notifications. A successful load fires it once, and clearing a copy does
    // not reach the original's callback. Assigning into the picture fires it, and a failed load
    // fires nothing.
    picture.SetOnChange([&] { ++changes; });
    ASSERT_TRUE(picture.LoadData(PictureData("TIcon", SmallIcon()), nullptr));
    EXPECT_EQ(changes, 1);
    TPicture copy = picture;
    copy.Clear();
    EXPECT_EQ(changes, 1);
    picture = copy;
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(picture.Empty());
    EXPECT_FALSE(picture.LoadData("\x05TIc", nullptr));
    EXPECT_EQ(changes, 2);
}

TEST(PictureData, MetafileDrawsThroughThePlayer)
{
    TPicture picture;
    ASSERT_TRUE(picture.LoadData(PictureData("TMetafile", Counted(picturefiles::PlaceableWmf(40, 20, 0x0000FF), 4)), nullptr));
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The 40 x 20 metafile is drawn into twice its size, and its filled centre must come out red.
    // The colour 0x0000FF is red in the Windows 0x00BBGGRR order.
    picture.Draw(painter, QRectF(0, 0, 80, 40));
    painter.end();
    EXPECT_EQ(image.pixel(40, 20), qRgb(255, 0, 0));
    // ToImage renders at the picture's own 40 x 20 size.
    EXPECT_EQ(picture.Graphic()->ToImage().size(), QSize(40, 20));
}

TEST(PictureData, EmptyPictureWritesNothing)
{
    // A default-constructed picture is empty and writes no bytes.
    EXPECT_TRUE(TPicture().SaveData().isEmpty());
    EXPECT_TRUE(TPicture().Empty());
}

} // namespace
