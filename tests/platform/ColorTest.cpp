// Named colours: identifiers to values and back, and conversion to Qt colours.
#include "platform/Color.h"
#include <gtest/gtest.h>

TEST(Color, NamedColoursRoundTrip)
{
    // Each row is checked in both directions, so every identifier and its value must map to each
    // other exactly, with nothing lost either way.
    const struct { const char* ident; TColor value; } cases[] = {
        {"clBlack", 0x000000}, {"clRed", 0x0000FF}, {"clNavy", 0x800000}, {"clWhite", 0xFFFFFF},
        {"clNone", 0x1FFFFFFF}, {"clScrollBar", TColor(0x80000000u)}, {"clInfoBk", TColor(0x80000018u)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdentToColor(QString::fromLatin1(c.ident)), c.value) << c.ident;
        EXPECT_EQ(ColorToIdent(c.value), QString::fromLatin1(c.ident)) << c.ident;
    }
    // An unnamed value gives an empty optional rather than the nearest name: 0x0000FE is one below
    // clRed's value and still has no identifier.
    EXPECT_FALSE(ColorToIdent(0x0000FE).has_value());
    // IdentToColor matches identifiers case-sensitively, so lower-case clred is rejected, while
    // IdentToColorNoCase accepts it and yields clRed.
    EXPECT_FALSE(IdentToColor(QStringLiteral("clred")).has_value());
    EXPECT_EQ(IdentToColorNoCase(QStringLiteral("clred")), clRed);
}

TEST(Color, QtConversion)
{
    // clRed's value 0x0000FF becomes QColor(255, 0, 0), so the red component sits in the lowest
    // byte of a TColor.
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(QColorToColor(QColor(0, 128, 0)), clGreen);
}
