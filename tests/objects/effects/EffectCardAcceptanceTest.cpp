// A card holding every kind of effect object, its bytes written here by hand from the stream format's rules:
// it opens, saves back byte for byte and exports with the star, its gradient and its shadow where they belong.
#include "objects/CardObjects.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectText.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// ---- the format's values, byte by byte ----
QByteArray Short(const QByteArray& text) { return char(text.size()) + text; }
QByteArray Name(const char* property) { return Short(property); }
QByteArray Int(qint32 v)
{
    QByteArray out;
    if (v >= -128 && v <= 127)
        return out.append(char(0x02)).append(char(qint8(v)));
    if (v >= -32768 && v <= 32767) {
        out.append(char(0x03));
        out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return out;
    }
    out.append(char(0x04));
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}
QByteArray Ident(const char* ident) { return char(0x07) + Short(ident); }
QByteArray False() { return QByteArray(1, char(0x08)); }
QByteArray True() { return QByteArray(1, char(0x09)); }
QByteArray Str(const char* text) { return char(0x06) + Short(text); }
QByteArray Set(std::initializer_list<const char*> members)
{
    QByteArray out(1, char(0x0B));
    for (const char* m : members)
        out += Short(m);
    return out + char(0);
}
QByteArray U32(quint32 v)
{
    QByteArray out(4, 0);
    qToLittleEndian(v, out.data());
    return out;
}
QByteArray Binary(const QByteArray& bytes) { return char(0x0A) + U32(quint32(bytes.size())) + bytes; }
QByteArray Prop(const char* name, const QByteArray& value) { return Name(name) + value; }

// A 4 x 2 24-bit BMP file: top row red, green, blue, white; bottom row black, grey, yellow, cyan.
QByteArray SmallBmp()
{
    const QByteArray pixels = QByteArray::fromHex("000000808080" "00ffff" "ffff00"   // bottom row (BGR)
                                                  "0000ff00ff00" "ff0000" "ffffff"); // top row
    QByteArray file = "BM" + U32(54 + pixels.size()) + U32(0) + U32(54);
    file += U32(40) + U32(4) + U32(2) + QByteArray::fromHex("01001800") + U32(0) + U32(pixels.size()) + U32(3780)
            + U32(3780) + U32(0) + U32(0);
    return file + pixels;
}

QByteArray Common(int left, int top, int width, int height)
{
    return Prop("Left", Int(left)) + Prop("Top", Int(top)) + Prop("Width", Int(width)) + Prop("Height", Int(height))
           + Prop("Locked", False()) + Prop("Unselectable", False());
}

QByteArray Record(const char* cls, const char* name, const QByteArray& properties)
{
    return "TPF0" + Short(cls) + Short(name) + properties + char(0) + char(0);
}

struct Shape {
    const char* fill;
    const char* direction;
    const char* shadowOrient;
    const char* shape;
    const char* surface;
    int outlineWidth;
    const char* shadowColor;
    QByteArray image;
};

QByteArray ShapeProperties(const Shape& s)
{
    QByteArray p = Prop("BackColor", Ident(s.fill)) + Prop("FillDirection", Ident(s.direction))
                   + Prop("ForeColor", Ident("clBlack")) + Prop("GradientToColor", Ident("clBlue"));
    if (!s.image.isEmpty())
        p += Prop("Image.Data", Binary(U32(quint32(s.image.size())) + s.image));
    return p + Prop("InVectorPercent", Int(50)) + Prop("OutlineColor", Ident("clNavy"))
           + Prop("OutlineStyle", Ident("psSolid")) + Prop("OutlineWidth", Int(s.outlineWidth))
           + Prop("Pattern", Ident("bsClear")) + Prop("RoundPerc", Int(25)) + Prop("ShadowColor", Ident(s.shadowColor))
           + Prop("ShadowDepth", Int(5)) + Prop("ShadowOrient", Ident(s.shadowOrient)) + Prop("Shape", Ident(s.shape))
           + Prop("StartingAngle", Int(90)) + Prop("SurfaceType", Ident(s.surface)) + Prop("Vectors", Int(10));
}

QByteArray SuperTextProperties()
{
    return Prop("ShadowDepth", Int(3)) + Prop("BorderStyle", Ident("bsNone")) + Prop("ControlTransparent", True())
           + Prop("BGColor", Ident("clWhite")) + Prop("Caption", Str("Card")) + Prop("Font.Color", Ident("clBlack"))
           + Prop("Font.Height", Int(-40)) + Prop("Font.Name", Str("Arial")) + Prop("Font.Style", Set({"fsBold"}))
           + Prop("FillDirection", Ident("gdRight")) + Prop("GradientToColor", Ident("clYellow"))
           + Prop("GradientFromColor", Ident("clBlue")) + Prop("OutlineColor", Ident("clBlack"))
           + Prop("OutlineStyle", Ident("psSolid")) + Prop("OutlineWidth", Int(1))
           + Prop("SurfaceType", Ident("stGradientFill"));
}

QByteArray Card()
{
    const QByteArray star = Record("TRurevArara", "Component0",
                                   Common(10, 10, 150, 150)
                                       + ShapeProperties({"clRed", "gdDown", "soLowerRight", "gstStar", "stGradientFill",
                                                          1, "clGray", {}}));
    const QByteArray diamond = Record("TRurevArara", "Component1",
                                      Common(170, 10, 80, 60)
                                          + ShapeProperties({"clRed", "gdUp", "soUpperLeft", "gstDiamond",
                                                             "stBrushImage", 1, "clBlack", SmallBmp()}));
    const QByteArray triangle = Record("TRurevArara", "Component2",
                                       Common(260, 10, 60, 60)
                                           + ShapeProperties({"clRed", "gdUp", "soNone", "gstTriangleUp",
                                                              "stBrushTransparent", 2, "clBlack", {}}));
    const QByteArray text = Record("TGSuperText", "Component3", Common(170, 100, 150, 52) + SuperTextProperties());
    return QByteArray(1, char(0x01)) + star + diamond + triangle + text + char(0);
}

TColor PixelAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

} // namespace

TEST(EffectCardAcceptanceTest, HandWrittenCardOpensResavesAndExports)
{
    RegisterCardObjects();
    ASSERT_EQ(Screen::PixelsPerInch(), 96);
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    panel.resize(336, 192);
    const QByteArray card = Card();
    const auto read = TGLabelObjectFiler(&window).ReadObjects(card, &panel);
    ASSERT_EQ(read.size(), 4);
    EXPECT_TRUE(panel.HasEffectObjects());
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(panel.Objects()), card);

    auto& star = static_cast<TRurevArara&>(*read[0]);
    auto& diamond = static_cast<TRurevArara&>(*read[1]);
    auto& text = static_cast<TGSuperText&>(*read[2 + 1]);
    EXPECT_EQ(diamond.Image().SaveToBmp(), SmallBmp());
    EXPECT_EQ(static_cast<TRurevArara&>(*read[2]).SurfaceType(), stBrushTransparent);
    EXPECT_EQ(text.SurfaceType(), SuperText::stGradientFill);
    // The first gradient band is the start colour: gdDown starts with BackColor at the top.
    EXPECT_EQ(star.GradientBitmap().pixel(75, 0), qRgb(255, 0, 0));

    const QImage picture = panel.RenderToBitmap();
    // S = (0, 0, 145, 145): centre (72, 72), outer radius 68, vertex 0 at (72, 4) straight above the centre.
    const int cx = 10 + 72, tip = 10 + 4;
    EXPECT_EQ(PixelAt(picture, cx, tip), clNavy);          // the outline at the tip
    // The topmost ink of the star is the tip, centred on the star's centre column.
    int top = -1, sumX = 0, count = 0;
    for (int y = 0; y < 80 && top < 0; ++y)
        for (int x = 10; x < 160; ++x)
            if (PixelAt(picture, x, y) != clWhite) {
                top = y;
                sumX += x;
                ++count;
            }
    EXPECT_GE(top, tip - 1);
    ASSERT_GT(count, 0);
    EXPECT_EQ(sumX / count, cx);
    const TColor belowTip = PixelAt(picture, cx, tip + 3);  // the fill near the top: almost the start colour
    EXPECT_GT(GetRValue(belowTip), 240);
    EXPECT_LT(GetBValue(belowTip), 15);
    // The shadow falls lower right: right of the tip and below it, not on the left.
    EXPECT_EQ(PixelAt(picture, cx + 5, tip + 7), clGray);
    EXPECT_EQ(PixelAt(picture, cx - 5, tip + 7), clWhite);
    // The lettering is there, blue on its left.
    int blue = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 170; x < 220; ++x)
            blue += qBlue(picture.pixel(x, y)) > 150 && qRed(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(blue, 30);
    // Saved again after painting: still the same bytes.
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(panel.Objects()), card);
}
