// QR code symbols: the module grid libqrencode makes for a text, and the outline of its dark modules as vector polygons.
#pragma once
#include <QByteArray>
#include <QPainterPath>
#include <functional>
#include <vector>

// Error-correction levels, in ordinal order: about 7, 15, 25 and 30 per cent of the symbol recoverable.
enum TQRLevel : quint8 { qlLow, qlMedium, qlQuartile, qlHigh };

struct QrSymbol {
    static constexpr int kQuietZone = 4;   // light modules kept round the symbol on every side

    int Size = 0;                 // modules per side; 0 when the text does not fit a symbol at the level
    std::vector<quint8> Dark;     // Size × Size flags, row by row

    bool Valid() const { return Size > 0; }
    bool IsDark(int x, int y) const;   // outside the symbol (the quiet zone) is light
    int TotalSize() const { return Size + 2 * kQuietZone; }
};

namespace QrCode {

// The symbol for the UTF-8 bytes of a text at a level (the smallest version that holds it). An invalid
// symbol when the text is longer than the largest symbol holds at that level.
QrSymbol Encode(const QByteArray& utf8, TQRLevel level);

// The dark modules as closed polygons without inner edges (dark areas clockwise, light holes
// anticlockwise; winding fill). Grid lines are numbered 0 .. TotalSize() with the quiet zone included and
// placed at edgeX(i), edgeY(i).
QPainterPath Outline(const QrSymbol& symbol, const std::function<qreal(int)>& edgeX,
                     const std::function<qreal(int)>& edgeY);

// The dark modules as rectangles in module units, the quiet zone included (module (0, 0) of the symbol at
// (kQuietZone, kQuietZone)): runs along each row, a run joined with the one above it when both span the
// same columns.
std::vector<QRectF> DarkRects(const QrSymbol& symbol);

} // namespace QrCode
