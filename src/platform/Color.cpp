// TColor (0x00BBGGRR, top bit = system colour index) and the named-colour table.
#include "platform/Color.h"
#include <QApplication>
#include <QPalette>
#include <array>

namespace {

// Pairs an identifier with its colour value for the name lookups below.
struct NamedColor {
    const char* ident;
    TColor value;
};

// Order: the plain colours, then the system colours by index.
constexpr std::array<NamedColor, 42> kNamedColors{{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
}};

// Fallback RGB values of the system colours (classic desktop scheme) when no palette applies.
constexpr std::array<TColor, 25> kSystemDefaults{{
    0xC8C8C8, 0x000000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000,
    0xE1FFFF,
}};

// Maps a system-colour index to the matching role of the application palette. It returns nullopt
// when that index has no palette role, and the caller then falls back to kSystemDefaults.
std::optional<QColor> paletteColor(int index)
{
    // The palette is only read when the running instance is a QApplication. Console runs, or runs
    // before the application exists, get nullopt and so use the fixed defaults.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 4: return pal.color(QPalette::Window);
    case 5: return pal.color(QPalette::Base);
    case 7: return pal.color(QPalette::WindowText);
    case 8: return pal.color(QPalette::Text);
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);
    case 21: return pal.color(QPalette::Shadow);
    case 22: return pal.color(QPalette::Midlight);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    default: return std::nullopt;
    }
}

} // namespace

// Linear search that returns the first table entry with this value. If two identifiers shared a
// value, the earlier one in the table would win.
std::optional<QString> ColorToIdent(TColor color)
{
    for (const auto& n : kNamedColors)
        if (n.value == color)
            return QString::fromLatin1(n.ident);
    return std::nullopt;
}

// Exact, case-sensitive match against the table identifiers. An unknown name yields nullopt rather
// than a default colour.
std::optional<TColor> IdentToColor(const QString& ident)
{
    for (const auto& n : kNamedColors)
        if (ident == QLatin1String(n.ident))
            return n.value;
    return std::nullopt;
}

// Same table walk as IdentToColor, but compares case-insensitively, so "CLRED" and "clred" both
// find clRed.
std::optional<TColor> IdentToColorNoCase(const QString& ident)
{
    for (const auto& n : kNamedColors)
        if (ident.compare(QLatin1String(n.ident), Qt::CaseInsensitive) == 0)
            return n.value;
    return std::nullopt;
}

// Turns a TColor into a QColor. clNone becomes fully transparent, system colours resolve through
// the palette or the defaults, and anything else is read as plain RGB.
QColor ColorToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    // A set top bit marks a system colour, which makes the value negative.
    if (color < 0) {
        // Only the low byte selects the system colour. For example, index 5 resolves to the
        // palette's Base colour when a QApplication exists.
        const int index = color & 0xFF;
        if (auto c = paletteColor(index))
            return *c;
        // Indices past the 25 defaults resolve to black.
        const TColor rgb = index < int(kSystemDefaults.size()) ? kSystemDefaults[index] : clBlack;
        return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    }
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Alpha is ignored; only the red, green and blue channels are packed.
TColor QColorToColor(const QColor& color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
