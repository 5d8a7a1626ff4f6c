// Font set-up: Wine's "MS Sans Serif", metric twins for the usual faces, a complete dingbat face for
// Wingdings, symbol font helpers and the point-size/pixel-height conversions.
#pragma once
#include <QString>
#include <QStringList>

namespace Fonts {

// Registers Wine's "MS Sans Serif" and sets the family substitutions. Safe to call more than once.
// Arial, Times New Roman and Courier New fall back to Liberation Sans, Serif and Mono when the real
// faces are missing. "Wingdings" (any case) goes to D050000L unless a complete Wingdings is installed.
void Initialize();

// The family that is really drawn for a requested family name: the Wingdings replacement even when an
// incomplete Wingdings (such as Wine's, 49 glyphs) is installed and would win Qt's own lookup.
QString Resolve(const QString& family);

// Whether a family maps most of the symbol codes 0x21..0xFF to glyphs of its own.
bool IsCompleteSymbolFont(const QString& family);

// A family name without the foundry Qt appends when two foundries share it ("D050000L [urw]" -> "D050000L").
QString WithoutFoundry(QString family);

// Installed font families as people know them, for font lists: foundry tags dropped, each name once, private
// families left out, sorted; only fonts that scale smoothly (outline fonts) when `scalableOnly`.
QStringList FamilyList(bool scalableOnly = false);

// Installed symbol fonts for the symbol chooser: families of Qt's symbol writing system plus D050000L,
// "Standard Symbols PS" and "OpenSymbol" when present; foundry suffixes dropped, sorted, each once.
QStringList SymbolFamilies();

// The text to draw so that symbol code `code` (0x20..0xFF) shows the font's glyph for that code.
// Symbol-encoded fonts (D050000L, Standard Symbols PS, a Windows Wingdings) are reachable at the code
// itself; fonts that put their symbols only in the private-use range U+F020..U+F0FF get that character.
QString SymbolCharToString(const QString& family, int code);

// a * b / c rounded to the nearest integer, halves away from zero, as the host's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);
// Font height in pixels for a point size (negative: a character height, the host's convention).
int HeightFromSize(int sizePt, int pixelsPerInch);
// Point size for a font height, the inverse of HeightFromSize.
int SizeFromHeight(int height, int pixelsPerInch);

} // namespace Fonts
