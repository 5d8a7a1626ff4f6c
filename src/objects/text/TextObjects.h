// The text objects' shared services: registration with the card panel, font conversions, symbol display text
// and the personal information a card label offers.
#pragma once
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include <QStringList>
#include <functional>
#include <optional>

class TGBasePanel;

namespace TextObjects {

// Registers the stream classes TGPLabel, TGBusinessCardLabel, TGSymbolLabel and TGMultiLineLabel with their
// property tables, and the text, symbol and multi-line drawing tools. Safe to call more than once.
void RegisterTextObjects();

// The font a new text object starts with: Arial, 10 points, black.
void SetDefaultFont(TFont& font);

// The ten personal-information captions of the card label's submenu, in order.
const QStringList& PersonalInfoLabels();
// The personal information of a panel: ten strings, or nothing when the panel is not a card panel.
std::optional<QStringList> PersonalInfoOf(const TGBasePanel* panel);

// The string drawn for a caption in the named font: in a symbol font every code 32..255 shows that
// font's glyph for the code; other fonts draw the caption as it is.
// Widths measured in a canvas's current font, with one set of metrics for every call.
std::function<int(const QString&)> MeasureWith(const TCanvas& canvas);
// Width of a caption in a canvas's current font, measured piece by piece (long captions stay cheap).
int CaptionWidth(const TCanvas& canvas, const QString& text);

QString SymbolDisplayText(const QString& fontName, const QString& caption);

// Captions are read and written in Windows-1252, so a symbol's code and its caption character convert
// through that code page both ways (code 0x80 is U+20AC, not U+0080).
// The code 0..255 of a caption character; -1 when the code page has none for it.
int SymbolCode(QChar ch);
// The caption character of a code 0..255.
QChar SymbolChar(int code);

} // namespace TextObjects
