// Font set-up: resolved families, the dingbat face behind Wingdings, symbol helpers and size conversions.
#include "platform/Fonts.h"
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

int InkPixels(const QString& family, const QString& text)
{
    // Draws the text black on a white 64 by 64 image and counts the dark pixels, so a missing
    // glyph that renders nothing scores near zero.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(family, 28));
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

} // namespace

TEST(Fonts, ResolvesTheUsualFacesToInstalledOnes)
{
    Fonts::Initialize();
    // Initialize may run more than once, and the second call leaves the set-up the same.
    Fonts::Initialize();   // a second call changes nothing
    const struct {
        const char* requested;
        const char* drawn;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"MS Sans Serif", "MS Sans Serif"},
        {"Wingdings", "D050000L"},
        {"WingDings", "D050000L"},
    };
    for (const auto& c : cases) {
        // QFontInfo reports the family actually matched, and startsWith lets that name carry a
        // suffix after the expected family.
        const QString drawn = QFontInfo(QFont(QString::fromLatin1(c.requested), 10)).family();
        EXPECT_TRUE(drawn.startsWith(QString::fromLatin1(c.drawn))) << c.requested << " -> " << drawn.toStdString();
    }
    // Resolve matches Wingdings in any case but returns Arial unchanged, even though Arial draws
    // as Liberation Sans, so it only applies its own mapping.
    EXPECT_EQ(Fonts::Resolve(QStringLiteral("wingdings")), QStringLiteral("D050000L"));
    EXPECT_EQ(Fonts::Resolve(QStringLiteral("Arial")), QStringLiteral("Arial"));
}

TEST(Fonts, DingbatFaceDrawsRealGlyphsForSymbolCodes)
{
    Fonts::Initialize();
    EXPECT_TRUE(Fonts::IsCompleteSymbolFont(QStringLiteral("D050000L")));
    EXPECT_FALSE(Fonts::IsCompleteSymbolFont(QStringLiteral("OpenSymbol")));   // its symbols sit elsewhere
    const QString family = Fonts::Resolve(QStringLiteral("Wingdings"));
    // 0x6C is a filled circle, 0x6E a filled square, 0x48 a star, 0xA4 a heart, 0xE0 an arrow.
    for (const int code : {0x6C, 0x6E, 0x48, 0xA4, 0xE0}) {
        // SymbolCharToString turns a symbol code into text for the resolved family.
        const QString text = Fonts::SymbolCharToString(family, code);
        EXPECT_EQ(text, QString(QChar(code))) << code;   // D050000L maps its glyphs at the codes themselves
        // Over 40 dark pixels shows that a visible glyph was drawn for the code.
        EXPECT_GT(InkPixels(family, text), 40) << code;
    }
    // Different codes give different glyphs (not one replacement box).
    EXPECT_NE(InkPixels(family, QString(QChar(0x6C))), InkPixels(family, QString(QChar(0x6E))));
}

TEST(Fonts, ListsSymbolFamilies)
{
    const QStringList families = Fonts::SymbolFamilies();
    for (const char* expected : {"D050000L", "Standard Symbols PS", "OpenSymbol"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(expected))) << expected;
    // filter keeps every name that contains "[", so the list it returns must be empty.
    EXPECT_EQ(families.filter(QStringLiteral("[")), QStringList());   // no foundry suffixes
}

TEST(Fonts, SizeAndHeightConversions)
{
    const struct {
        // Results round half away from zero: 10*96/72 = 13.33 gives 13, 3/2 gives 2, -3/2 gives -2
        // and 1/3 gives 0; a zero divisor gives -1, and INT_MAX*2/2 comes back as INT_MAX, so the
        // product is formed without int overflow.
        int a, b, c, expected;
    } mulDiv[] = {
        {10, 96, 72, 13}, {8, 96, 72, 11}, {3, 1, 2, 2}, {5, 1, 2, 3}, {-3, 1, 2, -2}, {3, -1, 2, -2},
        {7, 1, -2, -4}, {1, 1, 3, 0}, {2, 1, 3, 1}, {1, 1, 0, -1}, {2147483647, 2, 2, 2147483647},
    };
    for (const auto& m : mulDiv)
        EXPECT_EQ(Fonts::MulDiv(m.a, m.b, m.c), m.expected) << m.a << "*" << m.b << "/" << m.c;

    const struct {
        int size, ppi, height;
    } sizes[] = {{8, 96, -11}, {10, 96, -13}, {12, 96, -16}, {9, 96, -12}, {10, 120, -17}, {12, 120, -20}};
    for (const auto& s : sizes) {
        EXPECT_EQ(Fonts::HeightFromSize(s.size, s.ppi), s.height) << s.size << "pt at " << s.ppi;
        EXPECT_EQ(Fonts::SizeFromHeight(s.height, s.ppi), s.size) << s.height << " at " << s.ppi;
    }
}
