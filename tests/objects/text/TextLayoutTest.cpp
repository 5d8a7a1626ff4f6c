// Pure geometry of the text objects: offsets, the label layout pass, fits, wrapping and line placement.
#include "objects/text/TextLayout.h"
#include <gtest/gtest.h>

using namespace TextLayout;

namespace {

LabelInput Input(int angle, int width, int height, QPoint shadow, QPoint highlight, int textHeight, int textWidth)
{
    LabelInput in;
    in.angle = angle;
    in.width = width;
    in.height = height;
    in.shadow = shadow;
    in.highlight = highlight;
    in.textHeight = textHeight;
    in.textWidth = textWidth;
    return in;
}

// Ten pixels per character, so wrapping tests do not depend on a font.
int Fixed10(const QString& s) { return int(s.size()) * 10; }

} // namespace

TEST(TextLayoutOffsets, DirectionTablesAtDepthThree)
{
    const QPoint shadow[] = {{0, 0}, {3, 0}, {-3, 0}, {3, 3}, {-3, 3}, {0, 3}};
    const QPoint highlight[] = {{0, 0}, {3, 0}, {-3, 0}, {3, -3}, {-3, -3}, {0, -3}};
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(ShadowOffset(d, 3, {9, 9}), shadow[d]) << d;
        EXPECT_EQ(HighlightOffset(d, 3, {9, 9}), highlight[d]) << d;
    }
}

TEST(TextLayoutOffsets, DirectionOutsideEnumerationKeepsOffset)
{
    EXPECT_EQ(ShadowOffset(6, 3, {1, 2}), QPoint(1, 2));
    EXPECT_EQ(HighlightOffset(-1, 3, {4, 5}), QPoint(4, 5));
}

TEST(TextLayoutZoom, FontSizesAreTruncated)
{
    EXPECT_EQ(ZoomedFontSize(10, 1.0f), 10);
    EXPECT_EQ(ZoomedFontSize(10, 1.5f), 15);
    EXPECT_EQ(ZoomedFontSize(10, 1.25f), 12);
    EXPECT_EQ(ZoomedFontSize(10, 2.0f), 20);
    EXPECT_EQ(ZoomedFontSize(11, 1.1f), 12);   // 12.1
}

TEST(TextLayoutLabel, DepthThreeEffectsMarginsAndCrossExtent)
{
    const int T = 17;
    const LabelLayout out = LayoutLabel(Input(0, 142, 33, {3, 3}, {-3, -3}, T, 40));
    EXPECT_EQ(out.margin, QPoint(3, 3));
    EXPECT_EQ(out.crossExtent, T + 6);
    EXPECT_EQ(out.height, (12 * (T + 6)) / 10);   // 33 > 1.2 × 23 shrinks to trunc(27.6) = 27
    EXPECT_EQ(out.width, 142);
    EXPECT_EQ(out.textRect, (Box{3, 3, 142, T + 3}));
    EXPECT_EQ(out.shadowRect, (Box{6, 6, 145, T + 6}));
    EXPECT_EQ(out.highlightRect, (Box{0, 0, 139, T}));
    EXPECT_EQ(out.textOrigin, QPoint(3, 3));
    EXPECT_EQ(out.shadowOrigin, QPoint(6, 6));
    EXPECT_EQ(out.highlightOrigin, QPoint(0, 0));
}

TEST(TextLayoutLabel, HighlightAloneReservesItsDepth)
{
    const LabelLayout up = LayoutLabel(Input(0, 142, 33, {}, {-4, -4}, 17, 40));
    EXPECT_EQ(up.margin, QPoint(4, 4));
    const LabelLayout left = LayoutLabel(Input(0, 142, 33, {}, {-5, 0}, 17, 40));
    EXPECT_EQ(left.margin, QPoint(5, 0));
}

TEST(TextLayoutLabel, HeightRulesAtAngleZero)
{
    struct Case { int height; int expected; };
    // T = 20, no effects: L = 20, 1.2·L = 24.
    for (const Case c : {Case{33, 24}, Case{25, 24}, Case{24, 24}, Case{22, 22}, Case{15, 20}}) {
        const LabelLayout out = LayoutLabel(Input(0, 142, c.height, {}, {}, 20, 40));
        EXPECT_EQ(out.height, c.expected) << c.height;
    }
}

// 1.2 × a very wide text does not overflow: the box keeps its length and the text height rule still holds.
TEST(TextLayoutLabel, HugeTextWidthDoesNotOverflowTheRules)
{
    EXPECT_EQ(LayoutLabel(Input(90, 30, 5000, {}, {}, 20, 300000000)).height, 5000);
    EXPECT_EQ(LayoutLabel(Input(0, 142, 2000000000, {}, {}, 200000000, 40)).height, 240000000);
}

TEST(TextLayoutLabel, NarrowBoxTakesTextWidth)
{
    EXPECT_EQ(LayoutLabel(Input(0, 5, 20, {}, {}, 17, 40)).width, 40);
    EXPECT_EQ(LayoutLabel(Input(0, 6, 20, {}, {}, 17, 40)).width, 6);
}

TEST(TextLayoutLabel, Angle180ShrinksToTwiceTheText)
{
    EXPECT_EQ(LayoutLabel(Input(180, 142, 20, {}, {}, 17, 50)).width, 100);
    EXPECT_EQ(LayoutLabel(Input(180, 100, 20, {}, {}, 17, 50)).width, 100);
    const LabelLayout out = LayoutLabel(Input(180, 100, 20, {}, {}, 17, 50));
    // Rectangle (0, 0, 100, 17) shifted right by 100 − 101 − 0; the origin is its bottom-right corner.
    EXPECT_EQ(out.textRect, (Box{-1, 0, 99, 17}));
    EXPECT_EQ(out.textOrigin, QPoint(99, 17));
}

TEST(TextLayoutLabel, QuarterTurnsSwapTheRulesAndOrigins)
{
    // Box already turned to 33 × 142; W = 40 → height trunc(48); L = 17 → width trunc(20.4) = 20.
    const LabelLayout at90 = LayoutLabel(Input(90, 33, 142, {}, {}, 17, 40));
    EXPECT_EQ(at90.width, 20);
    EXPECT_EQ(at90.height, 48);
    EXPECT_EQ(at90.textRect, (Box{0, -1, 17, 47}));   // (0, 0, 17, 48) shifted by 48 − 49
    EXPECT_EQ(at90.textOrigin, QPoint(0, 47));
    const LabelLayout at270 = LayoutLabel(Input(270, 33, 142, {}, {}, 17, 40));
    EXPECT_EQ(at270.textRect, (Box{0, 0, 17, 48}));
    EXPECT_EQ(at270.textOrigin, QPoint(17, 0));
    // A very short box takes the text width.
    EXPECT_EQ(LayoutLabel(Input(90, 33, 4, {}, {}, 17, 40)).height, 40);
}

TEST(TextLayoutLabel, EffectsTurnWithTheText)
{
    const LabelLayout out = LayoutLabel(Input(270, 40, 100, {2, 3}, {}, 17, 60));
    EXPECT_EQ(out.shadowRect, out.textRect.Shifted({-3, 2}));
    const LabelLayout at90 = LayoutLabel(Input(90, 40, 100, {2, 3}, {}, 17, 60));
    EXPECT_EQ(at90.shadowRect, at90.textRect.Shifted({3, -2}));
}

TEST(TextLayoutLabel, AlignmentOnlyAtAngleZero)
{
    // Margin 3 from a highlight going up-left; 142 wide box; W = 50.
    LabelInput in = Input(0, 142, 33, {}, {-3, -3}, 17, 50);
    in.alignment = AlignCenter;
    LabelLayout out = LayoutLabel(in);
    EXPECT_EQ(out.textOrigin.x(), 47);
    EXPECT_EQ(out.highlightOrigin.x(), 44);
    EXPECT_EQ(out.shadowOrigin.x(), 47);
    EXPECT_EQ(out.textOrigin.y(), 3);
    in.alignment = AlignRight;
    EXPECT_EQ(LayoutLabel(in).textOrigin.x(), 142 - 50);
    in.angle = 270;
    in.width = 33;
    in.height = 142;
    EXPECT_EQ(LayoutLabel(in).textOrigin, QPoint(LayoutLabel(in).textRect.Right, LayoutLabel(in).textRect.Top));
}

TEST(TextLayoutLabel, TurnedBox)
{
    EXPECT_EQ(TurnedBox(90, {142, 33}), QSize(33, 142));
    EXPECT_EQ(TurnedBox(270, {33, 142}), QSize(33, 142));
    EXPECT_EQ(TurnedBox(0, {33, 142}), QSize(142, 33));
    EXPECT_EQ(TurnedBox(180, {142, 33}), QSize(142, 33));
    EXPECT_FALSE(IsQuarterTurn(45));
    EXPECT_TRUE(IsQuarterTurn(270));
}

TEST(TextLayoutLabel, GrowToFitNeverShrinks)
{
    const LabelLayout last = LayoutLabel(Input(0, 142, 33, {3, 3}, {}, 17, 40));
    EXPECT_EQ(GrowToFit(last, {142, 33}, 60, 15), QSize(142, 33));
    // Text left edge 3 (shadow rect), caption with five spaces 200 wide, caption 30 high at top 3.
    EXPECT_EQ(GrowToFit(last, {142, 20}, 200, 30), QSize(203, 33));
}

TEST(TextLayoutSymbol, FitIsElevenTenthsOfTheGlyphPlusOrigins)
{
    const LabelLayout plain = LayoutLabel(Input(0, 40, 40, {}, {}, 37, 40));
    EXPECT_EQ(SymbolFit(plain, 31, 37), QSize(34, 40));
    const LabelLayout shadowed = LayoutLabel(Input(0, 40, 40, {2, 2}, {}, 37, 40));
    EXPECT_EQ(SymbolFit(shadowed, 31, 37), QSize(36, 42));
    // No glyph (an empty caption): the smallest box the bounds check accepts.
    EXPECT_EQ(SymbolFit(plain, 0, 0), QSize(1, 1));
}

TEST(TextLayoutSymbol, GridColumnsAndButtonCaption)
{
    const int table[][2] = {{5, 1}, {6, 14}, {10, 14}, {11, 10}, {20, 10}, {21, 8}, {30, 8}, {31, 6},
                            {40, 6}, {41, 4}, {50, 4}, {51, 3}, {60, 3}, {61, 2}, {72, 2}, {73, 1}};
    for (const auto& row : table)
        EXPECT_EQ(SymbolGridColumns(row[0]), row[1]) << row[0];
    EXPECT_EQ(SymbolFontButtonCaption("Wingdings", 20, false, false), "Wingdings, 20pt ");
    EXPECT_EQ(SymbolFontButtonCaption("Arial", 12, true, false), "Arial, 12pt Bold ");
    EXPECT_EQ(SymbolFontButtonCaption("Arial", 12, true, true), "Arial, 12pt Italic ");
}

TEST(TextLayoutWrap, BreaksAtSpacesToTheWidth)
{
    const QStringList out = WrapLines({"one two three four"}, 90, Fixed10);
    EXPECT_EQ(out, QStringList({"one two", "three", "four"}));
}

TEST(TextLayoutWrap, ExplicitLinesAndBlankLinesStay)
{
    EXPECT_EQ(WrapLines({"ab", "", "cd ef"}, 1000, Fixed10), QStringList({"ab", "", "cd ef"}));
}

TEST(TextLayoutWrap, LongWordIsCutAndSpacesAtBreaksDrop)
{
    EXPECT_EQ(WrapLines({"abcdefghij kl"}, 40, Fixed10), QStringList({"abcd", "efgh", "ij", "kl"}));
    EXPECT_EQ(WrapLines({"abc    def"}, 40, Fixed10), QStringList({"abc", "def"}));
    // Never an endless loop or an empty split on a width smaller than one character.
    EXPECT_EQ(WrapLines({"ab"}, 0, Fixed10), QStringList({"a", "b"}));
}

// Wrapping is linear in the text: the characters handed to the measure stay within a small multiple of the
// text's length, for a long line of words in a wide box and for one long word cut into pieces.
TEST(TextLayoutWrap, EveryWordIsMeasuredOnce)
{
    struct Case { const char* what; QString line; int availableWidth; };
    const Case cases[] = {
        {"words in a wide box", QString(QStringLiteral("word ")).repeated(20000), 100000},
        {"words in a narrow box", QString(QStringLiteral("word ")).repeated(20000), 120},
        {"one long word", QString(100000, u'x'), 5000},
    };
    for (const Case& c : cases) {
        qint64 measured = 0;
        const MeasureWidth counting = [&measured](const QString& s) {
            measured += s.size();
            return Fixed10(s);
        };
        const QStringList out = WrapLines({c.line}, c.availableWidth, counting);
        EXPECT_LE(measured, 2 * c.line.size()) << c.what;
        EXPECT_EQ(out.join(QString()).remove(u' ').size(), QString(c.line).remove(u' ').size()) << c.what;
    }
}

TEST(TextLayoutMultiLine, PlaceholderRules)
{
    EXPECT_EQ(WithPlaceholder({}), QStringList({"<blank>"}));
    EXPECT_EQ(WithPlaceholder({"   "}), QStringList({"   ", "<blank>"}));
    EXPECT_EQ(WithPlaceholder({""}), QStringList({"", "<blank>"}));
    EXPECT_EQ(WithPlaceholder({"x"}), QStringList({"x"}));
    EXPECT_EQ(WithPlaceholder({"", ""}), QStringList({"", ""}));
}

TEST(TextLayoutMultiLine, LineXByAlignment)
{
    EXPECT_EQ(LineX(AlignLeft, 190, 51), 0);
    EXPECT_EQ(LineX(AlignRight, 190, 51), 138);
    EXPECT_EQ(LineX(AlignCenter, 190, 51), 95 - 25 + 1);
}

// Every character 10 pixels wide: slices can be checked by hand.
TEST(TextLayoutLongText, SliceKeepsWhatReachesTheSpanToTheCharacter)
{
    const MeasureWidth tenEach = [](const QString& s) { return int(s.size()) * 10; };
    const QString shortText(kMeasureChunk, QLatin1Char('a'));
    const MeasuredText whole(shortText, tenEach);
    EXPECT_EQ(whole.Width(), int(kMeasureChunk) * 10);
    EXPECT_EQ(whole.Slice(50, 60, 0).length, kMeasureChunk);   // a short text is drawn whole

    const QString text(1 << 20, QLatin1Char('a'));
    const MeasuredText measured(text, tenEach);
    EXPECT_EQ(measured.Width(), (1 << 20) * 10);
    struct Case { int from, to, overhang; qsizetype start, length; int offset; };
    const Case cases[] = {
        {0, 300, 0, 0, 30, 0},                       // the start of a left-aligned caption
        {0, 300, 20, 0, 32, 0},                      // widened by the overhang
        {5000000, 5000300, 0, 500000, 30, 5000000},  // the middle (right or centre alignment)
        {10485700, 10486000, 0, 1048570, 6, 10485700},  // the end of the text
        {20000000, 20000300, 0, 1 << 20, 0, 0},      // wholly past the end
        {-500, -100, 0, 1 << 20, 0, 0},              // wholly before the origin
    };
    for (const Case& c : cases) {
        const TextSlice slice = measured.Slice(c.from, c.to, c.overhang);
        EXPECT_EQ(slice.length, c.length) << c.from;
        if (c.length > 0) {
            EXPECT_EQ(slice.start, c.start) << c.from;
            EXPECT_EQ(slice.offset, c.offset) << c.from;
        }
    }
    // Zero-width characters never make the drawn part larger than a few per pixel of the span.
    const MeasuredText marks(text, [](const QString&) { return 0; });
    EXPECT_LE(marks.Slice(0, 100, 0).length, 4 * 101 + kMeasureChunk);
}

TEST(TextLayoutLongText, SpanAndPointAlongEachQuarterTurn)
{
    const Box clip{10, 20, 110, 40};
    EXPECT_EQ(SpanAlong(0, QPoint(-90, 20), clip), std::make_pair(100, 200));
    EXPECT_EQ(SpanAlong(180, QPoint(110, 40), clip), std::make_pair(0, 100));
    EXPECT_EQ(SpanAlong(90, QPoint(10, 40), clip), std::make_pair(0, 20));
    EXPECT_EQ(SpanAlong(270, QPoint(110, 20), clip), std::make_pair(0, 20));
    EXPECT_EQ(PointAlong(0, QPoint(5, 5), 10), QPoint(15, 5));
    EXPECT_EQ(PointAlong(90, QPoint(5, 5), 10), QPoint(5, -5));
    EXPECT_EQ(PointAlong(180, QPoint(5, 5), 10), QPoint(-5, 5));
    EXPECT_EQ(PointAlong(270, QPoint(5, 5), 10), QPoint(5, 15));
}
