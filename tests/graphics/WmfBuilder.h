// Test helper: writes Windows metafiles record by record (placeable or plain).
#pragma once
#include <QByteArray>
#include <QRect>
#include <QColor>
#include <QString>
#include <QVector>
#include <QtEndian>
#include <cstdint>
#include <initializer_list>
#include <optional>

// Records are collected in call order, and bytes() adds the headers and the end record, so it can
// be called any number of times on the same builder. Create records get object indices from 0 in
// creation order, which is why callers pass select(0), select(1) and so on by hand.
class WmfBuilder {
public:
    // A record of 16-bit parameter words.
    WmfBuilder& record(std::uint16_t function, std::initializer_list<int> words)
    {
        QByteArray params;
        for (int w : words)
            appendWord(params, std::uint16_t(w));
        // Each int is truncated to 16 bits, so negative values such as RestoreDC's -1 are stored
        // as two's-complement words.
        return raw(function, params);
    }

    // A record whose parameters are given as bytes (padded to whole words).
    WmfBuilder& raw(std::uint16_t function, QByteArray params)
    {
        // Record sizes are counted in 16-bit words, so an odd byte count gets one zero pad byte.
        if (params.size() % 2)
            params.append('\0');
        // The size counts the 3-word record header (32-bit size plus 16-bit function) and the
        // parameters. For example, select(1) has one parameter word, so its size is 4.
        appendDword(m_records, std::uint32_t(3 + params.size() / 2));
        appendWord(m_records, function);
        m_records.append(params);
        // Records with a low byte of 0xF7 or more, or function 0x0142, are counted as object
        // creations for the header's object count. For example, brush (0x02FC) is counted and
        // select (0x012D) is not.
        m_objects += (function & 0xFF) >= 0xF7 || function == 0x0142 ? 1 : 0;
        return *this;
    }

    // Common records.
    WmfBuilder& setWindowOrg(int x, int y) { return record(0x020B, {y, x}); }
    // Coordinate pairs are stored y first, which is the order DumpRecords echoes back, e.g.
    // "SETWINDOWEXT 500 1000".
    WmfBuilder& setWindowExt(int x, int y) { return record(0x020C, {y, x}); }
    WmfBuilder& setMapMode(int mode) { return record(0x0103, {mode}); }
    WmfBuilder& brush(std::uint32_t rgb, int style = 0, int hatch = 0)
    {
        // The colour is converted to COLORREF and split into low and high words. Style comes first
        // and hatch last.
        return record(0x02FC, {style, int(Colorref(rgb) & 0xFFFF), int(Colorref(rgb) >> 16), hatch});
    }
    WmfBuilder& pen(int style, int width, std::uint32_t rgb)
    {
        // Pen words are style, width, a zero word, then the COLORREF as two words.
        return record(0x02FA, {style, width, 0, int(Colorref(rgb) & 0xFFFF), int(Colorref(rgb) >> 16)});
    }
    WmfBuilder& select(int index) { return record(0x012D, {index}); }
    WmfBuilder& deleteObject(int index) { return record(0x01F0, {index}); }
    // Rectangle words are stored in reverse: bottom, right, top, left.
    WmfBuilder& rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
    WmfBuilder& ellipse(int l, int t, int r, int b) { return record(0x0418, {b, r, t, l}); }
    WmfBuilder& textColor(std::uint32_t rgb) { return record(0x0209, {int(Colorref(rgb) & 0xFFFF), int(Colorref(rgb) >> 16)}); }
    WmfBuilder& bkMode(int mode) { return record(0x0102, {mode}); }
    WmfBuilder& textAlign(int align) { return record(0x012E, {align}); }
    // Font parameters are height, three zero words and weight, then 8 zero bytes and the face name
    // cut to 31 bytes plus a NUL terminator.
    WmfBuilder& font(int height, const QByteArray& face, int weight = 400)
    {
        QByteArray p;
        for (int w : {height, 0, 0, 0, weight})
            appendWord(p, std::uint16_t(w));
        p.append(QByteArray(8, '\0'));
        p.append(face.left(31)).append('\0');
        return raw(0x02FB, p);
    }
    // The text parameters are the byte count, the text padded to even length, then y and x.
    WmfBuilder& textOut(int x, int y, const QByteArray& text)
    {
        QByteArray p;
        appendWord(p, std::uint16_t(text.size()));
        p.append(text);
        if (text.size() % 2)
            p.append('\0');
        appendWord(p, std::uint16_t(y));
        appendWord(p, std::uint16_t(x));
        return raw(0x0521, p);
    }

    // Header (and placeable header when box is given), records, end-of-file record.
    QByteArray bytes(std::optional<QRect> box = std::nullopt, int inch = 1440) const
    {
        QByteArray out;
        if (box) {
            QByteArray p;
            appendDword(p, 0x9AC6CDD7);
            appendWord(p, 0);
            // Right and bottom are computed as left + width, because QRect::right() is one less.
            // QRect(0, 0, 1000, 500) is stored as 0, 0, 1000, 500.
            for (int v : {box->left(), box->top(), box->left() + box->width(), box->top() + box->height()})
                appendWord(p, std::uint16_t(v));
            appendWord(p, std::uint16_t(inch));
            appendDword(p, 0);
            std::uint16_t sum = 0;
            // The checksum is the XOR of the first ten words, that is, bytes 0 to 19 of the
            // placeable header.
            for (int i = 0; i < 20; i += 2)
                sum ^= qFromLittleEndian<std::uint16_t>(p.constData() + i);
            appendWord(p, sum);
            out.append(p);
        }
        // The end-of-file record is a 3-word record with function 0.
        const QByteArray records = m_records + QByteArray::fromHex("030000000000");
        appendWord(out, 1);
        appendWord(out, 9);
        appendWord(out, 0x0300);
        // The file size in words covers the 9-word header and the records, but not the placeable
        // header. An empty builder gives 9 + 6 / 2 = 12.
        appendDword(out, std::uint32_t(9 + records.size() / 2));
        appendWord(out, std::uint16_t(m_objects));
        appendDword(out, 64);
        appendWord(out, 0);
        out.append(records);
        return out;
    }

    // A packed DIB (info header, colour table, bottom-up bits) of the given top-down pixels.
    static QByteArray Dib(int width, int height, int bpp, const QVector<QRgb>& pixels)
    {
        // The palette lists colours in order of first appearance. Callers must pass no more
        // distinct colours than the depth can index; for example, the 1-bit test uses only two.
        QVector<QRgb> palette;
        if (bpp <= 8)
            for (QRgb p : pixels)
                if (!palette.contains(p))
                    palette.append(p);
        QByteArray out;
        appendDword(out, 40);
        appendDword(out, std::uint32_t(width));
        appendDword(out, std::uint32_t(height));
        appendWord(out, 1);
        appendWord(out, std::uint16_t(bpp));
        for (int i = 0; i < 6; ++i)
            appendDword(out, i == 4 && bpp <= 8 ? std::uint32_t(palette.size()) : 0);
        for (QRgb c : palette)
            appendDword(out, c & 0xFFFFFF);
        // Rows are padded to 4-byte multiples. For example, 2 pixels at 24 bpp is 48 bits, giving
        // (48 + 31) / 32 * 4 = 8 bytes.
        const int stride = ((width * bpp + 31) / 32) * 4;
        // DIB rows are stored bottom-up, so the last pixel row of the top-down input is written
        // first.
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(stride, '\0');
            for (int x = 0; x < width; ++x) {
                const QRgb c = pixels[y * width + x];
                if (bpp <= 8) {
                    const int index = int(palette.indexOf(c));
                    const int perByte = 8 / bpp;
                    // The leftmost pixel of a byte goes in its high bits. At 1 bpp x = 0 is
                    // shifted by 7; at 4 bpp x = 1 is shifted by 0.
                    row[x / perByte] = char(row[x / perByte] | (index << (8 - bpp * (x % perByte + 1))));
                } else {
                    // Direct-colour pixels are stored blue, green, red, with an opaque alpha byte
                    // added at 32 bpp.
                    const int n = bpp / 8;
                    row[x * n] = char(qBlue(c));
                    row[x * n + 1] = char(qGreen(c));
                    row[x * n + 2] = char(qRed(c));
                    if (n == 4)
                        row[x * n + 3] = char(0xFF);
                }
            }
            out.append(row);
        }
        return out;
    }

    static std::uint32_t Colorref(std::uint32_t rgb)
    {
        // This swaps the red and blue bytes, so 0xRRGGBB becomes 0x00BBGGRR. For example, 0xFF0000
        // becomes 0x0000FF.
        return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    static void appendWord(QByteArray& b, std::uint16_t v)
    {
        // Values are converted to little-endian, so the bytes written are the same on any host.
        const std::uint16_t le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), 2);
    }
    static void appendDword(QByteArray& b, std::uint32_t v)
    {
        const std::uint32_t le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), 4);
    }

private:
    // Holds only the records, without headers or the end record, so bytes() can add them fresh on
    // each call.
    QByteArray m_records;
    // Counts the records that raw() treats as object creations. bytes() writes this count into the
    // header.
    int m_objects = 0;
};
