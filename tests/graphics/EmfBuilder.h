// Test helper: writes enhanced metafiles record by record.
#pragma once
#include "WmfBuilder.h"

#include <QByteArray>
#include <QRect>
#include <bit>
#include <cstdint>
#include <initializer_list>

// Collects EMF records in order and counts them. bytes() then puts the 88-byte header in front and
// appends the end-of-file record.
class EmfBuilder {
public:
    // A record of 32-bit values (integers, or floats through F()).
    EmfBuilder& record(std::uint32_t type, std::initializer_list<std::int64_t> values, const QByteArray& tail = {})
    {
        QByteArray params;
        for (std::int64_t v : values)
            WmfBuilder::appendDword(params, std::uint32_t(v));
        params.append(tail);
        // Records must be a multiple of 4 bytes, so trailing bytes are zero-padded.
        while (params.size() % 4)
            params.append('\0');
        WmfBuilder::appendDword(m_records, type);
        // The record size includes its own type and size dwords.
        WmfBuilder::appendDword(m_records, std::uint32_t(8 + params.size()));
        m_records.append(params);
        ++m_count;
        return *this;
    }
    // Returns the float's bit pattern as an integer so it can go into record's integer list.
    static std::int64_t F(float f) { return std::bit_cast<std::uint32_t>(f); }

    EmfBuilder& brush(int index, std::uint32_t rgb, int style = 0) { return record(39, {index, style, WmfBuilder::Colorref(rgb), 0}); }
    EmfBuilder& pen(int index, int style, int width, std::uint32_t rgb) { return record(38, {index, style, width, 0, WmfBuilder::Colorref(rgb)}); }
    EmfBuilder& select(std::uint32_t index) { return record(37, {index}); }
    EmfBuilder& rectangle(int l, int t, int r, int b) { return record(43, {l, t, r, b}); }
    // Selects stock object 8, the null pen, which has the high bit set.
    EmfBuilder& nullPen() { return select(0x80000008u); }

    // Header with the frame in 0.01 mm and a 96 dpi reference device, records, EOF.
    QByteArray bytes(QRect frame) const
    {
        QByteArray records = m_records;
        // An EOF record of 20 bytes: no palette entries, palette offset 16, and a trailing size of
        // 20.
        WmfBuilder::appendDword(records, 14);
        WmfBuilder::appendDword(records, 20);
        for (int v : {0, 16, 20})
            WmfBuilder::appendDword(records, std::uint32_t(v));
        QByteArray h;
        const int headerSize = 88;
        const std::int64_t px = 96 * 100, mm = 2540; // 9600 pixels on 2540 mm: 96 dpi
        // In order: the header record, the bounds in device pixels, the frame, the EMF signature
        // and version, the total size, and the record count. The count adds the header and EOF to
        // m_count. A frame 2540 wide gives bounds 2540 * 96 / 2540 = 96. The 64 fills the handle
        // count in the low word.
        for (std::int64_t v : std::initializer_list<std::int64_t>{1, headerSize, 0, 0, frame.width() * 96 / 2540, frame.height() * 96 / 2540,
                                                                  frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height(),
                                                                  0x464D4520, 0x10000, headerSize + records.size(), m_count + 2, 64, 0, 0, 0,
                                                                  px, px, mm, mm})
            WmfBuilder::appendDword(h, std::uint32_t(v));
        return h + records;
    }

private:
    QByteArray m_records;
    // Counts only the records added through record().
    int m_count = 0;
};
