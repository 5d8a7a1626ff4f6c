// Tests of the fine-tuning dialog and the bottom-margin warning.
#include "printing/FineTuneDialog.h"
#include "printing/BottomMarginWarning.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(PrintFineTune, LabelTexts)
{
    // Values from -8 to 8 have a text: zero reads None, positive values read "Increase by n/32""
    // and negative values "Decrease". Anything outside that range gives an empty text.
    struct Case { int nudge; const char* text; };
    for (const Case& c : {Case{0, "None"}, Case{1, "Increase by 1/32\""}, Case{8, "Increase by 8/32\""},
                          Case{-1, "Decrease by 1/32\""}, Case{-8, "Decrease by 8/32\""}, Case{9, ""}, Case{-9, ""}})
        EXPECT_EQ(TPrintFineTune::NudgeText(c.nudge), QLatin1String(c.text)) << c.nudge;
}

TEST(PrintFineTune, ArrowsMoveWithinTheRange)
{
    TPrintFineTune dialog(PrinterNudges{});
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(TPrintFineTune::DownButton(dialog.TopMarginSpinner), Qt::LeftButton);
    EXPECT_EQ(dialog.Values().TopMarginNudge, 3);
    EXPECT_EQ(dialog.lTopMarginNudge->text(), "Increase by 3/32\"");

    // Nine clicks in each direction stop at the range ends, +8 and -8. The left margin is never
    // touched and stays None.
    for (int i = 0; i < 9; ++i) {
        TPrintFineTune::DownButton(dialog.VerticalSpacingSpinner)->click();
        TPrintFineTune::UpButton(dialog.HorizontalSpacingSpinner)->click();
    }
    EXPECT_EQ(dialog.Values().VerticalSpacing, 8);
    EXPECT_EQ(dialog.Values().HorizontalSpacing, -8);
    EXPECT_EQ(dialog.LHorizontalSpacing->text(), "Decrease by 8/32\"");
    EXPECT_EQ(dialog.LLeftMarginNudge->text(), "None");
}

TEST(PrintFineTune, OutOfRangeValuesOnlyMoveBack)
{
    // Top 12 and left -20 are accepted as given and have no label text.
    TPrintFineTune dialog(PrinterNudges{12, -20, 0, 0});
    EXPECT_EQ(dialog.lTopMarginNudge->text(), "");
    // Clicks that would move further out of range leave the value unchanged, while clicks back
    // toward it move one step, 12 to 11 and -20 to -19.
    TPrintFineTune::DownButton(dialog.TopMarginSpinner)->click();
    TPrintFineTune::UpButton(dialog.LeftMarginSpinner)->click();
    EXPECT_EQ(dialog.Values().TopMarginNudge, 12);
    EXPECT_EQ(dialog.Values().LeftMarginNudge, -20);
    TPrintFineTune::UpButton(dialog.TopMarginSpinner)->click();
    TPrintFineTune::DownButton(dialog.LeftMarginSpinner)->click();
    EXPECT_EQ(dialog.Values().TopMarginNudge, 11);
    EXPECT_EQ(dialog.Values().LeftMarginNudge, -19);
}

// The dialog's part of "Restore Default, then Cancel": the working values go back to none and the dialog
// ends rejected, so the caller keeps its own (the main window's test checks that it does).
TEST(PrintFineTune, RestoreDefaultResetsTheWorkingValuesAndCancelRejects)
{
    TPrintFineTune dialog(PrinterNudges{2, -3, 1, 4});
    // The dialog is shown first so that isVisible can prove Cancel hides it.
    dialog.show();
    dialog.RestoreDefaultButton->click();
    EXPECT_EQ(dialog.Values(), PrinterNudges{});
    EXPECT_EQ(dialog.LVerticalSpacing->text(), "None");
    EXPECT_EQ(dialog.lTopMarginNudge->text(), "None");
    dialog.CancelButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WarnBottomMargin, TextsWithTheMarginsAppended)
{
    TWarnBottomMargin dialog;
    // The two margin values are appended to the texts with three decimals, as passed.
    dialog.SetMargins(0.667, 0.167);
    EXPECT_EQ(dialog.windowTitle(), "ALERT");
    EXPECT_EQ(dialog.BotMarg->text(), "Business Cards need to print to within 0.5 inches of the bottom, but the "
                                      "current printer has a bottom margin setting of : 0.667 inches");
    EXPECT_EQ(dialog.Difference->text(), "This could result in the bottom of the last two business cards being cut "
                                         "off by approximately: 0.167 inches");
    EXPECT_TRUE(dialog.Label1->font().italic());
    EXPECT_EQ(dialog.DontShowCheck->text(), "Don't show this warning again");
    EXPECT_EQ(dialog.ContinueButton->text(), "Continue");
    EXPECT_EQ(dialog.CancelButton->text(), "Cancel Printing");
    dialog.CancelButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
