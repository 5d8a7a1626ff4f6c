// Tests of the position chooser: miniature rectangles and pixels, click toggling, All, None and Ok.
#include "RecordingDialogs.h"
#include "printing/PredefinedLayouts.h"
#include "printing/PositionChooser.h"
#include "printing/SheetMiniature.h"
#include "report/ReportPrinter.h"
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Fixture with the default layout, an empty PositionSelection and no report; the counts in the
// tests show the dialog starting with all ten positions selected.
class Chooser : public ::testing::Test {
protected:
    DialogsScope dialogs;
    TSelectSpecificLabels dialog{TCardLayout{}, PositionSelection(), nullptr};
    // Clicks land on the miniature widget, in its own pixel coordinates.
    void Click(QPoint at) { QTest::mouseClick(dialog.PaintBox1, Qt::LeftButton, Qt::NoModifier, at); }
};
} // namespace

TEST_F(Chooser, MiniatureRectanglesAndPixels)
{
    // Position cells are 67 by 38 pixels from (24,19), two across: position 3 is row 1, column 1,
    // so it starts where position 0 ends.
    EXPECT_EQ(dialog.PaintBox1->PositionRect(0), QRect(QPoint(24, 19), QPoint(91, 57)));
    EXPECT_EQ(dialog.PaintBox1->PositionRect(3), QRect(QPoint(91, 57), QPoint(158, 95)));
    dialog.PaintBox1->Selection();
    Click({40, 30});   // position 0 off
    const QImage image = dialog.PaintBox1->grab().toImage();
    // Unselected cells are drawn white with a black outline and selected ones red; the black sheet
    // border reaches (172,220), and past it lies background.
    EXPECT_EQ(image.pixelColor(24, 19), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(90, 56), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(40, 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 30), QColor(255, 0, 0));   // position 1 still selected
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));     // the sheet's corner
    EXPECT_EQ(image.pixelColor(172, 220), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(173, 221), image.pixelColor(200, 230));   // outside the sheet
}

TEST_F(Chooser, ClickTogglesTheFirstPositionInRowOrder)
{
    // The point lies on four cells, but only the first in row order, position 0, toggles, so a
    // second click selects it again.
    Click({91, 57});   // corner shared by positions 0, 1, 2 and 3
    EXPECT_FALSE(dialog.Selection().IsSelected(0));
    EXPECT_EQ(dialog.Selection().SelectedCount(), 9);
    Click({91, 57});
    EXPECT_TRUE(dialog.Selection().IsSelected(0));
    // y 200 lies in row 4 (171 to 209) and x 120 in column 1 (91 to 158), so the position is 4 * 2
    // + 1 = 9.
    Click({120, 200});   // row 4, column 1
    EXPECT_FALSE(dialog.Selection().IsSelected(9));
    // A click outside every cell changes nothing, leaving the count at 9.
    Click({5, 5});       // off every card
    EXPECT_EQ(dialog.Selection().SelectedCount(), 9);
}

TEST_F(Chooser, NoneThenOkIsRefusedAllThenOkSelectsEveryPosition)
{
    dialog.Selectnone->click();
    // With nothing selected, Ok shows one message and leaves the dialog open; the same dialog then
    // accepts after All.
    dialog.OKButtonClick();
    EXPECT_EQ(dialogs.recorder->messages, QStringList{"You must select at least one card to print"});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.SelectAll->click();
    dialog.OKButtonClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selection().SelectedCount(), 10);
}

TEST_F(Chooser, EnterActsAsOk)
{
    dialog.Selectnone->click();
    dialog.show();
    dialog.pages->setFocus();
    // Return with the spin box focused runs Ok; since nothing is selected it is refused and the
    // dialog stays visible.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialogs.recorder->messages.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.SelectAll->click();
    dialog.Cancelbutton->setFocus();   // Enter still means Ok
    QTest::keyClick(dialog.Cancelbutton, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ChooserSheets, RangeAndLargeLayouts)
{
    TCardLayout big;
    big.Across = 10;
    big.Down = 30;
    big.Width = 0.5f;
    big.HPitch = 0.5f;
    big.Height = 0.3f;
    big.VPitch = 0.3f;
    TSelectSpecificLabels dialog(big, PositionSelection(), nullptr);
    // The sheet count ranges from 1 to 99 and starts at 1.
    EXPECT_EQ(dialog.pages->minimum(), 1);
    EXPECT_EQ(dialog.pages->maximum(), 99);
    EXPECT_EQ(dialog.pages->value(), 1);
    // A 10 by 30 layout gives 300 positions, sized from the layout and not from the empty
    // selection passed in.
    EXPECT_EQ(dialog.Selection().Count(), 300);
    dialog.SelectAll->click();
    EXPECT_EQ(dialog.Selection().SelectedCount(), 300);
}

TEST(ChooserReport, OkSetsPortraitAndTheSheetsAsCopiesEvenWhenRefused)
{
    DialogsScope dialogs;
    TReportPrinter report;
    report.SetOrientation(poLandscape);
    PositionSelection none(10, false);
    // With a report attached, Ok copies the sheet count into its copies and sets portrait before
    // checking the selection, so both stick even though the empty selection is refused.
    TSelectSpecificLabels dialog(TCardLayout{}, none, &report);
    EXPECT_EQ(dialog.PrinterLabel->text(), report.PrinterName());
    dialog.pages->setValue(3);
    dialog.OKButtonClick();
    EXPECT_EQ(dialogs.recorder->messages.size(), 1);
    EXPECT_EQ(report.Copies(), 3);
    EXPECT_EQ(report.Orientation(), poPortrait);
}

// A card with a back: the chooser shows the choices for the backs, whole, and hands back what was chosen.
TEST(PositionChooser, BackOptionsFitAndComeBack)
{
    TSelectSpecificLabels dialog{TCardLayout{}, PositionSelection(), nullptr};
    EXPECT_FALSE(dialog.BackOptionsShown());
    EXPECT_FALSE(dialog.BackChoice().PrintBacks);
    DuplexChoice choice;
    choice.Flip = DuplexFlip::Manual;
    choice.Offset = BackOffset{3, -2};
    dialog.ShowBackOptions(choice);
    EXPECT_TRUE(dialog.BackOptionsShown());
    EXPECT_EQ(dialog.BackChoice(), choice);
    // Each control, mapped into dialog coordinates at its preferred size, must lie inside the
    // dialog, so the back options are not clipped.
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.BackOptions->ManualRadio, dialog.BackOptions->VerticalOffset}) {
        const QRect inDialog(control->mapTo(&dialog, QPoint(0, 0)), control->sizeHint());
        EXPECT_TRUE(dialog.rect().contains(inDialog)) << control->objectName().toStdString() << " at "
                                                      << inDialog.x() << "," << inDialog.y() << " in " << dialog.width()
                                                      << "x" << dialog.height();
    }
    // Turning off backs disables the flip choices and makes BackChoice report no backs.
    dialog.BackOptions->PrintBacksCheck->setChecked(false);
    EXPECT_FALSE(dialog.BackOptions->ManualRadio->isEnabled());
    EXPECT_FALSE(dialog.BackChoice().PrintBacks);
}
