// Enhanced metafile playback: record parsing over libuemf's record layouts and safety checks, feeding MetafileCanvas.
#include "EmfPlayer.h"

#include "MetafileCanvas.h"
#include "MetafileDib.h"
#include "MetafileReader.h"

#include <uemf.h>
#include <uemf_safe.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>

using namespace metafile;

namespace {

// Compared with the header's dSignature field, not with the record type, so a file must pass both
// checks to count as enhanced.
constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
constexpr std::size_t kMinHeader = 88;           // up to and including szlMillimeters
// Every record starts with a 32-bit type and a 32-bit byte length, so no record can be shorter
// than this.
constexpr std::size_t kRecordHeader = 8;
// The high bit of an object index marks a stock object; the remaining bits are the stock id, and
// such indices never refer to m_objects.
constexpr std::uint32_t kStockFlag = 0x80000000u;
// libuemf's record check reads some fields at fixed offsets before it compares them with the record's size;
// records shorter than this are checked in a zero-padded copy so that it never reads past what it is given.
constexpr std::size_t kCheckPadding = 512;
// Guarantees that the two fixed-layout structs named here fit inside the zero-padded buffer used
// by recordSafe.
static_assert(sizeof(U_EMREXTCREATEFONTINDIRECTW) <= kCheckPadding && sizeof(U_EMRPLGBLT) <= kCheckPadding);

// Header facts that playback and sizing need, taken from the U_EMR_HEADER record by ReadLayout.
struct EmfLayout {
    QRectF bounds;           // reference-device pixels, inclusive
    QRectF frame;            // 0.01 mm, inclusive
    // The defaults apply when the header's device or millimetre sizes are not all positive.
    double pixelsPerMmX = kNaturalDpi / 25.4;
    double pixelsPerMmY = kNaturalDpi / 25.4;
    // Slot count for the object table; a handle index at or beyond it is left to ObjectTable to
    // handle.
    int handles = 0;
};

// Returns the layout or, through the optional error string, the reason the bytes are rejected; it
// checks only the header record, not the records after it.
std::optional<EmfLayout> ReadLayout(const QByteArray& bytes, QString* error)
{
    // Returning std::nullopt lets each failure path produce an empty optional in a single
    // statement.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    MetafileReader r(bytes.constData(), std::size_t(bytes.size()));
    const std::uint32_t type = r.u32(0);
    const std::uint32_t size = r.u32(4);
    // The fits check requires at least kMinHeader bytes; the type and size values above are not
    // used until they have passed it.
    if (!r.fits(0, 1, kMinHeader) || type != U_EMR_HEADER || r.u32(offsetof(U_EMRHEADER, dSignature)) != kSignature)
        return fail(QStringLiteral("Not an enhanced metafile: bad header"));
    // The header's own length must lie within the buffer and be a multiple of 4 like any other
    // record. For example, a 100-byte header in a 90-byte file is rejected.
    if (size < kMinHeader || size > std::size_t(bytes.size()) || size % 4 != 0)
        return fail(QStringLiteral("Not an enhanced metafile: bad header size"));
    EmfLayout layout;
    layout.bounds = r.rectL(offsetof(U_EMRHEADER, rclBounds));
    layout.frame = r.rectL(offsetof(U_EMRHEADER, rclFrame));
    layout.handles = r.u16(offsetof(U_EMRHEADER, nHandles));
    const QPointF device = r.pointL(offsetof(U_EMRHEADER, szlDevice));
    const QPointF millimetres = r.pointL(offsetof(U_EMRHEADER, szlMillimeters));
    // Example: 1920 by 1080 device pixels over 320 by 180 mm gives 6 pixels per mm on each axis. A
    // zero or negative size on either axis keeps both defaults.
    if (device.x() > 0 && device.y() > 0 && millimetres.x() > 0 && millimetres.y() > 0) {
        layout.pixelsPerMmX = device.x() / millimetres.x();
        layout.pixelsPerMmY = device.y() / millimetres.y();
    }
    return layout;
}

// The picture's frame in reference-device pixels: the header frame, else the bounds.
QRectF DeviceFrame(const EmfLayout& layout)
{
    // The frame is in hundredths of a millimetre, so dividing by 100 gives millimetres and
    // multiplying by pixels per mm gives pixels. Example: a frame 10000 wide at 6 px/mm becomes
    // 600 px.
    const QRectF f = layout.frame.normalized();
    if (f.width() > 0 && f.height() > 0) {
        return QRectF(f.left() * layout.pixelsPerMmX / 100, f.top() * layout.pixelsPerMmY / 100,
                      f.width() * layout.pixelsPerMmX / 100, f.height() * layout.pixelsPerMmY / 100);
    }
    // Bounds are inclusive on both edges, so a bounds rectangle from 0 to 99 is 100 pixels wide,
    // hence the +1.
    const QRectF b = layout.bounds.normalized();
    return QRectF(b.left(), b.top(), b.width() + 1, b.height() + 1);
}

// Builds the error text used by ForEachRecord, naming the record's starting offset within the
// file.
QString AtOffset(const QString& what, std::size_t offset)
{
    return QStringLiteral("%1 at byte %2").arg(what).arg(offset);
}

// Walks the records; the callback sees each whole record. Returns false on a malformed record.
bool ForEachRecord(const QByteArray& bytes, QString* error,
                   const std::function<bool(std::size_t, std::uint32_t, MetafileReader&)>& visit)
{
    // Records are reached by adding each record's own length to the offset, starting with the
    // header record at offset 0.
    const char* begin = bytes.constData();
    const std::size_t size = std::size_t(bytes.size());
    std::size_t offset = 0;
    while (offset < size) {
        // This reader spans the whole remainder of the file, so the length check below can compare
        // against the bytes that are really left.
        MetafileReader head(begin + offset, size - offset);
        const std::uint32_t type = head.u32(0);
        const std::uint32_t length = head.u32(4);
        // Computing size - offset instead of offset + length avoids overflow. A length under 8
        // would stall or corrupt the walk, and a length that is not a multiple of 4 breaks record
        // alignment.
        if (!head.ok() || length < kRecordHeader || length % 4 != 0 || length > size - offset) {
            if (error)
                *error = AtOffset(QStringLiteral("Record with an invalid size"), offset);
            return false;
        }
        // The callback gets a reader limited to this record, so field reads cannot run into the
        // next record.
        MetafileReader record(begin + offset, length);
        // The end-of-file record ends the walk successfully and is not passed to visit. A visit
        // returning false also ends the walk with true, so callers have to record any reason for
        // stopping themselves.
        if (type == U_EMR_EOF || !visit(offset, type, record))
            return true;
        offset += length;
    }
    // Reaching the end of the bytes without an end-of-file record counts as malformed.
    if (error)
        *error = AtOffset(QStringLiteral("Missing end-of-file record"), offset);
    return false;
}

// Point is the coordinate type, and each point takes 2 * sizeof(Point) bytes. 32-bit points are
// read with an 8-byte stride and 16-bit points with a 4-byte stride.
template <typename Point> QPolygonF ReadPoints(MetafileReader& r, std::size_t offset, std::size_t count)
{
    QPolygonF points;
    // An empty polygon means the points do not all lie inside the record. Callers treat that the
    // same as a zero count.
    if (!r.fits(offset, count, 2 * sizeof(Point)))
        return points;
    points.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        points.append(sizeof(Point) == 4 ? r.pointL(offset + 8 * i) : r.point16(offset + 4 * i));
    return points;
}

// RGNDATA: a header and a list of rectangles.
std::optional<QPainterPath> ReadRegion(MetafileReader& r, std::size_t offset, std::size_t size)
{
    // size is the byte count the record gives for the region data, header included. It must cover
    // the header and lie within the record.
    constexpr std::size_t kHeader = sizeof(U_RGNDATAHEADER);
    if (size < kHeader || !r.fits(offset, 1, size))
        return std::nullopt;
    const std::uint32_t count = r.u32(offset + offsetof(U_RGNDATAHEADER, nCount));
    // Dividing instead of multiplying keeps a huge count from overflowing. Example: 64 bytes after
    // the header allow at most 4 rectangles of 16 bytes.
    if (count > (size - kHeader) / 16)
        return std::nullopt;
    QPainterPath path;
    // Winding fill makes overlapping rectangles add together instead of cancelling out where they
    // overlap.
    path.setFillRule(Qt::WindingFill);
    for (std::uint32_t i = 0; i < count; ++i)
        path.addRect(r.rectL(offset + kHeader + 16 * std::size_t(i)).normalized());
    return path;
}

// Six consecutive 32-bit floats, passed in the order QTransform takes them: m11, m12, m21, m22,
// dx, dy.
QTransform ReadXForm(MetafileReader& r, std::size_t offset)
{
    return QTransform(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8), r.f32(offset + 12), r.f32(offset + 16),
                      r.f32(offset + 20));
}

// Applies one record at a time to MetafileCanvas. It keeps the table of created pens, brushes,
// fonts and palettes across records, so records must be played in file order.
class EmfInterpreter {
public:
    // The object table is sized from the header's handle count before any record is played.
    EmfInterpreter(MetafileCanvas& canvas, int handles) : m_canvas(canvas), m_objects(std::size_t(handles)) {}

    // Called once per record by Play. m_r is valid only for the duration of this call, and every
    // field helper below reads through it.
    void play(std::uint32_t type, MetafileReader& r)
    {
        m_r = &r;
        // Records past ExtCreatePen (but AlphaBlend) are neither drawn here nor checked by libuemf, which
        // only prints a warning for them.
        if (type <= U_EMR_HEADER || type == U_EMR_UNDEF69 || (type > U_EMR_EXTCREATEPEN && type != U_EMR_ALPHABLEND))
            return;
        // The same rules apply to short records, which are checked in a padded copy.
        if (!recordSafe(r))
            return; // libuemf found the record inconsistent: skip it
        dispatch(type);
    }

private:
    // Records of kCheckPadding bytes or more are checked in place. Shorter ones are copied into
    // m_padded first, so the library's fixed-offset reads land in zeros instead of beyond the
    // record.
    bool recordSafe(const MetafileReader& r)
    {
        if (r.size() >= kCheckPadding)
            return U_emf_record_safe(r.data());
        // The buffer is shared between records, so it is cleared each time. Otherwise bytes left
        // over from a longer earlier record would be checked as part of this one.
        m_padded.fill('\0');
        std::memcpy(m_padded.data(), r.data(), r.size());
        return U_emf_record_safe(m_padded.data());
    }
    // Offsets are relative to the start of the record. Offset 8 is the first field after the type
    // and length.
    std::int32_t i32(std::size_t at) { return m_r->i32(at); }
    std::uint32_t u32(std::size_t at) { return m_r->u32(at); }
    QPointF point(std::size_t at) { return m_r->pointL(at); }
    QSizeF size(std::size_t at) { const QPointF p = m_r->pointL(at); return QSizeF(p.x(), p.y()); }
    QRectF rect(std::size_t at) { return m_r->rectL(at); }
    // Turns a COLORREF into a QColor using the current DC state, which may hold a palette.
    QColor color(std::size_t at) { return ColorFromRef(u32(at), m_canvas.dc()); }
    DcState& dc() { return m_canvas.dc(); }

    // Each group returns whether it knew the record; unknown records are skipped.
    void dispatch(std::uint32_t type)
    {
        // The groups are tried in this order, and the first one that recognises the type handles
        // it. A type no group knows is dropped without any effect.
        for (auto group : {&EmfInterpreter::stateRecord, &EmfInterpreter::mappingRecord, &EmfInterpreter::objectRecord,
                           &EmfInterpreter::figureRecord, &EmfInterpreter::pathRecord, &EmfInterpreter::bitmapRecord,
                           &EmfInterpreter::textRecord, &EmfInterpreter::regionRecord}) {
            if ((this->*group)(type))
                return;
        }
    }
    bool stateRecord(std::uint32_t type);
    bool mappingRecord(std::uint32_t type);
    bool objectRecord(std::uint32_t type);
    bool figureRecord(std::uint32_t type);
    bool pathRecord(std::uint32_t type);
    bool bitmapRecord(std::uint32_t type);
    bool textRecord(std::uint32_t type);
    bool regionRecord(std::uint32_t type);
    void polyRecord(std::uint32_t type);
    void polyPolyRecord(std::uint32_t type);
    void polyDraw(bool small);
    void selectObject(std::uint32_t index);
    void selectStockObject(std::uint32_t id);
    void createPen();
    void extCreatePen();
    void createBrush();
    void createDibBrush();
    void createFont();
    void createPalette();
    void paletteEntries(std::uint32_t type);
    QImage dib(std::size_t offBmi, std::size_t cbBmi, std::size_t offBits, std::size_t cbBits, std::uint32_t usage,
               bool keepAlpha = false);
    const LogBrush* brush(std::uint32_t index);

    MetafileCanvas& m_canvas;
    ObjectTable m_objects;
    MetafileReader* m_r = nullptr;
    alignas(8) std::array<char, kCheckPadding> m_padded{};
};

// Records that only change DC attributes or the clip. The single parameter of each sits at offset
// 8.
bool EmfInterpreter::stateRecord(std::uint32_t type)
{
    switch (type) {
    case U_EMR_SETBKCOLOR: dc().bkColor = color(8); break;
    case U_EMR_SETBKMODE: dc().bkOpaque = u32(8) == U_OPAQUE; break;
    case U_EMR_SETROP2: dc().rop2 = int(u32(8)); break;
    case U_EMR_SETPOLYFILLMODE: dc().winding = u32(8) == U_WINDING; break;
    case U_EMR_SETSTRETCHBLTMODE: dc().stretchMode = int(u32(8)); break;
    case U_EMR_SETTEXTCOLOR: dc().textColor = color(8); break;
    case U_EMR_SETTEXTALIGN: dc().textAlign = u32(8); break;
    // A value of 2 selects clockwise arcs; any other value gives counter-clockwise.
    case U_EMR_SETARCDIRECTION: dc().arcClockwise = u32(8) == 2; break;
    // Out-of-range limits are clamped instead of rejected. For example, 0 becomes 1 and 500
    // becomes 100.
    case U_EMR_SETMITERLIMIT: dc().miterLimit = std::clamp<double>(u32(8), 1, 100); break;
    case U_EMR_SAVEDC: m_canvas.saveDc(); break;
    // Read as signed, because the restore level can be negative.
    case U_EMR_RESTOREDC: m_canvas.restoreDc(i32(8)); break;
    case U_EMR_INTERSECTCLIPRECT: m_canvas.intersectClipRect(rect(8)); break;
    case U_EMR_EXCLUDECLIPRECT: m_canvas.excludeClipRect(rect(8)); break;
    case U_EMR_OFFSETCLIPRGN: m_canvas.offsetClip(point(8)); break;
    default: return false;
    }
    return true;
}

// Window, viewport and world-transform records, each forwarded to the canvas with its fields
// unchanged.
bool EmfInterpreter::mappingRecord(std::uint32_t type)
{
    switch (type) {
    case U_EMR_SETMAPMODE: m_canvas.setMapMode(int(u32(8))); break;
    case U_EMR_SETWINDOWEXTEX: m_canvas.setWindowExt(size(8)); break;
    case U_EMR_SETWINDOWORGEX: m_canvas.setWindowOrg(point(8)); break;
    case U_EMR_SETVIEWPORTEXTEX: m_canvas.setViewportExt(size(8)); break;
    case U_EMR_SETVIEWPORTORGEX: m_canvas.setViewportOrg(point(8)); break;
    // The four signed values are passed on in file order; the canvas does the scaling.
    case U_EMR_SCALEVIEWPORTEXTEX: m_canvas.scaleViewportExt(i32(8), i32(12), i32(16), i32(20)); break;
    case U_EMR_SCALEWINDOWEXTEX: m_canvas.scaleWindowExt(i32(8), i32(12), i32(16), i32(20)); break;
    case U_EMR_SETWORLDTRANSFORM: m_canvas.setWorldTransform(ReadXForm(*m_r, 8)); break;
    case U_EMR_MODIFYWORLDTRANSFORM:
        m_canvas.modifyWorldTransform(ReadXForm(*m_r, 8), int(u32(offsetof(U_EMRMODIFYWORLDTRANSFORM, iMode))));
        break;
    default: return false;
    }
    return true;
}

// Creation records store a decoded object at the handle index given at offset 8. Selection records
// copy a stored object into the DC, so later changes to the table do not affect what is already
// selected.
bool EmfInterpreter::objectRecord(std::uint32_t type)
{
    switch (type) {
    case U_EMR_SELECTOBJECT: selectObject(u32(8)); break;
    case U_EMR_DELETEOBJECT: m_objects.remove(u32(8)); break;
    case U_EMR_CREATEPEN: createPen(); break;
    case U_EMR_EXTCREATEPEN: extCreatePen(); break;
    case U_EMR_CREATEBRUSHINDIRECT: createBrush(); break;
    case U_EMR_CREATEMONOBRUSH:
    case U_EMR_CREATEDIBPATTERNBRUSHPT: createDibBrush(); break;
    case U_EMR_EXTCREATEFONTINDIRECTW: createFont(); break;
    case U_EMR_CREATEPALETTE: createPalette(); break;
    case U_EMR_SELECTPALETTE: {
        const std::uint32_t index = u32(8);
        // A palette is looked up only for non-stock indices. Selecting a stock palette turns the
        // DC palette off, while a missing or non-palette object leaves the DC unchanged.
        const GdiObject* object = (index & kStockFlag) ? nullptr : m_objects.get(index);
        if (const auto* palette = object ? std::get_if<LogPalette>(object) : nullptr) {
            dc().palette = *palette;
            dc().hasPalette = true;
        } else if (index & kStockFlag) {
            dc().hasPalette = false;
        }
        break;
    }
    case U_EMR_SETPALETTEENTRIES:
    case U_EMR_RESIZEPALETTE: paletteEntries(type); break;
    // Has no effect here, but is still counted as handled.
    case U_EMR_REALIZEPALETTE: break;
    default: return false;
    }
    return true;
}

// Palettes are ignored here because they are selected through U_EMR_SELECTPALETTE. An empty or
// unknown handle leaves the DC unchanged.
void EmfInterpreter::selectObject(std::uint32_t index)
{
    if (index & kStockFlag) {
        selectStockObject(index & ~kStockFlag);
        return;
    }
    const GdiObject* object = m_objects.get(index);
    if (!object)
        return;
    if (const auto* pen = std::get_if<LogPen>(object))
        dc().pen = *pen;
    else if (const auto* b = std::get_if<LogBrush>(object))
        dc().brush = *b;
    else if (const auto* font = std::get_if<LogFont>(object))
        dc().font = *font;
}

// Stock ids 0 to 4 are grey brushes from white to black; for example, id 2 gives grey 128. Id 9
// and ids beyond 19 leave the DC unchanged.
void EmfInterpreter::selectStockObject(std::uint32_t id)
{
    static constexpr int kBrushGrey[] = {255, 192, 128, 64, 0};
    constexpr std::uint32_t kNullBrush = 5, kWhitePen = 6, kBlackPen = 7, kNullPen = 8, kFirstFont = 10,
                            kLastFont = 17, kDcBrush = 18, kDcPen = 19;
    if (id < 5) {
        dc().brush = LogBrush{BsSolid, QColor(kBrushGrey[id], kBrushGrey[id], kBrushGrey[id]), 0, {}};
    } else if (id == kNullBrush) {
        dc().brush = LogBrush{BsNull, Qt::white, 0, {}};
    } else if (id == kWhitePen || id == kBlackPen || id == kNullPen) {
        // The pen is reset to the default first, so no width or cap from the previous pen remains.
        dc().pen = LogPen{};
        dc().pen.style = id == kNullPen ? PsNull : PsSolid;
        dc().pen.color = id == kWhitePen ? Qt::white : Qt::black;
    } else if (id >= kFirstFont && id <= kLastFont) {
        // Every stock font resets to the default LogFont; the ids are not told apart.
        dc().font = LogFont{};
    } else if (id == kDcBrush) {
        dc().brush = LogBrush{};
    } else if (id == kDcPen) {
        dc().pen = LogPen{};
    }
}

// Layout used here: handle at 8, style at 12, width at 16, colour at 24. The style word contains
// three fields that are separated by their masks.
void EmfInterpreter::createPen()
{
    LogPen pen;
    const std::uint32_t style = u32(12);
    pen.style = int(style & U_PS_STYLE_MASK);
    pen.endCap = int((style & U_PS_ENDCAP_MASK) >> 8);
    pen.join = int((style & U_PS_JOIN_MASK) >> 12);
    // A negative width is taken as its magnitude.
    pen.width = std::abs(double(i32(16)));
    pen.color = color(24);
    m_objects.put(u32(8), pen);
}

// Extended pens start with a fixed EXTLOGPEN after the header, optionally followed by user dash
// lengths.
void EmfInterpreter::extCreatePen()
{
    constexpr std::size_t kElp = offsetof(U_EMREXTCREATEPEN, elp);
    LogPen pen;
    const std::uint32_t style = u32(kElp + offsetof(U_EXTLOGPEN, elpPenStyle));
    pen.style = int(style & U_PS_STYLE_MASK);
    pen.geometric = (style & U_PS_TYPE_MASK) == U_PS_GEOMETRIC;
    pen.endCap = int((style & U_PS_ENDCAP_MASK) >> 8);
    pen.join = int((style & U_PS_JOIN_MASK) >> 12);
    // Only geometric pens keep their recorded width; cosmetic pens get width 0.
    pen.width = pen.geometric ? double(u32(kElp + offsetof(U_EXTLOGPEN, elpWidth))) : 0.0;
    // A pen whose brush style is null draws nothing, whatever its pen style says.
    if (u32(kElp + offsetof(U_EXTLOGPEN, elpBrushStyle)) == BsNull)
        pen.style = PsNull;
    pen.color = color(kElp + offsetof(U_EXTLOGPEN, elpColor));
    const std::uint32_t entries = u32(kElp + offsetof(U_EXTLOGPEN, elpNumEntries));
    const std::size_t at = kElp + offsetof(U_EXTLOGPEN, elpStyleEntry);
    // Dashes are read only for user-styled pens, at most 64 of them and only when they all lie in
    // the record. Otherwise the pen has no dash list.
    if (pen.style == PsUserStyle && entries <= 64 && m_r->fits(at, entries, 4)) {
        for (std::uint32_t i = 0; i < entries; ++i)
            pen.userDashes.append(u32(at + 4 * std::size_t(i)));
    }
    m_objects.put(u32(8), pen);
}

// Layout used here: handle at 8, then style, colour and hatch at 12, 16 and 20.
void EmfInterpreter::createBrush()
{
    LogBrush b;
    b.style = int(u32(12));
    b.color = color(16);
    b.hatch = int(u32(20));
    // Any style other than null or hatched is drawn as a solid brush in the recorded colour.
    if (b.style != BsNull && b.style != BsHatched)
        b.style = BsSolid;
    m_objects.put(u32(8), b);
}

// Both monochrome and DIB pattern brushes take their bitmap from the record. The brush colour
// starts from the current text colour.
void EmfInterpreter::createDibBrush()
{
    LogBrush b;
    b.style = BsDibPatternPt;
    b.color = dc().textColor;
    // The usage at offset 12 is passed last; the bitmap-info and bits offset/size pairs follow at
    // 16 to 28.
    b.pattern = dib(u32(16), u32(20), u32(24), u32(28), u32(12));
    m_objects.put(u32(8), b);
}

void EmfInterpreter::createFont()
{
    constexpr std::size_t kFont = offsetof(U_EMREXTCREATEFONTINDIRECTW, elfw);
    LogFont font;
    font.height = i32(kFont + offsetof(U_LOGFONT, lfHeight));
    font.width = i32(kFont + offsetof(U_LOGFONT, lfWidth));
    font.escapement = i32(kFont + offsetof(U_LOGFONT, lfEscapement));
    font.weight = i32(kFont + offsetof(U_LOGFONT, lfWeight));
    font.italic = m_r->u8(kFont + offsetof(U_LOGFONT, lfItalic)) != 0;
    font.underline = m_r->u8(kFont + offsetof(U_LOGFONT, lfUnderline)) != 0;
    font.strikeOut = m_r->u8(kFont + offsetof(U_LOGFONT, lfStrikeOut)) != 0;
    font.charSet = m_r->u8(kFont + offsetof(U_LOGFONT, lfCharSet));
    const std::size_t face = kFont + offsetof(U_LOGFONT, lfFaceName);
    // The face name is read as UTF-16 units until a NUL, the fixed face-name length, or the end of
    // the record.
    for (std::size_t i = 0; i < U_LF_FACESIZE && m_r->fits(face + 2 * i, 1, 2); ++i) {
        const std::uint16_t c = m_r->u16(face + 2 * i);
        if (c == 0)
            break;
        font.faceName.append(QChar(char16_t(c)));
    }
    // The font is stored only if every read stayed inside the record; otherwise the handle keeps
    // its previous contents.
    if (m_r->ok())
        m_objects.put(u32(8), font);
}

void EmfInterpreter::createPalette()
{
    constexpr std::size_t kPalette = offsetof(U_EMRCREATEPALETTE, lgpl);
    // A 16-bit count, so a palette has at most 65535 entries, all of which must lie in the record.
    const std::uint16_t count = m_r->u16(kPalette + offsetof(U_LOGPALETTE, palNumEntries));
    const std::size_t at = kPalette + offsetof(U_LOGPALETTE, palPalEntry);
    if (!m_r->fits(at, count, 4))
        return;
    LogPalette palette;
    for (std::size_t i = 0; i < count; ++i)
        palette.entries.append(QColor(m_r->u8(at + 4 * i), m_r->u8(at + 4 * i + 1), m_r->u8(at + 4 * i + 2)));
    m_objects.put(u32(8), palette);
}

// Changes a copy of the stored palette and then stores it again under the same handle. Palettes
// already copied into the DC keep their old entries.
void EmfInterpreter::paletteEntries(std::uint32_t type)
{
    const std::uint32_t index = u32(8);
    const GdiObject* object = m_objects.get(index);
    // Does nothing unless the handle currently holds a palette.
    if (!object || !std::holds_alternative<LogPalette>(*object))
        return;
    LogPalette palette = std::get<LogPalette>(*object);
    if (type == U_EMR_RESIZEPALETTE) {
        // Capped at 4096 entries. Growing appends default-constructed QColor values.
        palette.entries.resize(qsizetype(std::min<std::uint32_t>(u32(12), 4096)));
    } else {
        const std::uint32_t start = u32(12);
        const std::uint32_t count = u32(16);
        constexpr std::size_t kEntries = offsetof(U_EMRSETPALETTEENTRIES, aPalEntries);
        if (!m_r->fits(kEntries, count, 4))
            return;
        // Entries that fall outside the current palette are dropped. Example: in a 16-entry
        // palette with start 14 and count 4, only entries 14 and 15 change.
        for (std::uint32_t i = 0; i < count && std::size_t(start) + i < std::size_t(palette.entries.size()); ++i) {
            const std::size_t at = kEntries + 4 * std::size_t(i);
            palette.entries[qsizetype(start + i)] = QColor(m_r->u8(at), m_r->u8(at + 1), m_r->u8(at + 2));
        }
    }
    m_objects.put(index, palette);
}

// Drawing records that pass their coordinates to the canvas as read. The current pen, brush and
// mapping are applied by the canvas.
bool EmfInterpreter::figureRecord(std::uint32_t type)
{
    switch (type) {
    case U_EMR_POLYBEZIER: case U_EMR_POLYGON: case U_EMR_POLYLINE: case U_EMR_POLYBEZIERTO: case U_EMR_POLYLINETO:
    case U_EMR_POLYBEZIER16: case U_EMR_POLYGON16: case U_EMR_POLYLINE16: case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16: polyRecord(type); break;
    case U_EMR_POLYPOLYLINE: case U_EMR_POLYPOLYGON: case U_EMR_POLYPOLYLINE16: case U_EMR_POLYPOLYGON16:
        polyPolyRecord(type);
        break;
    case U_EMR_POLYDRAW: polyDraw(false); break;
    case U_EMR_POLYDRAW16: polyDraw(true); break;
    case U_EMR_MOVETOEX: m_canvas.moveTo(point(8)); break;
    case U_EMR_LINETO: m_canvas.lineTo(point(8)); break;
    case U_EMR_RECTANGLE: m_canvas.rectangle(rect(8)); break;
    case U_EMR_ELLIPSE: m_canvas.ellipse(rect(8)); break;
    case U_EMR_ROUNDRECT: m_canvas.roundRect(rect(8), size(offsetof(U_EMRROUNDRECT, szlCorner))); break;
    // The same rectangle-plus-two-points layout serves all four arc kinds; only the ArcKind
    // differs.
    case U_EMR_ARC: m_canvas.arc(rect(8), point(24), point(32), ArcOpen); break;
    case U_EMR_CHORD: m_canvas.arc(rect(8), point(24), point(32), ArcChord); break;
    case U_EMR_PIE: m_canvas.arc(rect(8), point(24), point(32), ArcPie); break;
    case U_EMR_ARCTO: m_canvas.arc(rect(8), point(24), point(32), ArcTo); break;
    case U_EMR_ANGLEARC:
        m_canvas.angleArc(point(8), u32(16), m_r->f32(offsetof(U_EMRANGLEARC, eStartAngle)),
                          m_r->f32(offsetof(U_EMRANGLEARC, eSweepAngle)));
        break;
    case U_EMR_SETPIXELV: m_canvas.setPixel(point(8), color(16)); break;
    default: return false;
    }
    return true;
}

// Every single-polygon record has a bounding rectangle at 8, a count at 24 and points from 28.
void EmfInterpreter::polyRecord(std::uint32_t type)
{
    // This depends on each 16-bit poly type being numbered after the 32-bit ones; polyRecord is
    // reached only from the poly cases of figureRecord.
    const bool small = type >= U_EMR_POLYBEZIER16;
    const std::uint32_t count = u32(24);
    const QPolygonF points = small ? ReadPoints<std::int16_t>(*m_r, 28, count) : ReadPoints<std::int32_t>(*m_r, 28, count);
    if (points.isEmpty())
        return;
    // 16-bit types are mapped to their 32-bit counterparts by a fixed difference, which assumes
    // both groups are numbered in the same order.
    switch (small ? type - (U_EMR_POLYBEZIER16 - U_EMR_POLYBEZIER) : type) {
    case U_EMR_POLYBEZIER: m_canvas.polyBezier(points); break;
    case U_EMR_POLYGON: m_canvas.polygon(points); break;
    case U_EMR_POLYLINE: m_canvas.polyline(points); break;
    case U_EMR_POLYBEZIERTO: m_canvas.polyBezierTo(points); break;
    case U_EMR_POLYLINETO: m_canvas.polylineTo(points); break;
    default: break;
    }
}

// Layout: polygon count at 24, total point count at 28, one 4-byte count per polygon from 32, then
// all the points.
void EmfInterpreter::polyPolyRecord(std::uint32_t type)
{
    const bool small = type == U_EMR_POLYPOLYLINE16 || type == U_EMR_POLYPOLYGON16;
    const std::uint32_t polygons = u32(24);
    const std::uint32_t total = u32(28);
    constexpr std::size_t kCounts = 32;
    // Both the counts array and the full point block are checked before the loop. Each ReadPoints
    // call inside it therefore stays in range.
    if (!m_r->fits(kCounts, polygons, 4))
        return;
    std::size_t at = kCounts + 4 * std::size_t(polygons);
    const std::size_t pointSize = small ? 4 : 8;
    if (!m_r->fits(at, total, pointSize))
        return;
    QVector<QPolygonF> list;
    std::size_t used = 0;
    for (std::uint32_t i = 0; i < polygons; ++i) {
        const std::uint32_t n = u32(kCounts + 4 * std::size_t(i));
        // Stops at the first polygon whose count exceeds the points still unused. Example: with a
        // total of 10 and counts 4, 4 and 5, the third polygon is dropped.
        if (n > total - used)
            break;
        list.append(small ? ReadPoints<std::int16_t>(*m_r, at, n) : ReadPoints<std::int32_t>(*m_r, at, n));
        at += pointSize * n;
        used += n;
    }
    if (type == U_EMR_POLYPOLYGON || type == U_EMR_POLYPOLYGON16)
        m_canvas.polyPolygon(list);
    else
        m_canvas.polyPolyline(list);
}

// Layout: count at 24, count points from 28, then one type byte for each point.
void EmfInterpreter::polyDraw(bool small)
{
    const std::uint32_t count = u32(24);
    const std::size_t pointSize = small ? 4 : 8;
    if (!m_r->fits(28, count, pointSize))
        return;
    const QPolygonF points = small ? ReadPoints<std::int16_t>(*m_r, 28, count) : ReadPoints<std::int32_t>(*m_r, 28, count);
    // The type bytes begin right after the last point. Example: 3 points of 8 bytes put them at
    // 52.
    const std::size_t typesAt = 28 + pointSize * count;
    if (!m_r->fits(typesAt, count, 1))
        return;
    QVector<std::uint8_t> types;
    types.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        types.append(m_r->u8(typesAt + i));
    m_canvas.polyDraw(points, types);
}

bool EmfInterpreter::pathRecord(std::uint32_t type)
{
    switch (type) {
    case U_EMR_BEGINPATH: m_canvas.beginPath(); break;
    case U_EMR_ENDPATH: m_canvas.endPath(); break;
    case U_EMR_CLOSEFIGURE: m_canvas.closeFigure(); break;
    case U_EMR_FILLPATH: m_canvas.fillPath(); break;
    case U_EMR_STROKEPATH: m_canvas.strokePath(); break;
    case U_EMR_STROKEANDFILLPATH: m_canvas.strokeAndFillPath(); break;
    case U_EMR_SELECTCLIPPATH: m_canvas.selectClipPath(int(u32(8))); break;
    case U_EMR_ABORTPATH: m_canvas.abortPath(); break;
    // Accepted without altering the current path.
    case U_EMR_FLATTENPATH: case U_EMR_WIDENPATH: break; // the path is drawn as recorded
    default: return false;
    }
    return true;
}

// Offsets are relative to this record. Missing bitmap info or either range extending past the
// record gives a null image.
QImage EmfInterpreter::dib(std::size_t offBmi, std::size_t cbBmi, std::size_t offBits, std::size_t cbBits,
                           std::uint32_t usage, bool keepAlpha)
{
    if (cbBmi == 0 || !m_r->fits(offBmi, 1, cbBmi) || !m_r->fits(offBits, 1, cbBits))
        return {};
    return DecodeDib(m_r->data() + offBmi, cbBmi, m_r->data() + offBits, cbBits, usage, dc(), keepAlpha);
}

bool EmfInterpreter::bitmapRecord(std::uint32_t type)
{
    switch (type) {
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT: {
        const QRectF dest(point(offsetof(U_EMRBITBLT, Dest)), size(offsetof(U_EMRBITBLT, cDest)));
        const std::uint32_t rop = u32(offsetof(U_EMRBITBLT, dwRop));
        // With no source bitmap, the record paints the destination using the raster operation
        // alone.
        if (u32(offsetof(U_EMRBITBLT, cbBmiSrc)) == 0) {
            m_canvas.patBlt(dest, rop);
            break;
        }
        const QImage image = dib(u32(offsetof(U_EMRBITBLT, offBmiSrc)), u32(offsetof(U_EMRBITBLT, cbBmiSrc)),
                                 u32(offsetof(U_EMRBITBLT, offBitsSrc)), u32(offsetof(U_EMRBITBLT, cbBitsSrc)),
                                 u32(offsetof(U_EMRBITBLT, iUsageSrc)));
        // A bit-block copy takes a block of the destination's size; a negative destination extent mirrors it.
        const QSizeF sourceSize = type == U_EMR_STRETCHBLT ? size(offsetof(U_EMRSTRETCHBLT, cSrc))
                                                           : QSizeF(std::abs(dest.width()), std::abs(dest.height()));
        // The source rectangle starts at the recorded source origin and uses the size chosen
        // above.
        m_canvas.drawImage(dest, image, QRectF(point(offsetof(U_EMRBITBLT, Src)), sourceSize), rop);
        break;
    }
    case U_EMR_STRETCHDIBITS: {
        const QRectF dest(point(offsetof(U_EMRSTRETCHDIBITS, Dest)), size(offsetof(U_EMRSTRETCHDIBITS, cDest)));
        const QRectF source(point(offsetof(U_EMRSTRETCHDIBITS, Src)), size(offsetof(U_EMRSTRETCHDIBITS, cSrc)));
        const QImage image = dib(u32(offsetof(U_EMRSTRETCHDIBITS, offBmiSrc)), u32(offsetof(U_EMRSTRETCHDIBITS, cbBmiSrc)),
                                 u32(offsetof(U_EMRSTRETCHDIBITS, offBitsSrc)), u32(offsetof(U_EMRSTRETCHDIBITS, cbBitsSrc)),
                                 u32(offsetof(U_EMRSTRETCHDIBITS, iUsageSrc)));
        m_canvas.drawImage(dest, image, source, u32(offsetof(U_EMRSTRETCHDIBITS, dwRop)));
        break;
    }
    // Source and destination share one extent. Only the destination may be mirrored, and the image
    // is always copied without a raster operation.
    case U_EMR_SETDIBITSTODEVICE: {
        const QSizeF extent = size(offsetof(U_EMRSETDIBITSTODEVICE, cSrc));
        const QRectF dest(point(offsetof(U_EMRSETDIBITSTODEVICE, Dest)), extent);
        const QRectF source(point(offsetof(U_EMRSETDIBITSTODEVICE, Src)),
                            QSizeF(std::abs(extent.width()), std::abs(extent.height())));
        const QImage image = dib(u32(offsetof(U_EMRSETDIBITSTODEVICE, offBmiSrc)),
                                 u32(offsetof(U_EMRSETDIBITSTODEVICE, cbBmiSrc)),
                                 u32(offsetof(U_EMRSETDIBITSTODEVICE, offBitsSrc)),
                                 u32(offsetof(U_EMRSETDIBITSTODEVICE, cbBitsSrc)),
                                 u32(offsetof(U_EMRSETDIBITSTODEVICE, iUsageSrc)));
        m_canvas.drawImage(dest, image, source, kRopSrcCopy);
        break;
    }
    // Global is the constant alpha for the whole image. The low bit of the Op byte tells DecodeDib
    // whether to keep per-pixel alpha.
    case U_EMR_ALPHABLEND: {
        const QRectF dest(point(offsetof(U_EMRALPHABLEND, Dest)), size(offsetof(U_EMRALPHABLEND, cDest)));
        const QRectF source(point(offsetof(U_EMRALPHABLEND, Src)), size(offsetof(U_EMRALPHABLEND, cSrc)));
        constexpr std::size_t kBlend = offsetof(U_EMRALPHABLEND, Blend);
        const int constantAlpha = m_r->u8(kBlend + offsetof(U_BLEND, Global));
        const bool sourceAlpha = m_r->u8(kBlend + offsetof(U_BLEND, Op)) & 0x01;
        const QImage image = dib(u32(offsetof(U_EMRALPHABLEND, offBmiSrc)), u32(offsetof(U_EMRALPHABLEND, cbBmiSrc)),
                                 u32(offsetof(U_EMRALPHABLEND, offBitsSrc)), u32(offsetof(U_EMRALPHABLEND, cbBitsSrc)),
                                 u32(offsetof(U_EMRALPHABLEND, iUsageSrc)), sourceAlpha);
        m_canvas.alphaBlend(dest, image, source, constantAlpha);
        break;
    }
    default: return false;
    }
    return true;
}

// Handles both the 8-bit and the UTF-16 text records, which share the EMRTEXT layout.
bool EmfInterpreter::textRecord(std::uint32_t type)
{
    if (type != U_EMR_EXTTEXTOUTA && type != U_EMR_EXTTEXTOUTW)
        return false;
    constexpr std::size_t kText = offsetof(U_EMREXTTEXTOUTW, emrtext);
    const QPointF reference = point(kText + offsetof(U_EMRTEXT, ptlReference));
    const std::uint32_t count = u32(kText + offsetof(U_EMRTEXT, nChars));
    const std::uint32_t offString = u32(kText + offsetof(U_EMRTEXT, offString));
    const std::uint32_t options = u32(kText + offsetof(U_EMRTEXT, fOptions));
    // A 16-byte clip rectangle follows EMRTEXT unless EtoNoRect is set. The offset of the advance
    // array comes after it.
    std::size_t after = kText + sizeof(U_EMRTEXT);
    QRectF clip;
    const bool hasRect = !(options & EtoNoRect);
    if (hasRect) {
        clip = rect(after);
        after += 16;
    }
    const std::uint32_t offDx = u32(after);
    const bool wide = type == U_EMR_EXTTEXTOUTW;
    // A string that does not fit still counts as handled, so the record is used up without
    // drawing.
    if (!m_r->ok() || !m_r->fits(offString, count, wide ? 2 : 1))
        return true;
    QString text;
    if (wide) {
        text.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i)
            text.append(QChar(char16_t(m_r->u16(offString + 2 * i))));
    } else {
        // 8-bit text is decoded using the character set of the current font.
        text = DecodeAnsi(m_r->data() + offString, count, dc().font.charSet);
    }
    if (options & EtoGlyphIndex)
        text.fill(QChar(0x25A1)); // glyph indices of an unknown font cannot be mapped back to characters
    QVector<double> dx;
    // With EtoPdy each advance is a pair of values; only the first of each pair is kept.
    const std::size_t stride = (options & EtoPdy) ? 8 : 4;
    // Without a valid advance array, dx stays empty.
    if (offDx != 0 && m_r->fits(offDx, count, stride)) {
        dx.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i)
            dx.append(i32(offDx + stride * i));
    }
    // The clip rectangle is passed only when one was recorded and it is not null.
    m_canvas.textOut(reference, text, dx, options, hasRect && !clip.isNull() ? &clip : nullptr);
    return true;
}

// Returns null if the handle is empty or holds something other than a brush.
const LogBrush* EmfInterpreter::brush(std::uint32_t index)
{
    const GdiObject* object = m_objects.get(index);
    return object ? std::get_if<LogBrush>(object) : nullptr;
}

bool EmfInterpreter::regionRecord(std::uint32_t type)
{
    switch (type) {
    // The region data begins at 16. A data size of 0 means there is no region, and the canvas
    // receives a null pointer along with the mode.
    case U_EMR_EXTSELECTCLIPRGN: {
        const std::uint32_t size = u32(8);
        const int mode = int(u32(12));
        if (size == 0) {
            m_canvas.selectClipDeviceRegion(nullptr, mode);
            break;
        }
        if (const auto region = ReadRegion(*m_r, 16, size))
            m_canvas.selectClipDeviceRegion(&*region, mode);
        break;
    }
    case U_EMR_FILLRGN: {
        const auto region = ReadRegion(*m_r, offsetof(U_EMRFILLRGN, RgnData), u32(offsetof(U_EMRFILLRGN, cbRgnData)));
        // Filling needs both a valid region and a brush handle; if either is missing, nothing is
        // drawn.
        if (const LogBrush* b = brush(u32(offsetof(U_EMRFILLRGN, ihBrush))); region && b)
            m_canvas.fillRegion(*region, *b);
        break;
    }
    case U_EMR_FRAMERGN: {
        const auto region = ReadRegion(*m_r, offsetof(U_EMRFRAMERGN, RgnData), u32(offsetof(U_EMRFRAMERGN, cbRgnData)));
        if (const LogBrush* b = brush(u32(offsetof(U_EMRFRAMERGN, ihBrush))); region && b)
            m_canvas.frameRegion(*region, *b, size(offsetof(U_EMRFRAMERGN, szlStroke)));
        break;
    }
    // Both record kinds share one layout, read through the invert struct. A paint record fills
    // with the DC's current brush.
    case U_EMR_INVERTRGN:
    case U_EMR_PAINTRGN: {
        const auto region = ReadRegion(*m_r, offsetof(U_EMRINVERTRGN, RgnData), u32(offsetof(U_EMRINVERTRGN, cbRgnData)));
        if (region && type == U_EMR_INVERTRGN)
            m_canvas.invertRegion(*region);
        else if (region)
            m_canvas.fillRegion(*region, dc().brush);
        break;
    }
    default: return false;
    }
    return true;
}

// Used for the record dump: up to 12 signed 32-bit fields after the record header, separated by
// spaces.
QString ParameterList(MetafileReader& r)
{
    QStringList values;
    for (std::size_t at = kRecordHeader; at + 4 <= r.size() && values.size() < 12; at += 4)
        values.append(QString::number(r.i32(at)));
    return values.join(QLatin1Char(' '));
}

} // namespace

namespace EmfPlayer {

bool IsPlaceable(const QByteArray&)
{
    return false;
}

// Only the header is checked; the records after it are not walked.
bool IsEnhanced(const QByteArray& bytes)
{
    return ReadLayout(bytes, nullptr).has_value();
}

// Returns the size in natural pixels, from the frame if it has area, else from the bounds
// converted back through pixels per mm.
std::optional<QSizeF> NaturalSize(const QByteArray& bytes)
{
    const auto layout = ReadLayout(bytes, nullptr);
    if (!layout)
        return std::nullopt;
    const QRectF f = layout->frame.normalized();
    // A frame of 2540 hundredths of a millimetre is one inch, which becomes kNaturalDpi pixels.
    if (f.width() > 0 && f.height() > 0)
        return QSizeF(f.width() * kNaturalDpi / 2540.0, f.height() * kNaturalDpi / 2540.0);
    const QRectF device = DeviceFrame(*layout);
    if (device.width() <= 0 || device.height() <= 0)
        return std::nullopt;
    return QSizeF(device.width() / layout->pixelsPerMmX * kNaturalDpi / 25.4,
                  device.height() / layout->pixelsPerMmY * kNaturalDpi / 25.4);
}

// Returns false if the header is bad, the record framing is broken, or the budget runs out.
bool Play(QPainter& painter, const QByteArray& bytes, const QRectF& target, QString* error, const PlaybackBudget& budget)
{
    const auto layout = ReadLayout(bytes, error);
    if (!layout)
        return false;
    CanvasSetup setup;
    setup.target = target;
    setup.deviceFrame = DeviceFrame(*layout);
    setup.pixelsPerMmX = layout->pixelsPerMmX;
    setup.pixelsPerMmY = layout->pixelsPerMmY;
    MetafileCanvas canvas(painter, setup);
    // The interpreter, and the table of objects it holds, last for exactly one playback.
    EmfInterpreter interpreter(canvas, layout->handles);
    BudgetMeter meter(budget);
    std::size_t stoppedAt = 0;
    const bool whole = ForEachRecord(bytes, error, [&](std::size_t offset, std::uint32_t type, MetafileReader& r) {
        // When the budget is spent, the walk stops at this record and its offset is kept for the
        // over-budget note.
        if (!meter.take()) {
            stoppedAt = offset;
            return false;
        }
        interpreter.play(type, r);
        return true;
    });
    // ForEachRecord also returns true when visit stops it, so running over budget is reported only
    // through NoteOverBudget.
    return whole && !NoteOverBudget(meter, stoppedAt, error);
}

// Checks the header and the framing of each record. Nothing is drawn, and libuemf does not check
// record contents.
bool Check(const QByteArray& bytes, QString* error)
{
    return ReadLayout(bytes, error) && ForEachRecord(bytes, error, [](std::size_t, std::uint32_t, MetafileReader&) { return true; });
}

// Produces one line per record, except the end-of-file record, as a name without the U_EMR_ prefix
// followed by its fields. A failure is added as a final ERROR line.
QStringList DumpRecords(const QByteArray& bytes)
{
    QString error;
    const auto layout = ReadLayout(bytes, &error);
    if (!layout)
        return {QStringLiteral("ERROR %1").arg(error)};
    QStringList lines;
    const bool ok = ForEachRecord(bytes, &error, [&](std::size_t, std::uint32_t type, MetafileReader& r) {
        // Types above U_EMR_MAX are named by looking up 0 in the name table.
        QString name = QString::fromLatin1(U_emr_names(type <= U_EMR_MAX ? type : 0));
        name.remove(QStringLiteral("U_EMR_"));
        // trimmed() drops the trailing space when a record has no fields after its header.
        lines.append(QStringLiteral("%1 %2").arg(name, ParameterList(r)).trimmed());
        return true;
    });
    if (!ok)
        lines.append(QStringLiteral("ERROR %1").arg(error));
    return lines;
}

} // namespace EmfPlayer
