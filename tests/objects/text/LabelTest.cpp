// Text label: defaults, layout with real fonts, rotation, zoom, grow to fit, menus, dialogs and drawing.
#include "objects/LabelTestSupport.h"
#include "objects/text/TextEffectsDialog.h"
#include "objects/text/CardTextDialog.h"
#include "objects/text/CardTextLabel.h"
#include "report/ImageReport.h"
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

namespace {

// Items every design object's menu starts with; a label appends kLabelItems after them.
const QStringList kBaseItems{"Bring To Front", "Send To Back", "Cut", "Copy", "Delete", "Clone", "-",
                             "Locked", "Unselectable", "-", "Center Vertically", "Center Horizontally"};
const QStringList kLabelItems{"-", "Font", "3D Effects", "Alignment", "Transparent", "Background Color", "Border",
                              "-", "Text", "-", "Rotation"};

// The image is 10 pixels wider and taller than the label, and the label is painted at (0, 0), so
// the right and bottom strips show any paint outside the box.
QImage Render(TGBaseLabel& label)
{
    QImage image(label.Width() + 10, label.Height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    TGGraphicControl::PaintToCanvas(label, canvas, 0, 0);
    return image;
}

// Checks every pixel for an exact colour match and stops at the first one.
bool HasColor(const QImage& image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

using LabelTest = TextObjectTest;

TEST_F(LabelTest, NewLabelDefaults)
{
    auto* label = Make<TGPLabel>();
    EXPECT_EQ(label->Caption(), "Text");
    EXPECT_EQ(label->Width(), 142);
    EXPECT_EQ(label->Height(), 33);
    EXPECT_EQ(label->Font().Name(), "Arial");
    EXPECT_EQ(label->Font().Size(), 10);
    EXPECT_EQ(label->Font().Color(), clBlack);
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(label->BorderStyle(), bsNone);
    EXPECT_EQ(label->DirectionShadow(), sdDownRight);
    EXPECT_EQ(label->DirectionHighlight(), hdUpLeft);
    EXPECT_EQ(label->ShadowOffset(), QPoint(0, 0));
    EXPECT_EQ(label->colorHighlight(), clAqua);
    EXPECT_EQ(label->colorShadow(), clGray);
}

TEST_F(LabelTest, DepthThreeLayoutWithArial)
{
    auto* label = Make<TGPLabel>();
    // Depth 3 for both effects gives a shadow offset of (3, 3) down-right and a highlight offset
    // of (-3, -3) up-left, matching the default directions.
    label->SetDepthShadow(3);
    label->SetDepthHighlight(3);
    EXPECT_EQ(label->ShadowOffset(), QPoint(3, 3));
    EXPECT_EQ(label->HighlightOffset(), QPoint(-3, -3));
    label->LayoutPass();
    const int T = LabelTextHeight(label->Font());
    const auto& layout = label->LastLayout();
    EXPECT_EQ(layout.margin, QPoint(3, 3));
    // The cross extent is the text height plus 3 on each side, and the height must lie between
    // that value and 1.2 times it.
    EXPECT_EQ(layout.crossExtent, T + 6);
    EXPECT_GE(label->Height(), T + 6);
    EXPECT_LE(label->Height(), (12 * (T + 6)) / 10);
    // A completed layout pass clears the LayoutNeeded flag.
    EXPECT_FALSE(label->LayoutNeeded());
}

TEST_F(LabelTest, AngleRulesTurnTheBoxAndResetAlignment)
{
    auto* label = Make<TGPLabel>();
    label->SetAlignment(taCenter);
    label->SetAngle(45);
    // 45 degrees is rejected: the angle stays 0 and the alignment is left as it was.
    EXPECT_EQ(label->Angle(), 0);
    EXPECT_EQ(label->Alignment(), taCenter);
    label->SetAngle(90);
    // A quarter turn swaps the 142 x 33 box to 33 x 142 and resets the alignment to taLeftJustify.
    EXPECT_EQ(label->Width(), 33);
    EXPECT_EQ(label->Height(), 142);
    EXPECT_EQ(label->Alignment(), taLeftJustify);
    label->SetAngle(270);   // already upright for a quarter turn: no second turn
    EXPECT_EQ(label->Width(), 33);
    label->SetAngle(0);
    EXPECT_EQ(label->Width(), 142);
    EXPECT_EQ(label->Height(), 33);
}

TEST_F(LabelTest, ZoomedFontMeasuresAsTheTruncatedSize)
{
    auto* zoomed = Make<TGPLabel>();
    // Zoom 1.25 on the default size of 10 gives 12.5, which is measured as 12, so the cross extent
    // equals that of a 12 point label.
    zoomed->StoreZoomFactor(1.25f);
    zoomed->LayoutPass();
    auto* twelve = Make<TGPLabel>();
    twelve->Font().SetSize(12);
    twelve->LayoutPass();
    EXPECT_EQ(zoomed->LastLayout().crossExtent, twelve->LastLayout().crossExtent);
}

TEST_F(LabelTest, GrowToFitWidensForLongTextButNeverShrinks)
{
    auto* label = Make<TGPLabel>();
    label->LayoutPass();
    const QSize before(label->Width(), label->Height());
    label->SetCaption("Short");
    // Short text leaves the size as it was, since GrowToFit only widens.
    label->GrowToFit();
    EXPECT_EQ(QSize(label->Width(), label->Height()), before);
    label->SetCaption("A considerably longer line of card text");
    label->GrowToFit();
    EXPECT_GT(label->Width(), before.width());
    label->SetAngle(90);
    const QSize turned(label->Width(), label->Height());
    label->SetCaption("An even longer line of card text than before");
    label->GrowToFit();
    // Once the label is turned a quarter turn, GrowToFit leaves the box unchanged even for longer
    // text.
    EXPECT_EQ(QSize(label->Width(), label->Height()), turned);
}

TEST_F(LabelTest, MenuItemsInOrderWithCheckMarks)
{
    auto* label = Make<TGPLabel>();
    EXPECT_EQ(Captions(label->PopupMenu()), kBaseItems + kLabelItems);
    label->SetBorderStyle(bsSingle);
    label->SetAngle(180);
    label->RefreshMenu();
    EXPECT_TRUE(label->BorderItem()->isChecked());
    EXPECT_TRUE(label->AlignLeftItem()->isChecked());
    EXPECT_FALSE(label->RotationItem(0)->isChecked());
    // Rotation item 2 carries the check for 180 degrees and item 0 does not.
    EXPECT_TRUE(label->RotationItem(2)->isChecked());
    EXPECT_EQ(label->TextItem()->data().toInt(), TGPLabel::TextItemTag);
    // TransparentClick updates the check mark itself, with no RefreshMenu call needed before
    // reading it.
    label->TransparentClick();
    EXPECT_FALSE(label->Transparent());
    EXPECT_FALSE(label->TransparentItem()->isChecked());
}

TEST_F(LabelTest, CardLabelHasPersonalInformationSubmenu)
{
    QStringList personal(10);
    personal[0] = "Ann Lee";
    personal[8] = "ann@example.com";
    panel->SetPersonalInformation(personal);
    auto* label = Make<TGBusinessCardLabel>();
    const QStringList captions = Captions(label->PopupMenu());
    // The card label puts its personal information submenu and a separator ahead of the same items
    // a plain label has.
    EXPECT_EQ(captions.mid(0, 2), QStringList({"Personal Information", "-"}));
    EXPECT_EQ(captions.mid(2), kBaseItems + kLabelItems);
    const QStringList items = Captions(label->PersonalInfoMenu());
    ASSERT_EQ(items.size(), 10);
    // Each of the ten items is a field caption, a tab and the panel's value; empty values are
    // still listed.
    EXPECT_EQ(items[0], "Name\tAnn Lee");
    EXPECT_EQ(items[1], "Company\t");
    EXPECT_EQ(items[8], "EMail\tann@example.com");
    label->PersonalInfoClick(8);
    EXPECT_EQ(label->Caption(), "ann@example.com");
    // Clicking an item with an empty value sets the caption to an empty string.
    label->PersonalInfoClick(1);
    EXPECT_EQ(label->Caption(), "");
    // Each refresh rebuilds the items from the panel's current values.
    personal[1] = "Lee & Co";
    panel->SetPersonalInformation(personal);
    label->RefreshMenu();
    EXPECT_EQ(Captions(label->PersonalInfoMenu())[1], "Company\tLee & Co");
}

TEST_F(LabelTest, CardTextDialogOffersFilledValuesAndSetsCaption)
{
    QStringList personal(10);
    personal[2] = "Director";
    panel->SetPersonalInformation(personal);
    auto* label = Make<TGBusinessCardLabel>();
    // The runner takes the place of showing the dialog: it checks what the dialog received, picks
    // an entry and returns Accepted as the dialog's result.
    TextObjectsUi::SetDialogRunner([](QDialog& dialog) {
        auto& text = dynamic_cast<TGetBCLabelText&>(dialog);
        EXPECT_EQ(text.LabelText->text(), "Text");
        // Only the one non-empty personal value is offered, and the field starts with the current
        // caption.
        EXPECT_EQ(text.PersonalInfoCombo->count(), 1);
        text.PersonalInfoComboChange(0);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(label->EditText());
    EXPECT_EQ(label->Caption(), "Director");
}

TEST_F(LabelTest, EffectsDialogPreviewsAndCopiesOnOk)
{
    auto* label = Make<TGPLabel>();
    label->SetDepthShadow(2);
    TGFont3DEffects dialog(*label);
    EXPECT_EQ(dialog.windowTitle(), "Text 3D Effects");
    // The dialog starts from the label's current values: depth 2 selects index 2, and the
    // directions show their captions.
    EXPECT_EQ(dialog.ShadowDepth->currentIndex(), 2);
    EXPECT_EQ(dialog.ShadowDirection->currentText(), "Lower Right");
    EXPECT_EQ(dialog.HighlightDirection->currentText(), "Upper Left");
    dialog.HighLightDepth->setCurrentIndex(4);
    // Edits change only the dialog's Sample label until OK copies them to the real label.
    dialog.FontColorChange(clRed);
    EXPECT_EQ(dialog.Sample->DepthHighlight(), 4);
    EXPECT_EQ(label->DepthHighlight(), 0);   // preview only until Ok
    dialog.OKButtonClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(label->DepthHighlight(), 4);
    EXPECT_EQ(label->Font().Color(), clRed);
}

TEST_F(LabelTest, DrawsBackgroundShadowHighlightTextAndBorder)
{
    auto* label = Make<TGPLabel>();
    label->SetCaption("Hello");
    label->Font().SetSize(20);
    label->SetDepthShadow(2);
    label->SetDepthHighlight(2);
    label->SetcolorShadow(clRed);
    label->SetcolorHighlight(clBlue);
    label->SetBackColor(clYellow);
    label->SetTransparent(false);
    label->SetBorderStyle(bsSingle);
    const QImage image = Render(*label);
    // The single border is black at the box corner; near the bottom middle only the yellow
    // background shows.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));                                // border
    EXPECT_EQ(image.pixelColor(label->Width() / 2, label->Height() - 2), QColor(Qt::yellow));   // background
    // The red shadow, blue highlight and black text must each appear somewhere in the image.
    EXPECT_TRUE(HasColor(image, Qt::red));
    EXPECT_TRUE(HasColor(image, Qt::blue));
    EXPECT_TRUE(HasColor(image, Qt::black));
    EXPECT_EQ(image.pixelColor(label->Width() + 5, 5), QColor(Qt::white));   // nothing outside the box
}

TEST_F(LabelTest, StreamWritesOnlyTheNonDefaultTextProperties)
{
    auto* label = Make<TGBusinessCardLabel>();
    QStringList written;
    // A property is written only when its Skipped returns false, so the expected list gives the
    // properties written for a new card label, in table order.
    for (const TPropertyInfo* p : PropertyTables::PropertiesOf(label->metaObject()[0]))
        if (!p->Skipped(*label))
            written << p->Name;
    EXPECT_EQ(written, QStringList({"Left", "Top", "Width", "Height", "Locked", "Unselectable", "Caption",
                                    "Font.Color", "Font.Height", "Font.Name", "Font.Style", "Transparent",
                                    "BackColor", "BorderStyle"}));
}

TEST_F(LabelTest, StreamRoundTripKeepsEveryProperty)
{
    auto* label = Make<TGBusinessCardLabel>();
    label->SetName("Special1");
    label->SetBounds(10, 20, 40, 150);
    label->SetAngle(90);
    label->SetCaption("Round trip");
    label->SetDepthShadow(3);
    // Shadow direction down with depth 3 comes back as the offset (0, 3).
    label->SetDirectionShadow(sdDown);
    label->SetcolorShadow(RGBColor(1, 2, 3));
    label->SetTransparent(false);
    label->SetBackColor(clTeal);
    label->SetBorderStyle(bsSingle);
    label->Font().SetStyle({fsBold});
    // The same bytes are compared again at the end, after the copy has been given the original's
    // name.
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({label});
    QObject otherOwner;
    const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(bytes, nullptr);
    ASSERT_EQ(read.size(), 1);
    auto* copy = qobject_cast<TGBusinessCardLabel*>(read[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->BoundsRect(), QRect(10, 20, 40, 150));
    EXPECT_EQ(copy->Angle(), 90);
    EXPECT_EQ(copy->Caption(), "Round trip");
    EXPECT_EQ(copy->ShadowOffset(), QPoint(0, 3));
    EXPECT_EQ(copy->colorShadow(), RGBColor(1, 2, 3));
    EXPECT_FALSE(copy->Transparent());
    EXPECT_EQ(copy->BackColor(), clTeal);
    EXPECT_EQ(copy->BorderStyle(), bsSingle);
    EXPECT_TRUE(copy->Font().Style().Contains(fsBold));
    copy->SetName(label->Name());   // the reader names copies afresh
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects({copy}), bytes);
}

TEST_F(LabelTest, PrintsAPictureStretchedIntoTheInchRectangle)
{
    auto* label = Make<TGPLabel>();
    label->SetBounds(96, 48, 96, 24);   // one inch right, half an inch down, 1 × 0.25 inch
    label->SetTransparent(false);
    label->SetBackColor(clRed);
    // The report here renders 192 pixels per inch, so an inch value times 192 gives a page pixel.
    TImageReport report(192.0);
    // The card corner is placed at (1, 1) inch; the label's 96 and 48 pixel offsets add 1 and 0.5
    // inch.
    report.OnPrint = [label](TBaseReport& r) { label->PrintTo(r, 1.0, 1.0); };
    ASSERT_TRUE(report.Execute());
    ASSERT_EQ(report.Pages().size(), 1u);
    const QImage& page = report.Pages()[0];
    // Card corner at (1, 1) inch: the label covers 2.0 .. 3.0 inch across and 1.5 .. 1.75 inch down.
    EXPECT_EQ(page.pixelColor(int(2.5 * 192), int(1.6 * 192)), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(int(1.9 * 192), int(1.6 * 192)), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(int(2.5 * 192), int(1.8 * 192)), QColor(Qt::white));
    label->SetBounds(96, 48, 0, 24);
    EXPECT_EQ(label->Width(), 1);   // the bounds check raises an empty box to one pixel
}
