// The drawable range of every numeric stored property of every card object class, in one table.
#pragma once
#include <QString>
#include <QtGlobal>
#include <climits>
#include <optional>

// What becomes of an integer read from a stream outside its drawable range.
enum class TRangeRule : quint8 {
    Clamp,    // taken as the nearest end of the range
    Refuse,   // the card is refused: "Invalid property value"
    Setter,   // any value: the property's setter keeps only what the object supports and ignores the rest
};

struct TDrawableRange {
    qint32 Lowest = INT_MIN;
    qint32 Highest = INT_MAX;
    TRangeRule Rule = TRangeRule::Clamp;

    bool Contains(qint32 value) const { return value >= Lowest && value <= Highest; }
    // The value written for an object's current value: always one that reads back as itself.
    qint32 Clamped(qint32 value) const { return value < Lowest ? Lowest : value > Highest ? Highest : value; }
};

// Limits in pixels at zoom 1. They reach far beyond anything a card of 3.5 × 2 inches uses, and keep every
// sum and product of the layout and painting arithmetic inside int.
namespace DrawableRanges {
constexpr qint32 kPosition = 100000;    // Left, Top: -kPosition .. kPosition
constexpr qint32 kExtent = 100000;      // Width, Height: 0 .. kExtent
constexpr qint32 kFontHeight = 2000;    // Font.Height: -kFontHeight .. kFontHeight (about 1500 points)
constexpr qint32 kPenWidth = 1000;      // pen and outline widths: 0 .. kPenWidth
constexpr qint32 kEffectDepth = 1000;   // shadow and highlight depths: -kEffectDepth .. kEffectDepth

// The range of an integer property of a stored class: `className` is the class whose table adds the
// property, `property` its dotted name. Colours are any 32-bit value and need no entry. Nothing when the
// table has no entry: every integer property must have one (the property tables refuse to register
// without it, so no class can forget its ranges).
std::optional<TDrawableRange> Find(const QString& className, const QString& property);
} // namespace DrawableRanges
