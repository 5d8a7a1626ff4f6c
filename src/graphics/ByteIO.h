// Little-endian reads and writes of the integers found in picture files.
#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace ByteIO {

inline quint16 U16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] | (p[1] << 8));
}

inline quint32 U32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

inline qint32 I32(const QByteArray& b, qsizetype at) { return qint32(U32(b, at)); }

inline void PutU16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void PutU32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A 32-bit length followed by a block of that many bytes, as bitmaps and metafiles are stored.
inline QByteArray LengthPrefixed(const QByteArray& block, quint32 extra = 0)
{
    QByteArray out;
    PutU32(out, quint32(block.size()) + extra);
    out.append(block);
    return out;
}

} // namespace ByteIO
