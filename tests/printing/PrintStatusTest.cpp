// Tests of the print status window: one job per window, captions, final status texts, stop and cancel.
#include "printing/PrintStatusWindow.h"
#include "printing/SheetStatus.h"
#include "report/ImageReport.h"
#include "report/ReportFiler.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class PrintStatusTest : public ::testing::Test {
protected:
    // The dialogs object scripts the Question answers and records the messages shown during each
    // test.
    TGBusinessCardPanel32 panel;
    ScopedDialogs dialogs;
};

TEST_F(PrintStatusTest, RunsOneJobAndEndsWithOkAndTheFinalStatus)
{
    // A low resolution keeps the page images small.
    TImageReport report(30.0);
    TLabelPrinter window(panel, report, SheetJobSettings{});
    EXPECT_EQ(window.CancelButton->text(), QStringLiteral("Cancel"));
    int cards = 0;
    QString progress;
    window.Job().OnCard = [&](const QString&) {
        ++cards;
        // The progress format is captured while a card is being drawn, that is, while the job is
        // still running.
        progress = report.StatusFormat;
    };
    window.FormActivate();
    EXPECT_EQ(progress, QStringLiteral("Printing Page %p\r%0\r%1"));
    window.FormActivate();   // activated again when a box closes over it: no second job
    EXPECT_EQ(cards, 10);
    EXPECT_EQ(report.Pages().size(), 1u);
    // The printer caption keeps a trailing space.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Status "));
    EXPECT_EQ(window.CancelButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(window.Extralabel->text().isEmpty());
    EXPECT_EQ(report.StatusString(), QStringLiteral("Print job completed and sent to printer!"));
    EXPECT_FALSE(window.Aborted());
}

TEST_F(PrintStatusTest, StoppedPreviewEndsCancelled)
{
    TReportFiler filer;
    SheetJobSettings settings;
    settings.ToPrinter = false;
    settings.Sheets = 3;
    // Previewing into a report filer starts with a Stop button, not Cancel.
    TLabelPrinter window(panel, filer, settings);
    EXPECT_EQ(window.CancelButton->text(), QStringLiteral("Stop"));
    // Stopping from inside the first card leaves the window aborted with the preview-canceled
    // status.
    window.Job().OnCard = [&window](const QString&) { window.CancelButtonClick(); };
    window.FormActivate();
    EXPECT_TRUE(window.Aborted());
    EXPECT_EQ(filer.StatusString(), QStringLiteral("\rBusiness Card Preview Canceled!"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preview Status"));
}

TEST_F(PrintStatusTest, CancelAsksBeforeAbortingAPrint)
{
    // Answering no lets the job run to completion; answering yes aborts it. Each window asks only
    // once, because the handler clicks cancel only on the first card.
    for (const bool yes : {false, true}) {
        TImageReport report(30.0);
        TLabelPrinter window(panel, report, SheetJobSettings{});
        dialogs->Answer(yes);
        bool asked = false;
        window.Job().OnCard = [&](const QString&) {
            if (!asked) {
                asked = true;
                window.CancelButtonClick();
            }
        };
        window.FormActivate();
        EXPECT_EQ(window.Aborted(), yes);
        EXPECT_EQ(report.StatusString(), yes ? QStringLiteral("\rBusiness Card Print Canceled!")
                                             : QStringLiteral("Print job completed and sent to printer!"));
    }
    EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Question),
              QStringList(2, QStringLiteral("Cancel Business Card Printing?")));
}

TEST_F(PrintStatusTest, AFailingJobStillFinishesAndTellsTheError)
{
    TImageReport report(30.0);
    TLabelPrinter window(panel, report, SheetJobSettings{});
    // Throwing from the first card checks that the window catches the error, shows its text,
    // switches to OK and marks itself failed, not completed.
    window.Job().OnCard = [](const QString&) { throw std::runtime_error("The printer went away."); };
    window.FormActivate();
    EXPECT_EQ(window.CancelButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(window.JobFinished());
    EXPECT_TRUE(dialogs->Messages().contains(QStringLiteral("The printer went away.")));
    EXPECT_FALSE(panel.Printing());
    // Never reported as done beside the error.
    EXPECT_TRUE(window.Failed());
    EXPECT_EQ(report.StatusString(), QStringLiteral("\rBusiness Card Print Failed!"));
}

// The texts of a preview: its progress format while cards are drawn and the final status.
TEST_F(PrintStatusTest, PreviewShowsItsProgressAndFinalTexts)
{
    TReportFiler filer;
    SheetJobSettings settings;
    settings.ToPrinter = false;
    TLabelPrinter window(panel, filer, settings);
    QString progress;
    window.Job().OnCard = [&](const QString&) { progress = filer.StatusFormat; };
    window.FormActivate();
    // The preview's final status adds a note that only one card is drawn.
    EXPECT_EQ(progress, QStringLiteral("Preparing Preview Page %p\r%0\r%1"));
    EXPECT_EQ(filer.StatusString(),
              QStringLiteral("\rBusiness Card preview ready!\r\rNote: To save time, only a single card is previewed"));
}

} // namespace
