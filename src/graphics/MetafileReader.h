// Checked little-endian reads over one metafile record: a read outside the record yields 0 and marks the reader failed.
#pragma once
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <cstring>

namespace metafile {

class MetafileReader {
public:
    MetafileReader(const char* data, std::size_t size) : m_data(data), m_size(size) {}

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool ok() const { return !m_failed; }

    // True when count elements of elementSize bytes fit at offset; checked without overflow.
    bool fits(std::size_t offset, std::size_t count, std::size_t elementSize) const
    {
        if (offset > m_size)
            return false;
        if (elementSize != 0 && count > (m_size - offset) / elementSize)
            return false;
        return true;
    }

    std::uint8_t u8(std::size_t offset) { return read<std::uint8_t>(offset); }
    std::uint16_t u16(std::size_t offset) { return read<std::uint16_t>(offset); }
    std::int16_t i16(std::size_t offset) { return read<std::int16_t>(offset); }
    std::uint32_t u32(std::size_t offset) { return read<std::uint32_t>(offset); }
    std::int32_t i32(std::size_t offset) { return read<std::int32_t>(offset); }
    float f32(std::size_t offset) { return read<float>(offset); }

    // Points and rectangles stored as 32-bit (x, y) / (left, top, right, bottom).
    QPointF pointL(std::size_t offset) { return QPointF(i32(offset), i32(offset + 4)); }
    QRectF rectL(std::size_t offset)
    {
        const double l = i32(offset), t = i32(offset + 4), r = i32(offset + 8), b = i32(offset + 12);
        return QRectF(QPointF(l, t), QPointF(r, b));
    }
    QPointF point16(std::size_t offset) { return QPointF(i16(offset), i16(offset + 2)); }

private:
    template <typename T> T read(std::size_t offset)
    {
        T value{};
        if (!fits(offset, 1, sizeof(T))) {
            m_failed = true;
            return value;
        }
        std::memcpy(&value, m_data + offset, sizeof(T));
        return value;
    }

    const char* m_data;
    std::size_t m_size;
    bool m_failed = false;
};

} // namespace metafile
