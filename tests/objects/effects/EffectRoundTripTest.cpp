// Round trips of the effect objects: reading one gives back exactly what was written, and each properties
// dialog closed with Ok unchanged leaves the object's bytes as they were; Ok copies what the sample shows.
#include "objects/CardObjects.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectShapeDialog.h"
#include "objects/effects/EffectText.h"
#include "objects/effects/EffectTextDialog.h"
#include "objects/text/TextObjectsUi.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "widgets/SpinEdit.h"
#include <QDialog>
#include <gtest/gtest.h>


namespace {

// An 8 x 8 green texture with one red pixel at (1, 1), so the image is not a plain fill and its
// pixels must travel for the bytes to match.
QImage Checker()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    image.setPixel(1, 1, qRgb(255, 0, 0));
    return image;
}

// One effect object as the cases build it, through the setters as a user and the dialogs would.
struct Case {
    const char* name;
    // Builds a fresh object owned by the given QObject; the fixture passes its window, so each
    // object lives exactly as long as the test's window.
    std::function<TGGraphicControl*(QObject& owner)> make;
};

// The edits run after SetBounds, so any setter that depends on the object's size sees 80 x 60.
TRurevArara* Shape(QObject& owner, const std::function<void(TRurevArara&)>& edit)
{
    auto* o = new TRurevArara(&owner);
    o->SetBounds(12, 14, 80, 60);
    edit(*o);
    return o;
}

// Same as Shape, at 160 x 70, with the edits applied after the bounds.
TGSuperText* Lettering(QObject& owner, const std::function<void(TGSuperText&)>& edit)
{
    auto* o = new TGSuperText(&owner);
    o->SetBounds(12, 14, 160, 70);
    edit(*o);
    return o;
}

const std::vector<Case>& Cases()
{
    // Built once on first call, so the Range in INSTANTIATE_TEST_SUITE_P, CaseName and TheCase all
    // index the same list.
    static const std::vector<Case> cases{
        {"transparent shape with a shadow and a clear outline",
         [](QObject& owner) {
             return Shape(owner, [](TRurevArara& o) {
                 o.SetSurfaceType(stBrushTransparent);
                 // The shadow and the clear outline come after the transparent surface because
                 // that switch drops the shadow and makes a clear outline solid; in the other
                 // order both would be lost.
                 o.SetShadowOrient(soLowerRight);
                 o.SetShadowColor(clGreen);
                 o.SetOutlineStyle(psClear);
             });
         }},
        {"transparent shape with a pattern",
         [](QObject& owner) {
             return Shape(owner, [](TRurevArara& o) {
                 o.SetSurfaceType(stBrushTransparent);
                 o.SetPattern(bsCross);
             });
         }},
        {"gradient shape that kept a texture",
         [](QObject& owner) {
             return Shape(owner, [](TRurevArara& o) {
                 // The surface stays the default gradient fill, yet the texture is kept and must
                 // survive writing and reading.
                 o.SetShape(gstEllipse);
                 o.SetImage(Checker());
             });
         }},
        {"star with an inward vector of 0 %",
         [](QObject& owner) {
             return Shape(owner, [](TRurevArara& o) {
                 // Set while the shape is already the default star, so no shape switch forces 50 %
                 // back; 0 is inside the accepted range.
                 o.SetInVectorPercent(0);
                 o.SetVectors(6);
                 o.SetStartingAngle(45);
             });
         }},
        {"transparent lettering with a clear outline and a shadow",
         [](QObject& owner) {
             return Lettering(owner, [](TGSuperText& o) {
                 o.SetSurfaceType(SuperText::stBrushTransparent);
                 o.SetOutlineStyle(psClear);
                 o.SetShadowDepth(3);
                 o.SetShadowOrientation(SuperText::sdDownLeft);
             });
         }},
        {"plain lettering that kept a texture",
         [](QObject& owner) {
             return Lettering(owner, [](TGSuperText& o) {
                 o.SetSurfaceType(SuperText::stNormal);
                 o.SetImage(Checker());
                 o.SetOutlineWidth(3);
             });
         }},
    };
    return cases;
}

// The test parameter is an index into Cases().
struct EffectRoundTrip : ::testing::TestWithParam<size_t> {
    static void SetUpTestSuite() { RegisterCardObjects(); }
    const Case& TheCase() const { return Cases()[GetParam()]; }
    // The object on a card panel, laid out as the first paint lays it out.
    TGGraphicControl* Place()
    {
        TGGraphicControl* o = TheCase().make(window);
        o->SetName(QStringLiteral("Component0"));   // the name reading gives it
        o->SetParentPanel(&panel);
        // Loaded and, for lettering, CurrentLayout bring the object to its painted state before
        // the first write, so that write and the one after reading start from the same state.
        o->Loaded();
        if (auto* text = qobject_cast<TGSuperText*>(o))
            text->CurrentLayout();
        return o;
    }
    // Declared before panel so it is built first and can be panel's parent; members are destroyed
    // in reverse order.
    QWidget window;
    TGBusinessCardPanel32 panel{&window};
};

// Test names may hold only letters, digits and underscores; every other character becomes '_', so
// "star with an inward vector of 0 %" gives star_with_an_inward_vector_of_0__.
std::string CaseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name;
    for (const char* c = Cases()[info.param].name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace

TEST_P(EffectRoundTrip, ReadingGivesBackTheSameBytes)
{
    TGGraphicControl* o = Place();
    const QByteArray written = TGLabelObjectFiler::WriteObjects({o});
    QWidget other;
    TGBusinessCardPanel32 otherPanel(&other);
    // Read into a separate window and panel, so nothing from the first object can leak into the
    // second write.
    const auto read = TGLabelObjectFiler(&other).ReadObjects(written, &otherPanel);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), written);
}

TEST_P(EffectRoundTrip, PropertiesClosedWithOkChangeNothing)
{
    TGGraphicControl* o = Place();
    const QByteArray before = TGLabelObjectFiler::WriteObjects({o});
    int shown = 0;
    // Stands in for running the dialog: counts it, calls FormActivate as showing would, and
    // accepts without touching any control.
    TextObjectsUi::SetDialogRunner([&](QDialog& dialog) {
        ++shown;
        if (auto* shape = dynamic_cast<TRurevAraraProperties*>(&dialog))
            shape->FormActivate();
        if (auto* text = dynamic_cast<TSuperTextProperties*>(&dialog))
            text->FormActivate();
        return int(QDialog::Accepted);
    });
    if (auto* shape = qobject_cast<TRurevArara*>(o))
        shape->PropertiesClick();
    if (auto* text = qobject_cast<TGSuperText*>(o))
        text->PropertiesClick();
    // Cleared so later tests do not inherit this lambda, which captures the local counter.
    TextObjectsUi::SetDialogRunner({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects({o}), before);
}

// One instantiation per case: indices 0 to 5, named by CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, EffectRoundTrip, ::testing::Range<size_t>(0, Cases().size()), CaseName);

// The sample's own values reach the object even where a setter forces others on the way.
TEST(EffectDialogOk, CopiesExactlyWhatTheSampleShows)
{
    RegisterCardObjects();
    QWidget window;
    TGBusinessCardPanel32 panel(&window);
    auto* shape = new TRurevArara(&window);
    shape->SetBounds(0, 0, 80, 80);
    shape->SetShape(gstRectangle);
    shape->SetParentPanel(&panel);
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        // A reference dynamic_cast throws if a different dialog is opened, failing the test.
        auto& dialog = dynamic_cast<TRurevAraraProperties&>(d);
        dialog.FormActivate();
        dialog.ShapeComboChange(gstStar);               // forces 50 %
        // Each value is set after the step that would overwrite it; if Ok replayed the shape and
        // surface setters on the object, the star would force 50 % and the transparent surface
        // would drop the shadow, and the checks below would catch it.
        dialog.PercentinVector->setValue(0);          // as the user sets it
        dialog.SurfaceTypeComboChange(stBrushTransparent);   // drops the shadow
        dialog.Sample()->SetShadowOrient(soUpperLeft);
        dialog.Sample()->SetOutlineStyle(psClear);
        return int(QDialog::Accepted);
    });
    shape->PropertiesClick();
    EXPECT_EQ(shape->Shape(), gstStar);
    EXPECT_EQ(shape->InVectorPercent(), 0);
    EXPECT_EQ(shape->SurfaceType(), stBrushTransparent);
    EXPECT_EQ(shape->ShadowOrient(), soUpperLeft);
    EXPECT_EQ(shape->OutlineStyle(), psClear);

    // No SetBounds: the lettering keeps its default size.
    auto* text = new TGSuperText(&window);
    text->SetParentPanel(&panel);
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        auto& dialog = dynamic_cast<TSuperTextProperties&>(d);
        dialog.FormActivate();
        dialog.SurfaceTypeComboChange(SuperText::stBrushTransparent);
        dialog.Sample()->SetOutlineStyle(psClear);
        return int(QDialog::Accepted);
    });
    text->PropertiesClick();
    // Cleared so later tests do not reuse this runner.
    TextObjectsUi::SetDialogRunner({});
    EXPECT_EQ(text->SurfaceType(), SuperText::stBrushTransparent);
    EXPECT_EQ(text->OutlineStyle(), psClear);
}
