// Bitmap decoding for the metafile players: direct for plain 1/4/8/24/32-bit DIBs, through Qt's BMP reader otherwise.
#include "MetafileDib.h"

#include "MetafileReader.h"
#include "graphics/BmpFile.h"
#include "graphics/Jpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>

namespace metafile {
namespace {

// Values of the compression field that this decoder recognises.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiJpeg = 4;
constexpr std::uint32_t kBiPng = 5;

// Header fields in one form for both the 12-byte core header and the 40-byte-or-longer info
// header.
struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative = top-down
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t colorsUsed = 0;
    // True for the 12-byte core header, whose colour table uses 3-byte entries and which has no
    // compression or colour-count fields.
    bool core = false;
};

std::optional<DibHeader> ReadHeader(MetafileReader& r)
{
    DibHeader h;
    h.headerSize = r.u32(0);
    // Core headers store a 16-bit width and height at offsets 4 and 6 and the bit count at 10.
    // Info headers store 32-bit values at 4 and 8, the bit count at 14, compression at 16, image
    // size at 20 and colours used at 32.
    if (h.headerSize == 12) {
        h.core = true;
        h.width = r.u16(4);
        h.height = r.i16(6);
        h.bitCount = r.u16(10);
    } else if (h.headerSize >= 40 && h.headerSize <= r.size()) {
        h.width = r.i32(4);
        h.height = r.i32(8);
        h.bitCount = r.u16(14);
        h.compression = r.u32(16);
        h.sizeImage = r.u32(20);
        h.colorsUsed = r.u32(32);
    } else {
        return std::nullopt;
    }
    // Rejects zero or negative widths and zero heights. Height is checked by absolute value
    // because a negative height means top-down rows.
    if (!r.ok() || h.width <= 0 || h.height == 0 || h.width > kMaxDibSide || std::abs(std::int64_t(h.height)) > kMaxDibSide)
        return std::nullopt;
    if (std::int64_t(h.width) * std::abs(std::int64_t(h.height)) > kMaxDibPixels)
        return std::nullopt;
    return h;
}

int PaletteSize(const DibHeader& h)
{
    // Indexed bitmaps get a full 2^bitCount table unless colorsUsed names a smaller one; for
    // example, 8-bit with colorsUsed 0 gives 256. Deeper bitmaps keep an optional table of at most
    // 256 entries.
    if (h.bitCount <= 8) {
        const std::uint32_t full = 1u << h.bitCount;
        return int(h.colorsUsed == 0 || h.colorsUsed > full ? full : h.colorsUsed);
    }
    return int(std::min<std::uint32_t>(h.colorsUsed, 256));
}

// The colour table as RGB values; palette-index tables go through the selected palette.
std::optional<QVector<QRgb>> ReadColors(MetafileReader& r, std::size_t offset, int count, std::uint32_t usage,
                                        bool core, const DcState& dc)
{
    QVector<QRgb> colors;
    // With palette indices no table is read. Entry i is simply palette entry i of the selected
    // palette.
    if (usage == DibPalIndices) {
        for (int i = 0; i < count; ++i)
            colors.append(ColorFromRef(0x01000000u | std::uint32_t(i), dc).rgb());
        return colors;
    }
    // Entries are 16-bit palette indices, 3-byte triples for core headers, or 4-byte quads, each
    // stored blue, green, red.
    const std::size_t entry = usage == DibPalColors ? 2 : (core ? 3 : 4);
    if (!r.fits(offset, std::size_t(count), entry))
        return std::nullopt;
    colors.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = offset + std::size_t(i) * entry;
        if (usage == DibPalColors)
            colors.append(ColorFromRef(0x01000000u | r.u16(at), dc).rgb());
        else
            colors.append(qRgb(r.u8(at + 2), r.u8(at + 1), r.u8(at)));
    }
    return colors;
}

std::size_t Stride(const DibHeader& h)
{
    // Rows are padded to 32 bits. For example, width 10 at 24 bits is 240 bits, which rounds up to
    // 32 bytes.
    return ((std::size_t(h.width) * std::size_t(h.bitCount) + 31) / 32) * 4;
}

// Plain uncompressed DIBs, decoded row by row.
QImage DecodeDirect(const DibHeader& h, const QVector<QRgb>& colors, const char* bits, std::size_t bitsSize, bool keepAlpha)
{
    const int height = std::abs(h.height);
    const std::size_t stride = Stride(h);
    if (stride * std::size_t(height) > bitsSize)
        return {};
    const bool indexed = h.bitCount <= 8;
    if (indexed && colors.isEmpty())
        return {};
    QImage image(h.width, height, keepAlpha && h.bitCount == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        // A positive height means the rows are stored bottom-up, so output row y reads stored row
        // height - 1 - y.
        const auto* row = reinterpret_cast<const std::uint8_t*>(bits) + stride * std::size_t(h.height > 0 ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            if (indexed) {
                const int perByte = 8 / h.bitCount;
                // Pixels are packed most significant bits first. At 4 bits, x = 3 reads the low
                // nibble of byte 1; at 1 bit, x = 0 reads bit 7.
                const int shift = 8 - h.bitCount * (x % perByte + 1);
                const int index = (row[x / perByte] >> shift) & ((1 << h.bitCount) - 1);
                // An index past the table's end takes the table's last colour.
                out[x] = index < colors.size() ? colors[index] : colors.constLast();
            } else if (h.bitCount == 24) {
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            } else {
                const std::uint8_t a = keepAlpha ? row[4 * x + 3] : 0xFF;
                // Each colour channel is clamped to alpha so the premultiplied format's invariant
                // holds. Without keepAlpha the fourth byte is ignored and the pixel is opaque.
                out[x] = qRgba(std::min(row[4 * x + 2], a), std::min(row[4 * x + 1], a), std::min(row[4 * x], a), a);
            }
        }
    }
    return image;
}

// The bits Qt's reader is given: uncompressed rows in full, run-length data with its end code and a size
// that can describe the picture. Nothing when the record does not hold them.
std::optional<std::size_t> PixelBytes(const DibHeader& h, const char* bits, std::size_t bitsSize)
{
    if (h.compression == kBiRgb || h.compression == kBiBitfields) {
        const std::size_t need = Stride(h) * std::size_t(std::abs(h.height));
        if (need > bitsSize)
            return std::nullopt;
        return need;
    }
    if (h.compression != kBiRle8 && h.compression != kBiRle4)
        return std::nullopt;
    std::size_t pixelBytes = bitsSize;
    // A non-zero sizeImage smaller than the bits shortens the data handed to Qt.
    if (h.sizeImage != 0 && h.sizeImage < bitsSize)
        pixelBytes = h.sizeImage;
    const std::int64_t pixels = std::int64_t(h.width) * std::abs(std::int64_t(h.height));
    // The byte count must be able to describe the picture. For example, 1000 bytes can cover at
    // most 256000 pixels. The data is also refused when BmpFile::RunLengthEnds rejects it.
    if (pixels > std::int64_t(pixelBytes) * kMaxPixelsPerCompressedByte
        || !BmpFile::RunLengthEnds(bits, qint64(pixelBytes), h.compression == kBiRle4))
        return std::nullopt;
    return pixelBytes;
}

// Everything else (RLE, bit fields, 16-bit, core headers) goes through a BMP file built in memory. The
// header is copied with its colour count set to the table written here, so that Qt reads exactly that.
QImage DecodeThroughBmp(const DibHeader& h, MetafileReader& info, std::size_t tableOffset, const QVector<QRgb>& colors,
                        const char* bits, std::size_t bitsSize)
{
    const auto pixelBytes = PixelBytes(h, bits, bitsSize);
    if (!pixelBytes)
        return {};
    // The copied header includes the three masks when the table offset was moved past them.
    QByteArray header(info.data(), qsizetype(tableOffset));
    if (!h.core) {
        constexpr int kColorsUsed = 32;
        // Deeper bitmaps are given a colour count of 0 and no table.
        const std::uint32_t used = qToLittleEndian(std::uint32_t(h.bitCount <= 8 ? colors.size() : 0));
        header.replace(kColorsUsed, 4, reinterpret_cast<const char*>(&used), 4);
    }
    QByteArray table;
    for (QRgb c : colors) {
        // The table is rebuilt from the resolved RGB values, so Qt always reads direct colours
        // even when the record used palette indices.
        table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (!h.core)
            table.append('\0');
    }
    if (h.bitCount > 8)
        table.clear();
    QByteArray file;
    // The bits start after the 14-byte file header, the info header and the table. For example, a
    // 40-byte header with 16 four-byte entries puts them at 118.
    const std::uint32_t offset = std::uint32_t(14 + header.size() + table.size());
    file.append("BM", 2);
    const std::uint32_t total = offset + std::uint32_t(*pixelBytes);
    // File size, two reserved zero words, then the offset to the bits.
    const std::uint32_t fields[3] = {qToLittleEndian(total), 0, qToLittleEndian(offset)};
    file.append(reinterpret_cast<const char*>(&fields[0]), 4);
    file.append(reinterpret_cast<const char*>(&fields[1]), 4);
    file.append(reinterpret_cast<const char*>(&fields[2]), 4);
    file.append(header).append(table).append(bits, qsizetype(*pixelBytes));
    // Called before Qt decodes the file, and followed by BmpFile::CompleteColorTable on the
    // result.
    BmpFile::EnsureAllocationLimit();
    QImage image;
    image.loadFromData(file, "BMP");
    BmpFile::CompleteColorTable(&image);
    return image;
}

// JPEG bits through our own decoder (its size, memory and damage checks); PNG through Qt's, measured first.
QImage DecodeEmbeddedFile(const char* bits, std::size_t bitsSize, std::uint32_t compression)
{
    const QByteArray bytes = QByteArray::fromRawData(bits, qsizetype(bitsSize));
    QImage image;
    if (compression == kBiJpeg) {
        Jpeg::Decode(bytes, Jpeg::DecodeMode::FullColour, &image, nullptr, kMaxDibPixels);
        return image;
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, "png");
    // Reading the PNG's size does not decode it, so oversized images are refused before any pixels
    // are allocated.
    const QSize size = reader.size();
    if (!size.isValid() || std::int64_t(size.width()) * size.height() > kMaxDibPixels)
        return {};
    BmpFile::EnsureAllocationLimit();
    image = reader.read();
    BmpFile::CompleteColorTable(&image);
    return image;
}

} // namespace

QImage DecodeDib(const char* info, std::size_t infoSize, const char* bits, std::size_t bitsSize,
                 std::uint32_t usage, const DcState& dc, bool keepAlpha)
{
    MetafileReader r(info, infoSize);
    const auto header = ReadHeader(r);
    // Usage values beyond DibPalIndices are rejected.
    if (!header || usage > DibPalIndices)
        return {};
    const DibHeader& h = *header;
    // Embedded JPEG and PNG data skip the bit-count check and the colour table entirely.
    if (h.compression == kBiJpeg || h.compression == kBiPng)
        return DecodeEmbeddedFile(bits, bitsSize, h.compression);
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32)
        return {};
    std::size_t tableOffset = h.headerSize;
    // A 40-byte header with bit fields is followed by three 4-byte masks before the colour table.
    if (h.compression == kBiBitfields && h.headerSize == 40)
        tableOffset += 12;
    if (tableOffset > infoSize)
        return {};
    // The usage value only matters for indexed bitmaps. Deeper ones read any optional table as
    // plain RGB.
    const auto colors = ReadColors(r, tableOffset, PaletteSize(h), h.bitCount <= 8 ? usage : DibRgbColors, h.core, dc);
    if (!colors)
        return {};
    // Only uncompressed bitmaps at 1, 4, 8, 24 or 32 bits are decoded directly. Uncompressed
    // 16-bit bitmaps still go through the BMP route.
    if (h.compression == kBiRgb && h.bitCount != 16)
        return DecodeDirect(h, h.bitCount <= 8 ? *colors : QVector<QRgb>(), bits, bitsSize, keepAlpha);
    return DecodeThroughBmp(h, r, tableOffset, *colors, bits, bitsSize);
}

QImage DecodePackedDib(const char* data, std::size_t size, std::uint32_t usage, const DcState& dc)
{
    MetafileReader r(data, size);
    const auto header = ReadHeader(r);
    if (!header)
        return {};
    std::size_t tableBytes = 0;
    if (header->compression == kBiBitfields && header->headerSize == 40)
        tableBytes = 12;
    if (header->compression != kBiJpeg && header->compression != kBiPng) {
        // The pixel bits start after the header, the masks and a table whose entry size depends on
        // the usage. Palette-index usage stores no table.
        const std::size_t entry = usage == DibPalColors ? 2 : usage == DibPalIndices ? 0 : (header->core ? 3 : 4);
        tableBytes += std::size_t(PaletteSize(*header)) * entry;
    }
    const std::size_t infoSize = header->headerSize + tableBytes;
    if (infoSize > size)
        return {};
    return DecodeDib(data, infoSize, data + infoSize, size - infoSize, usage, dc);
}

QImage DecodeBitmap16(const char* data, std::size_t size, const DcState& dc)
{
    MetafileReader r(data, size);
    // The BITMAP16 fields are read at fixed offsets: width at 2, height at 4, bytes per row at 6,
    // planes at 8 and bits per pixel at 9. The pixel rows start at offset 14.
    const int width = r.i16(2);
    const int height = r.i16(4);
    const int widthBytes = r.i16(6);
    const int planes = r.u8(8);
    const int bitsPixel = r.u8(9);
    constexpr std::size_t kBitsOffset = 14;
    if (!r.ok() || width <= 0 || height <= 0 || widthBytes <= 0 || planes != 1
        || std::int64_t(width) * height > kMaxDibPixels)
        return {};
    if (bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32)
        return {};
    // The row width must cover width * bitsPixel bits, and all rows must fit in the record.
    if (std::int64_t(widthBytes) * 8 < std::int64_t(width) * bitsPixel || !r.fits(kBitsOffset, std::size_t(height), std::size_t(widthBytes)))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const QRgb fore = dc.textColor.rgb();
    const QRgb back = dc.bkColor.rgb();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(data) + kBitsOffset + std::size_t(y) * std::size_t(widthBytes);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bitsPixel == 1)
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? back : fore;
            else
                out[x] = qRgb(row[x * bitsPixel / 8 + 2], row[x * bitsPixel / 8 + 1], row[x * bitsPixel / 8]);
        }
    }
    return image;
}

} // namespace metafile
