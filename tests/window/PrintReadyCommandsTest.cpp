// The window's print-ready commands: "Save As PDF...", "Save As SVG...", "Export for Print Shop...", the print
// dialog's crop marks and View > "Show Safe Area", at 100 % and 150 % zoom.
#include "window/MainWindowFixture.h"
#include "window/PrintShopDialog.h"
#include "window/SafeAreaGuide.h"
#include "objects/text/TextLabelBase.h"
#include "printing/PositionChooser.h"
#include "report/PdfPageBoxes.h"
#include <QAction>
#include <QImage>

using Kind = ScriptedDialogs::Kind;

namespace {

// Each test runs once per zoom given as the parameter; SetUp stores it in startZoom before any
// test calls Start, so the window opens at that zoom.
class PrintReadyCommandsTest : public MainScreenTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        startZoom = GetParam();
    }
    // Scripts the print-shop options dialog: it records the bleed and crop-mark values the dialog
    // showed in shown, enters the given ones, and returns Accepted, or Rejected when accept is
    // false; any other dialog is rejected.
    void AnswerPrintShop(double bleedMm, bool marks, bool accept = true)
    {
        dialogRunner = [=, this](QDialog& d) {
            auto* options = qobject_cast<TPrintShopOptions*>(&d);
            if (!options)
                return int(QDialog::Rejected);
            shown = {options->BleedMm(), options->CropMarks()};
            options->SetBleedMm(bleedMm);
            options->SetCropMarks(marks);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    // A bleed of -1 means the options dialog has not been shown yet.
    std::pair<double, bool> shown{-1, false};
};

// Creates a business-card label through the class registry, owned by the panel's object owner,
// calls Loaded on it, and only then places it at r.
TGGraphicControl* AddLabel(TMainScreen& w, const TRect& r)
{
    auto* label = TGClassRegistry::Instance().Create(QStringLiteral("TGBusinessCardLabel"), w.BusinessCardPanel->ObjectOwner());
    label->Loaded();
    w.BusinessCardPanel->PlaceObject(label, r);
    return label;
}

} // namespace

TEST_P(PrintReadyCommandsTest, SaveAsPdfAndSvgWriteTheCardAtItsTrueSizeAndKeepTheZoom)
{
    Start();
    AddRectangle(*window);
    window->SetChangesMade(false);
    const float zoom = window->BusinessCardPanel->ZoomFactor();
    // SaveWith scripts the file name given by the next save dialog.
    dialogs->SaveWith(Home(QStringLiteral("Card.png")));
    window->ExportResolution = 0;
    // Any other dialog the PNG export opens is accepted.
    dialogRunner = [](QDialog&) { return int(QDialog::Accepted); };
    window->Action(QStringLiteral("mnuSaveAsPNG"))->trigger();
    EXPECT_FALSE(window->ChangesMade) << "png";
    dialogs->SaveWith(Home(QStringLiteral("Card.pdf")));
    window->Action(QStringLiteral("mnuSaveAsPDF"))->trigger();
    EXPECT_FALSE(window->ChangesMade) << "pdf";
    // 252 by 144 points is 3.5 by 2 inches at 72 points per inch; the trim box has the same width
    // because a plain PDF has no bleed.
    const PdfBoxesRead boxes = PdfBoxes::Read(Home(QStringLiteral("Card.pdf")));
    EXPECT_NEAR(boxes.Media.Width(), 252, 1e-4);
    EXPECT_NEAR(boxes.Media.Height(), 144, 1e-4);
    EXPECT_NEAR(boxes.Trim.Width(), 252, 1e-4);
    const auto* call = dialogs->Last(Kind::SaveFile);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->options.title, QStringLiteral("Save Card As PDF"));
    // The suggested name is BusinessCard.pdf in the program folder, not the name of the file saved
    // just before.
    EXPECT_EQ(call->options.fileName, ProgramFolder::Path() + QStringLiteral("BusinessCard.pdf"));

    dialogs->SaveWith(Home(QStringLiteral("Card.svg")));
    window->Action(QStringLiteral("mnuSaveAsSVG"))->trigger();
    EXPECT_TRUE(QFile::exists(Home(QStringLiteral("Card.svg"))));
    EXPECT_EQ(dialogs->Last(Kind::SaveFile)->options.title, QStringLiteral("Save Card As SVG"));
    // Exporting must leave the panel at the zoom it had, at either parameter value.
    EXPECT_EQ(window->BusinessCardPanel->ZoomFactor(), zoom);
    EXPECT_EQ(window->StatusText(QStringLiteral("message")), QStringLiteral("Saved as ") + Home(QStringLiteral("Card.svg")));
    EXPECT_FALSE(window->ChangesMade);
}

TEST_P(PrintReadyCommandsTest, ExportForPrintShopTakesItsOptionsAndRemembersThem)
{
    Start();
    window->CurrentFileName = QStringLiteral("/cards/Price.QLF");
    // The first pass cancels: shown holds the defaults, 3.175 mm of bleed (an eighth of an inch)
    // and no marks, and no save dialog follows.
    AnswerPrintShop(5.0, true, false);
    window->Action(QStringLiteral("mnuExportForPrintShop"))->trigger();
    EXPECT_EQ(shown, std::make_pair(3.175, false));
    EXPECT_EQ(dialogs->Count(Kind::SaveFile), 0);

    AnswerPrintShop(5.0, true);
    dialogs->SaveWith(Home(QStringLiteral("Shop.pdf")));
    window->Action(QStringLiteral("mnuExportForPrintShop"))->trigger();
    // The suggestion comes from the current document's base name: "/cards/Price.QLF" gives
    // "Price-print.pdf".
    EXPECT_EQ(dialogs->Last(Kind::SaveFile)->options.fileName, QStringLiteral("Price-print.pdf"));
    const PdfBoxesRead boxes = PdfBoxes::Read(Home(QStringLiteral("Shop.pdf")));
    // 5 mm in points: 5 / 25.4 * 72 is about 14.17, the distance between the left edges of the
    // bleed and trim boxes.
    const double bleed = 5.0 / 25.4 * 72;
    EXPECT_NEAR(boxes.Trim.Left - boxes.Bleed.Left, bleed, 1e-4);
    EXPECT_NEAR(boxes.Trim.Width(), 252, 1e-4);
    EXPECT_GT(boxes.Bleed.Left, 0);   // room for the marks

    // The third pass cancels only to read what the dialog now shows: the 5 mm and marks accepted
    // in the second pass.
    AnswerPrintShop(0, false, false);
    window->Action(QStringLiteral("mnuExportForPrintShop"))->trigger();
    EXPECT_EQ(shown, std::make_pair(5.0, true));
}

TEST_P(PrintReadyCommandsTest, ThePrintDialogsCropMarksReachTheJobAndAreRemembered)
{
    Start();
    int opened = 0;
    // opened++ > 0 is false on the first opening and true after it, so crop marks start off and,
    // once accepted, are shown on from then on.
    dialogRunner = [&](QDialog& d) {
        auto* chooser = qobject_cast<TSelectSpecificLabels*>(&d);
        if (!chooser)
            return int(QDialog::Rejected);
        EXPECT_EQ(chooser->CropMarks(), opened++ > 0);
        chooser->SetCropMarks(true);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(window->DoPageSetup());
    EXPECT_TRUE(window->PrintCropMarks);
    EXPECT_TRUE(window->DoPageSetup());
    EXPECT_EQ(opened, 2);
}

TEST_P(PrintReadyCommandsTest, SafeAreaGuideShowsOnScreenOnlyAndWarnsOfTextCrossingIt)
{
    Start();
    TGBusinessCardPanel32& panel = *window->BusinessCardPanel;
    QAction* show = window->Action(QStringLiteral("mnuShowSafeArea"));
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isCheckable());
    EXPECT_FALSE(show->isChecked());
    const QImage before = panel.RenderToBitmap();

    const double zoom = panel.ZoomFactor();
    // The safe area is inset an eighth of an inch on each side at 96 pixels per inch, scaled by
    // the zoom: 12 px at 100 %, 18 px at 150 %.
    const int inset = int(std::lround(96 * 0.125 * zoom));
    show->setChecked(true);
    auto* guide = panel.findChild<TSafeAreaGuide*>();
    ASSERT_NE(guide, nullptr);
    // The guide covers the whole panel yet lets mouse events through, so objects under it can
    // still be clicked.
    EXPECT_TRUE(guide->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(TSafeAreaGuide::SafeRect(panel), panel.rect().adjusted(inset, inset, -inset, -inset));
    EXPECT_EQ(guide->geometry(), panel.rect());
    EXPECT_EQ(panel.RenderToBitmap(), before);   // never in pictures (nor, drawn by objects alone, in prints)

    AddRectangle(*window);   // a shape may touch the edge: no warning
    EXPECT_TRUE(TSafeAreaGuide::Warning(panel).isEmpty());
    // A label 4 px inside the safe rectangle gives no warning.
    TGGraphicControl* label = AddLabel(*window, {inset + 4, inset + 4, inset + 100, inset + 30});
    EXPECT_TRUE(TSafeAreaGuide::Warning(panel).isEmpty());
    // A left edge at 2 px lies outside the 12 or 18 px inset, so the label now crosses the safe
    // area.
    label->SetLeft(2);
    EXPECT_EQ(TSafeAreaGuide::TextCrossing(panel), QList<TGGraphicControl*>{label});
    // Check reports the crossing in the status bar's message field.
    guide->Check();
    EXPECT_TRUE(window->StatusText(QStringLiteral("message")).startsWith(QStringLiteral("Text crosses the safe area")));

    show->setChecked(false);
    // Unchecking the command removes the guide widget from the panel, not only hides it.
    EXPECT_EQ(panel.findChild<TSafeAreaGuide*>(), nullptr);
}

// Every test runs at 100 % and at 150 % zoom.
INSTANTIATE_TEST_SUITE_P(Zooms, PrintReadyCommandsTest, ::testing::Values(1.0f, 1.5f));
