// QR code symbols: the module grid libqrencode makes for a text, and the outline of its dark modules as vector polygons.
#include "objects/qrcode/QrSymbol.h"
#include <qrencode.h>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

bool QrSymbol::IsDark(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Size || y >= Size)
        return false;
    return Dark[size_t(y) * size_t(Size) + size_t(x)] != 0;
}

namespace QrCode {

namespace {

QRecLevel LibraryLevel(TQRLevel level)
{
    switch (level) {
    case qlLow: return QR_ECLEVEL_L;
    case qlMedium: return QR_ECLEVEL_M;
    case qlQuartile: return QR_ECLEVEL_Q;
    case qlHigh: return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

// Directions of outline edges: right, down, left, up (y grows downwards).
constexpr std::array<int, 4> kDx{1, 0, -1, 0};
constexpr std::array<int, 4> kDy{0, 1, 0, -1};
constexpr unsigned int kUtf8Channel = 26;

// Outline edges keyed by their start vertex; a vertex where two dark modules touch diagonally has two.
class EdgeSet {
public:
    explicit EdgeSet(int gridLines) : m_lines(gridLines), m_out(size_t(gridLines) * size_t(gridLines), 0) {}
    void Add(int x, int y, int direction) { m_out[Index(x, y)] |= quint8(1u << direction); }
    bool Any(int x, int y) const { return m_out[Index(x, y)] != 0; }
    // Takes an edge leaving (x, y), preferring a right turn from `incoming`; -1 when none is left.
    int Take(int x, int y, int incoming)
    {
        quint8& bits = m_out[Index(x, y)];
        const int from = incoming < 0 ? 0 : incoming;
        for (int turn : {1, 0, 3, 2}) {
            const int d = (from + turn) % 4;
            if (bits & (1u << d)) {
                bits &= quint8(~(1u << d));
                return d;
            }
        }
        return -1;
    }
    int Lines() const { return m_lines; }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(m_lines) + size_t(x); }
    int m_lines;
    std::vector<quint8> m_out;
};

// Every side of a dark module that borders a light one, directed so the dark module lies on its right.
EdgeSet CollectEdges(const QrSymbol& symbol)
{
    const int q = QrSymbol::kQuietZone;
    EdgeSet edges(symbol.TotalSize() + 1);
    for (int y = 0; y < symbol.Size; ++y) {
        for (int x = 0; x < symbol.Size; ++x) {
            if (!symbol.IsDark(x, y))
                continue;
            const int gx = x + q;
            const int gy = y + q;
            if (!symbol.IsDark(x, y - 1))
                edges.Add(gx, gy, 0);
            if (!symbol.IsDark(x + 1, y))
                edges.Add(gx + 1, gy, 1);
            if (!symbol.IsDark(x, y + 1))
                edges.Add(gx + 1, gy + 1, 2);
            if (!symbol.IsDark(x - 1, y))
                edges.Add(gx, gy + 1, 3);
        }
    }
    return edges;
}

// Walks one closed loop from (sx, sy), adding a vertex only where the direction changes.
void WalkLoop(EdgeSet& edges, int sx, int sy, QPainterPath& path, const std::function<qreal(int)>& edgeX,
              const std::function<qreal(int)>& edgeY)
{
    int x = sx;
    int y = sy;
    int direction = -1;
    path.moveTo(edgeX(x), edgeY(y));
    for (int d = edges.Take(x, y, direction); d >= 0; d = edges.Take(x, y, direction)) {
        if (direction >= 0 && d != direction)
            path.lineTo(edgeX(x), edgeY(y));
        direction = d;
        x += kDx[size_t(d)];
        y += kDy[size_t(d)];
        if (x == sx && y == sy)
            break;
    }
    path.closeSubpath();
}

using CodePointer = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

// Text beyond ASCII is announced as UTF-8 (extended channel 26), so readers need not guess its encoding.
CodePointer EncodeUtf8(const QByteArray& text, TQRLevel level)
{
    const std::unique_ptr<QRinput, decltype(&QRinput_free)> input(QRinput_new2(0, LibraryLevel(level)), &QRinput_free);
    if (!input || QRinput_appendECIheader(input.get(), kUtf8Channel) != 0
        || QRinput_append(input.get(), QR_MODE_8, int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()))
               != 0)
        return CodePointer(nullptr, &QRcode_free);
    return CodePointer(QRcode_encodeInput(input.get()), &QRcode_free);
}

bool IsAscii(const QByteArray& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

QrSymbol Encode(const QByteArray& utf8, TQRLevel level)
{
    QrSymbol symbol;
    const QByteArray text = QByteArray(utf8).replace('\0', QByteArray());
    if (text.isEmpty())
        return symbol;
    const CodePointer code = IsAscii(text)
                                 ? CodePointer(QRcode_encodeString(text.constData(), 0, LibraryLevel(level), QR_MODE_8, 1),
                                               &QRcode_free)
                                 : EncodeUtf8(text, level);
    if (!code || code->width <= 0)
        return symbol;
    symbol.Size = code->width;
    symbol.Dark.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < symbol.Dark.size(); ++i)
        symbol.Dark[i] = code->data[i] & 1;
    return symbol;
}

std::vector<QRectF> DarkRects(const QrSymbol& symbol)
{
    std::vector<QRectF> rects;
    std::map<std::pair<int, int>, size_t> open;   // span of columns -> rectangle reaching the row above
    const int q = QrSymbol::kQuietZone;
    for (int y = 0; y < symbol.Size; ++y) {
        std::map<std::pair<int, int>, size_t> reaching;
        for (int x = 0; x < symbol.Size;) {
            if (!symbol.IsDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < symbol.Size && symbol.IsDark(x, y))
                ++x;
            const std::pair<int, int> span(start, x);
            const auto above = open.find(span);
            if (above != open.end()) {
                rects[above->second].setBottom(y + q + 1);
                reaching[span] = above->second;
            } else {
                rects.emplace_back(start + q, y + q, x - start, 1);
                reaching[span] = rects.size() - 1;
            }
        }
        open = std::move(reaching);
    }
    return rects;
}

QPainterPath Outline(const QrSymbol& symbol, const std::function<qreal(int)>& edgeX,
                     const std::function<qreal(int)>& edgeY)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (!symbol.Valid())
        return path;
    EdgeSet edges = CollectEdges(symbol);
    for (int sy = 0; sy < edges.Lines(); ++sy)
        for (int sx = 0; sx < edges.Lines(); ++sx)
            while (edges.Any(sx, sy))
                WalkLoop(edges, sx, sy, path, edgeX, edgeY);
    return path;
}

} // namespace QrCode
