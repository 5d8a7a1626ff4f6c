// Effect objects with hostile stored values stay bounded when painted and printed; the lettering's caption
// shortening gives what cutting one character at a time gives; symbol codes go through Windows-1252; the
// pictures composed for printing go with the print job.
#include "objects/CardObjects.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectText.h"
#include "objects/effects/EffectTextDialog.h"
#include "objects/effects/EffectTextSymbolPicker.h"
#include "objects/shapes/Shapes.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "report/ImageReport.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/StreamValues.h"
#include <QLineEdit>
#include <QListWidget>
#include <climits>
#include <gtest/gtest.h>


namespace {

struct EffectBounds : ::testing::Test {
    static void SetUpTestSuite() { RegisterCardObjects(); }
    // Paints on a picture and prints at 300 dpi; returns the painted picture.
    static QImage PaintAndPrint(TGGraphicControl& o)
    {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        TGGraphicControl::PaintToCanvas(o, canvas, 50, 50);
        TImageReport report(300);
        report.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 0.5, 0.5); };
        EXPECT_TRUE(report.Execute());
        return image;
    }
    QObject owner;
};

} // namespace

TEST_F(EffectBounds, CornerSizeScalesBeforeItMultiplies)
{
    EXPECT_EQ(TGLabelShapes::CornerSize(100, 40, 25), 25);
    EXPECT_EQ(TGLabelShapes::CornerSize(100000, 50, 100000), 100000000);
    EXPECT_EQ(TGLabelShapes::CornerSize(INT_MAX, 1, INT_MAX), INT_MAX);
    EXPECT_EQ(TGLabelShapes::CornerSize(INT_MAX, 1, INT_MIN), INT_MIN);
}

// Each stored value at its extremes on every figure paints and prints; the figures stay near the object.
TEST_F(EffectBounds, ShapesWithExtremeValuesStayNearTheObject)
{
    for (int shape : {gstRectangle, gstRoundRect, gstEllipse, gstStar, gstTriangleUp, gstPolyGon})
        for (int value : {INT_MIN, -10000000, 100000000, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " value " << value);
            TRurevArara o(&owner);
            o.SetBounds(0, 0, 60, 40);
            o.SetShape(TGPShapeType(shape));
            o.SetShadowOrient(soUpperLeft);
            o.SetState(csReading, true);   // as a card file gives them
            o.SetShadowDepth(value);
            o.SetOutlineWidth(value);
            o.SetRoundPerc(value);
            o.SetOutlineStyle(psDash);
            o.SetState(csReading, false);
            EXPECT_EQ(o.ShadowDepth(), value);   // stored as read
            const auto wr = o.WorkingRects();
            for (const auto& box : {wr.shape, wr.shadow})
                for (int edge : {box.L, box.T, box.R, box.B})
                    EXPECT_LE(std::abs(edge), 4 * 60);
            PaintAndPrint(o);
        }
}

TEST_F(EffectBounds, EveryDialogValuePaintsAsStored)
{
    TRurevArara o(&owner);
    o.SetBounds(0, 0, 12, 12);
    o.SetShadowOrient(soLowerRight);
    o.SetShadowDepth(10);
    o.SetOutlineWidth(10);
    const auto wr = o.WorkingRects();
    // w = 10: b = 5, W' = 12 - 10 + 1 = 3; d = 10.
    EXPECT_EQ(wr.shape.L, 5);
    EXPECT_EQ(wr.shape.R, 3 - 10);
    EXPECT_EQ(wr.shadow.L, 15);
}

TEST_F(EffectBounds, LetteringWithAHugeShadowKeepsABoundedSize)
{
    for (int depth : {INT_MIN, 10000000, INT_MAX}) {
        TGSuperText o(&owner);
        o.SetShadowOrientation(SuperText::sdDown);
        o.SetShadowDepth(depth);
        o.LayoutNeeded();
        o.CurrentLayout();
        EXPECT_LT(std::abs(o.ShadowOffsetNow().y()), 1001) << depth;
        EXPECT_LT(o.Height(), 1200) << depth;
        o.FitToText();
        EXPECT_LT(o.Height(), 1500) << depth;
        PaintAndPrint(o);
    }
}

// The shortened caption is exactly the longest beginning that fits, as one-at-a-time cutting finds it.
TEST_F(EffectBounds, ShorteningGivesTheOneAtATimeResult)
{
    TGSuperText o(&owner);
    TCanvas canvas;
    canvas.Font().Assign(o.Font());
    const auto oneAtATime = [&](QString text, int room) {
        while (!text.isEmpty() && canvas.TextWidth(text) > room)
            text.chop(1);
        return text;
    };
    const QString longCaption = QStringLiteral("Kestrion cards, WWW iii ... ").repeated(12);
    for (const QString& caption : {QString(), QStringLiteral("W"), QStringLiteral("Hello, world"), longCaption})
        for (int width : {1, 5, 6, 17, 40, 41, 90, 300, 2000, 20000}) {
            o.SetCaption(caption);
            o.SetBounds(0, 0, width, 80);
            EXPECT_EQ(o.ShortenedCaption(canvas, 5), oneAtATime(caption, width - 5)) << width;
            EXPECT_EQ(o.ShortenedCaption(canvas, width + 3), QString());
        }
    // A very long caption: the beginning that fits, and not one character more.
    o.SetCaption(QStringLiteral("abcdefghij").repeated(100000));
    o.SetBounds(0, 0, 500, 80);
    const QString shortened = o.ShortenedCaption(canvas, 5);
    EXPECT_LE(canvas.TextWidth(shortened), 495);
    EXPECT_GT(canvas.TextWidth(o.Caption().left(shortened.size() + 1)), 495);
}

TEST_F(EffectBounds, SymbolCodesGoThroughWindows1252)
{
    TSuperTextGetSymbol probe;
    if (!probe.HasFonts())
        GTEST_SKIP() << "no symbol font installed";
    // The list shows each code as the symbol label shows it.
    EXPECT_EQ(probe.SymbolList->item(0x80 - 0x20)->text(),
              TextObjects::SymbolDisplayText(probe.FontName(), QString(QChar(0x20AC))));

    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* o = new TGSuperText(&window);
    o->SetParentPanel(&panel);
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        auto& dialog = dynamic_cast<TSuperTextProperties&>(d);
        dialog.FormActivate();
        TSuperTextProperties::SetPickerRunners({}, [](TSuperTextGetSymbol& selector) {
            selector.SymbolListClick(0x80 - 0x20);
            return int(QDialog::Accepted);
        });
        dialog.SelectSymbolbuttonClick();
        TSuperTextProperties::SetPickerRunners({}, {});
        return int(QDialog::Accepted);
    });
    o->PropertiesClick();
    TextObjectsUi::SetDialogRunner({});
    EXPECT_EQ(o->Caption(), QString(QChar(0x20AC)));   // "€", not the C1 control U+0080
    EXPECT_EQ(o->DisplayCaption(), TextObjects::SymbolDisplayText(o->Font().Name(), o->Caption()));
    // Stored with the format's own string tag, as one Windows-1252 byte.
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({o});
    EXPECT_TRUE(bytes.contains(QByteArray("Caption\x06\x01\x80", 10)));
}

TEST_F(EffectBounds, PrintPicturesGoWithThePrintJob)
{
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* shape = new TRurevArara(&window);
    shape->SetBounds(0, 0, 60, 60);
    shape->SetParentPanel(&panel);
    auto* text = new TGSuperText(&window);
    text->SetParentPanel(&panel);
    TImageReport report(150);
    report.OnPrint = [&](TBaseReport& r) { panel.PrintObjects(r, 0.5, 0.5); };
    panel.SetPrinting(true);
    ASSERT_TRUE(report.Execute());
    EXPECT_FALSE(shape->PrintPicture().isNull());
    EXPECT_FALSE(text->PrintPicture().isNull());
    panel.SetPrinting(false);
    EXPECT_TRUE(shape->PrintPicture().isNull());
    EXPECT_TRUE(text->PrintPicture().isNull());
}
