// Windows metafile playback: header and record parsing (bounds-checked, with libuemf's record checks) feeding MetafileCanvas.
#include "WmfPlayer.h"

#include "MetafileCanvas.h"
#include "MetafileDib.h"
#include "MetafileReader.h"

#include <uwmf.h>

#include <functional>
#include <limits>

using namespace metafile;

namespace {

// The 32-bit value at byte 0 that marks a 22-byte placeable header in front of the 18-byte
// standard header.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kRecordHeader = 6; // size in words (32 bits) and function (16 bits)
// The units per inch used when the placeable header's inch field is zero.
constexpr int kDefaultInch = 1440;

// What ReadLayout learns from the headers. firstRecord is 40 for a placeable file (22 + 18) and 18
// otherwise.
struct WmfLayout {
    bool placeable = false;
    QRectF box;          // placeable bounding box, logical units
    int inch = kDefaultInch;
    std::size_t firstRecord = 0;
    int objectCount = 0;
};

QString AtOffset(const QString& what, std::size_t offset)
{
    return QStringLiteral("%1 at byte %2").arg(what).arg(offset);
}

// Accepts an optional placeable header, then a standard header whose type word is 1 or 2 and whose
// header-size word equals 18 / 2 = 9. Any other value fails with a message.
std::optional<WmfLayout> ReadLayout(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    MetafileReader r(bytes.constData(), std::size_t(bytes.size()));
    WmfLayout layout;
    std::size_t at = 0;
    if (r.u32(0) == kPlaceableKey) {
        // Both headers must fit, 22 + 18 = 40 bytes from offset 0, before the box and inch are
        // read.
        if (!r.fits(0, 1, kPlaceableSize + kHeaderSize))
            return fail(QStringLiteral("Truncated placeable metafile header"));
        layout.placeable = true;
        // The box corners are signed 16-bit words at bytes 6 to 12, in left, top, right, bottom
        // order. An inverted box is kept as is, and FrameOf takes absolute sides.
        const double l = r.i16(6), t = r.i16(8), rr = r.i16(10), b = r.i16(12);
        layout.box = QRectF(QPointF(l, t), QPointF(rr, b));
        layout.inch = r.u16(14) != 0 ? r.u16(14) : kDefaultInch;
        at = kPlaceableSize;
    }
    if (!r.fits(at, 1, kHeaderSize))
        return fail(QStringLiteral("Not a Windows metafile: header too short"));
    const std::uint16_t type = r.u16(at);
    const std::uint16_t headerWords = r.u16(at + 2);
    if ((type != 1 && type != 2) || headerWords != kHeaderSize / 2)
        return fail(QStringLiteral("Not a Windows metafile: bad header"));
    // The object count at byte 10 of the standard header sizes the interpreter's object table.
    layout.objectCount = r.u16(at + 10);
    layout.firstRecord = at + kHeaderSize;
    return layout;
}

// Walks the records; the callback sees each whole record. Returns false on a malformed record.
bool ForEachRecord(const QByteArray& bytes, std::size_t offset, QString* error,
                   const std::function<bool(std::size_t, std::uint16_t, MetafileReader&)>& visit)
{
    // Walks from offset, requiring each record's word count to be at least 3 and to fit the
    // remaining bytes, and requiring libuemf's record check to pass. For example, 10 bytes left
    // allow at most 5 words. Returns false with an offset-tagged error on a malformed record or
    // when the data ends without an end record.
    const char* begin = bytes.constData();
    const std::size_t size = std::size_t(bytes.size());
    while (offset < size) {
        if (size - offset < kRecordHeader) {
            if (error)
                *error = AtOffset(QStringLiteral("Truncated record"), offset);
            return false;
        }
        MetafileReader head(begin + offset, size - offset);
        const std::uint32_t words = head.u32(0);
        const std::uint16_t function = head.u16(4);
        if (words < kRecordHeader / 2 || words > (size - offset) / 2
            || U_WMRRECSAFE_get(begin + offset, begin + size) == 0) {
            if (error)
                *error = AtOffset(QStringLiteral("Record with an invalid size"), offset);
            return false;
        }
        // Record sizes are counted in 16-bit words. A record of 3 words at offset 18 is 6 bytes
        // long, so the next one starts at 24.
        const std::size_t length = std::size_t(words) * 2;
        MetafileReader record(begin + offset, length);
        // The end record (low byte zero) is never passed to visit. A visitor returning false also
        // ends the walk as a success, which is why Play checks the budget separately.
        if ((function & 0xFF) == 0 || !visit(offset, function, record))
            return true;
        offset += length;
    }
    if (error)
        *error = AtOffset(QStringLiteral("Missing end-of-file record"), offset);
    return false;
}

// Reads count points of 4 bytes each. It returns an empty polygon, not a partial one, when they do
// not all fit.
QPolygonF ReadPoints16(MetafileReader& r, std::size_t offset, std::size_t count)
{
    QPolygonF points;
    if (!r.fits(offset, count, 4))
        return points;
    points.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        points.append(r.point16(offset + 4 * i));
    return points;
}

// A WMF region object: a list of scans, each a band of rectangles.
QPainterPath ReadRegion(MetafileReader& r, std::size_t offset)
{
    // Winding fill makes the scan rectangles add up as a union even where they overlap.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The scan count sits 10 bytes into the region object, and the scans start 22 bytes in.
    const std::uint16_t scanCount = r.u16(offset + 10);
    std::size_t at = offset + 22;
    for (std::uint16_t s = 0; s < scanCount && r.ok(); ++s) {
        const std::uint16_t count = r.u16(at);
        const double top = r.i16(at + 2), bottom = r.i16(at + 4);
        // count is the number of 16-bit edges, read as count / 2 left-right pairs of 4 bytes. The
        // loop's i + 1 < count ignores an odd last word.
        if (!r.fits(at + 6, count / 2, 4))
            break;
        for (std::uint16_t i = 0; i + 1 < count; i += 2) {
            const double left = r.i16(at + 6 + 2 * std::size_t(i));
            const double right = r.i16(at + 8 + 2 * std::size_t(i));
            path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        // Each scan is its count word, top, bottom, count edge words and a trailing count word.
        // With count 4 that is two rectangles, and the cursor advances 16 bytes.
        at += 6 + 2 * std::size_t(count) + 2;
    }
    return path;
}

// Reads entries of 4 bytes: red, green and blue, with the fourth byte unused. If the entries do
// not all fit, it returns an empty palette.
LogPalette ReadPaletteEntries(MetafileReader& r, std::size_t offset, std::size_t count)
{
    LogPalette palette;
    if (!r.fits(offset, count, 4))
        return palette;
    for (std::size_t i = 0; i < count; ++i)
        palette.entries.append(QColor(r.u8(offset + 4 * i), r.u8(offset + 4 * i + 1), r.u8(offset + 4 * i + 2)));
    return palette;
}

// Plays the records of one metafile onto a canvas.
class WmfInterpreter {
public:
    // The header's object count is passed to the table as its reserve hint.
    WmfInterpreter(MetafileCanvas& canvas, int objectCount) : m_canvas(canvas), m_objects(std::size_t(objectCount)) {}

    // Always returns true, so a walk only stops at the end record, on a malformed record or on the
    // budget.
    bool play(std::uint16_t function, MetafileReader& r)
    {
        // The word accessors read through m_r, so they are valid only while this call runs.
        m_r = &r;
        dispatch(function);
        return true;
    }

private:
    // Word parameter i of the record (after the 6-byte record header).
    double w(int i) { return m_r->i16(kRecordHeader + 2 * std::size_t(i)); }
    std::uint16_t uw(int i) { return m_r->u16(kRecordHeader + 2 * std::size_t(i)); }
    std::uint32_t dw(int i) { return m_r->u32(kRecordHeader + 2 * std::size_t(i)); }
    // Points are stored y first, so yx(i) gives x from word i + 1 and y from word i.
    QPointF yx(int i) { return QPointF(w(i + 1), w(i)); }
    // Rectangle stored as bottom, right, top, left from word i.
    QRectF brtl(int i) { return QRectF(QPointF(w(i + 3), w(i + 2)), QPointF(w(i + 1), w(i))); }
    QColor color(int i) { return ColorFromRef(dw(i), m_canvas.dc()); }
    DcState& dc() { return m_canvas.dc(); }

    void dispatch(std::uint16_t function);
    bool stateRecord(int kind);
    bool mappingRecord(int kind);
    bool objectRecord(int kind);
    bool figureRecord(int kind);
    bool bitmapRecord(std::uint16_t function);
    void textOut();
    void extTextOut();
    void polyPolygon();
    void selectObject(std::uint32_t index);
    void createPen();
    void createBrush();
    void createFont();
    void createPatternBrush();
    void createDibPatternBrush();
    void regionRecord(int kind);
    void paletteEntries(int kind);
    // The -1 that addAtLowestFree returns when the table is full is discarded, so that object is
    // dropped.
    void add(GdiObject object) { m_objects.addAtLowestFree(std::move(object)); }
    const QPainterPath* region(std::uint32_t index);

    MetafileCanvas& m_canvas;
    ObjectTable m_objects;
    MetafileReader* m_r = nullptr;
};

void WmfInterpreter::dispatch(std::uint16_t function)
{
    // Handlers are tried in turn on the low byte, and each returns false for kinds it does not
    // own. bitmapRecord gets the whole function because its high byte tells the parameter count.
    const int kind = function & 0xFF;
    if (stateRecord(kind) || mappingRecord(kind) || objectRecord(kind) || figureRecord(kind) || bitmapRecord(function))
        return;
    switch (kind) {
    case 0x21: textOut(); break;
    case 0x32: extTextOut(); break;
    case 0x28: case 0x29: case 0x2A: case 0x2B: case 0x2C: regionRecord(kind); break;
    default: break; // escapes and records without visible effect
    }
}

bool WmfInterpreter::stateRecord(int kind)
{
    switch (kind) {
    case 0x01: dc().bkColor = color(0); break;
    // Only mode 2 makes the background opaque; any other value makes it transparent.
    case 0x02: dc().bkOpaque = uw(0) == 2; break;
    case 0x04: dc().rop2 = uw(0); break;
    // Only fill mode 2 selects winding, and anything else means alternate.
    case 0x06: dc().winding = uw(0) == 2; break;
    case 0x07: dc().stretchMode = uw(0); break;
    case 0x08: dc().charExtra = w(0); break;
    case 0x09: dc().textColor = color(0); break;
    case 0x2E: dc().textAlign = uw(0); break;
    case 0x1E: m_canvas.saveDc(); break;
    // The word is read as signed so that a negative n reaches restoreDc as relative to the top of
    // the stack.
    case 0x27: m_canvas.restoreDc(int(w(0))); break;
    case 0x16: m_canvas.intersectClipRect(brtl(0)); break;
    case 0x15: m_canvas.excludeClipRect(brtl(0)); break;
    case 0x20: m_canvas.offsetClip(yx(0)); break;
    default: return false;
    }
    return true;
}

bool WmfInterpreter::mappingRecord(int kind)
{
    switch (kind) {
    case 0x03: m_canvas.setMapMode(uw(0)); break;
    case 0x0B: m_canvas.setWindowOrg(yx(0)); break;
    // The extent is read like a point, so its x becomes the width and its y the height.
    case 0x0C: { const QPointF e = yx(0); m_canvas.setWindowExt(QSizeF(e.x(), e.y())); break; }
    case 0x0F: m_canvas.offsetWindowOrg(yx(0)); break;
    // The four ratio words are passed in the reverse of their storage order.
    case 0x10: m_canvas.scaleWindowExt(w(3), w(2), w(1), w(0)); break;
    // The viewport is the target rectangle; records that move it are kept only as state.
    case 0x0D: m_canvas.setViewportOrg(yx(0)); break;
    case 0x0E: { const QPointF e = yx(0); m_canvas.setViewportExt(QSizeF(e.x(), e.y())); break; }
    case 0x11: m_canvas.offsetViewportOrg(yx(0)); break;
    case 0x12: m_canvas.scaleViewportExt(w(3), w(2), w(1), w(0)); break;
    default: return false;
    }
    return true;
}

bool WmfInterpreter::objectRecord(int kind)
{
    switch (kind) {
    case 0x2D: selectObject(uw(0)); break;
    // Deleting frees the slot, so the next created object takes the lowest free index.
    case 0xF0: m_objects.remove(uw(0)); break;
    case 0xFA: createPen(); break;
    case 0xFC: createBrush(); break;
    case 0xFB: createFont(); break;
    // Word 1 holds the entry count, and the entries start 4 bytes into the parameters, after the
    // start and count words.
    case 0xF7: add(ReadPaletteEntries(*m_r, kRecordHeader + 4, uw(1))); break;
    case 0xF9: createPatternBrush(); break;
    case 0x42: createDibPatternBrush(); break;
    case 0xFF: add(LogRegion{ReadRegion(*m_r, kRecordHeader)}); break;
    // These objects are not played but must still take a slot, so that the indices of later
    // objects line up with the file's.
    case 0xF8: case 0xFD: case 0xFE: add(std::monostate{}); break; // objects that only take a slot
    case 0x34:
        // The DC receives a copy, so entry edits by paletteEntries change the selected copy and
        // not the object in the table.
        if (const auto* palette = m_objects.get(uw(0)); palette && std::holds_alternative<LogPalette>(*palette)) {
            dc().palette = std::get<LogPalette>(*palette);
            dc().hasPalette = true;
        }
        break;
    case 0x35: break; // RealizePalette: colours are looked up when used
    case 0x36: case 0x37: case 0x39: paletteEntries(kind); break;
    default: return false;
    }
    return true;
}

void WmfInterpreter::selectObject(std::uint32_t index)
{
    const GdiObject* object = m_objects.get(index);
    if (!object)
        return;
    // Palettes and placeholder objects are ignored here. A region replaces the clip.
    if (const auto* pen = std::get_if<LogPen>(object))
        dc().pen = *pen;
    else if (const auto* brush = std::get_if<LogBrush>(object))
        dc().brush = *brush;
    else if (const auto* font = std::get_if<LogFont>(object))
        dc().font = *font;
    else if (const auto* region = std::get_if<LogRegion>(object))
        m_canvas.selectClipRegion(&region->path, RgnCopy);
}

void WmfInterpreter::createPen()
{
    LogPen pen;
    const std::uint16_t style = uw(0);
    // The style word packs the style in bits 0 to 3, the end cap in bits 8 to 11 and the join in
    // bits 12 to 15. For 0x1200 that gives style 0, cap 2 and join 1.
    pen.style = style & 0x0F;
    pen.endCap = (style >> 8) & 0x0F;
    pen.join = (style >> 12) & 0x0F;
    // The width is a two-word point whose second word is not used, which is why the colour starts
    // at word 3.
    pen.width = std::abs(w(1));
    pen.color = color(3);
    add(pen);
}

void WmfInterpreter::createBrush()
{
    LogBrush brush;
    brush.style = uw(0);
    brush.color = color(1);
    brush.hatch = uw(3);
    // Every style other than null or hatched plays as solid, since this record carries no bitmap.
    if (brush.style != BsNull && brush.style != BsHatched)
        brush.style = BsSolid;
    add(brush);
}

void WmfInterpreter::createFont()
{
    LogFont font;
    font.height = w(0);
    font.width = w(1);
    font.escapement = int(w(2));
    font.weight = int(w(4));
    // Bytes 16 to 19 follow the five words height, width, escapement, orientation and weight.
    // Orientation, word 3, is not read.
    font.italic = m_r->u8(16) != 0;
    font.underline = m_r->u8(17) != 0;
    font.strikeOut = m_r->u8(18) != 0;
    font.charSet = m_r->u8(19);
    // The face name starts at byte 24 and ends at the first zero byte, at 32 bytes or at the end
    // of the record. It is decoded with character set 0 whatever the font's own set is.
    constexpr std::size_t kFaceOffset = 24;
    constexpr std::size_t kFaceMax = 32;
    if (m_r->size() > kFaceOffset) {
        const std::size_t available = std::min(kFaceMax, m_r->size() - kFaceOffset);
        const char* face = m_r->data() + kFaceOffset;
        const std::size_t length = std::size_t(std::find(face, face + available, '\0') - face);
        font.faceName = DecodeAnsi(face, length, 0);
    }
    add(font);
}

void WmfInterpreter::createPatternBrush()
{
    // BITMAP16 header (14 bytes), 18 reserved bytes, then the bits.
    constexpr std::size_t kHeader = 14, kReserved = 18;
    LogBrush brush;
    brush.style = BsPattern;
    if (m_r->fits(kRecordHeader, 1, kHeader + kReserved)) {
        // The header is rejoined directly to the bits, skipping the reserved bytes, so
        // DecodeBitmap16 sees one contiguous bitmap. A record too short for both leaves the
        // pattern a null image.
        QByteArray bitmap(m_r->data() + kRecordHeader, kHeader);
        const std::size_t bitsAt = kRecordHeader + kHeader + kReserved;
        bitmap.append(m_r->data() + bitsAt, qsizetype(m_r->size() - bitsAt));
        brush.pattern = DecodeBitmap16(bitmap.constData(), std::size_t(bitmap.size()), dc());
    }
    // The brush takes the text colour current when it is created.
    brush.color = dc().textColor;
    add(brush);
}

void WmfInterpreter::createDibPatternBrush()
{
    LogBrush brush;
    const std::uint16_t style = uw(0);
    const std::uint16_t usage = uw(1);
    constexpr std::size_t kDib = kRecordHeader + 4;
    if (m_r->size() > kDib) {
        const char* data = m_r->data() + kDib;
        const std::size_t size = m_r->size() - kDib;
        // A style word equal to BsPattern decodes the data as a BITMAP16; otherwise it is a packed
        // DIB read with the usage word. Either way the brush is stored as BsDibPatternPt.
        brush.pattern = style == BsPattern ? DecodeBitmap16(data, size, dc()) : DecodePackedDib(data, size, usage, dc());
    }
    brush.style = BsDibPatternPt;
    brush.color = dc().textColor;
    add(brush);
}

void WmfInterpreter::paletteEntries(int kind)
{
    // Only the palette selected into the DC is changed; without one these records do nothing.
    if (!dc().hasPalette)
        return;
    QVector<QColor>& entries = dc().palette.entries;
    if (kind == 0x39) {
        // The new size is capped at 4096 entries.
        entries.resize(std::min<int>(uw(0), 4096));
        return;
    }
    const std::size_t start = uw(0);
    const LogPalette update = ReadPaletteEntries(*m_r, kRecordHeader + 4, uw(1));
    // Entries past the current size are dropped. Starting at 250 with 10 entries on a 256-entry
    // palette, only 6 are written.
    for (qsizetype i = 0; i < update.entries.size() && start + std::size_t(i) < std::size_t(entries.size()); ++i)
        entries[qsizetype(start) + i] = update.entries[i];
}

bool WmfInterpreter::figureRecord(int kind)
{
    switch (kind) {
    case 0x14: m_canvas.moveTo(yx(0)); break;
    case 0x13: m_canvas.lineTo(yx(0)); break;
    // The count word comes first and the points follow it 2 bytes into the parameters.
    case 0x25: m_canvas.polyline(ReadPoints16(*m_r, kRecordHeader + 2, uw(0))); break;
    case 0x24: m_canvas.polygon(ReadPoints16(*m_r, kRecordHeader + 2, uw(0))); break;
    case 0x38: polyPolygon(); break;
    case 0x1B: m_canvas.rectangle(brtl(0)); break;
    case 0x1C: m_canvas.roundRect(brtl(2), QSizeF(w(1), w(0))); break;
    case 0x18: m_canvas.ellipse(brtl(0)); break;
    case 0x17: m_canvas.arc(brtl(4), yx(2), yx(0), ArcOpen); break;
    case 0x1A: m_canvas.arc(brtl(4), yx(2), yx(0), ArcPie); break;
    case 0x30: m_canvas.arc(brtl(4), yx(2), yx(0), ArcChord); break;
    case 0x1F: m_canvas.setPixel(yx(2), color(0)); break;
    case 0x1D: m_canvas.patBlt(QRectF(w(5), w(4), w(3), w(2)), dw(0)); break;
    default: return false;
    }
    return true;
}

void WmfInterpreter::polyPolygon()
{
    const std::uint16_t count = uw(0);
    constexpr std::size_t kCounts = kRecordHeader + 2;
    // The per-polygon counts must all fit. Reading then stops at the first polygon whose points do
    // not fit, and the polygons read so far are still drawn.
    if (!m_r->fits(kCounts, count, 2))
        return;
    std::size_t at = kCounts + 2 * std::size_t(count);
    QVector<QPolygonF> polygons;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t n = m_r->u16(kCounts + 2 * std::size_t(i));
        if (!m_r->fits(at, n, 4))
            break;
        polygons.append(ReadPoints16(*m_r, at, n));
        at += 4 * std::size_t(n);
    }
    m_canvas.polyPolygon(polygons);
}

void WmfInterpreter::textOut()
{
    const std::uint16_t length = uw(0);
    constexpr std::size_t kText = kRecordHeader + 2;
    // The text is padded to an even length, so 5 bytes take 6. The position then follows as y, x.
    const std::size_t padded = (std::size_t(length) + 1) & ~std::size_t(1);
    if (!m_r->fits(kText, 1, padded + 4))
        return;
    const QString text = DecodeAnsi(m_r->data() + kText, length, dc().font.charSet);
    const QPointF at(m_r->i16(kText + padded + 2), m_r->i16(kText + padded));
    m_canvas.textOut(at, text, {}, 0, nullptr);
}

void WmfInterpreter::extTextOut()
{
    // Parameters are y, x, length and options, then four rectangle words only when opaque or
    // clipped, then the padded text and an optional spacing word per character.
    const QPointF at = yx(0);
    const std::uint16_t length = uw(2);
    const std::uint16_t options = uw(3);
    std::size_t offset = kRecordHeader + 8;
    QRectF rect;
    const bool hasRect = options & (EtoOpaque | EtoClipped);
    if (hasRect) {
        // Unlike brtl, this rectangle is stored as left, top, right, bottom.
        rect = QRectF(QPointF(w(4), w(5)), QPointF(w(6), w(7)));
        offset += 8;
    }
    if (!m_r->ok() || !m_r->fits(offset, 1, length))
        return;
    const QString text = DecodeAnsi(m_r->data() + offset, length, dc().font.charSet);
    offset += (std::size_t(length) + 1) & ~std::size_t(1);
    QVector<double> dx;
    // The spacing values are used only when all length words fit; otherwise dx stays empty.
    if (m_r->fits(offset, length, 2)) {
        dx.reserve(length);
        for (std::size_t i = 0; i < length; ++i)
            dx.append(m_r->i16(offset + 2 * i));
    }
    m_canvas.textOut(at, text, dx, options, hasRect ? &rect : nullptr);
}

const QPainterPath* WmfInterpreter::region(std::uint32_t index)
{
    const GdiObject* object = m_objects.get(index);
    // Null when the slot is empty or holds something other than a region.
    const auto* r = object ? std::get_if<LogRegion>(object) : nullptr;
    return r ? &r->path : nullptr;
}

void WmfInterpreter::regionRecord(int kind)
{
    const QPainterPath* path = region(uw(0));
    if (kind == 0x2C) {
        // Passed on even when the index names no region, whereas the other region records stop at
        // a null path.
        m_canvas.selectClipRegion(path, RgnCopy);
        return;
    }
    if (!path)
        return;
    const GdiObject* brushObject = m_objects.get(uw(1));
    const auto* brush = brushObject ? std::get_if<LogBrush>(brushObject) : nullptr;
    switch (kind) {
    case 0x28: if (brush) m_canvas.fillRegion(*path, *brush); break;
    // The frame's sizes are stored height first, so the width comes from word 3 and the height
    // from word 2.
    case 0x29: if (brush) m_canvas.frameRegion(*path, *brush, QSizeF(w(3), w(2))); break;
    case 0x2A: m_canvas.invertRegion(*path); break;
    // Paints with the brush selected in the DC rather than one named by the record.
    case 0x2B: m_canvas.fillRegion(*path, dc().brush); break;
    default: break;
    }
}

bool WmfInterpreter::bitmapRecord(std::uint16_t function)
{
    const int kind = function & 0xFF;
    // A blit without a bitmap is exactly (high byte of the function + 3) words long.
    const bool hasBitmap = m_r->size() / 2 != std::size_t((function >> 8) + 3);
    auto image = [&](std::size_t offset, bool dib, std::uint32_t usage) {
        // An offset at or past the end of the record gives a null image.
        if (offset >= m_r->size())
            return QImage();
        const char* data = m_r->data() + offset;
        const std::size_t size = m_r->size() - offset;
        return dib ? DecodePackedDib(data, size, usage, dc()) : DecodeBitmap16(data, size, dc());
    };
    switch (kind) {
    case 0x22: case 0x40: { // BitBlt, DIBBitBlt
        const std::uint32_t rop = dw(0);
        const QPointF src = yx(2);
        // Without a bitmap, an extra word shifts the destination one word later.
        const int d = hasBitmap ? 4 : 5;
        const QRectF dest(w(d + 3), w(d + 2), w(d + 1), w(d));
        if (!hasBitmap) {
            m_canvas.patBlt(dest, rop);
            return true;
        }
        // The bitmap follows 8 parameter words. The DIB variant decodes a packed DIB with RGB
        // colours and the other decodes a BITMAP16.
        const QImage picture = image(kRecordHeader + 2 * 8, kind == 0x40, DibRgbColors);
        // The source block has the destination's size; a negative destination extent mirrors it.
        m_canvas.drawImage(dest, picture, QRectF(src, QSizeF(std::abs(dest.width()), std::abs(dest.height()))), rop);
        return true;
    }
    case 0x23: case 0x41: { // StretchBlt, DIBStretchBlt
        const std::uint32_t rop = dw(0);
        // The source is stored as height, width, y, x, so the rectangle reads the words in
        // reverse.
        const QRectF source(w(5), w(4), w(3), w(2));
        const int d = hasBitmap ? 6 : 7;
        const QRectF dest(w(d + 3), w(d + 2), w(d + 1), w(d));
        if (!hasBitmap) {
            m_canvas.patBlt(dest, rop);
            return true;
        }
        m_canvas.drawImage(dest, image(kRecordHeader + 2 * 10, kind == 0x41, DibRgbColors), source, rop);
        return true;
    }
    case 0x43: { // StretchDIB
        const QRectF source(w(6), w(5), w(4), w(3));
        const QRectF dest(w(10), w(9), w(8), w(7));
        // The raster operation is in the first double word and the usage in word 2. The source is
        // words 3 to 6, the destination words 7 to 10, and the DIB starts after 11 words.
        m_canvas.drawImage(dest, image(kRecordHeader + 2 * 11, true, uw(2)), source, dw(0));
        return true;
    }
    case 0x33: { // SetDIBitsToDevice
        const QRectF dest(w(8), w(7), w(6), w(5));
        // The source size is taken from the destination's absolute size, and the pixels are always
        // copied with kRopSrcCopy.
        const QRectF source(w(4), w(3), std::abs(w(6)), std::abs(w(5)));
        m_canvas.drawImage(dest, image(kRecordHeader + 2 * 9, true, uw(0)), source, kRopSrcCopy);
        return true;
    }
    default: return false;
    }
}

// The reference frame and initial window a metafile plays in.
struct WmfFrame {
    QRectF deviceFrame;
    QRectF window;
    // Empty when there is neither a placeable header nor a usable window extent; Play then falls
    // back to the target's size.
    std::optional<QSizeF> natural;
    // WithPlaceableHeader writes this value as the placeable inch.
    int unitsPerInch = int(kNaturalDpi);   // of the window's logical units
};

// Scans a plain metafile for its first window origin and extent (and a fixed-scale mapping mode before them).
WmfFrame FrameOf(const QByteArray& bytes, const WmfLayout& layout)
{
    WmfFrame frame;
    if (layout.placeable) {
        // For a placeable file the size is the absolute box side times 96 over its inch. A box
        // 2880 wide at 1440 per inch is 192 pixels.
        const QSizeF natural(std::abs(layout.box.width()) * kNaturalDpi / layout.inch,
                             std::abs(layout.box.height()) * kNaturalDpi / layout.inch);
        frame.natural = natural;
        frame.deviceFrame = QRectF(QPointF(0, 0), natural);
        frame.window = layout.box;
        return frame;
    }
    QPointF org;
    std::optional<QSizeF> ext;
    int mode = MmText;
    // Scans up to the first window extent, using the last mode and origin seen before it. The mode
    // and origin are read as the record's first words, with y before x.
    ForEachRecord(bytes, layout.firstRecord, nullptr, [&](std::size_t, std::uint16_t function, MetafileReader& r) {
        const int kind = function & 0xFF;
        if (kind == 0x03)
            mode = r.u16(6);
        else if (kind == 0x0B)
            org = QPointF(r.i16(8), r.i16(6));
        else if (kind == 0x0C)
            ext = QSizeF(r.i16(8), r.i16(6));
        return !ext;
    });
    // A missing or zero extent leaves no natural size.
    if (!ext || ext->width() == 0 || ext->height() == 0)
        return frame;
    double unitPixels = 1;
    if (mode >= MmLoMetric && mode <= MmTwips) {
        // Indexed by mode minus MmLoMetric. For MmTwips, an extent of 2880 at 1440 per inch gives
        // 192 pixels, while text and the scalable modes count one unit as one pixel.
        static constexpr int kUnitsPerInch[] = {254, 2540, 100, 1000, 1440};
        frame.unitsPerInch = kUnitsPerInch[mode - MmLoMetric];
        unitPixels = kNaturalDpi / frame.unitsPerInch;
    }
    frame.natural = QSizeF(std::abs(ext->width()) * unitPixels, std::abs(ext->height()) * unitPixels);
    frame.deviceFrame = QRectF(QPointF(0, 0), *frame.natural);
    frame.window = QRectF(org, *ext);
    return frame;
}

// Lists at most 12 parameter words as signed decimals.
QString ParameterList(MetafileReader& r)
{
    QStringList words;
    for (std::size_t at = kRecordHeader; at + 2 <= r.size() && words.size() < 12; at += 2)
        words.append(QString::number(r.i16(at)));
    return words.join(QLatin1Char(' '));
}

} // namespace

namespace WmfPlayer {

bool IsPlaceable(const QByteArray& bytes)
{
    MetafileReader r(bytes.constData(), std::size_t(bytes.size()));
    return r.u32(0) == kPlaceableKey && r.ok();
}

// Null when the headers are invalid or no frame size can be found.
std::optional<QSizeF> NaturalSize(const QByteArray& bytes)
{
    const auto layout = ReadLayout(bytes, nullptr);
    if (!layout)
        return std::nullopt;
    return FrameOf(bytes, *layout).natural;
}

// A placeable file comes back unchanged. Otherwise a 22-byte header is built, and it fails when
// there is no natural size or a corner is outside the signed 16-bit range.
std::optional<QByteArray> WithPlaceableHeader(const QByteArray& bytes)
{
    const auto layout = ReadLayout(bytes, nullptr);
    if (!layout)
        return std::nullopt;
    if (layout->placeable)
        return bytes;
    const WmfFrame frame = FrameOf(bytes, *layout);
    if (!frame.natural)
        return std::nullopt;
    // The placeable box is the window the plain file sets first: playback then maps it exactly as before.
    const QRectF& w = frame.window;
    // A window at origin (0, 0) with extent (2880, 1440) gives the box 0, 0, 2880, 1440.
    const double corners[] = {w.left(), w.top(), w.right(), w.bottom()};
    QByteArray header;
    const auto word = [&header](std::uint16_t v) { header.append(char(v & 0xFF)).append(char(v >> 8)); };
    word(std::uint16_t(kPlaceableKey & 0xFFFF));
    word(std::uint16_t(kPlaceableKey >> 16));
    word(0);   // handle
    for (const double c : corners) {
        if (c < std::numeric_limits<std::int16_t>::min() || c > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        word(std::uint16_t(std::int16_t(c)));
    }
    // Writing unitsPerInch makes FrameOf's placeable path give the same natural size as before: a
    // text-mode file gets 96, so |box| × 96 / 96 equals |ext|.
    word(std::uint16_t(frame.unitsPerInch));
    word(0);   // reserved
    word(0);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten words written before it.
    for (int i = 0; i < 10; ++i)
        checksum ^= std::uint16_t(std::uint8_t(header[2 * i]) | std::uint8_t(header[2 * i + 1]) << 8);
    word(checksum);
    // The original bytes follow unchanged, so every record offset moves 22 bytes later.
    return header + bytes;
}

bool Play(QPainter& painter, const QByteArray& bytes, const QRectF& target, QString* error, const PlaybackBudget& budget)
{
    const auto layout = ReadLayout(bytes, error);
    if (!layout)
        return false;
    const WmfFrame frame = FrameOf(bytes, *layout);
    CanvasSetup setup;
    setup.target = target;
    setup.fixedViewport = true;
    // Without a natural size the device frame is the target's size at origin (0, 0), and the
    // initial window equals that frame.
    setup.deviceFrame = frame.natural ? frame.deviceFrame : QRectF(QPointF(0, 0), target.size());
    setup.initialWindow = frame.natural ? frame.window : setup.deviceFrame;
    MetafileCanvas canvas(painter, setup);
    WmfInterpreter interpreter(canvas, layout->objectCount);
    BudgetMeter meter(budget);
    std::size_t stoppedAt = 0;
    const bool whole = ForEachRecord(bytes, layout->firstRecord, error, [&](std::size_t offset, std::uint16_t function, MetafileReader& r) {
        // Each record takes one unit of budget before it plays, and the offset where the budget
        // ran out is kept for the message.
        if (!meter.take()) {
            stoppedAt = offset;
            return false;
        }
        return interpreter.play(function, r);
    });
    // whole is true when the budget stopped the walk as well, so NoteOverBudget is what tells the
    // two cases apart.
    return whole && !NoteOverBudget(meter, stoppedAt, error);
}

bool Check(const QByteArray& bytes, QString* error)
{
    const auto layout = ReadLayout(bytes, error);
    // Walks every record without drawing, and succeeds only when the headers are valid and the end
    // record is reached.
    return layout && ForEachRecord(bytes, layout->firstRecord, error, [](std::size_t, std::uint16_t, MetafileReader&) { return true; });
}

QStringList DumpRecords(const QByteArray& bytes)
{
    QStringList lines;
    QString error;
    const auto layout = ReadLayout(bytes, &error);
    if (!layout)
        return {QStringLiteral("ERROR %1").arg(error)};
    if (layout->placeable) {
        const QRectF& b = layout->box;
        lines.append(QStringLiteral("PLACEABLE box=%1,%2,%3,%4 inch=%5")
                         .arg(b.left()).arg(b.top()).arg(b.right()).arg(b.bottom()).arg(layout->inch));
    }
    lines.append(QStringLiteral("HEADER objects=%1").arg(layout->objectCount));
    const bool ok = ForEachRecord(bytes, layout->firstRecord, &error, [&](std::size_t, std::uint16_t function, MetafileReader& r) {
        // Names come from libuemf with their prefix stripped. The end record is never listed,
        // since the walk stops before visiting it.
        QString name = QString::fromLatin1(U_wmr_names(function & 0xFF));
        name.remove(QStringLiteral("U_WMR_"));
        lines.append(QStringLiteral("%1 %2").arg(name, ParameterList(r)).trimmed());
        return true;
    });
    if (!ok)
        lines.append(QStringLiteral("ERROR %1").arg(error));
    return lines;
}

} // namespace WmfPlayer
