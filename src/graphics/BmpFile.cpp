// Reading and writing Windows BMP files: header checks in front of Qt's reader, and our own writer.
#include "graphics/BmpFile.h"
#include "graphics/ByteIO.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace BmpFile {
namespace {

// The core header (12 bytes) keeps 16-bit width and height at offsets 18 and 20 and the bit count
// at 24. Larger headers keep signed 32-bit width and height at 18 and 22 and the bit count at 28.
constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;
// Compression codes as stored at file offset 30.
constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;
// Most pixels a byte of run-length data is taken to describe (runs, line ends and skips).
constexpr qint64 kMaxRunLengthRatio = 4096;

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool KnownHeaderSize(quint32 size)
{
    switch (size) {
    case 12: case 40: case 64: case 108: case 124:
        return true;
    default:
        return false;
    }
}

bool KnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The pixel data must be there before pixels are allocated: uncompressed rows in full, and run-length
// data of a size that can plausibly describe the picture.
bool CheckPixelData(qint64 available, qint64 width, qint64 height, int bits, quint32 compression, QString* error)
{
    // Only the codes listed above pass; any other value is refused before decoding.
    const bool runLength = compression == kRle8 || compression == kRle4;
    if (!runLength && compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return Fail(error, QStringLiteral("Unsupported BMP compression %1").arg(compression));
    if (runLength) {
        // Each run-length byte is taken to cover at most 4096 pixels, so a 1000 x 1000 picture
        // needs at least 245 bytes of data.
        if (width * height > available * kMaxRunLengthRatio)
            return Fail(error, QStringLiteral("BMP run-length data too short for %1 x %2").arg(width).arg(height));
        return true;
    }
    // Every row except the last is padded to 4 bytes; the last needs only its pixel bytes. For
    // width 10 at 24 bits, rows are 32 bytes and the last row 30, so height 3 needs 94 bytes.
    if ((width * bits + 31) / 32 * 4 * (height - 1) + (width * bits + 7) / 8 > available)
        return Fail(error, QStringLiteral("BMP pixel data is truncated"));
    return true;
}

// Checks the headers before Qt sees the file, so that a hostile size never reaches an allocation.
bool CheckHeaders(const QByteArray& file, QString* error)
{
    // The header size at offset 14 is read only once the file header and the smallest info header
    // fit.
    if (file.size() < kFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M')
        return Fail(error, QStringLiteral("Not a BMP file"));
    const quint32 headerSize = ByteIO::U32(file, kFileHeaderSize);
    // The whole header must lie inside the file, so the fixed offsets read below stay in bounds.
    if (!KnownHeaderSize(headerSize) || kFileHeaderSize + qint64(headerSize) > file.size())
        return Fail(error, QStringLiteral("Unknown BMP header size %1").arg(headerSize));
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    if (headerSize == kCoreHeaderSize) {
        width = ByteIO::U16(file, 18);
        height = ByteIO::U16(file, 20);
        bits = ByteIO::U16(file, 24);
    } else {
        width = ByteIO::I32(file, 18);
        // A negative height marks a top-down file. The absolute value is taken in 64 bits, so the
        // smallest 32-bit value cannot overflow; a negative width is refused below.
        height = std::llabs(qint64(ByteIO::I32(file, 22)));
        bits = ByteIO::U16(file, 28);
    }
    if (width <= 0 || height <= 0)
        return Fail(error, QStringLiteral("BMP file has no pixels (%1 x %2)").arg(width).arg(height));
    // 8192 x 8192 equals kMaxPixels and passes; one more column is refused.
    if (width * height > kMaxPixels)
        return Fail(error, QStringLiteral("BMP picture too large (%1 x %2)").arg(width).arg(height));
    if (!KnownBitCount(bits))
        return Fail(error, QStringLiteral("Unsupported BMP bit count %1").arg(bits));
    const quint32 offBits = ByteIO::U32(file, 10);
    // With offBits inside the file, the available pixel bytes are at least one.
    if (offBits >= quint32(file.size()))
        return Fail(error, QStringLiteral("BMP pixel data lies outside the file"));
    // Core headers have no compression field and count as uncompressed.
    const quint32 compression = headerSize < kInfoHeaderSize ? 0 : ByteIO::U32(file, 30);
    if (!CheckPixelData(file.size() - offBits, width, height, bits, compression, error))
        return false;
    if ((compression == kRle8 || compression == kRle4)
        && !RunLengthEnds(file.constData() + offBits, file.size() - offBits, compression == kRle4))
        return Fail(error, QStringLiteral("BMP run-length data is cut off before its end"));
    return true;
}

// Each entry takes 4 bytes (blue, green, red, zero), which matches the 4 bytes per entry counted
// in offBits.
void AppendColorTable(QByteArray& out, const QList<QRgb>& table)
{
    for (QRgb c : table) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
}

// The colour table written for a palette picture; one without a table gets a grey ramp.
QList<QRgb> ColorTableFor(const QImage& img, int bits)
{
    QList<QRgb> table = img.colorTable();
    // A 1-bit table of any size other than two becomes black and white. An empty table gets 256
    // greys, and mid caps the table at 2 or 256 entries.
    if (bits == 1 && table.size() != 2)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (table.isEmpty())
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, i, i));
    return table.mid(0, 1 << bits);
}

// Rows are padded to 32 bits: width 10 at 1 bit takes 4 bytes.
int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// The picture in the pixel form it is written in: Mono, Indexed8 or RGB888.
QImage WritableForm(const QImage& image, int* bits)
{
    // Mono already has BMP's most-significant-bit-first order, while MonoLSB is converted. Every
    // other format, Grayscale8 included, is written at 24 bits.
    switch (image.format()) {
    case QImage::Format_Mono:
        *bits = 1;
        return image;
    case QImage::Format_MonoLSB:
        *bits = 1;
        return image.convertToFormat(QImage::Format_Mono);
    case QImage::Format_Indexed8:
        *bits = 8;
        return image;
    default:
        *bits = 24;
        return image.convertToFormat(QImage::Format_RGB888);
    }
}

// Writes row y into `dest`, which holds rowBytes zeroed bytes (the padding stays zero).
void PutRow(uchar* dest, const QImage& img, int y, int bits)
{
    const uchar* line = img.constScanLine(y);
    // Palette rows are copied as their pixel bytes only. RGB888 stores red first, and BMP expects
    // blue first, so the bytes are swapped.
    if (bits != 24) {
        std::memcpy(dest, line, size_t((img.width() * bits + 7) / 8));
        return;
    }
    for (int x = 0; x < img.width(); ++x, dest += 3, line += 3) {
        dest[0] = line[2];
        dest[1] = line[1];
        dest[2] = line[0];
    }
}

// Qt scales a colour field of n < 8 bits by shifting (a 5-bit 31 becomes 248, so white turns
// grey); the platform expands it to the full range. The masks of 16-bit and bit-field files say
// which channels need it.
QList<quint32> ChannelMasks(const QByteArray& file)
{
    const quint32 headerSize = ByteIO::U32(file, kFileHeaderSize);
    // Only info headers with 16 or more bits per pixel carry masks. Uncompressed 16-bit data uses
    // fixed 5-5-5 masks, and bit-field masks are read from offset 54.
    if (headerSize < kInfoHeaderSize || ByteIO::U16(file, 28) < 16)
        return {};
    const quint32 compression = ByteIO::U32(file, 30);
    if (compression == kRgb)
        return ByteIO::U16(file, 28) == 16 ? QList<quint32>{0x7C00, 0x03E0, 0x001F} : QList<quint32>();
    if ((compression != kBitFields && compression != kAlphaBitFields) || file.size() < 54 + 12)
        return {};
    return {ByteIO::U32(file, 54), ByteIO::U32(file, 58), ByteIO::U32(file, 62)};
}

void ExpandShortChannels(const QByteArray& file, QImage* image)
{
    const QList<quint32> masks = ChannelMasks(file);
    if (masks.isEmpty() || (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32))
        return;
    std::array<std::array<uchar, 256>, 3> tables{};
    bool needed = false;
    for (int c = 0; c < 3; ++c) {
        // For a 5-bit field, Qt's 248 becomes 31 and then (31 * 255 + 15) / 31 = 255; a field
        // value of 16 becomes 132.
        const int n = qPopulationCount(masks[c]);
        for (int q = 0; q < 256; ++q)
            tables[c][q] = uchar(q);
        if (n == 0 || n >= 8)
            continue;
        needed = true;
        const int max = (1 << n) - 1;
        for (int q = 0; q < 256; ++q)
            tables[c][q] = uchar(((q >> (8 - n)) * 255 + max / 2) / max);
    }
    // When no channel is narrower than 8 bits, the pixels are left untouched; alpha is always kept
    // unchanged.
    if (!needed)
        return;
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(tables[0][qRed(p)], tables[1][qGreen(p)], tables[2][qBlue(p)], qAlpha(p));
        }
    }
}

} // namespace

bool RunLengthEnds(const char* data, qint64 size, bool fourBit)
{
    // A zero count byte starts an escape. Code 0 ends a line, 1 ends the bitmap, 2 is a move
    // followed by two bytes, and any other code starts a literal run of that many pixels.
    constexpr int kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2;
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    qint64 at = 0;
    // Fewer than two bytes left, or a skip past the end, ends the walk without finding the end
    // code, which returns false.
    while (at + 1 < size) {
        const int count = bytes[at];
        const int code = bytes[at + 1];
        at += 2;
        if (count > 0 || code == kEndOfLine)
            continue;                    // a run of one value, or the end of a line
        if (code == kEndOfBitmap)
            return true;
        if (code == kDelta) {
            at += 2;
            continue;
        }
        // In RLE4, two pixels share a byte, so code 5 takes 3 bytes; padding to an even count
        // makes that 4. In RLE8, code 3 also takes 4.
        const qint64 literal = fourBit ? (code + 1) / 2 : code;   // pixels given one by one, word-aligned
        at += (literal + 1) & ~qint64(1);
    }
    return false;
}

void CompleteColorTable(QImage* image)
{
    const QImage::Format format = image->format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono && format != QImage::Format_MonoLSB)
        return;
    // Mono is taken to use both of its indices. Indexed8 is scanned for its largest index, so
    // index 200 with a 16-entry table pads the table to 201 entries.
    int used = 2;
    if (format == QImage::Format_Indexed8) {
        used = 0;
        for (int y = 0; y < image->height(); ++y) {
            const uchar* line = image->constScanLine(y);
            for (int x = 0; x < image->width(); ++x)
                used = std::max(used, line[x] + 1);
        }
    }
    if (image->colorCount() >= used)
        return;
    QList<QRgb> table = image->colorTable();
    while (table.size() < used)
        table.append(qRgb(0, 0, 0));
    image->setColorTable(table);
}

void EnsureAllocationLimit()
{
    // A function-local static is initialised once, even with concurrent callers, so the limit is
    // set a single time.
    static const bool set = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMB);
        return true;
    }();
    Q_UNUSED(set);
}

bool Read(const QByteArray& file, QImage* image, QString* error)
{
    // The headers are checked first, so Qt's reader only sees sizes that have already passed.
    if (!CheckHeaders(file, error))
        return false;
    EnsureAllocationLimit();
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return Fail(error, QStringLiteral("Cannot decode BMP file: %1").arg(reader.errorString()));
    // ExpandShortChannels acts only on 32-bit results and CompleteColorTable only on palette
    // results.
    ExpandShortChannels(file, &decoded);
    CompleteColorTable(&decoded);
    *image = decoded;
    return true;
}

QByteArray Write(const QImage& image)
{
    int bits = 24;
    const QImage img = WritableForm(image, &bits);
    const QList<QRgb> table = bits == 24 ? QList<QRgb>() : ColorTableFor(img, bits);
    const int rowBytes = RowBytes(img.width(), bits);
    // File header, info header and colour table: an 8-bit file with 256 entries has its pixels at
    // byte 1078.
    const quint32 offBits = kFileHeaderSize + kInfoHeaderSize + 4 * quint32(table.size());
    const quint32 imageSize = quint32(rowBytes) * quint32(img.height());

    QByteArray out;
    out.reserve(int(offBits + imageSize));
    out.append("BM", 2);
    // The file-size field is followed by the zero reserved field.
    ByteIO::PutU32(out, offBits + imageSize);
    ByteIO::PutU32(out, 0);
    ByteIO::PutU32(out, offBits);
    ByteIO::PutU32(out, kInfoHeaderSize);
    ByteIO::PutU32(out, quint32(img.width()));
    // A positive height marks a bottom-up file, so the loop below writes the last row first.
    ByteIO::PutU32(out, quint32(img.height()));
    ByteIO::PutU16(out, 1);
    ByteIO::PutU16(out, quint16(bits));
    ByteIO::PutU32(out, 0);   // BI_RGB
    ByteIO::PutU32(out, imageSize);
    // A negative resolution is written as 0.
    ByteIO::PutU32(out, quint32(qMax(0, img.dotsPerMeterX())));
    ByteIO::PutU32(out, quint32(qMax(0, img.dotsPerMeterY())));
    // Colours used equals the table size; important colours is 0.
    ByteIO::PutU32(out, quint32(table.size()));
    ByteIO::PutU32(out, 0);
    AppendColorTable(out, table);
    const qsizetype pixelsAt = out.size();
    out.resize(pixelsAt + qsizetype(imageSize));
    uchar* pixels = reinterpret_cast<uchar*>(out.data()) + pixelsAt;
    // Zero-filled, so the padding after each row's pixels stays zero.
    std::memset(pixels, 0, imageSize);
    for (int y = img.height() - 1; y >= 0; --y, pixels += rowBytes)
        PutRow(pixels, img, y, bits);
    return out;
}

} // namespace BmpFile
