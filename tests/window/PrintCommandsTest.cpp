// Tests of the main window's printing commands: preview, print to PDF, fine tuning, and what a job leaves behind.
#include "MainWindowFixture.h"
#include "platform/Profile.h"
#include "printing/PreviewWindow.h"
#include "printing/FineTuneDialog.h"
#include "printing/PrintStatusWindow.h"
#include "printing/PositionChooser.h"
#include "printing/SheetMiniature.h"
#include "report/FilePreview.h"
#include "report/ReportPrinter.h"
#include "report/ReportRecording.h"
#include "support/TestSupport.h"
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Every modal dialog the window opens is routed through Drive. The hooks below let a test act on a
// dialog before the default handling.
class PrintCommandsTest : public MainScreenTest {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        dialogRunner = [this](QDialog& d) { return Drive(d); };
    }

    // The status window calls its hook, then runs the job through FormActivate, and each job is
    // counted. The preview is activated, its title recorded and then accepted. The chooser calls
    // its hook and confirms. For fine tuning, the hook replaces the default entirely. Other
    // dialogs are rejected.
    int Drive(QDialog& d)
    {
        if (auto* status = qobject_cast<TLabelPrinter*>(&d)) {
            if (onStatus)
                onStatus(*status);
            status->FormActivate();
            ++jobs;
            return QDialog::Accepted;
        }
        if (auto* preview = qobject_cast<TPreviewForm*>(&d)) {
            preview->FormActivate();
            previewCaptions << preview->windowTitle();
            preview->accept();
            return QDialog::Accepted;
        }
        if (auto* chooser = qobject_cast<TSelectSpecificLabels*>(&d)) {
            if (onChooser)
                onChooser(*chooser);
            chooser->OKButtonClick();
            return chooser->result();
        }
        if (auto* tune = qobject_cast<TPrintFineTune*>(&d)) {
            if (onFineTune)
                return onFineTune(*tune);
            // Three clicks on the top margin's down button leave TopMarginNudge at 3, the value
            // the fine-tuning tests expect.
            for (int i = 0; i < 3; ++i)
                TPrintFineTune::DownButton(tune->TopMarginSpinner)->click();
            return fineTuneResult;
        }
        return QDialog::Rejected;
    }

    // The recorded preview page rendered at 100 dots per inch.
    QImage PreviewPage(int index) const
    {
        const TReportRecording recording = TReportRecording::FromBytes(window->LastPreviewStream);
        return recording.Pages.at(size_t(index)).Render(100.0);
    }

    int jobs = 0;
    QStringList previewCaptions;
    std::function<void(TLabelPrinter&)> onStatus;
    std::function<void(TSelectSpecificLabels&)> onChooser;
    int fineTuneResult = QDialog::Accepted;
    std::function<int(TPrintFineTune&)> onFineTune;
};

// An exact match on the outline colour, ignoring alpha.
bool Silver(const QImage& page, int x, int y) { return (page.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0; }

TEST_F(PrintCommandsTest, PreviewRecordsOneCardPerSheetAndRestoresThePanel)
{
    TMainScreen& w = Start();
    w.BusinessCardPanel->SetZoom(1.5f);
    // Two copies make two sheets. The caption counts both, but only the first sheet is recorded.
    w.ReportPrinter().SetCopies(2);   // two sheets, as the chooser would set them
    w.mnuPreviewClick();
    EXPECT_EQ(jobs, 1);
    ASSERT_EQ(previewCaptions.size(), 1);
    EXPECT_EQ(previewCaptions[0], QStringLiteral("Preview Page 1 of 2"));
    EXPECT_EQ(w.LastPreviewPages, 2);
    const QImage page = PreviewPage(0);
    // At 100 dots per inch, x 75 lies on the first card's outline and x 425 in the second column.
    EXPECT_TRUE(Silver(page, 75, 100));     // card 0's outline
    EXPECT_FALSE(Silver(page, 425, 100));   // card 1 is not previewed
    EXPECT_FLOAT_EQ(w.BusinessCardPanel->ZoomFactor(), 1.5f);
    EXPECT_FALSE(w.BusinessCardPanel->Previewing());
    EXPECT_FALSE(w.BusinessCardPanel->Printing());
    // Copies, zoom and the printing flags are all put back after the preview.
    EXPECT_EQ(w.ReportPrinter().Copies(), 1);
    EXPECT_TRUE(w.PrintToPrinter == false);
}

TEST_F(PrintCommandsTest, PreviewOfARotatedCardShowsPositionOne)
{
    TMainScreen& w = Start();
    w.Layout.UsePortrait = true;
    w.BusinessCardPanel->SetVerticalCard(true);
    w.mnuPreviewClick();
    const QImage page = PreviewPage(0);
    // The page is landscape in portrait layout.
    ASSERT_GT(page.width(), page.height());
    // Position 1 is column 1 of row 0: x from TopMargin, y = 8.5 - 0.75 - 2 x 3.5 = 0.75 inch.
    EXPECT_TRUE(Silver(page, 50, 150));
    EXPECT_FALSE(Silver(page, 50, 500));   // position 0 below it is not previewed
}

TEST_F(PrintCommandsTest, StoppedPreviewShowsNoPreviewWindow)
{
    TMainScreen& w = Start();
    // The first card cancels the job, so no preview window is opened.
    onStatus = [](TLabelPrinter& status) { status.Job().OnCard = [&status](const QString&) { status.CancelButtonClick(); }; };
    w.mnuPreviewClick();
    EXPECT_EQ(jobs, 1);
    EXPECT_TRUE(previewCaptions.isEmpty());
}

TEST_F(PrintCommandsTest, PrintToPdfPrintsTheChosenPositionsAndSheets)
{
    TMainScreen& w = Start();
    // No printer here: Print is still offered and makes a PDF.
    ASSERT_TRUE(w.Action(QStringLiteral("mnuPrint"))->isEnabled());
    const QString pdf = Home(QStringLiteral("cards.pdf"));
    dialogs->SaveWith(pdf);
    // The chooser leaves only position 3 selected and asks for two sheets, which gives a two-page
    // PDF.
    onChooser = [](TSelectSpecificLabels& chooser) {
        chooser.SelectnoneClick();
        // Clicks the centre of position 3 on the chooser's sheet picture.
        QTest::mouseClick(chooser.PaintBox1, Qt::LeftButton, {}, chooser.PaintBox1->PositionRect(3).center());
        chooser.pages->setValue(2);
    };
    w.BusinessCardPanel->SetZoom(1.25f);
    w.Action(QStringLiteral("mnuPrint"))->trigger();
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(w.StatusText(QStringLiteral("message")), QStringLiteral("Saved as PDF: ") + pdf);
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 0);
    const QByteArray bytes = testsupport::readFile(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QByteArray pdfInfo = info.readAllStandardOutput();
    // pdfinfo lists the page count on a "Pages:" line.
    EXPECT_TRUE(QString::fromLatin1(pdfInfo).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << pdfInfo.toStdString();
    ASSERT_EQ(w.SelectedCards.size(), size_t(PositionSelection::InitialCount));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(w.SelectedCards[i], i == 3) << i;
    EXPECT_FLOAT_EQ(w.BusinessCardPanel->ZoomFactor(), 1.25f);
    // The output file name is cleared after the job.
    EXPECT_TRUE(w.ReportPrinter().OutputFileName.isEmpty());
}

// The chooser shows this layout's positions only; the choice made earlier for positions beyond them is
// kept, so a later layout with more positions brings them back as the user left them.
TEST_F(PrintCommandsTest, ChoosingPositionsKeepsTheChoiceBeyondTheLayout)
{
    TMainScreen& w = Start();
    // Position 15 lies beyond the default layout's 10 positions, so the chooser's select-all never
    // reaches it.
    w.SelectedCards[15] = false;
    onChooser = [](TSelectSpecificLabels& chooser) {
        chooser.SelectnoneClick();
        chooser.SelectAllClick();
    };
    ASSERT_TRUE(w.DoPageSetup());
    EXPECT_EQ(w.CardSelection().Count(), 10);
    EXPECT_EQ(w.CardSelection().SelectedCount(), 10);
    // With Down set to 10 the layout has 20 positions. Position 15's earlier choice reappears,
    // while the first 10 hold the chooser's select-all.
    w.Layout.Down = 10;   // 20 positions
    const PositionSelection later = w.CardSelection();
    ASSERT_EQ(later.Count(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(later.IsSelected(i), i != 15) << i;
}

TEST_F(PrintCommandsTest, CancelledPdfNamePrintsNothing)
{
    TMainScreen& w = Start();
    w.mnuPrintToPdfClick();   // the scripted save dialog answers Cancel
    EXPECT_EQ(jobs, 0);
    // Copies stay at 1 when no job runs.
    EXPECT_EQ(w.ReportPrinter().Copies(), 1);
}

TEST_F(PrintCommandsTest, PrintingWithoutAPrinterEndsWithTheErrorAndRestoresZoom)
{
    // The test depends on having no print queue, since printing must fail and report an error.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a print queue is installed";
    TMainScreen& w = Start();
    w.BusinessCardPanel->SetZoom(1.5f);
    w.PrintToPrinter = true;
    w.OutlineOnly = false;
    w.DoPrint();
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 1);
    EXPECT_FLOAT_EQ(w.BusinessCardPanel->ZoomFactor(), 1.5f);
    EXPECT_FALSE(w.BusinessCardPanel->Printing());
}

TEST_F(PrintCommandsTest, FineTuningOkSavesTheNudgesAndCancelKeepsThem)
{
    TMainScreen& w = Start();
    // A rejected fine tune keeps the nudge at 0. An accepted one takes the 3 from the default
    // clicks and writes it to the preferences file.
    fineTuneResult = QDialog::Rejected;
    w.mnuPrinterFineTuningClick();
    EXPECT_EQ(w.Nudges.TopMarginNudge, 0);
    fineTuneResult = QDialog::Accepted;
    w.mnuPrinterFineTuningClick();
    EXPECT_EQ(w.Nudges.TopMarginNudge, 3);
    const PrinterNudges saved = PrinterNudges::Read(Profile(ProgramFolder::PreferencesFile()));
    EXPECT_EQ(saved.TopMarginNudge, 3);
}

TEST_F(PrintCommandsTest, RestoreDefaultThenCancelKeepsTheOffsets)
{
    TMainScreen& w = Start();
    const PrinterNudges before{2, -3, 1, 4};
    w.Nudges = before;
    w.SavePreferences();
    // The file's bytes are kept so the test can show the cancel did not rewrite it.
    const QByteArray preferences = testsupport::readFile(ProgramFolder::PreferencesFile());
    onFineTune = [](TPrintFineTune& tune) {
        // Restore Default resets the dialog's values but not the window's. Cancel then discards
        // them.
        tune.RestoreDefaultButton->click();
        EXPECT_EQ(tune.Values(), PrinterNudges{});
        tune.CancelButton->click();
        return tune.result();
    };
    w.mnuPrinterFineTuningClick();
    EXPECT_EQ(w.Nudges, before);
    EXPECT_EQ(testsupport::readFile(ProgramFolder::PreferencesFile()), preferences);
}

// An unwritable preferences file is reported; the nudges chosen still hold until the program ends.
TEST_F(PrintCommandsTest, FineTuningWithUnwritablePreferencesReportsAndGoesOn)
{
    TMainScreen& w = Start();
    // With the preferences file unwritable, the accepted nudge is still applied and one error
    // captioned "Preferences" is shown.
    BlockPreferences();
    w.mnuPrinterFineTuningClick();
    EXPECT_EQ(w.Nudges.TopMarginNudge, 3);
    ASSERT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 1);
    EXPECT_EQ(dialogs->Last(ScriptedDialogs::Kind::Error)->caption, QStringLiteral("Preferences"));
}

TEST_F(PrintCommandsTest, OutlineTestPageNeedsTheConfirmedPrintDialog)
{
    TMainScreen& w = Start();
    // The print dialog's false answer means it was not confirmed, so no job runs and OutlineOnly
    // stays false.
    w.PrintDialogRunner = [](TReportPrinter&) { return false; };
    w.mnuPrintOutlineClick();
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(w.OutlineOnly);
}

} // namespace
