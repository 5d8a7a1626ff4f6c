// Pure geometry of the text objects: effect offsets, the label layout pass, fits, and multi-line wrapping and placement.
#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace TextLayout {

// Rectangle with exclusive right and bottom edges (Left, Top, Right, Bottom), as the label code uses it.
struct Box {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    Box Shifted(QPoint by) const { return {Left + by.x(), Top + by.y(), Right + by.x(), Bottom + by.y()}; }
    bool operator==(const Box&) const = default;
};

// Alignment ordinals, in the order of TAlignment.
enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// Offset of the shadow copy for a direction ordinal (sdNone .. sdDown) and depth, in text coordinates.
// A direction outside 0..5 keeps `current`.
QPoint ShadowOffset(int direction, int depth, QPoint current);
// Offset of the highlight copy for a direction ordinal (hdNone .. hdUp) and depth.
QPoint HighlightOffset(int direction, int depth, QPoint current);

// Font size in points used at a zoom factor: trunc(size × zoom) in single precision, unless zoom is exactly 1.
int ZoomedFontSize(int points, float zoom);

// True for the four quarter-turn angles a label accepts.
bool IsQuarterTurn(int angle);

// Box after an angle change: turned when the new angle's long side does not match the box's.
QSize TurnedBox(int newAngle, QSize box);

struct LabelInput {
    int angle = 0;
    int width = 0;          // current box
    int height = 0;
    QPoint shadow;          // shadow offset (dx, dy)
    QPoint highlight;       // highlight offset
    int alignment = AlignLeft;
    int textHeight = 0;     // T: cell height plus internal and external leading
    int textWidth = 0;      // W: width of the caption followed by one space
};

struct LabelLayout {
    int width = 0;          // box after the size rules
    int height = 0;
    QPoint margin;          // room kept left and above for effects reaching that way
    int crossExtent = 0;    // L: text height plus the effects' vertical reach
    Box textRect;
    Box shadowRect;
    Box highlightRect;
    QPoint textOrigin;
    QPoint shadowOrigin;
    QPoint highlightOrigin;
};

// The label layout pass: box size rules per angle, clip rectangles and text origins.
LabelLayout LayoutLabel(const LabelInput& in);

// Grow to fit after a text or font change (angle 0 only): never shrinks.
// `captionPlusFiveWidth` is the width of the caption followed by five spaces.
QSize GrowToFit(const LabelLayout& last, QSize box, int captionPlusFiveWidth, int captionHeight);

// Box of a symbol label: 1.1 × the glyph, plus the furthest origin of the last layout; at least 1 × 1.
QSize SymbolFit(const LabelLayout& last, int glyphWidth, int glyphHeight);

// Columns of the symbol selector grid for its font size in points.
int SymbolGridColumns(int points);
// Caption of the symbol selector's font button.
QString SymbolFontButtonCaption(const QString& name, int points, bool bold, bool italic);

// ---- Long texts ----

using MeasureWidth = std::function<int(const QString&)>;

// Texts are measured in pieces of this many characters: a text up to this length is measured whole.
constexpr qsizetype kMeasureChunk = 1024;

// Width of a text, measured piece by piece (so a caption of a million characters never goes to the font
// engine in one piece); the sum of the pieces, which for a text up to kMeasureChunk is its width.
int ChunkedWidth(const QString& text, const MeasureWidth& width);

// The part of a text that is drawn: `length` characters from `start`, `offset` pixels along from the origin.
struct TextSlice {
    qsizetype start = 0;
    qsizetype length = 0;
    int offset = 0;
};

// A text measured once, piece by piece, so that its width and the part of it that can show are found
// without measuring it again.
class MeasuredText {
public:
    MeasuredText() = default;
    MeasuredText(QString text, MeasureWidth width);
    const QString& Text() const { return m_text; }
    // The sum of the pieces' widths, held within int.
    int Width() const;
    // The part drawn from the origin that can reach the span [from, to] (pixels along the writing direction
    // from the origin), widened by `overhang` on each side for glyphs that lean out of their cells. A text up
    // to kMeasureChunk characters is kept whole; the ends of a longer one are found to the character, and
    // it never keeps more characters than a few per pixel of the span.
    TextSlice Slice(int from, int to, int overhang) const;

private:
    qsizetype PieceStart(qsizetype piece) const { return piece == 0 ? 0 : m_ends[piece - 1]; }
    // The most characters at the start of a piece whose advance stays at most `advance`, with that advance;
    // with `reach`, the fewest whose advance reaches it (and no advance).
    std::pair<qsizetype, qint64> CharsUpTo(qsizetype piece, qint64 advance, bool reach) const;

    QString m_text;
    MeasureWidth m_width;
    QList<qsizetype> m_ends;     // end of each piece
    QList<qint64> m_before;      // advance before each piece, and the whole width last
};

// The span [from, to] of a clip rectangle along the writing direction of a label drawn at `origin` and
// turned by `angle` (0, 90, 180, 270), and the point `distance` pixels along that direction.
std::pair<int, int> SpanAlong(int angle, QPoint origin, const Box& clip);
QPoint PointAlong(int angle, QPoint origin, int distance);

// ---- Multi-line text ----

// Width a single-line bordered edit box loses to its frame (2 pixels a side) and inner margins (2 a side).
constexpr int kEditBoxLoss = 8;

// Breaks the lines into display lines no wider than `availableWidth`: at spaces where possible, inside a
// word only when the word alone is too wide. Each entry of `items` starts a new display line. Every word
// is measured once and a line's width is the sum of its words and spaces, so the work is linear in the text.
QStringList WrapLines(const QStringList& items, int availableWidth, const MeasureWidth& width);

// The lines drawn for a source list: "<blank>" alone for an empty list, or added below a single blank line.
QStringList WithPlaceholder(QStringList lines);
inline const QString kBlankPlaceholder = QStringLiteral("<blank>");

// Left edge of a line by alignment: right leaves one pixel free, centre sits one pixel right of exact.
int LineX(int alignment, int boxWidth, int lineWidth);

} // namespace TextLayout
