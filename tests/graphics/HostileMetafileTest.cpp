// Tests of metafiles built to hurt: bitmap records promising more than they hold, records cut at the buffer's end, region frames, the playback budget, damaged files on load.
#include "EmfBuilder.h"
#include "GuardedBytes.h"
#include "HostileMetafiles.h"
#include "WmfBuilder.h"
#include "graphics/EmfPlayer.h"
#include "graphics/Metafile.h"
#include "graphics/MetafileState.h"
#include "graphics/WmfPlayer.h"
#include "platform/Screen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kBlue = 0xFF0000FF;
const QRect kInch(0, 0, 2540, 2540);   // an enhanced metafile frame of 96 x 96 pixels
constexpr std::uint32_t kSrcCopy = 0x00CC0020;

// Writes a crafted file into the folder named by KESTRION_METAFILE_SEEDS (fuzz corpus, export checks).
void KeepSeed(const QString& name, const QByteArray& bytes, bool enhanced)
{
    const QString folder = qEnvironmentVariable("KESTRION_METAFILE_SEEDS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/") + name + (enhanced ? QStringLiteral(".emf") : QStringLiteral(".wmf")));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

struct Played {
    QImage image;
    bool whole = false;
    QString error;
};

Played Play(const QByteArray& bytes, bool enhanced, QSize size = QSize(96, 96), const PlaybackBudget& budget = {})
{
    Played out;
    out.image = QImage(size, QImage::Format_ARGB32);
    out.image.fill(Qt::white);
    QPainter painter(&out.image);
    const QRectF target(QPointF(0, 0), size);
    out.whole = enhanced ? EmfPlayer::Play(painter, bytes, target, &out.error, budget)
                         : WmfPlayer::Play(painter, bytes, target, &out.error, budget);
    return out;
}

void Dword(QByteArray& b, std::int64_t v) { WmfBuilder::appendDword(b, std::uint32_t(v)); }

// A BITMAPINFOHEADER (header size as given) and a colour table; compressed bits give their size.
QByteArray DibInfo(int width, int height, int bpp, int compression, int colorsUsed, const QVector<QRgb>& colours,
                   int headerSize = 40, int sizeImage = 0)
{
    QByteArray b;
    for (std::int64_t v : {std::int64_t(headerSize), std::int64_t(width), std::int64_t(height)})
        Dword(b, v);
    WmfBuilder::appendWord(b, 1);
    WmfBuilder::appendWord(b, std::uint16_t(bpp));
    for (std::int64_t v : {std::int64_t(compression), std::int64_t(sizeImage), std::int64_t(0), std::int64_t(0),
                           std::int64_t(colorsUsed), std::int64_t(0)})
        Dword(b, v);
    for (QRgb c : colours)
        Dword(b, c & 0xFFFFFF);
    return b;
}

// Run-length (RLE8) rows of one run of `index` each, with or without the end-of-bitmap code.
QByteArray Rle8(int width, int height, int index, bool endCode)
{
    QByteArray b;
    for (int y = 0; y < height; ++y)
        b.append(char(width)).append(char(index)).append('\0').append('\0');
    if (endCode)
        b.append('\0').append('\1');
    return b;
}

// A bitmap record's picture: info block, bits, and what the left half shows once played.
struct BitmapCase {
    const char* name;
    QByteArray info;
    QByteArray bits;
    QRgb shows;                 // white: the record was refused
    std::int64_t cbBmi = -1;    // enhanced form only: a claimed info size (-1: the true one)
    std::int64_t offBits = -1;  // enhanced form only: a claimed bits offset (-1: the true one)
};

QList<BitmapCase> BitmapCases()
{
    const QVector<QRgb> two{0xFF0000, 0x00FF00};
    const QByteArray rgb24(8 * 8 * 3, '\x40');
    return {
        {"sound 24-bit", DibInfo(8, 8, 24, 0, 0, {}), rgb24, qRgb(0x40, 0x40, 0x40)},
        {"sound run-length", DibInfo(8, 8, 8, 1, 2, two, 40, 34), Rle8(8, 8, 1, true), qRgb(0, 255, 0)},
        {"colour table shorter than its count", DibInfo(8, 8, 8, 0, 256, two), QByteArray(64, '\0'), kWhite},
        {"header size beyond the record", DibInfo(8, 8, 24, 0, 0, {}, 124), rgb24.left(100), kWhite},
        {"bits cut short", DibInfo(8, 8, 24, 0, 0, {}), rgb24.left(100), kWhite},
        {"unknown bit count", DibInfo(8, 8, 7, 0, 0, {}), rgb24, kWhite},
        {"run-length indices beyond the colour table", DibInfo(8, 8, 8, 1, 2, two, 40, 34), Rle8(8, 8, 200, true), kBlack},
        {"run-length data without its end code", DibInfo(8, 8, 8, 1, 2, two, 40, 32), Rle8(8, 8, 1, false), kWhite},
        {"run-length data promising too many pixels", DibInfo(30000, 500, 8, 1, 2, two, 40, 6), Rle8(1, 1, 1, true), kWhite},
        {"info size beyond the record", DibInfo(8, 8, 24, 0, 0, {}), rgb24, kWhite, 4000},
        {"bits offset beyond the record", DibInfo(8, 8, 24, 0, 0, {}), rgb24, kWhite, -1, 4000},
    };
}

// StretchDIBits of the case over the left half, then a blue rectangle over the right half.
QByteArray EmfWithBitmap(const BitmapCase& c)
{
    const std::int64_t at = 80;
    const std::int64_t cbBmi = c.cbBmi >= 0 ? c.cbBmi : c.info.size();
    const std::int64_t offBits = c.offBits >= 0 ? c.offBits : at + c.info.size();
    EmfBuilder b;
    b.record(81, {0, 0, 48, 96, 0, 0, 0, 0, 8, 8, at, cbBmi, offBits, c.bits.size(), 0, kSrcCopy, 48, 96}, c.info + c.bits);
    b.brush(1, 0x0000FF).select(1).nullPen().rectangle(48, 0, 97, 97);
    return b.bytes(kInch);
}

// The same as a Windows metafile's StretchDIB (a packed bitmap), where the claimed sizes do not exist.
QByteArray WmfWithBitmap(const BitmapCase& c)
{
    QByteArray p;
    WmfBuilder::appendDword(p, kSrcCopy);
    for (int w : {0, 8, 8, 0, 0, 96, 48, 0, 0})
        WmfBuilder::appendWord(p, std::uint16_t(w));
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(96, 96).raw(0x0F43, p + c.info + c.bits);
    b.pen(5, 0, 0).select(0).brush(0x0000FF).select(1).rectangle(48, 0, 97, 97);
    return b.bytes(QRect(0, 0, 96, 96), 96);
}

TEST(HostileMetafile, BitmapRecordsAreCheckedAgainstTheBytesTheyHold)
{
    for (const BitmapCase& c : BitmapCases()) {
        for (bool enhanced : {true, false}) {
            if (!enhanced && (c.cbBmi >= 0 || c.offBits >= 0))
                continue;
            SCOPED_TRACE(std::string(c.name) + (enhanced ? " (EMF)" : " (WMF)"));
            const GuardedBytes file(enhanced ? EmfWithBitmap(c) : WmfWithBitmap(c));
            const Played played = Play(file.bytes(), enhanced);
            EXPECT_TRUE(played.whole) << played.error.toStdString();    // the record is refused, not the file
            EXPECT_EQ(played.image.pixel(20, 40), c.shows);
            EXPECT_EQ(played.image.pixel(75, 40), kBlue);
        }
    }
}

TEST(HostileMetafile, OldBitmapsKeepTheDibPixelCap)
{
    // A device-dependent bitmap of 8192 x 2049 one-bit pixels: every byte is there, but it is over the cap.
    const int width = 8192, height = 2049, widthBytes = width / 8;
    QByteArray p;
    WmfBuilder::appendDword(p, kSrcCopy);
    for (int w : {0, 0, height, width, 0, 0})
        WmfBuilder::appendWord(p, std::uint16_t(w));   // BitBlt: source corner, extent, destination corner
    for (int w : {0, width, height, widthBytes})
        WmfBuilder::appendWord(p, std::uint16_t(w));
    p.append(char(1)).append(char(1));
    WmfBuilder::appendDword(p, 0);
    p.append(QByteArray(std::size_t(widthBytes) * height, '\0'));
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(width, height).raw(0x0922, p);
    const Played played = Play(b.bytes(QRect(0, 0, 96, 96), 96), false);
    EXPECT_TRUE(played.whole);
    EXPECT_EQ(played.image.pixel(48, 48), kWhite);
}

TEST(HostileMetafile, ShortRecordsAtTheEndOfTheBytes)
{
    // Every record kind, zero-filled at every short size, as the last bytes there are: a read past its
    // end (by the players or by the record checks they call) faults at once.
    for (std::uint32_t type = 2; type <= 122; ++type) {
        if (type == 14)
            continue;   // the end-of-file record itself
        for (int size = 8; size <= 128; size += 4) {
            SCOPED_TRACE(testing::Message() << "EMF record " << type << ", " << size << " bytes");
            QByteArray emf = EmfBuilder().record(type, {}, QByteArray(size - 8, '\0')).bytes(kInch);
            emf.chop(20);   // no end-of-file record after it
            const GuardedBytes file(emf);
            EXPECT_FALSE(Play(file.bytes(), true).whole);
        }
    }
    for (int function = 1; function <= 0xFF; ++function) {
        for (int size = 6; size <= 64; size += 2) {
            SCOPED_TRACE(testing::Message() << "WMF record " << function << ", " << size << " bytes");
            QByteArray wmf = WmfBuilder().raw(std::uint16_t(function), QByteArray(size - 6, '\0')).bytes(QRect(0, 0, 96, 96), 96);
            wmf.chop(6);
            const GuardedBytes file(wmf);
            EXPECT_FALSE(Play(file.bytes(), false).whole);
        }
    }
}

// Two overlapping squares, (10..50) and (30..70), framed 2 units wide.
QByteArray FramedSquares(bool enhanced)
{
    if (enhanced) {
        const QByteArray region = hostile::RegionData({QRect(10, 10, 40, 40), QRect(30, 30, 40, 40)});
        EmfBuilder b;
        b.brush(1, 0x0000FF);
        b.record(72, {0, 0, 96, 96, region.size(), 1, 2, 2}, region);
        return b.bytes(kInch);
    }
    WmfBuilder b;
    b.setMapMode(8).setWindowExt(96, 96).brush(0x0000FF);
    b.raw(0x06FF, hostile::WmfRegion({QRect(10, 10, 40, 40), QRect(30, 30, 40, 40)}));
    b.record(0x0429, {1, 0, 2, 2});
    return b.bytes(QRect(0, 0, 96, 96), 96);
}

TEST(HostileMetafile, FrameRegionFramesTheOutlineOnly)
{
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "EMF" : "WMF");
        const Played played = Play(FramedSquares(enhanced), enhanced);
        ASSERT_TRUE(played.whole) << played.error.toStdString();
        const QImage& image = played.image;
        EXPECT_EQ(image.pixel(10, 20), kBlue);   // left edge of the first square
        EXPECT_EQ(image.pixel(11, 20), kBlue);
        EXPECT_EQ(image.pixel(12, 20), kWhite);
        EXPECT_EQ(image.pixel(69, 60), kBlue);   // right edge of the second square
        EXPECT_EQ(image.pixel(40, 49), kWhite);  // where the first square's edge lies inside the second
        EXPECT_EQ(image.pixel(49, 40), kWhite);
        EXPECT_EQ(image.pixel(40, 40), kWhite);
        EXPECT_EQ(image.pixel(5, 5), kWhite);
    }
}

TEST(HostileMetafile, CraftedFilesPlayWholeWithinTheBudget)
{
    // Files that once played for seconds or minutes: frames of many overlapping rectangles, a full object
    // table churned by deletes and creates. Near-linear playback ends them well inside the budget.
    for (const hostile::Named& f : hostile::All()) {
        KeepSeed(QString::fromLatin1(f.name), f.bytes, f.enhanced);
        if (QByteArray(f.name) == "full-cover")
            continue;   // plain work only a budget bounds (below)
        SCOPED_TRACE(f.name);
        const Played played = Play(f.bytes, f.enhanced, QSize(336, 192));
        EXPECT_TRUE(played.whole) << played.error.toStdString();
    }
}

TEST(HostileMetafile, PlaybackStopsAtItsBudgetAndSaysSo)
{
    // Four squares side by side; a budget of records lets the first ones draw and skips the rest.
    EmfBuilder b;
    b.brush(1, 0x0000FF).select(1).nullPen();
    for (int i = 0; i < 4; ++i)
        b.rectangle(24 * i, 0, 24 * i + 24, 96);
    const QByteArray emf = b.bytes(kInch);
    PlaybackBudget records;
    records.maxRecords = 6;   // header, brush, its selection, the pen, two squares
    const Played cut = Play(emf, true, QSize(96, 96), records);
    EXPECT_FALSE(cut.whole);
    EXPECT_TRUE(cut.error.contains(QStringLiteral("budget"))) << cut.error.toStdString();
    EXPECT_EQ(cut.image.pixel(36, 50), kBlue);
    EXPECT_EQ(cut.image.pixel(60, 50), kWhite);

    PlaybackBudget noTime;
    noTime.maxTime = std::chrono::milliseconds(0);
    const Played none = Play(hostile::EmfFullCoverRectangles(), true, QSize(336, 192), noTime);
    EXPECT_FALSE(none.whole);
    EXPECT_TRUE(none.error.contains(QStringLiteral("budget")));
    EXPECT_EQ(none.image.pixel(100, 100), kWhite);

    // A megabyte of full-picture fills is cut by the default budget rather than played for seconds.
    const Played heavy = Play(hostile::EmfFullCoverRectangles(), true, QSize(336, 192));
    EXPECT_TRUE(heavy.whole || heavy.error.contains(QStringLiteral("budget")));
}

TEST(HostileMetafile, ObjectTableTakesTheLowestFreeSlot)
{
    metafile::ObjectTable table;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.addAtLowestFree(metafile::LogPen{}), i);
    table.remove(3);
    table.remove(1);
    table.remove(1);   // already free
    EXPECT_EQ(table.get(1), nullptr);
    EXPECT_EQ(table.addAtLowestFree(metafile::LogBrush{}), 1);
    EXPECT_EQ(table.addAtLowestFree(metafile::LogBrush{}), 3);
    EXPECT_EQ(table.addAtLowestFree(metafile::LogBrush{}), 5);
    EXPECT_TRUE(table.put(9, metafile::LogFont{}));
    EXPECT_EQ(table.addAtLowestFree(metafile::LogPen{}), 6);   // the slots skipped by put are free
    EXPECT_NE(table.get(9), nullptr);
    EXPECT_FALSE(table.put(std::uint32_t(metafile::ObjectTable::kMaxObjects), metafile::LogPen{}));

    metafile::ObjectTable full;
    for (std::size_t i = 0; i < metafile::ObjectTable::kMaxObjects; ++i)
        full.addAtLowestFree(std::monostate{});
    EXPECT_EQ(full.addAtLowestFree(std::monostate{}), -1);
    full.remove(40000);
    EXPECT_EQ(full.addAtLowestFree(std::monostate{}), 40000);
    EXPECT_EQ(full.addAtLowestFree(std::monostate{}), -1);
}

TEST(HostileMetafile, DamagedFilesAreRefusedOnLoad)
{
    WmfBuilder w;
    w.brush(0x0000FF).select(0).rectangle(0, 0, 96, 96);
    const QByteArray wmf = w.bytes(QRect(0, 0, 96, 96), 96);
    EmfBuilder e;
    e.brush(1, 0x0000FF).select(1).rectangle(0, 0, 96, 96);
    const QByteArray emf = e.bytes(kInch);
    QByteArray wmfBadSize = wmf;
    wmfBadSize[wmf.size() - 20] = '\x7F';   // a record claiming more words than the file holds
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"WMF cut inside a record", wmf.left(wmf.size() - 10)},
        {"WMF without its end record", wmf.left(wmf.size() - 6)},
        {"WMF record larger than the file", wmfBadSize},
        {"EMF cut inside a record", emf.left(emf.size() - 30)},
        {"EMF without its end record", emf.left(emf.size() - 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        QString error;
        EXPECT_FALSE(metafile.LoadFromBytes(c.bytes, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Damaged metafile: "))) << error.toStdString();
        EXPECT_TRUE(metafile.Empty());
    }
    TMetafile whole;
    EXPECT_TRUE(whole.LoadFromBytes(wmf, nullptr));
    EXPECT_TRUE(whole.LoadFromBytes(emf, nullptr));
}

TEST(HostileMetafile, SizeIsCheckedAfterScalingToTheScreen)
{
    // 7000 x 7000 units at 96 per inch: 49 million pixels at 96 ppi, four times that on a 192 ppi screen.
    const QByteArray big = WmfBuilder().bytes(QRect(0, 0, 7000, 7000), 96);
    TMetafile metafile;
    EXPECT_TRUE(metafile.LoadFromBytes(big, nullptr));
    EXPECT_EQ(metafile.Width(), 7000);
    Screen::SetPixelsPerInch(192);
    TMetafile scaled;
    QString error;
    EXPECT_FALSE(scaled.LoadFromBytes(big, &error));
    EXPECT_FALSE(error.isEmpty());
    Screen::SetPixelsPerInch(0);
}

} // namespace
