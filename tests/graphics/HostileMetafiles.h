// Test helper: small crafted metafiles that once took seconds or minutes to play, for the tests and the benchmark.
#pragma once
#include "EmfBuilder.h"
#include "WmfBuilder.h"

#include <QByteArray>
#include <QList>
#include <QRect>

namespace hostile {

// Placeable box of the crafted Windows metafiles: 3.5 x 2 inches at 1000 units per inch.
inline const QRect kWmfBox(0, 0, 3500, 2000);
// Frame of the crafted enhanced metafiles: 3.5 x 2 inches in 0.01 mm.
inline const QRect kEmfFrame(0, 0, 8890, 5080);

// A WMF region object holding the rectangles as one-rectangle scans (which may overlap, as crafted files do).
inline QByteArray WmfRegion(const QList<QRect>& rects)
{
    QByteArray p;
    const int scanWords = 6;
    const int size = 22 + int(rects.size()) * scanWords * 2;
    for (int v : {0, 6, 0, 0, size, int(rects.size()), scanWords, 0, 0, 3500, 2000})
        WmfBuilder::appendWord(p, std::uint16_t(v));
    for (const QRect& r : rects)
        for (int v : {2, r.top(), r.top() + r.height(), r.left(), r.left() + r.width(), 2})
            WmfBuilder::appendWord(p, std::uint16_t(v));
    return p;
}

// An EMF RGNDATA block of the rectangles.
inline QByteArray RegionData(const QList<QRect>& rects)
{
    QByteArray p;
    const int count = int(rects.size());
    for (int v : {32, 1, count, count * 16, 0, 0, 3500, 2000})
        WmfBuilder::appendDword(p, std::uint32_t(v));
    for (const QRect& r : rects)
        for (int v : {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()})
            WmfBuilder::appendDword(p, std::uint32_t(v));
    return p;
}

// `count` squares overlapping in a staircase across the 3500 x 2000 window.
inline QList<QRect> Staircase(int count, int side)
{
    QList<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.append(QRect(i * (3500 - side) / count, (i * 37) % (2000 - side), side, side));
    return rects;
}

// About 1.5 KB: a region of 100 overlapping rectangles framed again and again with a wide brush.
inline QByteArray WmfFrameRegions()
{
    WmfBuilder b;
    b.brush(0x2060C0).raw(0x06FF, WmfRegion(Staircase(100, 100)));
    for (int i = 0; i < 20; ++i)
        b.record(0x0429, {1, 0, 5 + i, 5 + i});   // FrameRegion: region 1, brush 0, height, width
    return b.bytes(kWmfBox, 1000);
}

// FrameRgn over `count` overlapping rectangles (300 of them make a file of about 5 KB).
inline QByteArray EmfFrameRegion(int count)
{
    EmfBuilder b;
    b.record(17, {8}).record(9, {3500, 2000}).record(11, {336, 192});   // anisotropic, window 3500 x 2000
    b.brush(1, 0x3080F0);
    const QByteArray region = RegionData(Staircase(count, 200));
    b.record(72, {0, 0, 3500, 2000, region.size(), 1, 4, 4}, region);  // FrameRgn, brush 1, stroke 4 x 4
    return b.bytes(kEmfFrame);
}

// A WMF that fills all 65,536 object slots, then deletes and creates objects until it is about `size` bytes.
inline QByteArray WmfObjectChurn(int size = 1000 * 1000)
{
    WmfBuilder b;
    for (int i = 0; i < 65536; ++i)
        b.record(0x00F8, {});                                   // an object that only takes a slot
    const int churns = (size - 65536 * 6) / 20;
    for (int i = 0; i < churns; ++i) {
        b.deleteObject(i % 16);
        b.record(0x00F8, {});
        b.record(0x00F8, {});                                   // the table is full: nowhere to go
    }
    return b.bytes(kWmfBox, 1000);
}

// About 1 MB of records that each fill the whole picture: plain work, only a playback budget bounds it.
inline QByteArray EmfFullCoverRectangles(int size = 1000 * 1000)
{
    EmfBuilder b;
    b.record(17, {8}).record(9, {3500, 2000}).record(11, {336, 192});
    b.brush(1, 0xC0C0C0).select(1);
    for (int i = 0; i < size / 24; ++i)
        b.rectangle(-i % 50, 0, 3500, 2000);
    return b.bytes(kEmfFrame);
}

struct Named {
    const char* name;
    QByteArray bytes;
    bool enhanced;
};

// Every crafted file, named for the seed folder and the benchmark.
inline QList<Named> All()
{
    return {
        {"frame-regions", WmfFrameRegions(), false},
        {"frame-region-300", EmfFrameRegion(300), true},
        {"frame-region-1000", EmfFrameRegion(1000), true},
        {"object-churn", WmfObjectChurn(), false},
        {"full-cover", EmfFullCoverRectangles(), true},
    };
}

} // namespace hostile
