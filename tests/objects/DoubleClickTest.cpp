// A double click on an object opens what its "Text" or "Properties" item opens; objects without an editor
// keep their context menu.
#include "objects/CardObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each parameter pairs a registered class name with whether a double click should open an editor
// dialog.
class DoubleClickTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {
protected:
    static void SetUpTestSuite() { RegisterCardObjects(); }
    // Puts back the default runner, so the counting lambda, which refers to a local of the
    // finished test, is not left installed.
    void TearDown() override { TextObjectsUi::SetDialogRunner({}); }
};

TEST_P(DoubleClickTest, OpensTheObjectsEditor)
{
    const auto [className, hasEditor] = GetParam();
    QWidget owner;
    auto* panel = new TGBusinessCardPanel32(&owner);
    panel->resize(336, 192);
    // The object is created by class name through the registry; a null result means that name is
    // not registered.
    TGGraphicControl* object = TGClassRegistry::Instance().Create(QString::fromLatin1(className), panel->ObjectOwner());
    ASSERT_NE(object, nullptr) << className;
    object->SetParentPanel(panel);
    object->SetBounds(10, 10, 120, 40);
    object->Loaded();
    int dialogs = 0;
    // Counts each dialog and rejects it at once, so no dialog waits for input.
    TextObjectsUi::SetDialogRunner([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // RunEditCommand reports whether an editor ran: one dialog for each kind with an editor, none
    // for shapes and lines.
    EXPECT_EQ(object->RunEditCommand(), hasEditor) << className;
    EXPECT_EQ(dialogs, hasEditor ? 1 : 0) << className;
}

// Each test instance is named after its class.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DoubleClickTest,
    ::testing::Values(std::pair{"TGPLabel", true}, std::pair{"TGBusinessCardLabel", true},
                      std::pair{"TGMultiLineLabel", true}, std::pair{"TGSymbolLabel", true},
                      std::pair{"TRurevArara", true}, std::pair{"TGSuperText", true},
                      std::pair{"TGPCircleText", true}, std::pair{"TGQRCode", true},
                      std::pair{"TGPRichBaseLabel", true}, std::pair{"TGImage", true},
                      std::pair{"TBCShapes", false},
                      std::pair{"TGLineShape", false}),
    [](const auto& info) { return std::string(info.param.first); });

} // namespace
