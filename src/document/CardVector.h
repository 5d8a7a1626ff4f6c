// Vector export of one card: a PDF or SVG of the card at its true size, and the print-shop PDF with bleed and crop marks.
#pragma once
#include "report/PrintReadyPage.h"
#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <optional>

class TGBusinessCardPanel32;
class TGGraphicControl;
struct TCardLayout;

namespace CardVector {

enum class Format { Pdf, Svg };

// The format a file name asks for by its extension (any case); nothing for other extensions.
std::optional<Format> FormatForPath(const QString& path);

// What a print shop asks for: the bleed on every side (millimetres, 0 to 10) and crop marks outside it.
struct PrintShop {
    double BleedMm = PrintReadyPage::kDefaultBleedMm;
    bool CropMarks = false;
};

// Whether an object holds text (labels, symbols, multi-line, rich, circle and effect text).
bool IsTextObject(const TGGraphicControl& object);

// The card's size in inches: the layout's card, turned when the card is rotated.
QSizeF CardInches(const TCardLayout& layout, bool rotated);

// The card drawn as vectors: text as text (fonts embedded in a PDF), figures as figures, pictures at their own
// resolution, over the background art. Without `shop` the page is the card; with it the page is the card
// plus the bleed (and the room for crop marks), the background continues into the bleed as its mirror
// image across each edge, objects crossing an edge run on into the bleed and objects lying on an edge (other
// than text) continue into it as their mirror image. The panel must be at zoom 1.
// Throws std::runtime_error when the page cannot be made.
QByteArray Render(TGBusinessCardPanel32& panel, QSizeF cardInches, Format format,
                  const std::optional<PrintShop>& shop = std::nullopt);

// Renders and writes the file whole (a failed write leaves the previous file). Throws std::runtime_error
// naming the file and the failure.
void Write(TGBusinessCardPanel32& panel, QSizeF cardInches, const QString& path, Format format,
           const std::optional<PrintShop>& shop = std::nullopt);

} // namespace CardVector
