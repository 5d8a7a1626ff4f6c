// Card object base: bounds check and notifications, grips, menu commands, zoom rounding, painting into a canvas, trimming.
#include "SurfaceFixture.h"
#include "report/ImageReport.h"
#include "surface/ClassRegistry.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QMenu>

namespace {

// Returns the first action whose text matches exactly, or null when none does.
QAction* Item(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Lists captions in menu order, with "-" for each separator, so one comparison checks both the
// texts and their order.
QStringList Captions(QMenu* menu)
{
    QStringList list;
    for (QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

} // namespace

TEST_F(SurfaceTest, MovingByOnePixelNotifiesOnceAndRequestsOneRefit)
{
    TestBox* box = AddBox(QRect(10, 10, 20, 20));
    // Zeroed after AddBox so that only notices caused by the move are counted.
    designChanges = 0;
    const int refits = panel->RefitRequests();
    box->SetLeft(11);
    EXPECT_EQ(designChanges, 1);
    EXPECT_EQ(panel->RefitRequests(), refits + 1);
    // Setting the same bounds again must neither notify nor request a refit; only a real change
    // counts.
    box->SetBounds(11, 10, 20, 20);
    EXPECT_EQ(designChanges, 1);
    EXPECT_EQ(panel->RefitRequests(), refits + 1);
}

TEST_F(SurfaceTest, FirstBoundsCheckOnlyRecordsAndNoPanelMeansNoNotice)
{
    // This box has the window as its parent but no design panel yet.
    auto* loose = new TestBox(window.get());
    loose->SetBounds(5, 5, 10, 10);   // first check: recorded only
    loose->SetBounds(6, 5, 10, 10);   // no design panel: nothing to tell
    EXPECT_EQ(designChanges, 0);
    loose->SetParentPanel(panel);
    loose->SetBounds(7, 5, 10, 10);
    EXPECT_EQ(designChanges, 1);

    // Reading from a stream stores values only.
    loose->SetState(csReading, true);
    loose->SetBounds(40, 40, 10, 10);
    loose->SetLocked(true);
    EXPECT_EQ(designChanges, 1);
    // Cleared again so that later code sees the box in its normal state.
    loose->SetState(csReading, false);
}

TEST_F(SurfaceTest, GripsOneSelectedEightInColorTwoSelectedFourInSecondaryColor)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    TestBox* b = AddBox(QRect(200, 120, 60, 30));
    panel->Handle()->SelectObject(a);
    // The last black pixels at x 151 and y 101 show that the frame's right and bottom edges are
    // exclusive.
    QImage image = Render();
    // Frame R = (48, 58, 152, 102): corners and edge midpoints (MX = 100, MY = 80).
    for (QPoint p : {QPoint(48, 58), QPoint(151, 58), QPoint(151, 101), QPoint(48, 101), QPoint(100, 58),
                     QPoint(98, 101), QPoint(48, 80), QPoint(151, 82)})
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), clBlack) << p.x() << "," << p.y();
    // The top edge between the corner grip at 48 and the middle grip near 100 stays white, so
    // grips are small squares and no frame line is drawn.
    EXPECT_EQ(PixelAt(image, 53, 58), clWhite);
    EXPECT_EQ(PixelAt(image, 97, 58), clWhite);

    // SelectObject adds to the selection here, so two objects are now selected.
    panel->Handle()->SelectObject(b);
    image = Render();
    // With two selected, the corners use the secondary colour, grey 128. b at (200, 120) gets its
    // corner at (198, 118), 2 pixels out like a.
    EXPECT_EQ(PixelAt(image, 48, 58), RGBColor(128, 128, 128));
    EXPECT_EQ(PixelAt(image, 198, 118), RGBColor(128, 128, 128));
    EXPECT_EQ(PixelAt(image, 100, 58), clWhite);   // no edge grips with two selected
}

TEST_F(SurfaceTest, ContextMenuCaptionsInOrder)
{
    TestBox* box = AddBox(QRect(10, 10, 20, 20));
    EXPECT_EQ(Captions(box->PopupMenu()),
              (QStringList{"Bring To Front", "Send To Back", "Cut", "Copy", "Delete", "Clone", "-", "Locked",
                           "Unselectable", "-", "Center Vertically", "Center Horizontally"}));
}

TEST_F(SurfaceTest, CenteringUsesIntegerHalves)
{
    // A width of 101 still gives a half of 50 by integer division; a height of 100 gives 50.
    panel->resize(101, 100);
    TestBox* box = AddBox(QRect(3, 7, 20, 11));
    // The new top is 100/2 - 11/2 = 50 - 5, so both halves are truncated rather than rounded.
    Item(box->PopupMenu(), "Center Vertically")->trigger();
    EXPECT_EQ(box->Top(), 45);   // 50 - 5
    Item(box->PopupMenu(), "Center Horizontally")->trigger();
    EXPECT_EQ(box->Left(), 40);  // 50 - 10
}

TEST_F(SurfaceTest, LockedAndUnselectableSetters)
{
    TestBox* box = AddBox(QRect(10, 10, 20, 20));
    panel->Handle()->SelectObject(box);
    designChanges = 0;
    Item(box->PopupMenu(), "Locked")->trigger();
    EXPECT_TRUE(box->Locked());
    EXPECT_TRUE(box->LockedItem()->isChecked());
    EXPECT_EQ(designChanges, 1);
    Item(box->PopupMenu(), "Unselectable")->trigger();
    Item(box->PopupMenu(), "Unselectable")->trigger();   // sets, never toggles back
    EXPECT_TRUE(box->Unselectable());
    // Marking the box unselectable drops it from the selection, and a later SelectObject on it is
    // ignored.
    EXPECT_EQ(panel->Handle()->SelectedCount(), 0);
    panel->Handle()->SelectObject(box);
    EXPECT_EQ(panel->Handle()->SelectedCount(), 0);
}

TEST_F(SurfaceTest, CloneLiesTwentyFivePixelsLowerAndTakesOverTheSelection)
{
    TestBox* box = AddBox(QRect(30, 40, 20, 10));
    panel->Handle()->SelectObject(box);
    // Clone adds a copy 25 pixels lower (top 40 becomes 65), names it with the Component prefix,
    // and moves the selection to it.
    Item(box->PopupMenu(), "Clone")->trigger();
    ASSERT_EQ(panel->ObjectCount(), 2);
    TGGraphicControl* copy = panel->Objects().last();
    EXPECT_EQ(copy->BoundsRect(), QRect(30, 65, 20, 10));
    EXPECT_TRUE(copy->Name().startsWith("Component"));
    EXPECT_FALSE(panel->Handle()->IsSelected(box));
    EXPECT_TRUE(panel->Handle()->IsSelected(copy));
}

TEST_F(SurfaceTest, BringToFrontAndSendToBackFromTheObjectMenu)
{
    TestBox* a = AddBox(QRect(10, 10, 20, 20));
    TestBox* b = AddBox(QRect(15, 15, 20, 20));
    // a was added first, so it starts at the back.
    Item(a->PopupMenu(), "Bring To Front")->trigger();
    EXPECT_EQ(panel->Objects().last(), a);
    panel->Handle()->SelectObject(a);
    Item(a->PopupMenu(), "Send To Back")->trigger();
    EXPECT_EQ(panel->Objects().first(), a);
    EXPECT_EQ(panel->Objects().last(), b);
    // Send To Back also leaves nothing selected.
    EXPECT_EQ(panel->Handle()->SelectedCount(), 0);
}

TEST_F(SurfaceTest, DeleteFromTheObjectMenuOfAnUnselectedObject)
{
    TestBox* a = AddBox(QRect(10, 10, 20, 20));
    TestBox* b = AddBox(QRect(50, 10, 20, 20));
    panel->Handle()->SelectObject(b);
    // QPointer becomes null once the object is destroyed, so it shows a deletion that happens only
    // when Settle runs pending events.
    QPointer<TestBox> gone = a;
    Item(a->PopupMenu(), "Delete")->trigger();
    Settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(panel->Objects(), QList<TGGraphicControl*>{b});
    // Deleting an unselected object through its own menu leaves the other object's selection
    // untouched.
    EXPECT_TRUE(panel->Handle()->IsSelected(b));
}

TEST(GraphicControl, ZoomFactorRoundsHalfToEvenInSinglePrecision)
{
    // Each case scales the bounds by to/from in single precision, and ties round to the even
    // neighbour.
    struct Case { float from, to; QRect before, after; };
    const Case cases[] = {
        {1.0f, 1.5f, QRect(5, 3, 7, 1), QRect(8, 4, 10, 2)},        // 7.5 -> 8, 4.5 -> 4, 10.5 -> 10, 1.5 -> 2
        {1.0f, 1.1f, QRect(100, 10, 45, 15), QRect(110, 11, 50, 16)},  // 49.5 -> 50, 16.5 -> 16
        {1.2f, 1.0f, QRect(12, 24, 120, 60), QRect(10, 20, 100, 50)},
    };
    for (const Case& c : cases) {
        TestBox box(nullptr);
        // The starting factor is set before the bounds, so the bounds count as already at that
        // zoom.
        box.StoreZoomFactor(c.from);
        box.SetBounds(c.before.x(), c.before.y(), c.before.width(), c.before.height());
        box.SetZoomFactor(c.to);
        EXPECT_EQ(box.BoundsRect(), c.after) << c.from << "->" << c.to;
        EXPECT_EQ(box.ZoomFactor(), c.to);
    }
}

TEST_F(SurfaceTest, PaintToCanvasShowsNoGripsAndRestoresTheCanvas)
{
    TestBox* box = AddBox(QRect(50, 60, 20, 10), clRed);
    panel->Handle()->SelectObject(box);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // Paints at offset (5, 5). The 20 x 10 box then covers pixels 5 to 24 by 5 to 14, and no grips
    // appear around it although it is selected.
    TGGraphicControl::PaintToCanvas(*box, canvas, 5, 5);
    // After the call the canvas origin is back at (0, 0), and the box uses its own canvas again.
    EXPECT_EQ(canvas.Origin(), QPoint(0, 0));
    EXPECT_TRUE(box->IsOwnCanvas());
    EXPECT_EQ(QColorToColor(QColor(image.pixel(5, 5))), clRed);
    EXPECT_EQ(QColorToColor(QColor(image.pixel(24, 14))), clRed);
    EXPECT_EQ(QColorToColor(QColor(image.pixel(3, 3))), clWhite);   // where a grip would be
    EXPECT_EQ(QColorToColor(QColor(image.pixel(25, 15))), clWhite);
}

TEST(GraphicControl, TrimmingRemovesSpacesOnly)
{
    // Only the space character is removed: tabs stay, and text of spaces alone becomes empty.
    struct Case { const char* text; const char* leading; const char* trailing; const char* both; };
    const Case cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimLeadingSpaces(c.text), QString(c.leading));
        EXPECT_EQ(TrimTrailingSpaces(c.text), QString(c.trailing));
        EXPECT_EQ(TrimSpaces(c.text), QString(c.both));
    }
}

TEST(ClassRegistry, CreatesByNameAndKnowsAncestors)
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    registry.Register<TestBox>();
    registry.Register<TestBoxChild>();
    // Ancestry covers both the registered parent and the base TGGraphicControl, and it does not
    // hold in reverse.
    EXPECT_TRUE(registry.InheritsFrom("TestBoxChild", "TestBox"));
    EXPECT_TRUE(registry.InheritsFrom("TestBoxChild", "TGGraphicControl"));
    EXPECT_FALSE(registry.InheritsFrom("TestBox", "TestBoxChild"));
    QObject owner;
    TGGraphicControl* made = registry.Create("TestBoxChild", &owner);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassName(), QString("TestBoxChild"));
    EXPECT_EQ(made->parent(), &owner);
    // An unregistered name gives null.
    EXPECT_EQ(registry.Create("TNoSuchThing", &owner), nullptr);
}

TEST_F(SurfaceTest, PrintJobsRecordEachObjectOnceAndPrintItAtEveryCard)
{
    TestBox* box = AddBox(QRect(48, 24, 96, 48), clRed);   // 1 x 0.5 inch at 0.5, 0.25 inch
    // The report runs at 100 pixels per inch, the scale the corner arithmetic below uses.
    TImageReport report(100);
    report.OnPrint = [&](TBaseReport& r) {
        // Inside a printing job, the box is drawn for the three cards at 1, 3 and 5 inches across.
        panel->SetPrinting(true);
        for (int card = 0; card < 3; ++card)
            panel->PrintObjects(r, 1.0 + 2.0 * card, 1.0);
        panel->SetPrinting(false);
        panel->PrintObjects(r, 1.0, 4.0);   // outside a job: recorded afresh each time
        panel->PrintObjects(r, 3.0, 4.0);
    };
    ASSERT_TRUE(report.Execute());
    // Three recordings: one for the whole job plus one for each of the two calls made outside it.
    EXPECT_EQ(box->recordings, 3);
    const QImage& page = report.Pages().at(0);
    for (const QPoint inches : {QPoint(1, 1), QPoint(3, 1), QPoint(5, 1), QPoint(1, 4), QPoint(3, 4)}) {
        SCOPED_TRACE(::testing::Message() << inches.x() << "," << inches.y());
        // The box corner for a card at these inches: 48/96 of an inch gives 50 pixels, and 24/96
        // gives 25.
        const QPoint corner(inches.x() * 100 + 50, inches.y() * 100 + 25);
        EXPECT_EQ(page.pixel(corner + QPoint(1, 1)), qRgb(255, 0, 0));
        EXPECT_EQ(page.pixel(corner + QPoint(98, 48)), qRgb(255, 0, 0));
        // One pixel outside each corner is white, so the box is neither shifted nor grown.
        EXPECT_EQ(page.pixel(corner + QPoint(-1, -1)), qRgb(255, 255, 255));
        EXPECT_EQ(page.pixel(corner + QPoint(101, 51)), qRgb(255, 255, 255));
    }
}
