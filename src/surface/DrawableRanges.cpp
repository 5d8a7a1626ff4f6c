// The drawable range of every numeric stored property of every card object class, in one table.
#include "surface/DrawableRanges.h"
#include <array>

namespace DrawableRanges {

namespace {

struct Entry {
    const char* className;   // nullptr: every class (the shared sub-objects' properties)
    const char* property;
    TDrawableRange range;
};

constexpr TRangeRule kClamp = TRangeRule::Clamp;
constexpr TRangeRule kSetter = TRangeRule::Setter;
constexpr TRangeRule kRefuse = TRangeRule::Refuse;

constexpr std::array kEntries{
    // Card object base. Tag is kept, never drawn; Cursor is a 16-bit cursor identifier.
    Entry{"TGGraphicControl", "Tag", {INT_MIN, INT_MAX, kClamp}},
    Entry{"TGGraphicControl", "Left", {-kPosition, kPosition, kClamp}},
    Entry{"TGGraphicControl", "Top", {-kPosition, kPosition, kClamp}},
    Entry{"TGGraphicControl", "Width", {0, kExtent, kClamp}},
    Entry{"TGGraphicControl", "Height", {0, kExtent, kClamp}},
    Entry{"TGGraphicControl", "Cursor", {-32768, 32767, kRefuse}},
    // Shared sub-objects: a font height of 0 is the default size; a pen of width 0 is one pixel wide.
    Entry{nullptr, "Font.Height", {-kFontHeight, kFontHeight, kClamp}},
    Entry{nullptr, "Pen.Width", {0, kPenWidth, kClamp}},
    // Text label, card text label, symbol. Angle keeps only the quarter turns.
    Entry{"TGBaseLabel", "DepthHighlight", {-kEffectDepth, kEffectDepth, kClamp}},
    Entry{"TGBaseLabel", "DepthShadow", {-kEffectDepth, kEffectDepth, kClamp}},
    Entry{"TGBaseLabel", "Angle", {INT_MIN, INT_MAX, kSetter}},
    // Shapes: a corner ellipse wider than the larger side draws as one of exactly that side.
    Entry{"TGLabelShapes", "RoundPerc", {0, 100, kClamp}},
    // Effect shape. The star and polygon values keep only 0..100, 0..359 and 3..60 in their setters.
    Entry{"TRurevArara", "InVectorPercent", {INT_MIN, INT_MAX, kSetter}},
    Entry{"TRurevArara", "OutlineWidth", {0, kPenWidth, kClamp}},
    Entry{"TRurevArara", "RoundPerc", {0, 100, kClamp}},
    Entry{"TRurevArara", "ShadowDepth", {-kEffectDepth, kEffectDepth, kClamp}},
    Entry{"TRurevArara", "StartingAngle", {INT_MIN, INT_MAX, kSetter}},
    Entry{"TRurevArara", "Vectors", {INT_MIN, INT_MAX, kSetter}},
    // Lettering.
    Entry{"TGSuperText", "ShadowDepth", {-kEffectDepth, kEffectDepth, kClamp}},
    Entry{"TGSuperText", "OutlineWidth", {0, kPenWidth, kClamp}},
    // Circle text, rich text and QR code store no integers of their own beyond the font and colours.
};

} // namespace

std::optional<TDrawableRange> Find(const QString& className, const QString& property)
{
    for (const Entry& e : kEntries)
        if ((!e.className || className == QLatin1String(e.className)) && property == QLatin1String(e.property))
            return e.range;
    return std::nullopt;
}

} // namespace DrawableRanges
