// Device-context state shared by the WMF and EMF players: logical pens, brushes, fonts, palettes, regions, the object table and the saved-state stack.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <cstdint>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace metafile {

// Host drawing constants the records carry (values as stored in the files).
enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };
enum PenStyle { PsSolid = 0, PsDash, PsDot, PsDashDot, PsDashDotDot, PsNull, PsInsideFrame, PsUserStyle, PsAlternate };
enum BrushStyle { BsSolid = 0, BsNull = 1, BsHatched = 2, BsPattern = 3, BsIndexed = 4, BsDibPattern = 5, BsDibPatternPt = 6 };
enum Rop2 { R2Black = 1, R2NotMergePen, R2MaskNotPen, R2NotCopyPen, R2MaskPenNot, R2Not, R2XorPen, R2NotMaskPen,
            R2MaskPen, R2NotXorPen, R2Nop, R2MergeNotPen, R2CopyPen, R2MergePenNot, R2MergePen, R2White };
enum TextAlign : std::uint32_t { TaUpdateCp = 0x01, TaRight = 0x02, TaCenter = 0x06, TaBottom = 0x08, TaBaseline = 0x18 };
enum TextOptions : std::uint32_t { EtoOpaque = 0x02, EtoClipped = 0x04, EtoGlyphIndex = 0x10, EtoNoRect = 0x100, EtoPdy = 0x2000 };
enum RegionMode { RgnAnd = 1, RgnOr, RgnXor, RgnDiff, RgnCopy };
enum ArcKind { ArcOpen, ArcChord, ArcPie, ArcTo };

// Raster operations of the blit records that the player tells apart.
constexpr std::uint32_t kRopSrcCopy = 0x00CC0020;
constexpr std::uint32_t kRopSrcPaint = 0x00EE0086;
constexpr std::uint32_t kRopSrcAnd = 0x008800C6;
constexpr std::uint32_t kRopSrcInvert = 0x00660046;
constexpr std::uint32_t kRopNotSrcCopy = 0x00330008;
constexpr std::uint32_t kRopPatCopy = 0x00F00021;
constexpr std::uint32_t kRopPatInvert = 0x005A0049;
constexpr std::uint32_t kRopDstInvert = 0x00550009;
constexpr std::uint32_t kRopBlackness = 0x00000042;
constexpr std::uint32_t kRopWhiteness = 0x00FF0062;
constexpr std::uint32_t kRopDstCopy = 0x00AA0029;

struct LogPen {
    int style = PsSolid;
    double width = 0;      // logical units; 0 means one device pixel
    bool geometric = false;
    int endCap = 0;        // PS_ENDCAP_* >> 8
    int join = 0;          // PS_JOIN_* >> 12
    QColor color = Qt::black;
    QVector<double> userDashes; // logical units, for PS_USERSTYLE
};

struct LogBrush {
    int style = BsSolid;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;        // pattern brushes, drawn one pattern pixel per device pixel
};

struct LogFont {
    double height = 0;     // logical; negative = character height, positive = cell height
    double width = 0;
    int escapement = 0;    // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    QString faceName;
};

struct LogPalette {
    QVector<QColor> entries;
};

// A region in logical coordinates of the record that made it.
struct LogRegion {
    QPainterPath path;
};

using GdiObject = std::variant<std::monostate, LogPen, LogBrush, LogFont, LogPalette, LogRegion>;

// Window/viewport mapping of one device context.
struct Mapping {
    int mode = MmText;
    QPointF windowOrg;
    QSizeF windowExt{1, 1};
    QPointF viewportOrg;
    QSizeF viewportExt{1, 1};
};

// Everything SaveDC keeps.
struct DcState {
    LogPen pen;
    LogBrush brush;
    LogFont font;
    LogPalette palette;
    bool hasPalette = false;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    bool bkOpaque = true;
    std::uint32_t textAlign = 0;
    bool winding = false;
    int rop2 = R2CopyPen;
    int stretchMode = 1;
    double charExtra = 0;
    bool arcClockwise = false;
    double miterLimit = 10;
    Mapping mapping;
    QTransform world;
    QPointF position;            // current position, logical
    std::optional<QRegion> clip; // painter-device pixels; none = only the target
};

// Object handles of one playback, capped so a hostile file cannot make it grow without bound. Every
// operation is logarithmic at most, so a full table churned by deletes and creates stays fast.
class ObjectTable {
public:
    static constexpr std::size_t kMaxObjects = 65536;

    explicit ObjectTable(std::size_t reserveHint = 0);
    // WMF: the object takes the lowest free slot; returns its index or -1 when full.
    int addAtLowestFree(GdiObject object);
    // EMF: the record names the slot.
    bool put(std::uint32_t index, GdiObject object);
    const GdiObject* get(std::uint32_t index) const;
    void remove(std::uint32_t index);

private:
    std::vector<std::optional<GdiObject>> m_slots;
    std::set<std::size_t> m_free; // the empty slots below m_slots.size()
};

// Saved device-context states; SaveDC beyond the cap is ignored like a failed call.
class DcStack {
public:
    static constexpr int kMaxDepth = 1024;
    void push(const DcState& state);
    // RestoreDC(n): n < 0 relative to the top, n > 0 absolute level; false when out of range.
    bool pop(int n, DcState& into);
    int depth() const { return int(m_states.size()); }

private:
    std::vector<DcState> m_states;
};

// COLORREF (0x00BBGGRR) with PALETTEINDEX (0x01......) resolved through the selected palette.
QColor ColorFromRef(std::uint32_t ref, const DcState& dc);

// Text of the 8-bit records: symbol fonts keep their byte codes, other character sets read as Windows-1252.
QString DecodeAnsi(const char* data, std::size_t size, int charSet);

// Pixels per inch the player assumes for a metafile's natural size.
constexpr double kNaturalDpi = 96.0;

} // namespace metafile
