// Pure geometry of the text objects: effect offsets, the label layout pass, fits, and multi-line wrapping and placement.
#include "objects/text/TextLayout.h"
#include <QHash>
#include <algorithm>
#include <climits>
#include <array>
#include <utility>

namespace TextLayout {

namespace {

// Unit offsets per direction ordinal, multiplied by the depth.
constexpr std::array<QPoint, 6> kShadowUnit{{{0, 0}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {0, 1}}};
constexpr std::array<QPoint, 6> kHighlightUnit{{{0, 0}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {0, -1}}};

QPoint ScaledUnit(const std::array<QPoint, 6>& table, int direction, int depth, QPoint current)
{
    if (direction < 0 || direction >= int(table.size()))
        return current;
    return table[size_t(direction)] * depth;
}

// trunc(1.2 × v) and the test 1.2 × v < limit, in exact integer arithmetic (64-bit, so no text width
// can overflow them; a result beyond int is held at its limit).
int Trunc12(int v) { return int(std::clamp<qint64>(qint64(12) * v / 10, INT_MIN, INT_MAX)); }
bool Less12(int v, int limit) { return qint64(12) * v < qint64(10) * limit; }

// An effect offset turned with the text: x runs along the writing direction, y across it.
QPoint Turned(QPoint offset, int angle)
{
    switch (angle) {
    case 90: return {offset.y(), -offset.x()};
    case 180: return {-offset.x(), -offset.y()};
    case 270: return {-offset.y(), offset.x()};
    default: return offset;
    }
}

// The point handed to the text output for a clip rectangle: the cell's top-left after rotation.
QPoint Origin(const Box& r, int angle)
{
    switch (angle) {
    case 90: return {r.Left, r.Bottom};
    case 180: return {r.Right, r.Bottom};
    case 270: return {r.Right, r.Top};
    default: return {r.Left, r.Top};
    }
}

void ApplyBoxRules(const LabelInput& in, LabelLayout& out)
{
    const int W = in.textWidth;
    const int L = out.crossExtent;
    if (in.angle == 90 || in.angle == 270) {
        if (Less12(W, out.height)) out.height = Trunc12(W);
        if (out.height < 5) out.height = W;
        if (Less12(L, out.width)) out.width = Trunc12(L);
        if (out.width < L) out.width = L;
        return;
    }
    if (in.angle == 180 && 2 * W < out.width) out.width = 2 * W;
    if (out.width <= 5) out.width = W;
    if (Less12(L, out.height)) out.height = Trunc12(L);
    if (out.height < L) out.height = L;
}

Box TextRect(const LabelInput& in, const LabelLayout& out)
{
    const int mx = out.margin.x();
    const int my = out.margin.y();
    const int T = in.textHeight;
    const bool upright = !(in.angle == 90 || in.angle == 270);
    Box r = upright ? Box{mx, my, out.width, T + my} : Box{my, mx, my + T, out.height - my};
    const int w = r.Right - r.Left + 1;
    const int t = r.Bottom - r.Top + 1;
    if (in.angle == 90)
        r = r.Shifted({0, out.height - t + in.highlight.x()});
    else if (in.angle == 180)
        r = r.Shifted({out.width - w - in.shadow.y(), 0});
    return r;
}

void ApplyAlignment(const LabelInput& in, LabelLayout& out)
{
    if (in.angle != 0)
        return;
    const Box& r = out.textRect;
    int x = r.Left;
    if (in.alignment == AlignRight)
        x = r.Right - in.textWidth;
    else if (in.alignment == AlignCenter)
        x = r.Left + (r.Right - r.Left) / 2 - in.textWidth / 2;
    out.textOrigin.setX(x);
    out.highlightOrigin.setX(x + in.highlight.x());
    out.shadowOrigin.setX(x + in.shadow.x());
}

int NegativePart(int v) { return v < 0 ? -v : 0; }

} // namespace

QPoint ShadowOffset(int direction, int depth, QPoint current)
{
    return ScaledUnit(kShadowUnit, direction, depth, current);
}

QPoint HighlightOffset(int direction, int depth, QPoint current)
{
    return ScaledUnit(kHighlightUnit, direction, depth, current);
}

int ZoomedFontSize(int points, float zoom)
{
    if (zoom == 1.0f)
        return points;
    return int(float(points) * zoom);
}

bool IsQuarterTurn(int angle)
{
    return angle == 0 || angle == 90 || angle == 180 || angle == 270;
}

QSize TurnedBox(int newAngle, QSize box)
{
    const bool upright = newAngle == 0 || newAngle == 180;
    if ((upright && box.height() > box.width()) || (!upright && box.width() > box.height()))
        return box.transposed();
    return box;
}

LabelLayout LayoutLabel(const LabelInput& in)
{
    LabelLayout out;
    out.width = in.width;
    out.height = in.height;
    out.margin = {std::max({0, NegativePart(in.shadow.x()), NegativePart(in.highlight.x())}),
                  std::max({0, NegativePart(in.shadow.y()), NegativePart(in.highlight.y())})};
    out.crossExtent = in.textHeight + in.shadow.y() - in.highlight.y();
    ApplyBoxRules(in, out);

    out.textRect = TextRect(in, out);
    out.shadowRect = out.textRect.Shifted(Turned(in.shadow, in.angle));
    out.highlightRect = out.textRect.Shifted(Turned(in.highlight, in.angle));
    out.textOrigin = Origin(out.textRect, in.angle);
    out.shadowOrigin = Origin(out.shadowRect, in.angle);
    out.highlightOrigin = Origin(out.highlightRect, in.angle);
    ApplyAlignment(in, out);
    return out;
}

QSize GrowToFit(const LabelLayout& last, QSize box, int captionPlusFiveWidth, int captionHeight)
{
    const int x0 = std::max({last.textRect.Left, last.shadowRect.Left, last.highlightRect.Left});
    const int y0 = std::max({last.textRect.Top, last.shadowRect.Top, last.highlightRect.Top});
    if (x0 + captionPlusFiveWidth > box.width())
        box.setWidth(x0 + captionPlusFiveWidth);
    if (y0 + captionHeight > box.height())
        box.setHeight(y0 + captionHeight);
    return box;
}

QSize SymbolFit(const LabelLayout& last, int glyphWidth, int glyphHeight)
{
    const int maxX = std::max({last.textOrigin.x(), last.shadowOrigin.x(), last.highlightOrigin.x()});
    const int maxY = std::max({last.textOrigin.y(), last.shadowOrigin.y(), last.highlightOrigin.y()});
    // trunc(1.1 × extent), exact in integers; never below the 1 × 1 the bounds check keeps, so an empty
    // caption (no glyph) settles at the smallest box instead of fighting that check.
    return {std::max(1, (11 * glyphWidth) / 10 + maxX), std::max(1, (11 * glyphHeight) / 10 + maxY)};
}

int SymbolGridColumns(int points)
{
    struct Band { int from, to, columns; };
    static constexpr std::array<Band, 7> kBands{{
        {6, 10, 14}, {11, 20, 10}, {21, 30, 8}, {31, 40, 6}, {41, 50, 4}, {51, 60, 3}, {61, 72, 2}}};
    for (const Band& band : kBands)
        if (points >= band.from && points <= band.to)
            return band.columns;
    return 1;
}

QString SymbolFontButtonCaption(const QString& name, int points, bool bold, bool italic)
{
    QString style;
    if (italic)
        style = QStringLiteral("Italic ");
    else if (bold)
        style = QStringLiteral("Bold ");
    return name + QStringLiteral(", ") + QString::number(points) + QStringLiteral("pt ") + style;
}

namespace {

// End of the piece starting at `start`: kMeasureChunk characters, never splitting a surrogate pair.
qsizetype ChunkEnd(const QString& text, qsizetype start)
{
    qsizetype end = std::min(text.size(), start + kMeasureChunk);
    if (end < text.size() && text.at(end - 1).isHighSurrogate())
        ++end;
    return end;
}

// More characters than this per pixel of a span cannot show side by side (runs of zero-width marks).
constexpr qsizetype kCharsPerPixel = 4;

} // namespace

int ChunkedWidth(const QString& text, const MeasureWidth& width)
{
    qint64 total = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = ChunkEnd(text, start);
        total += width(text.mid(start, end - start));
        start = end;
    }
    return int(std::clamp<qint64>(total, INT_MIN, INT_MAX));
}

MeasuredText::MeasuredText(QString text, MeasureWidth width) : m_text(std::move(text)), m_width(std::move(width))
{
    m_before.append(0);
    for (qsizetype start = 0; start < m_text.size();) {
        const qsizetype end = ChunkEnd(m_text, start);
        m_before.append(m_before.last() + m_width(m_text.mid(start, end - start)));
        m_ends.append(end);
        start = end;
    }
}

int MeasuredText::Width() const { return int(std::clamp<qint64>(m_before.last(), INT_MIN, INT_MAX)); }

std::pair<qsizetype, qint64> MeasuredText::CharsUpTo(qsizetype piece, qint64 advance, bool reach) const
{
    if (advance <= 0 && (reach || advance < 0))
        return {0, 0};
    // Halving the piece: each step measures only the half it goes on from, so a search measures about
    // the piece's length once (glyphs of very large fonts are slow to load).
    const qsizetype start = PieceStart(piece);
    qsizetype lo = start;
    qsizetype hi = m_ends[piece];
    qint64 before = 0;   // advance of [start, lo)
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const qint64 w = m_width(m_text.mid(lo, mid - lo));
        if (reach ? before + w < advance : before + w <= advance) {
            lo = mid;
            before += w;
        } else {
            hi = mid;
        }
    }
    if (!reach)
        return {lo - start, before};
    return {hi - start, 0};
}

TextSlice MeasuredText::Slice(int from, int to, int overhang) const
{
    if (m_text.size() <= kMeasureChunk)
        return {0, m_text.size(), 0};
    const qint64 lo = qint64(from) - overhang;
    const qint64 hi = qint64(to) + overhang;
    const qsizetype pieces = m_ends.size();
    // The first piece that ends past lo, and the piece in which hi is reached.
    qsizetype first = std::upper_bound(m_before.begin() + 1, m_before.end(), lo) - (m_before.begin() + 1);
    if (first >= pieces || hi < 0)
        return {m_text.size(), 0, 0};
    qsizetype last = std::lower_bound(m_before.begin() + 1, m_before.end(), hi) - (m_before.begin() + 1);
    last = std::min(last, pieces - 1);
    TextSlice slice;
    auto [skipped, skippedAdvance] = CharsUpTo(first, lo - m_before[first], false);
    if (skipped > 0 && m_text.at(PieceStart(first) + skipped).isLowSurrogate()) {
        --skipped;
        skippedAdvance = m_width(m_text.mid(PieceStart(first), skipped));
    }
    slice.start = PieceStart(first) + skipped;
    slice.offset = int(std::clamp<qint64>(m_before[first] + skippedAdvance, INT_MIN, INT_MAX));
    qsizetype end = PieceStart(last) + CharsUpTo(last, hi - m_before[last], true).first;
    if (end < m_text.size() && m_text.at(end).isLowSurrogate())
        ++end;
    const qsizetype limit = kCharsPerPixel * (hi - lo + 1) + kMeasureChunk;
    slice.length = std::clamp<qsizetype>(end - slice.start, 0, limit);
    return slice;
}

std::pair<int, int> SpanAlong(int angle, QPoint origin, const Box& clip)
{
    switch (angle) {
    case 90: return {origin.y() - clip.Bottom, origin.y() - clip.Top};
    case 180: return {origin.x() - clip.Right, origin.x() - clip.Left};
    case 270: return {clip.Top - origin.y(), clip.Bottom - origin.y()};
    default: return {clip.Left - origin.x(), clip.Right - origin.x()};
    }
}

QPoint PointAlong(int angle, QPoint origin, int distance)
{
    switch (angle) {
    case 90: return origin - QPoint(0, distance);
    case 180: return origin - QPoint(distance, 0);
    case 270: return origin + QPoint(0, distance);
    default: return origin + QPoint(distance, 0);
    }
}

namespace {

// A display line being filled, with its width kept as the sum of what was measured: every word and every
// character is measured once, so wrapping stays linear in the length of the text.
struct Filling {
    QString text;
    int width = 0;
};

// Measures single characters, each distinct one once per wrap.
class CharWidths {
public:
    explicit CharWidths(const MeasureWidth& width) : m_width(width) {}
    int operator()(QChar ch)
    {
        const auto found = m_known.constFind(ch.unicode());
        if (found != m_known.cend())
            return *found;
        return *m_known.insert(ch.unicode(), m_width(QString(ch)));
    }

private:
    const MeasureWidth& m_width;
    QHash<char16_t, int> m_known;
};

// Splits one word that is wider than the line into pieces that fit (at least one character each).
void BreakLongWord(const QString& word, int availableWidth, CharWidths& charWidth, QStringList& out,
                   Filling& current)
{
    for (const QChar ch : word) {
        const int w = charWidth(ch);
        if (!current.text.isEmpty() && current.width + w > availableWidth) {
            out.append(current.text);
            current = {QString(ch), w};
        } else {
            current.text += ch;
            current.width += w;
        }
    }
}

// Starts a display line with a word of measured width, moving full pieces of a too-wide word to `out`.
void StartWith(const QString& word, int wordWidth, int availableWidth, CharWidths& charWidth, QStringList& out,
               Filling& current)
{
    current = {word, wordWidth};
    if (wordWidth <= availableWidth)
        return;
    current = {};
    BreakLongWord(word, availableWidth, charWidth, out, current);
}

void WrapOneLine(const QString& line, int availableWidth, const MeasureWidth& width, CharWidths& charWidth,
                 QStringList& out)
{
    const QStringList words = line.split(QLatin1Char(' '));
    const int space = charWidth(QLatin1Char(' '));
    Filling current;
    StartWith(words.first(), width(words.first()), availableWidth, charWidth, out, current);
    bool afterBreak = false;   // spaces at a line break are dropped, not carried to the next line
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        const int wordWidth = word.isEmpty() ? 0 : width(word);
        if (!afterBreak && current.width + space + wordWidth <= availableWidth) {
            current.text += QLatin1Char(' ');
            current.text += word;
            current.width += space + wordWidth;
            continue;
        }
        if (!afterBreak) {
            while (current.text.endsWith(QLatin1Char(' ')))
                current.text.chop(1);
            out.append(current.text);
        }
        afterBreak = word.isEmpty();
        StartWith(word, wordWidth, availableWidth, charWidth, out, current);
    }
    if (!afterBreak)
        out.append(current.text);
}

} // namespace

QStringList WrapLines(const QStringList& items, int availableWidth, const MeasureWidth& width)
{
    QStringList out;
    CharWidths charWidth(width);
    for (const QString& line : items)
        WrapOneLine(line, availableWidth, width, charWidth, out);
    return out;
}

QStringList WithPlaceholder(QStringList lines)
{
    if (lines.isEmpty() || (lines.size() == 1 && lines.first().trimmed().isEmpty()))
        lines.append(kBlankPlaceholder);
    return lines;
}

int LineX(int alignment, int boxWidth, int lineWidth)
{
    switch (alignment) {
    case AlignRight: return boxWidth - lineWidth - 1;
    case AlignCenter: return boxWidth / 2 - lineWidth / 2 + 1;
    default: return 0;
    }
}

} // namespace TextLayout
