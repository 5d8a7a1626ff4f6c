// Test helper: the smallest placeable Windows metafile and enhanced metafile, and the stored picture forms.
#pragma once
#include "BmpBuilder.h"
#include <QByteArray>
#include <optional>

namespace picturefiles {

using bmpbuilder::U16;
using bmpbuilder::U32;

// A placeable metafile whose box is width x height units at 96 units per inch; with filled set,
// a solid rectangle of that colour (0x00BBGGRR) covers the box, else nothing is drawn.
inline QByteArray PlaceableWmf(int width, int height, std::optional<quint32> filled = std::nullopt)
{
    QByteArray records;
    if (filled) {
        U32(records, 7); U16(records, 0x02FC); U16(records, 0); U32(records, *filled); U16(records, 0);   // brush
        U32(records, 4); U16(records, 0x012D); U16(records, 0);                                          // select it
        U32(records, 7); U16(records, 0x041B);                                                          // rectangle
        U16(records, quint32(height)); U16(records, quint32(width)); U16(records, 0); U16(records, 0);
    }
    U32(records, 3); U16(records, 0);   // end of file record
    QByteArray b;
    U32(b, 0x9AC6CDD7); U16(b, 0);
    U16(b, 0); U16(b, 0); U16(b, quint32(width)); U16(b, quint32(height));
    U16(b, 96); U32(b, 0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(uchar(b[i]) | uchar(b[i + 1]) << 8);
    U16(b, sum);
    U16(b, 1); U16(b, 9); U16(b, 0x0300); U32(b, quint32(9 + records.size() / 2));
    U16(b, filled ? 1 : 0); U32(b, filled ? 7 : 3); U16(b, 0);
    return b + records;
}

// An enhanced metafile with a frame of about 100 x 50 pixels and no drawing.
inline QByteArray Emf()
{
    QByteArray b;
    U32(b, 1); U32(b, 88);
    U32(b, 0); U32(b, 0); U32(b, 99); U32(b, 49);          // bounds
    U32(b, 0); U32(b, 0); U32(b, 2645); U32(b, 1322);      // frame, 0.01 mm
    U32(b, 0x464D4520); U32(b, 0x10000); U32(b, 108); U32(b, 2);
    U16(b, 1); U16(b, 0); U32(b, 0); U32(b, 0); U32(b, 0);
    U32(b, 1024); U32(b, 768); U32(b, 320); U32(b, 240);
    U32(b, 14); U32(b, 20); U32(b, 0); U32(b, 16); U32(b, 20);   // end of file record
    return b;
}

// "Picture.Data": class name as a short string, then the graphic's data.
inline QByteArray PictureData(const QByteArray& className, const QByteArray& data)
{
    return char(className.size()) + className + data;
}

inline QByteArray Counted(const QByteArray& block, quint32 extra = 0)
{
    QByteArray b;
    U32(b, quint32(block.size()) + extra);
    return b + block;
}

} // namespace picturefiles
