// Stored-property tables of the text objects (text label, card label, symbol, multi-line text).
#include "objects/text/TextProperties.h"
#include "objects/text/TextLabelBase.h"
#include "objects/text/MultiLineLabelBase.h"

// Each name's position in the list is its ordinal in THighlightDirection, so the entries must stay
// in this order and keep their spelling.
const TEnumType kHighlightDirectionType{QStringLiteral("THighlightDirection"),
                                        {"hdNone", "hdright", "hdLeft", "hdUpRight", "hdUpLeft", "hdUp"}};
// As with the highlight directions, each name's position in the list is its TShadowDirection
// ordinal.
const TEnumType kShadowDirectionType{QStringLiteral("TShadowDirection"),
                                     {"sdNone", "sdRight", "sdLeft", "sdDownRight", "sdDownLeft", "sdDown"}};

namespace {

void RegisterLabel()
{
    using T = TGBaseLabel;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    // Each builder call adds one named property with its getter and setter. The chain registers
    // the label's stored properties in this order.
    b.Enumeration<TAlignment>("Alignment", kAlignmentType, &T::Alignment, &T::SetAlignment, taLeftJustify)
        .Integer("DepthHighlight", &T::DepthHighlight, &T::SetDepthHighlight, 0)
        .Integer("DepthShadow", &T::DepthShadow, &T::SetDepthShadow, 0)
        .Enumeration<THighlightDirection>("DirectionHighlight", kHighlightDirectionType, &T::DirectionHighlight,
                                          &T::SetDirectionHighlight, hdUpLeft)
        .Enumeration<TShadowDirection>("DirectionShadow", kShadowDirectionType, &T::DirectionShadow,
                                       &T::SetDirectionShadow, sdDownRight)
        .Color("colorHighlight", &T::colorHighlight, &T::SetcolorHighlight, TColor(16776960))
        .Color("colorShadow", &T::colorShadow, &T::SetcolorShadow, TColor(8421504))
        .Integer("Angle", &T::Angle, &T::SetAngle, 0)
        .String("Caption", &T::Caption, &T::SetCaption);
    // The font's own properties are added under a "Font" sub-object. The lambda returns the
    // object's font by reference, so reading and writing these properties work on that font
    // directly.
    AddFontProperties(b.SubObject("Font"), [](T& o) -> TFont& { return o.Font(); });
    // The chain starts again from the builder after the font block, because AddFontProperties
    // takes the sub-object builder rather than continuing this chain.
    b.Boolean("Transparent", &T::Transparent, &T::SetTransparent)
        .Color("BackColor", &T::BackColor, &T::SetBackColor)
        .Enumeration<TBorderStyle>("BorderStyle", kBorderStyleType, &T::BorderStyle, &T::SetBorderStyle);
    // The table is registered for TGBaseLabel's meta-object; per the header, the label, card label
    // and symbol classes inherit it.
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

void RegisterMultiLine()
{
    using T = TGMultiLineBaseLabel;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    // The lines are stored as a "Strings" list inside an "Items" sub-object rather than as a
    // property at the top level.
    b.SubObject("Items").StringList("Strings", &T::Items, &T::SetItems);
    b.Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Enumeration<TAlignment>("Alignment", kAlignmentType, &T::Alignment, &T::SetAlignment, taLeftJustify);
    AddFontProperties(b.SubObject("Font"), [](T& o) -> TFont& { return o.Font(); });
    // WordWrap is given false explicitly, the way Alignment is given taLeftJustify.
    b.Boolean("WordWrap", &T::WordWrap, &T::SetWordWrap, false);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

} // namespace

namespace TextProperties {

void Register()
{
    // The label table is registered first and then the multi-line table; the two are independent
    // of each other.
    RegisterLabel();
    RegisterMultiLine();
}

} // namespace TextProperties
