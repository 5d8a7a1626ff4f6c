// Test helper: builds BMP and icon files of every header kind, depth and compression from a small asymmetric picture.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>

namespace bmpbuilder {

// Four colours exact in every depth (components 0 or 255).
inline const QList<QRgb> kColours = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// Colour index of pixel (x, y) of the test picture; 1-bit pictures use the lowest bit.
inline int Index(int x, int y, int bits) { return bits == 1 ? (x + 2 * y + x * y) % 2 : (x + 2 * y + x * y) % 4; }

struct Spec {
    int width = 5;
    int height = 3;          // negative: rows stored top-down
    int bits = 8;
    int headerSize = 40;     // 12 core, 40 info, 108 V4, 124 V5
    int compression = 0;     // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    QList<quint32> masks;    // red, green, blue (and alpha) for bit fields
};

inline void U16(QByteArray& b, quint32 v) { b.append(char(v & 0xFF)); b.append(char((v >> 8) & 0xFF)); }
inline void U32(QByteArray& b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); }

// One pixel of the picture packed under the masks (or 5-5-5 for plain 16-bit).
inline quint32 Packed(QRgb c, const QList<quint32>& masks, int bits)
{
    const QList<quint32> m = !masks.isEmpty() ? masks
        : bits == 16 ? QList<quint32>{0x7C00, 0x03E0, 0x001F} : QList<quint32>{0xFF0000, 0xFF00, 0xFF};
    const auto put = [](int value, quint32 mask) { return mask ? (quint32(value) * (mask >> __builtin_ctz(mask)) / 255) << __builtin_ctz(mask) : 0u; };
    quint32 v = put(qRed(c), m[0]) | put(qGreen(c), m[1]) | put(qBlue(c), m[2]);
    if (m.size() > 3)
        v |= put(255, m[3]);
    return v;
}

inline QByteArray Row(const Spec& s, int y)
{
    QByteArray row;
    const int w = s.width;
    if (s.bits == 1 || s.bits == 4) {
        const int perByte = 8 / s.bits;
        for (int x0 = 0; x0 < w; x0 += perByte) {
            int byte = 0;
            for (int k = 0; k < perByte; ++k)
                if (x0 + k < w)
                    byte |= Index(x0 + k, y, s.bits) << (8 - s.bits * (k + 1));
            row.append(char(byte));
        }
    } else {
        for (int x = 0; x < w; ++x) {
            const QRgb c = kColours[Index(x, y, s.bits)];
            if (s.bits == 8) row.append(char(Index(x, y, 8)));
            else if (s.bits == 24) { row.append(char(qBlue(c))); row.append(char(qGreen(c))); row.append(char(qRed(c))); }
            else if (s.bits == 16) U16(row, Packed(c, s.masks, 16));
            else U32(row, Packed(c, s.masks, 32));
        }
    }
    while (row.size() % 4)
        row.append('\0');
    return row;
}

// Run-length rows: every pixel as a run of one (RLE8) or a run of one pixel (RLE4), then end of line.
inline QByteArray RunLengthRow(const Spec& s, int y)
{
    QByteArray row;
    for (int x = 0; x < s.width; ++x) {
        row.append(char(1));
        row.append(char(s.bits == 8 ? Index(x, y, 8) : Index(x, y, 4) << 4));
    }
    row.append(char(0));
    row.append(char(0));
    return row;
}

inline QByteArray Build(const Spec& s)
{
    const int h = s.height < 0 ? -s.height : s.height;
    QByteArray pixels;
    for (int i = 0; i < h; ++i) {
        const int y = s.height < 0 ? i : h - 1 - i;
        pixels += s.compression == 1 || s.compression == 2 ? RunLengthRow(s, y) : Row(s, y);
    }
    if (s.compression == 1 || s.compression == 2) {
        pixels.append(char(0));
        pixels.append(char(1));
    }
    QByteArray table;
    if (s.bits <= 8)
        for (int i = 0; i < (1 << s.bits); ++i) {
            const QRgb c = kColours.value(i, qRgb(0, 0, 0));
            table.append(char(qBlue(c))); table.append(char(qGreen(c))); table.append(char(qRed(c)));
            if (s.headerSize != 12)
                table.append('\0');
        }
    QByteArray info;
    U32(info, quint32(s.headerSize));
    if (s.headerSize == 12) {
        U16(info, quint32(s.width)); U16(info, quint32(h)); U16(info, 1); U16(info, quint32(s.bits));
    } else {
        U32(info, quint32(s.width)); U32(info, quint32(s.height)); U16(info, 1); U16(info, quint32(s.bits));
        U32(info, quint32(s.compression)); U32(info, quint32(pixels.size()));
        U32(info, 3780); U32(info, 3780); U32(info, 0); U32(info, 0);
        for (quint32 m : s.masks)
            if (s.headerSize > 40) U32(info, m);
        info.resize(qMax<qsizetype>(info.size(), s.headerSize), '\0');
        info.truncate(s.headerSize);
    }
    QByteArray masksAfterHeader;
    if (s.headerSize == 40 && s.compression == 3)
        for (quint32 m : s.masks) U32(masksAfterHeader, m);
    QByteArray file("BM");
    const quint32 offBits = quint32(14 + info.size() + masksAfterHeader.size() + table.size());
    U32(file, offBits + quint32(pixels.size())); U32(file, 0); U32(file, offBits);
    return file + info + masksAfterHeader + table + pixels;
}

// An icon image (BMP-based): header with doubled height, colour table, XOR rows, AND mask rows.
// Pixels with transparent set are masked out (and zero alpha in 32-bit entries).
inline QByteArray IconImage(int size, int bits, int transparentX, int transparentY)
{
    QByteArray b;
    U32(b, 40); U32(b, quint32(size)); U32(b, quint32(size * 2)); U16(b, 1); U16(b, quint32(bits));
    U32(b, 0); U32(b, 0); U32(b, 0); U32(b, 0); U32(b, 0); U32(b, 0);
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i) {
            const QRgb c = kColours.value(i, 0);
            b.append(char(qBlue(c))); b.append(char(qGreen(c))); b.append(char(qRed(c))); b.append('\0');
        }
    Spec s;
    s.width = size;
    s.bits = bits;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row = Row(s, y);
        if (bits == 32)
            for (int x = 0; x < size; ++x)
                row[4 * x + 3] = (x == transparentX && y == transparentY) ? '\0' : char(0xFF);
        b += row;
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray mask((size + 31) / 32 * 4, '\0');
        if (y == transparentY)
            mask[transparentX / 8] = char(0x80 >> (transparentX % 8));
        b += mask;
    }
    return b;
}

// An icon file from its images; sizes of 256 are written as 0 in the directory.
inline QByteArray IconFile(const QList<QByteArray>& images, const QList<int>& sizes, const QList<int>& bits)
{
    QByteArray file;
    U16(file, 0); U16(file, 1); U16(file, quint32(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        file.append(char(sizes[i] & 0xFF)); file.append(char(sizes[i] & 0xFF));
        file.append('\0'); file.append('\0'); U16(file, 1); U16(file, quint32(bits[i]));
        U32(file, quint32(images[i].size())); U32(file, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        file += image;
    return file;
}

} // namespace bmpbuilder
