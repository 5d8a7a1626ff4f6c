// Tests of the card layout dialog: predefined layouts, unit switching, pitch raising, Ok and validation.
#include "RecordingDialogs.h"
#include "printing/LayoutDialog.h"
#include "printing/LengthEdit.h"
#include "printing/PredefinedLayouts.h"
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Fixture that gives each test a fresh dialog inside a DialogsScope, so message boxes the dialog
// raises are recorded in dialogs.recorder and not shown.
class EditLayout : public ::testing::Test {
protected:
    // SetLayout must come before FormActivate, because activation fills the controls from the
    // stored layout; tests then change controls and call OkButtonClick to read Layout() back.
    void Open(const TCardLayout& layout)
    {
        dialog.SetLayout(layout);
        dialog.FormActivate();
    }
    DialogsScope dialogs;
    TEditCardLayout dialog;
};

} // namespace

// Format rounds to the given decimals, then drops trailing zeros but keeps one: 63.3984 at 2
// becomes 63.40 and then "63.4", 2.0 stays "2.0", and -0.0001 at 3 rounds to zero and prints as
// "0.0" with no minus sign.
TEST(LengthEditFormat, DisplayMask)
{
    struct Case { double value; int decimals; const char* text; };
    for (const Case& c : {Case{3.5, 3, "3.5"}, Case{2.0, 3, "2.0"}, Case{2.496, 3, "2.496"}, Case{0.55, 3, "0.55"},
                          Case{88.9, 2, "88.9"}, Case{63.3984, 2, "63.4"}, Case{50.8, 2, "50.8"}, Case{0.0, 3, "0.0"},
                          Case{-0.0001, 3, "0.0"}, Case{3.5039, 3, "3.504"}})
        EXPECT_EQ(LengthEdit::Format(c.value, c.decimals), QLatin1String(c.text)) << c.value;
}

TEST_F(EditLayout, OpensOnTheStoredPredefinedLayout)
{
    TCardLayout l;
    l.PredefLayout = 20;
    Open(l);
    // The stored layout number and the combo index differ: stored 20 is shown at index 25, so the
    // combo is not in stored order.
    EXPECT_EQ(dialog.PredefinedLayouts->currentIndex(), 25);
    EXPECT_EQ(dialog.PredefinedLayouts->currentText(), "Herma 8840 (A4 Size Paper)");
    // Opening does not apply the layout's table values.
    EXPECT_EQ(dialog.eCardwidth->text(), "3.5");
    EXPECT_EQ(dialog.eleftmarg->text(), "0.75");
    EXPECT_EQ(dialog.enbrdown->value(), 5);
    EXPECT_EQ(dialog.epapersize->currentIndex(), 0);
    EXPECT_TRUE(dialog.eLandscape->isChecked());
}

TEST_F(EditLayout, ChoosingAvery3612AndOk)
{
    Open(TCardLayout{});
    // Picking a combo entry applies its table at once, so the pitches read 2.496 by 4.0 before Ok,
    // and Ok stores the layout under the number 15, not the combo index 0.
    dialog.PredefinedLayouts->setCurrentIndex(0);
    EXPECT_EQ(dialog.eVertPitch->text(), "2.496");
    EXPECT_EQ(dialog.eHorizPitch->text(), "4.0");
    dialog.OkButtonClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TCardLayout& r = dialog.Layout();
    EXPECT_EQ(r.PredefLayout, 15);
    EXPECT_EQ(r.Across, 2);
    EXPECT_EQ(r.Down, 4);
    EXPECT_EQ(r.HPitch, 4.0f);
    EXPECT_EQ(r.VPitch, 2.496f);
    EXPECT_EQ(r.TopMargin, 0.75f);
    EXPECT_EQ(r.LeftMargin, 0.55f);
    EXPECT_EQ(r.Papersize, PaperLetter);
    EXPECT_TRUE(dialogs.recorder->messages.isEmpty());
}

TEST_F(EditLayout, A4LayoutSelectsTheA4Paper)
{
    Open(TCardLayout{});
    // LayoutToDisplay converts a stored layout number to its combo index, so the test does not
    // depend on the order of the list.
    dialog.PredefinedLayouts->setCurrentIndex(PredefinedLayouts::LayoutToDisplay(9));
    EXPECT_EQ(dialog.epapersize->currentIndex(), 1);
    dialog.OkButtonClick();
    EXPECT_EQ(dialog.Layout().Papersize, PaperA4);
}

TEST_F(EditLayout, MillimetreRoundTrip)
{
    Open(TCardLayout{});
    // Switching to millimetres rewrites every length: 3.5 in times 25.4 is 88.9 and 2.0 in is
    // 50.8; switching back restores the inch texts exactly.
    dialog.MMButton->setChecked(true);
    EXPECT_EQ(dialog.eCardwidth->text(), "88.9");
    EXPECT_EQ(dialog.eCardHeight->text(), "50.8");
    dialog.Inchesbutton->setChecked(true);
    EXPECT_EQ(dialog.eCardwidth->text(), "3.5");
    EXPECT_EQ(dialog.eleftmarg->text(), "0.75");

    dialog.MMButton->setChecked(true);
    // The edited 89 mm becomes 89 / 25.4 = 3.50394, kept as 3.504; the untouched height stays 2.0.
    dialog.eCardwidth->setText("89");
    dialog.eHorizPitch->setText("89");
    dialog.OkButtonClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Layout().Width, 3.504f);
    EXPECT_EQ(dialog.Layout().HPitch, 3.504f);
    EXPECT_EQ(dialog.Layout().Height, 2.0f);
}

TEST_F(EditLayout, RecordInMillimetresOpensInMillimetres)
{
    TCardLayout l;
    l.UseMM = true;
    l.UsePortrait = true;
    Open(l);
    EXPECT_TRUE(dialog.MMButton->isChecked());
    EXPECT_EQ(dialog.eCardwidth->text(), "88.9");
    EXPECT_EQ(dialog.etopmarg->text(), "12.7");
    EXPECT_TRUE(dialog.ePortrait->isChecked());
    dialog.OkButtonClick();
    EXPECT_EQ(dialog.Layout().Width, 3.5f);
    EXPECT_EQ(dialog.Layout().TopMargin, 0.5f);
    EXPECT_TRUE(dialog.Layout().UsePortrait);
}

// Millimetres are shown at two decimals, but opening in millimetres and pressing Ok keeps every length
// as it was, to the thousandth of an inch (Avery 3612's pitch and a width that 2 decimals of mm round).
TEST_F(EditLayout, OkInMillimetresKeepsUneditedLengths)
{
    TCardLayout l;
    l.UseMM = true;
    // ASSERT_TRUE because every later check relies on Apply having filled l; width and margin are
    // then set to values outside the table.
    ASSERT_TRUE(PredefinedLayouts::Apply(l, 15));
    l.Width = 3.543f;
    l.LeftMargin = 0.312f;
    Open(l);
    ASSERT_TRUE(dialog.MMButton->isChecked());
    // 3.543 in is 89.9922 mm, shown at two decimals as "89.99".
    EXPECT_EQ(dialog.eCardwidth->text(), "89.99");
    dialog.OkButtonClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const TCardLayout& r = dialog.Layout();
    EXPECT_EQ(r.Width, 3.543f);
    EXPECT_EQ(r.VPitch, l.VPitch);
    EXPECT_EQ(r.VPitch, 2.496f);
    EXPECT_EQ(r.LeftMargin, 0.312f);
    EXPECT_EQ(r.Height, l.Height);
    EXPECT_EQ(r.TopMargin, l.TopMargin);
    EXPECT_EQ(r.HPitch, l.HPitch);

    // Switching units back and forth changes nothing either; an edited length is read from its text.
    dialog.Inchesbutton->setChecked(true);
    dialog.MMButton->setChecked(true);
    // Only the edited height is read from its text: 50 / 25.4 = 1.9685, stored as 1.969, while
    // VPitch keeps 2.496.
    dialog.eCardHeight->setText("50");
    dialog.OkButtonClick();
    EXPECT_EQ(dialog.Layout().VPitch, 2.496f);
    EXPECT_EQ(dialog.Layout().Height, 1.969f);
}

TEST_F(EditLayout, LeavingWidthOrHeightRaisesThePitch)
{
    Open(TCardLayout{});
    // Calling the exit handler directly stands in for the edit losing focus; a width of 3.75
    // exceeds the horizontal pitch, so the pitch is raised to match.
    dialog.eCardwidth->setText("3.75");
    dialog.eCardwidthExit();
    EXPECT_EQ(dialog.eHorizPitch->text(), "3.75");
    dialog.eCardHeight->setText("1.5");
    dialog.eCardHeightExit();
    EXPECT_EQ(dialog.eVertPitch->text(), "2.0");   // never lowered

    // Ok runs the exit handler of the edit that still has the focus.
    dialog.eCardHeight->setFocus();
    // 2.25 is above the vertical pitch of 2.0, so it only reaches VPitch if Ok runs
    // eCardHeightExit first.
    dialog.eCardHeight->setText("2.25");
    dialog.OkButtonClick();
    EXPECT_EQ(dialog.Layout().VPitch, 2.25f);
    EXPECT_EQ(dialog.Layout().HPitch, 3.75f);
}

TEST_F(EditLayout, ValidationRulesInOrder)
{
    struct Case { const char* height; const char* width; int across; int down; const char* hpitch;
                  const char* vpitch; const char* message; };
    // Each row breaks only its first failing rule, so exactly one message is expected. Height
    // under 0.3 is reported before a too-small width. Pitch against width is checked only when
    // across exceeds 1, and pitch against height only when down exceeds 1, which is why the 1 by 1
    // row passes with pitches smaller than the card. The last row shows that the minimums and
    // pitches equal to the card are accepted.
    const Case cases[] = {
        {"0.29", "0.1", 2, 5, "0.1", "0.1", "Card Height must be at least .3 inches (or 7mm)"},
        {"0.3", "0.49", 2, 5, "0.1", "0.1", "Card Width must be at least .5 inch (or 13mm)"},
        {"2.0", "3.5", 2, 5, "3.4", "1.0", "Horizontal Pitch must be at least = Card Width"},
        {"2.0", "3.5", 1, 5, "3.4", "1.0", "Vertical Pitch must be at least = Card Height"},
        {"2.0", "3.5", 1, 1, "3.4", "1.0", nullptr},
        {"0.3", "0.5", 2, 2, "0.5", "0.3", nullptr},
    };
    for (const Case& c : cases) {
        // A new scope and dialog for each case keep one case's messages out of the next.
        DialogsScope scope;
        TEditCardLayout d;
        d.SetLayout(TCardLayout{});
        d.FormActivate();
        d.eCardHeight->setText(c.height);
        d.eCardwidth->setText(c.width);
        d.enbracross->setValue(c.across);
        d.enbrdown->setValue(c.down);
        d.eHorizPitch->setText(c.hpitch);
        d.eVertPitch->setText(c.vpitch);
        d.OkButtonClick();
        if (c.message) {
            EXPECT_EQ(scope.recorder->messages, QStringList{QLatin1String(c.message)});
            EXPECT_NE(d.result(), QDialog::Accepted) << c.message;
        } else {
            EXPECT_TRUE(scope.recorder->messages.isEmpty()) << scope.recorder->messages.join('|').toStdString();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
    }
}

TEST_F(EditLayout, MillimetresToInchesRoundsToThreeDecimals)
{
    // The conversion divides by 25.4 and rounds to thousandths: 89 gives 3.50394 so 3.504, 15.01
    // gives 0.59094 so 0.591, and 254000 gives exactly 10000.
    EXPECT_EQ(TEditCardLayout::MillimetresToInches(89), 3.504f);
    EXPECT_EQ(TEditCardLayout::MillimetresToInches(12.7), 0.5f);
    EXPECT_EQ(TEditCardLayout::MillimetresToInches(15.01), 0.591f);
    EXPECT_EQ(TEditCardLayout::MillimetresToInches(254000), 10000.0f);
}
