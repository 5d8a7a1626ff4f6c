// Object stream of the real card object kinds: record bytes, left-out defaults and save-load-save round trips.
#include "objects/CardObjects.h"
#include "objects/shapes/CardShape.h"
#include "objects/shapes/LineShape.h"
#include "objects/text/TextLabel.h"
#include "objects/text/MultiLineLabel.h"
#include "objects/text/SymbolLabel.h"
#include "objects/text/CardTextLabel.h"
#include "surface/ClassRegistry.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include <gtest/gtest.h>

namespace {

// Turns spaced hex text into raw bytes; QByteArray::fromHex skips the spaces.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
// Builds a one-byte length followed by the text, the form names take in the stream; char() limits
// it to texts shorter than 256 bytes.
QByteArray ShortString(const char* text) { return char(qstrlen(text)) + QByteArray(text); }

class FilerObjectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCardObjects(); }

    // Names follow creation order (Component0, Component1, and so on) because they come from the
    // panel's object count, and Loaded is called last, once name, bounds and panel are set.
    template <class T>
    T* Make(int l = 300, int t = 20, int w = 60, int h = 40)
    {
        auto* o = new T(&owner);
        o->SetName(QStringLiteral("Component") + QString::number(panel.ObjectCount()));
        o->SetBounds(l, t, w, h);
        o->SetParentPanel(&panel);
        o->Loaded();
        return o;
    }
    // Text form of a stream, so failing comparisons print readable entries instead of bytes.
    static std::string Dump(const QByteArray& bytes) { return DumpObjectStream(bytes).toStdString(); }
    // The entries after the common ones of one object's record.
    static std::string OwnEntries(TGGraphicControl& o)
    {
        // 23 is the length of "  Unselectable = False\n", so the cut starts just after that line;
        // it only works for objects that write Unselectable as False.
        const QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({&o}));
        return dump.mid(dump.indexOf(QStringLiteral("  Unselectable = False\n")) + 23).toStdString();
    }
    // Saves, reads into a fresh owner and saves again; the names match because both start at Component0.
    void ExpectRoundTrip()
    {
        // Reads into a second owner and panel so the copies share nothing with the originals.
        const QByteArray first = TGLabelObjectFiler::WriteObjects(panel.Objects());
        QWidget otherOwner;
        TGBasePanel otherPanel(&otherOwner);
        const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(first, &otherPanel);
        ASSERT_EQ(read.size(), panel.ObjectCount());
        // The dumps are compared first so any mismatch prints readably, then the raw bytes are
        // compared so nothing is lost in the text form.
        EXPECT_EQ(Dump(TGLabelObjectFiler::WriteObjects(read)), Dump(first));
        EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), first);
    }

    QWidget owner;
    // Declared after `owner` so it is destroyed first and removes itself from owner's children
    // before `owner` goes; in the other order `owner` would delete a member object.
    TGBasePanel panel{&owner};
};

} // namespace

TEST_F(FilerObjectsTest, CardShapeRecordBytes)
{
    Make<TBCShapes>();
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects(panel.Objects());
    // Checks the exact start of the record, two entries inside it, and its closing bytes, using
    // Make's default bounds.
    EXPECT_TRUE(bytes.startsWith(Hex("01 54 50 46 30 09 54 42 43 53 68 61 70 65 73 0A 43 6F 6D 70 6F 6E 65 6E 74 30")));
    EXPECT_TRUE(bytes.contains(Hex("04 4C 65 66 74 03 2C 01")));
    EXPECT_TRUE(bytes.contains(Hex("06 4C 6F 63 6B 65 64 08")));
    EXPECT_TRUE(bytes.endsWith(Hex("00 00 00")));
}

TEST_F(FilerObjectsTest, ShapeDefaultsAreLeftOut)
{
    auto* shape = Make<TBCShapes>();
    // A default shape writes only Transparent among its own entries; RoundPerc appears once it is
    // set away from its default.
    EXPECT_EQ(OwnEntries(*shape), "  Transparent = False\n");
    shape->SetRoundPerc(30);
    EXPECT_TRUE(TGLabelObjectFiler::WriteObjects({shape}).contains(ShortString("RoundPerc") + Hex("021e")));
    auto* line = Make<TGLineShape>();
    EXPECT_EQ(OwnEntries(*line), "");
    line->Pen().SetWidth(2);
    line->SetLineStyle(stAngleSlopingUp);
    // A default line writes nothing of its own; LineStyle comes before Pen.Width once both are
    // changed.
    EXPECT_EQ(OwnEntries(*line), "  LineStyle = stAngleSlopingUp\n  Pen.Width = 2\n");
}

TEST_F(FilerObjectsTest, NewTextLabelWritesCaptionFontAndBox)
{
    auto* label = Make<TGPLabel>();
    label->SetCaption(QStringLiteral("Name"));
    const std::string own = OwnEntries(*label);
    // rfind with position 0 tests "starts with": Caption comes first, then the font, and the box
    // entries are written even at their defaults.
    EXPECT_EQ(own.rfind("  Caption = 'Name'\n  Font.Color = ", 0), 0u) << own;
    EXPECT_NE(own.find("  Font.Style = []\n  Transparent = True\n  BackColor = clWhite\n  BorderStyle = bsNone\n"),
              std::string::npos) << own;
}

TEST_F(FilerObjectsTest, LongCaptionsUseTheLongStringTag)
{
    auto* label = Make<TGPLabel>();
    label->SetCaption(QString(255, u'a'));
    // At 255 characters the caption keeps the short string form; at 300 it takes the long string
    // tag, as the two expected byte runs show.
    EXPECT_TRUE(TGLabelObjectFiler::WriteObjects({label}).contains(ShortString("Caption") + Hex("06ff")));
    label->SetCaption(QString(300, u'a'));
    EXPECT_TRUE(TGLabelObjectFiler::WriteObjects({label}).contains(ShortString("Caption") + Hex("0c2c010000")));
}

TEST_F(FilerObjectsTest, ShapesAndLinesRoundTrip)
{
    // Values are set away from their defaults, including a negative RoundPerc, a left of -7 and a
    // width of 70000, which is still inside the 100000 limit reading applies.
    auto* shape = Make<TGLabelShapes>(1, 2, 30, 40);
    shape->SetShape(stRoundSquare);
    shape->SetRoundPerc(-5);
    shape->SetTransparent(true);
    shape->Brush().SetColor(0x123456);
    shape->Brush().SetStyle(bsDiagCross);
    shape->Pen().SetColor(clRed);
    shape->Pen().SetStyle(psDashDot);
    auto* card = Make<TBCShapes>(-7, 1000, 70000, 5);
    card->SetLocked(true);
    card->SetUnselectable(true);
    auto* line = Make<TGLineShape>(3, 4, 5, 6);
    line->SetLineStyle(stVertical);
    line->Pen().SetWidth(7);
    line->Pen().SetMode(pmNotXor);
    ExpectRoundTrip();
}

TEST_F(FilerObjectsTest, TextObjectsRoundTrip)
{
    auto* label = Make<TGBusinessCardLabel>(10, 10, 100, 20);
    // A Greek and accented caption, a 300-character caption and a multi-line item list with an
    // empty line check that text survives the round trip.
    label->SetCaption(QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1 \u2013 Caf\u00e9"));
    label->SetDepthShadow(3);
    label->SetDirectionShadow(sdLeft);
    label->SetcolorShadow(0x0000FE);
    label->SetAlignment(taCenter);
    label->SetTransparent(false);
    label->SetBorderStyle(bsSingle);
    label->Font().SetStyle({fsBold, fsItalic});
    label->Font().SetName(QStringLiteral("Liberation Serif"));
    auto* plain = Make<TGPLabel>(20, 20, 50, 20);
    plain->SetCaption(QString(300, u'x'));
    auto* lines = Make<TGMultiLineLabel>(40, 40, 100, 60);
    lines->SetItems({QStringLiteral("first"), QString(), QStringLiteral("\u2603")});
    lines->SetWordWrap(true);
    ExpectRoundTrip();
}

// Reading sets values only: a rotated, centred label and a symbol keep their alignment and box.
TEST_F(FilerObjectsTest, RotatedLabelAndSymbolRoundTrip)
{
    auto* label = Make<TGPLabel>(10, 10, 100, 20);
    label->SetCaption(QStringLiteral("Turned"));
    // The angle is set before the alignment because turning resets the alignment to left, as the
    // property-name test notes.
    label->SetAngle(90);
    label->SetAlignment(taCenter);
    auto* symbol = Make<TGSymbolLabel>(30, 30, 20, 20);
    symbol->SetCaption(QStringLiteral("\u00a9"));
    ExpectRoundTrip();
}

TEST_F(FilerObjectsTest, MultiLineTextStoresItsLinesAsItemsStrings)
{
    auto* lines = Make<TGMultiLineLabel>();
    lines->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    // The lines are written as one Items.Strings list, ahead of every other own entry.
    EXPECT_EQ(OwnEntries(*lines).rfind("  Items.Strings = ('a' 'b')\n", 0), 0u) << OwnEntries(*lines);
}

// Geometry read from a file is clamped into ranges that can be drawn; values at the ends of a range (and
// everything inside) are read unchanged.
TEST_F(FilerObjectsTest, GeometryReadFromAFileIsClampedToDrawableRanges)
{
    // Each case changes one value on a shape or a label, writes both objects, reads them back, and
    // compares the value read with `read`.
    struct Case {
        const char* what;
        std::function<void(TGLabelShapes&, TGBaseLabel&, int)> set;
        std::function<int(TGLabelShapes&, TGBaseLabel&)> get;
        int written;
        int read;
    };
    const auto left = [](TGLabelShapes& s, TGBaseLabel&, int v) { s.SetLeft(v); };
    const auto leftOf = [](TGLabelShapes& s, TGBaseLabel&) { return s.Left(); };
    const auto top = [](TGLabelShapes& s, TGBaseLabel&, int v) { s.SetTop(v); };
    const auto topOf = [](TGLabelShapes& s, TGBaseLabel&) { return s.Top(); };
    const auto width = [](TGLabelShapes& s, TGBaseLabel&, int v) { s.SetWidth(v); };
    const auto widthOf = [](TGLabelShapes& s, TGBaseLabel&) { return s.Width(); };
    const auto height = [](TGLabelShapes& s, TGBaseLabel&, int v) { s.SetHeight(v); };
    const auto heightOf = [](TGLabelShapes& s, TGBaseLabel&) { return s.Height(); };
    const auto pen = [](TGLabelShapes& s, TGBaseLabel&, int v) { s.Pen().SetWidth(v); };
    const auto penOf = [](TGLabelShapes& s, TGBaseLabel&) { return s.Pen().Width(); };
    const auto shadow = [](TGLabelShapes&, TGBaseLabel& l, int v) { l.SetDepthShadow(v); };
    const auto shadowOf = [](TGLabelShapes&, TGBaseLabel& l) { return l.DepthShadow(); };
    const auto highlight = [](TGLabelShapes&, TGBaseLabel& l, int v) { l.SetDepthHighlight(v); };
    const auto highlightOf = [](TGLabelShapes&, TGBaseLabel& l) { return l.DepthHighlight(); };
    const auto font = [](TGLabelShapes&, TGBaseLabel& l, int v) { l.Font().SetHeight(v); };
    const auto fontOf = [](TGLabelShapes&, TGBaseLabel& l) { return l.Font().Height(); };
    // Limits shown by the cases: positions and sizes at ±100000, pen width and shadow depth at
    // 1000, highlight depth at -1000 and font height at -2000; for example, a width of 2000000000
    // reads back as 100000.
    const Case cases[] = {
        {"Left beyond", left, leftOf, 2000000000, 100000},
        {"Left at the end", left, leftOf, -100000, -100000},
        {"Top beyond", top, topOf, -2000000000, -100000},
        {"Width beyond", width, widthOf, 2000000000, 100000},
        {"Width at the end", width, widthOf, 100000, 100000},
        {"Height beyond", height, heightOf, 1500000000, 100000},
        {"Pen.Width beyond", pen, penOf, 2000000000, 1000},
        {"Pen.Width inside", pen, penOf, 7, 7},
        {"DepthShadow beyond", shadow, shadowOf, 2000000000, 1000},
        {"DepthShadow inside", shadow, shadowOf, 10, 10},
        {"DepthHighlight beyond", highlight, highlightOf, -2000000000, -1000},
        {"Font.Height beyond", font, fontOf, -2000000000, -2000},
        {"Font.Height inside", font, fontOf, -13, -13},
    };
    for (const Case& c : cases) {
        // Fresh objects for each case, so only the one changed value differs from the defaults.
        QObject writeOwner;
        TGLabelShapes shape(&writeOwner);
        TGPLabel label(&writeOwner);
        shape.SetName(QStringLiteral("Component0"));
        label.SetName(QStringLiteral("Component1"));
        c.set(shape, label, c.written);
        const QByteArray bytes = TGLabelObjectFiler::WriteObjects({&shape, &label});
        QObject readOwner;
        // No panel is passed, so the objects are read without being placed.
        const auto read = TGLabelObjectFiler(&readOwner).ReadObjects(bytes, nullptr);
        ASSERT_EQ(read.size(), 2) << c.what;
        // The casts depend on reading keeping the write order: the shape first, the label second.
        EXPECT_EQ(c.get(*dynamic_cast<TGLabelShapes*>(read[0]), *dynamic_cast<TGBaseLabel*>(read[1])), c.read)
            << c.what;
    }
}

// The exact names the writer spells and their order, for every stored property of a text label and of a
// multi-line object set away from its default (reading ignores case and order, so only this catches a
// misspelt identifier).
TEST_F(FilerObjectsTest, TextLabelAndMultiLineWriteTheirPropertyNamesInOrder)
{
    auto* label = Make<TGPLabel>(10, 10, 100, 20);
    label->SetAngle(90);   // first: a user's turn sets the alignment back to left
    label->SetAlignment(taRightJustify);
    label->SetDepthHighlight(2);
    label->SetDepthShadow(3);
    label->SetDirectionHighlight(hdUp);
    label->SetDirectionShadow(sdLeft);
    label->SetcolorHighlight(clRed);
    // 0x123456 has no colour name, so it is written as the decimal 1193046.
    label->SetcolorShadow(0x123456);
    label->SetCaption(QStringLiteral("Hi"));
    label->Font().SetColor(clBlack);
    label->Font().SetHeight(-16);
    label->Font().SetName(QStringLiteral("Arial"));
    label->Font().SetPitch(fpFixed);
    label->Font().SetStyle({fsBold});
    label->SetTransparent(false);
    label->SetBackColor(clYellow);
    label->SetBorderStyle(bsSingle);
    // The written order is fixed by the writer, not by the setters: alignment and the depth,
    // direction and colour entries come before Angle and Caption.
    EXPECT_EQ(OwnEntries(*label),
              "  Alignment = taRightJustify\n"
              "  DepthHighlight = 2\n"
              "  DepthShadow = 3\n"
              "  DirectionHighlight = hdUp\n"
              "  DirectionShadow = sdLeft\n"
              "  colorHighlight = clRed\n"
              "  colorShadow = 1193046\n"
              "  Angle = 90\n"
              "  Caption = 'Hi'\n"
              "  Font.Color = clBlack\n"
              "  Font.Height = -16\n"
              "  Font.Name = 'Arial'\n"
              "  Font.Pitch = fpFixed\n"
              "  Font.Style = [fsBold]\n"
              "  Transparent = False\n"
              "  BackColor = clYellow\n"
              "  BorderStyle = bsSingle\n");

    auto* lines = Make<TGMultiLineLabel>(40, 40, 100, 60);
    lines->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    lines->SetAutoSize(true);
    lines->SetAlignment(taCenter);
    lines->Font().SetColor(clNavy);
    lines->Font().SetHeight(-13);
    lines->Font().SetName(QStringLiteral("Arial"));
    lines->Font().SetPitch(fpVariable);
    lines->Font().SetStyle({fsItalic, fsUnderline});
    lines->SetWordWrap(true);
    // AutoSize set to True shows the multi-line object writes it, and the font styles are listed
    // with ", " between them.
    EXPECT_EQ(OwnEntries(*lines),
              "  Items.Strings = ('a' 'b')\n"
              "  AutoSize = True\n"
              "  Alignment = taCenter\n"
              "  Font.Color = clNavy\n"
              "  Font.Height = -13\n"
              "  Font.Name = 'Arial'\n"
              "  Font.Pitch = fpVariable\n"
              "  Font.Style = [fsItalic, fsUnderline]\n"
              "  WordWrap = True\n");
}
