// Design panel: card layers and grid, rubber band, drawing mode, names, clipboard, zoom, alignment, menu and keys.
#include "SurfaceFixture.h"
#include "graphics/Bitmap.h"
#include "platform/Dialogs.h"
#include "surface/ClassRegistry.h"
#include "surface/SelectionFrame.h"
#include "support/ScriptedDialogs.h"
#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

// The same lookup as in the object tests: the first action with exactly this text, or null.
QAction* Item(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// The colour of the grid dots, half-intensity green.
constexpr TColor kGreen = RGBColor(0, 128, 0);

} // namespace

TEST_F(SurfaceTest, InitialState)
{
    EXPECT_TRUE(panel->Pointing());
    EXPECT_FALSE(panel->DrawOutline());
    EXPECT_EQ(panel->Shape(), lsRoundRect);
    EXPECT_EQ(panel->GridSize(), gs4x4);
    EXPECT_FALSE(panel->ShowGrid());
    EXPECT_FALSE(panel->SnapToGrid());
    EXPECT_EQ(panel->ZoomFactor(), 1.0f);
    EXPECT_EQ(panel->PanelState(), psPointing);
    const TGHandle& handle = *panel->Handle();
    EXPECT_EQ(handle.Color(), clBlack);
    // 8421504 is grey 128 in each channel, the same colour the grips use when two objects are
    // selected.
    EXPECT_EQ(handle.SecondaryColor(), 8421504);
    EXPECT_EQ(handle.GridX(), 1);
    EXPECT_FALSE(handle.SnapToGrid());
    // The clipboard file lies in the fixture's temporary folder.
    EXPECT_EQ(panel->ClipboardFileName(), folder.path() + "/Clipbrd.tmp");
}

TEST_F(SurfaceTest, GridDotsFollowGridSize)
{
    // dots lists pixels that must be green; plain lists pixels that must stay white.
    struct Case { TGridSize size; std::vector<QPoint> dots; std::vector<QPoint> plain; };
    const Case cases[] = {
        {gs4x4, {{2, 2}, {6, 2}, {2, 6}, {102, 50}}, {{3, 2}, {4, 4}, {5, 6}}},
        {gs8x8, {{2, 2}, {10, 2}, {2, 10}}, {{6, 2}, {6, 6}, {3, 2}}},
    };
    // A rectangular card, so that round corners do not clip the dot at (2, 2).
    panel->SetShape(lsRectangle);
    panel->SetShowGrid(true);
    for (const Case& c : cases) {
        panel->SetGridSize(c.size);
        const QImage image = Render();
        for (QPoint p : c.dots)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kGreen) << p.x() << "," << p.y();
        for (QPoint p : c.plain)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), clWhite) << p.x() << "," << p.y();
    }
}

TEST_F(SurfaceTest, RoundCardClipsGridAndBackgroundArt)
{
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    panel->ColorPicture().SetGraphic(std::make_unique<TBitmap>(red));
    panel->SetShowGrid(true);
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 2, 2), clWhite);     // outside the 24 x 24 corner
    EXPECT_EQ(PixelAt(image, 168, 96), clRed);    // background art fills the card
    EXPECT_EQ(PixelAt(image, 166, 94), clRed & kGreen);   // grid dot over it: ANDed
    panel->ClearColorPicture();
    EXPECT_EQ(PixelAt(Render(), 168, 96), clWhite);
}

TEST_F(SurfaceTest, OutlineIsDottedOnTheCardEdge)
{
    panel->SetShape(lsRectangle);
    panel->SetDrawOutline(true);
    const QImage image = Render();
    // Counts black pixels in the first 60 of the top row. A count between 10 and 50 means a
    // broken, dotted line, neither missing nor solid.
    int black = 0;
    for (int x = 0; x < 60; ++x)
        black += PixelAt(image, x, 0) == clBlack;
    EXPECT_GT(black, 10);
    EXPECT_LT(black, 50);
    // On the right edge near x 335 either of two neighbouring rows may hold a dot, depending on
    // where the pattern falls.
    EXPECT_EQ(PixelAt(image, 335, 100) == clBlack || PixelAt(image, 335, 101) == clBlack, true);
}

TEST_F(SurfaceTest, ObjectsPaintInZOrderClippedToTheirBounds)
{
    AddBox(QRect(10, 10, 40, 40), clRed);
    AddBox(QRect(30, 30, 40, 40), clBlue);
    const QImage image = Render();
    // The blue box, added later, is painted over the red where they overlap. (70, 70) lies just
    // past blue's last pixel, 30 + 40 - 1 = 69.
    EXPECT_EQ(PixelAt(image, 20, 20), clRed);
    EXPECT_EQ(PixelAt(image, 40, 40), clBlue);
    EXPECT_EQ(PixelAt(image, 70, 70), clWhite);
}

TEST_F(SurfaceTest, RubberBandSelectsOverlappingObjects)
{
    TestBox* a = AddBox(QRect(20, 20, 30, 30));
    TestBox* b = AddBox(QRect(100, 20, 30, 30));
    AddBox(QRect(200, 100, 30, 30));
    // From lower right to upper left; the band touches a and b only partly.
    Drag(QPoint(110, 80), QPoint(40, 5));
    // Partial overlap is enough; the third box at (200, 100) lies outside the band.
    EXPECT_EQ(panel->Handle()->SelectedCount(), 2);
    EXPECT_TRUE(panel->Handle()->IsSelected(a));
    EXPECT_TRUE(panel->Handle()->IsSelected(b));
    // After release the band is gone and the cursor is back to the arrow.
    EXPECT_FALSE(panel->RubberBandActive());
    EXPECT_EQ(panel->ScreenCursor(), crDefault);
}

TEST_F(SurfaceTest, RubberBandWithShiftTogglesSelection)
{
    TestBox* a = AddBox(QRect(20, 20, 30, 30));
    TestBox* b = AddBox(QRect(60, 20, 30, 30));
    TestBox* c = AddBox(QRect(100, 20, 30, 30));
    panel->Handle()->SelectObject(a);
    panel->Handle()->SelectObject(b);
    // With Shift the band flips each object it touches: a and b were selected and become
    // unselected, and c is added.
    Drag(QPoint(10, 100), QPoint(140, 30), 300, Qt::ShiftModifier);
    EXPECT_EQ(panel->Handle()->Selection(), QList<TGGraphicControl*>{c});
}

TEST_F(SurfaceTest, ClickOnEmptySpaceClearsTheSelection)
{
    TestBox* a = AddBox(QRect(20, 20, 30, 30));
    panel->Handle()->SelectObject(a);
    // A plain click away from any object clears the selection.
    Press(QPoint(200, 150));
    Release(QPoint(200, 150));
    EXPECT_EQ(panel->Handle()->SelectedCount(), 0);
}

TEST_F(SurfaceTest, RubberBandIsAnXorLayerWhileDragging)
{
    // A press on empty space and a move without release keep the band live.
    Press(QPoint(20, 20));
    Move(QPoint(80, 60));
    EXPECT_TRUE(panel->RubberBandActive());
    EXPECT_EQ(panel->ScreenCursor(), crHandPoint);
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, 20, 20), clBlack);    // white XOR white
    EXPECT_EQ(PixelAt(image, 21, 20), clWhite);    // dotted
    EXPECT_EQ(PixelAt(image, 50, 40), clWhite);    // hollow
    Release(QPoint(80, 60));
    // After release the XOR layer is gone and the pixel is white again.
    EXPECT_EQ(PixelAt(Render(), 20, 20), clWhite);
}

// Registers TestBox as the class made by two tools. The rectangle tool's prepare step fills it
// green; the image tool's editor refuses, so the object it makes must be discarded.
class DrawingTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        TGClassRegistry& registry = TGClassRegistry::Instance();
        registry.Register<TestBox>();
        TGClassRegistry::Tool tool;
        tool.className = QStringLiteral("TestBox");
        tool.prepare = [](TGGraphicControl& o, TGBasePanel&) { static_cast<TestBox&>(o).fill = clGreen; };
        registry.RegisterTool(psRectangle, tool);
        TGClassRegistry::Tool refused = tool;
        refused.openEditor = [](TGGraphicControl&, TGBasePanel&) { return false; };
        registry.RegisterTool(psImage, refused);
        // Collects each reported drop rectangle so that tests can compare it with the object's
        // bounds.
        panel->DroppedObjectEvent = [this](const TRect& r) { dropped << r; };
    }
    QList<TRect> dropped;
};

TEST_F(DrawingTest, ToolStateSwitchesPointingAndCursor)
{
    panel->SetPanelState(psRectangle);
    EXPECT_FALSE(panel->Pointing());
    // A tool state turns Pointing off and shows the drag cursor.
    EXPECT_EQ(panel->ScreenCursor(), crDrag);
    panel->SetPanelState(psPointing);
    EXPECT_TRUE(panel->Pointing());
    EXPECT_EQ(panel->ScreenCursor(), crDefault);
}

TEST_F(DrawingTest, ClickWithoutDragMakesA50By15Object)
{
    panel->SetPanelState(psRectangle);
    Press(QPoint(40, 30));
    Release(QPoint(40, 30));
    ASSERT_EQ(panel->ObjectCount(), 1);
    TGGraphicControl* made = panel->Objects().first();
    // Without a drag, the object gets the default size of 50 x 15 at the click point.
    EXPECT_EQ(made->BoundsRect(), QRect(40, 30, 50, 15));
    EXPECT_EQ(made->Name(), QString("Special1"));
    EXPECT_EQ(static_cast<TestBox*>(made)->fill, clGreen);
    ASSERT_EQ(dropped.size(), 1);
    // The drop is reported as the zero-size click rectangle, while the object's bounds are 50 x
    // 15.
    EXPECT_EQ(dropped.first(), (TRect{40, 30, 40, 30}));
    // The new object is also given its popup menu.
    EXPECT_NE(made->PopupMenu(), nullptr);
    EXPECT_EQ(panel->PanelState(), psRectangle);   // the tool stays
}

TEST_F(DrawingTest, DraggedRectangleGivesTheBounds)
{
    panel->SetPanelState(psRectangle);
    // Dragging up and left from (100, 90) to (30, 40) still gives left 30, top 40, width 70 and
    // height 50.
    Drag(QPoint(100, 90), QPoint(30, 40));
    ASSERT_EQ(panel->ObjectCount(), 1);
    EXPECT_EQ(panel->Objects().first()->BoundsRect(), QRect(30, 40, 70, 50));
}

TEST_F(DrawingTest, DrawingOverAnObjectStillDraws)
{
    AddBox(QRect(10, 10, 100, 100));
    panel->SetPanelState(psRectangle);
    Drag(QPoint(20, 20), QPoint(80, 60));
    EXPECT_EQ(panel->ObjectCount(), 2);
    // In a tool state, a press on an object draws a new one and selects nothing.
    EXPECT_EQ(panel->Handle()->SelectedCount(), 0);
}

TEST_F(DrawingTest, RefusedEditorDiscardsTheObject)
{
    panel->SetPanelState(psImage);
    Press(QPoint(40, 30));
    Release(QPoint(40, 30));
    // Settle runs pending events before the count.
    Settle();
    EXPECT_EQ(panel->ObjectCount(), 0);
}

TEST_F(SurfaceTest, UniqueNameTakesTheLowestFreeNumber)
{
    EXPECT_EQ(panel->UniqueName("Special"), QString("Special1"));
    AddBox(QRect(0, 0, 10, 10))->SetName("Special1");
    AddBox(QRect(0, 0, 10, 10))->SetName("Special3");
    // Special2 is the lowest free number, so gaps are filled before numbers above the highest are
    // used.
    EXPECT_EQ(panel->UniqueName("Special"), QString("Special2"));
}

TEST_F(SurfaceTest, PasteGuardAndOffset)
{
    TestBox* a = AddBox(QRect(20, 30, 40, 20));
    panel->Handle()->SelectObject(a);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(panel->ClipboardFileName()));
    designChanges = 0;
    Key(Qt::Key_V, Qt::ControlModifier);
    // The second paste comes 999 later on the fixture clock and is ignored, so only one paste
    // reaches the stream.
    tick += 999;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(stream.pastes, 1);
    ASSERT_EQ(panel->ObjectCount(), 2);
    // The copy is offset 15 pixels right and down from (20, 30).
    EXPECT_EQ(panel->Objects().last()->BoundsRect(), QRect(35, 45, 40, 20));
    EXPECT_EQ(panel->Handle()->Selection(), QList<TGGraphicControl*>{panel->Objects().last()});   // the copy
    EXPECT_EQ(designChanges, 1);
    Key(Qt::Key_Delete, {});   // Delete right after Paste removes the copy, not the original
    ASSERT_EQ(panel->ObjectCount(), 1);
    EXPECT_EQ(panel->Objects().first(), a);
    // After two more ticks a direct PasteSelection adds a copy at the same offset.
    tick += 2;
    panel->PasteSelection();
    ASSERT_EQ(panel->ObjectCount(), 2);
    EXPECT_EQ(panel->Objects().last()->BoundsRect(), QRect(35, 45, 40, 20));
}

TEST_F(SurfaceTest, PasteWithoutClipboardFileStillRecordsTheTime)
{
    // With no clipboard file nothing is read from the stream, yet the paste time is taken from the
    // clock and a design change is raised.
    panel->PasteSelection();
    EXPECT_EQ(stream.pastes, 0);
    EXPECT_EQ(panel->LastPasteTime(), tick);
    EXPECT_EQ(designChanges, 1);
}

TEST_F(SurfaceTest, CutAndDeleteKeys)
{
    TestBox* a = AddBox(QRect(20, 30, 40, 20));
    TestBox* b = AddBox(QRect(80, 30, 40, 20));
    panel->Handle()->SelectObject(a);
    Key(Qt::Key_X, Qt::ControlModifier);
    // Cut stores the selected object's bounds in the stream and then removes the object.
    EXPECT_EQ(stream.stored, QList<QRect>{QRect(20, 30, 40, 20)});
    EXPECT_EQ(panel->Objects(), QList<TGGraphicControl*>{b});
    panel->Handle()->SelectObject(b);
    designChanges = 0;
    // Delete removes the selection with a single design change.
    Key(Qt::Key_Delete);
    EXPECT_EQ(panel->ObjectCount(), 0);
    EXPECT_EQ(designChanges, 1);
}

TEST_F(SurfaceTest, CutWithoutStreamKeepsTheObjects)
{
    // With no stream installed, Cut stores nothing and so removes nothing.
    ObjectStream::Install(nullptr);
    TestBox* a = AddBox(QRect(20, 30, 40, 20));
    panel->Handle()->SelectObject(a);
    panel->CutSelection();
    EXPECT_EQ(panel->ObjectCount(), 1);
}

TEST_F(SurfaceTest, RemoveOutsideObjectsKeepsTheEdgeCase)
{
    const int w = panel->width(), h = panel->height();
    // Kept because it starts 10 inside the right edge. Starting 9 inside the right or bottom edge,
    // or having zero width, gets a box removed; the last box, 10 above the bottom, is kept.
    TestBox* edge = AddBox(QRect(w - 10, 10, 20, 20));
    AddBox(QRect(w - 9, 10, 20, 20));
    AddBox(QRect(10, h - 9, 20, 20));
    AddBox(QRect(10, 10, 0, 20));
    TestBox* inside = AddBox(QRect(10, h - 10, 20, 20));
    panel->RemoveOutsideObjects();
    EXPECT_EQ(panel->Objects(), (QList<TGGraphicControl*>{edge, inside}));
}

TEST_F(SurfaceTest, ZoomScalesPanelAndObjectsWithoutNotifying)
{
    TestBox* a = AddBox(QRect(10, 20, 100, 40));
    designChanges = 0;
    // The panel size rounds to the nearest pixel, while the box scales exactly by 1.1.
    panel->SetZoom(1.1f);
    EXPECT_EQ(panel->width(), 370);   // 369.6
    EXPECT_EQ(panel->height(), 211);  // 211.2
    EXPECT_EQ(a->BoundsRect(), QRect(11, 22, 110, 44));
    EXPECT_EQ(a->ZoomFactor(), 1.1f);
    // Zooming raises no design change, and the Zooming flag is clear again afterwards.
    EXPECT_EQ(designChanges, 0);
    EXPECT_FALSE(panel->Zooming());
}

TEST_F(SurfaceTest, SavingWritesUnzoomedCoordinatesAndKeepsTheZoom)
{
    AddBox(QRect(10, 20, 100, 40));
    panel->SetZoom(1.5f);
    panel->SaveToFile(folder.path() + "/card.qlf");
    // The stream receives the bounds divided back by 1.5, while the panel keeps the zoomed ones.
    EXPECT_EQ(stream.savedAll, QList<QRect>{QRect(10, 20, 100, 40)});
    EXPECT_EQ(panel->ZoomFactor(), 1.5f);
    EXPECT_EQ(panel->Objects().first()->BoundsRect(), QRect(15, 30, 150, 60));
}

TEST_F(SurfaceTest, LoadingAMissingFileDoesNothing)
{
    // Gives the stream an object to supply, so an empty panel afterwards shows that the missing
    // file was never read.
    stream.stored = {QRect(1, 2, 3, 4)};
    panel->LoadFromFile(folder.path() + "/missing.qlf");
    EXPECT_EQ(panel->ObjectCount(), 0);
    QFile file(folder.path() + "/there.qlf");
    // An empty file that exists is enough, because the stream supplies the object.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    panel->LoadFromFile(file.fileName());
    ASSERT_EQ(panel->ObjectCount(), 1);
    EXPECT_TRUE(panel->Objects().first()->OnMouseDown != nullptr);   // wired
}

TEST_F(SurfaceTest, AlignmentOfTheSelection)
{
    struct Case { const char* caption; QList<QRect> after; };
    // a spans x 10 to 40 and y 20 to 30; b spans x 80 to 130 and y 60 to 80. Align Right moves a
    // to 130 - 30 = 100, and Align Bottoms moves a to 80 - 10 = 70.
    const Case cases[] = {
        {"Align Left", {QRect(10, 20, 30, 10), QRect(10, 60, 50, 20)}},
        {"Align Right", {QRect(100, 20, 30, 10), QRect(80, 60, 50, 20)}},
        {"Align Tops", {QRect(10, 20, 30, 10), QRect(80, 20, 50, 20)}},
        {"Align Bottoms", {QRect(10, 70, 30, 10), QRect(80, 60, 50, 20)}},
    };
    for (const Case& c : cases) {
        // ClearAll gives each case fresh boxes.
        panel->ClearAll();
        TestBox* a = AddBox(QRect(10, 20, 30, 10));
        TestBox* b = AddBox(QRect(80, 60, 50, 20));
        b->SetLocked(true);   // alignment moves locked objects too
        panel->Handle()->SelectObject(a);
        panel->Handle()->SelectObject(b);
        Item(panel->ContextMenu(), c.caption)->trigger();
        EXPECT_EQ(a->BoundsRect(), c.after[0]) << c.caption;
        EXPECT_EQ(b->BoundsRect(), c.after[1]) << c.caption;
    }
}

TEST_F(SurfaceTest, PanelMenuEnablingRules)
{
    ObjectStream::Install(&stream);
    QMenu* menu = panel->ContextMenu();
    // PopupMenuAt sets the enabled states, so each round of checks follows a call to it.
    panel->PopupMenuAt(menu, QPoint());
    // With no objects, no selection and no clipboard content, the object commands, Font, Paste and
    // Lock All are off, while Select All stays on.
    EXPECT_FALSE(Item(menu, "Bring To Front")->isEnabled());
    EXPECT_FALSE(Item(menu, "Font")->isEnabled());
    EXPECT_FALSE(Item(menu, "Paste")->isEnabled());
    EXPECT_FALSE(Item(menu, "Lock All")->isEnabled());
    EXPECT_TRUE(Item(menu, "Select All")->isEnabled());
    TestBox* a = AddBox(QRect(10, 10, 20, 20));
    panel->Handle()->SelectObject(a);
    // Copying writes the clipboard file, which is what enables Paste below.
    panel->CopySelection();
    panel->PopupMenuAt(menu, QPoint());
    EXPECT_TRUE(Item(menu, "Bring To Front")->isEnabled());
    EXPECT_TRUE(Item(menu, "Align Bottoms")->isEnabled());
    EXPECT_TRUE(Item(menu, "Paste")->isEnabled());
    EXPECT_TRUE(Item(menu, "Lock All")->isEnabled());
}

TEST_F(SurfaceTest, PanelMenuOrder)
{
    QStringList captions;
    for (QAction* a : panel->ContextMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Bring To Front", "Send To Back", "-", "Cut", "Copy", "Paste", "-", "Delete", "-",
                                     "Align Left", "Align Right", "Align Tops", "Align Bottoms", "-",
                                     "Center Vertically", "Center Horizontally", "-", "Lock All", "Unlock All", "-",
                                     "Mark All Selectable", "Mark All Unselectable", "Select All", "-", "Font"}));
}

TEST_F(SurfaceTest, SelectAllSkipsUnselectableAndLockAll)
{
    TestBox* a = AddBox(QRect(10, 10, 20, 20));
    TestBox* b = AddBox(QRect(40, 10, 20, 20));
    b->SetUnselectable(true);
    // Select All skips b because it is unselectable, but Lock All locks both boxes.
    Item(panel->ContextMenu(), "Select All")->trigger();
    EXPECT_EQ(panel->Handle()->Selection(), QList<TGGraphicControl*>{a});
    Item(panel->ContextMenu(), "Lock All")->trigger();
    EXPECT_TRUE(a->Locked() && b->Locked());
    // Mark All Selectable clears Unselectable on every object.
    Item(panel->ContextMenu(), "Mark All Selectable")->trigger();
    EXPECT_FALSE(b->Unselectable());
}

TEST_F(SurfaceTest, RightClickOnEmptySpaceOpensThePanelMenu)
{
    Press(QPoint(200, 150), Qt::RightButton);
    Release(QPoint(200, 150), Qt::RightButton);
    // popups records each menu the panel opens. A right click on empty space opens the panel menu
    // and starts no band.
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(popups.last(), panel->ContextMenu());
    EXPECT_FALSE(panel->RubberBandActive());
}

TEST_F(SurfaceTest, FontCommandAppliesTheChosenFontToTheSelection)
{
    // Dialogs whose font dialog always answers Arial 14 bold, keeping the rest of the initial
    // choice.
    struct ScriptedDialogs : IDialogs {
        void Information(QWidget*, const QString&) override {}
        bool Question(QWidget*, const QString&, const QString&) override { return false; }
        void Error(QWidget*, const QString&, const QString&) override {}
        std::optional<QString> OpenFile(QWidget*, const FileDialogOptions&) override { return {}; }
        std::optional<QString> SaveFile(QWidget*, const FileDialogOptions&) override { return {}; }
        std::optional<TColor> ChooseColor(QWidget*, TColor) override { return {}; }
        std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& initial) override
        {
            FontChoice c = initial;
            c.name = QStringLiteral("Arial");
            c.size = 14;
            c.bold = true;
            return c;
        }
        void Beep() override {}
    };
    // The previous dialogs are kept and put back right after the command, before any assertion
    // runs.
    auto previous = Dialogs::Install(std::make_unique<ScriptedDialogs>());
    TestBox* a = AddBox(QRect(10, 10, 20, 20));
    AddBox(QRect(40, 10, 20, 20));
    panel->Handle()->SelectObject(a);
    Item(panel->ContextMenu(), "Font")->trigger();
    Dialogs::Install(std::move(previous));
    // Only the selected box receives the font, and only once.
    EXPECT_EQ(a->fontsApplied, 1);
    EXPECT_EQ(a->Font().Name(), QString("Arial"));
    EXPECT_EQ(a->Font().Size(), 14);
    EXPECT_TRUE(a->Font().Style().Contains(fsBold));
}

TEST_F(SurfaceTest, VerticalCardTurnsBackgroundArtAQuarterClockwise)
{
    QImage art(40, 20, QImage::Format_RGB32);
    art.fill(Qt::white);
    // One red pixel at the top-left shows the orientation after turning.
    art.setPixel(0, 0, qRgb(255, 0, 0));
    const QString file = folder.path() + "/art.bmp";
    ASSERT_TRUE(art.save(file, "BMP"));
    // Set before loading, so that the loaded art is turned.
    panel->SetVerticalCard(true);
    panel->LoadColorPicture(file);
    ASSERT_NE(panel->ColorPicture().Graphic(), nullptr);
    const QImage turned = panel->ColorPicture().Graphic()->ToImage();
    EXPECT_EQ(turned.size(), QSize(20, 40));
    EXPECT_EQ(QColor(turned.pixel(19, 0)), QColor(255, 0, 0));   // top-left goes to the top-right

    panel->LoadColorPicture(folder.path() + "/missing.bmp");   // failures are swallowed
    EXPECT_NE(panel->ColorPicture().Graphic(), nullptr);
}

TEST_F(SurfaceTest, PressOnAnUnselectableObjectStartsARubberBand)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    TestBox* b = AddBox(QRect(170, 60, 40, 40));
    a->SetUnselectable(true);
    // The press lands on the unselectable box, yet it starts a band that selects only b.
    Drag(QPoint(60, 70), QPoint(180, 80));
    EXPECT_EQ(panel->Handle()->Selection(), QList<TGGraphicControl*>{b});
}

TEST_F(SurfaceTest, PointerOverObjectsShowsTheHandAndLeavingRestoresTheArrow)
{
    AddBox(QRect(50, 60, 40, 40));
    Move(QPoint(200, 150));
    // Moving into the box shows the hand.
    Move(QPoint(60, 70));
    EXPECT_EQ(panel->ScreenCursor(), crHandPoint);
    Move(QPoint(200, 150));
    EXPECT_EQ(panel->ScreenCursor(), crDefault);
    panel->SetPanelState(psRectangle);
    Move(QPoint(60, 70));
    Move(QPoint(200, 150));
    // In a tool state the drag cursor stays, even after leaving an object.
    EXPECT_EQ(panel->ScreenCursor(), crDrag);
}

TEST_F(SurfaceTest, SuspendedPaintingDrawsNothing)
{
    TestBox* a = AddBox(QRect(50, 60, 40, 40));
    Render();
    // paints counts the box's paint calls.
    const int painted = a->paints;
    panel->SetPaintingSuspended(true);
    Render();
    // While painting is suspended, the box gets no paint call.
    EXPECT_EQ(a->paints, painted);
    panel->SetPaintingSuspended(false);
    Render();
    EXPECT_GT(a->paints, painted);
}

// A stream error in a command of an object's own menu is reported and the program goes on; Cut keeps the
// object it could not store.
TEST_F(SurfaceTest, ObjectMenuCommandsReportStreamErrors)
{
    ScopedDialogs dialogs;
    TestBox* box = AddBox(QRect(20, 30, 40, 20));
    // From here on, every stream operation fails with this text.
    stream.failure = QStringLiteral("Cannot create file Clipbrd.tmp");
    int reported = 0;
    for (const char* caption : {"Cut", "Copy", "Clone"}) {
        QAction* item = nullptr;
        for (QAction* action : box->PopupMenu()->actions())
            if (action->text() == QLatin1String(caption))
                item = action;
        ASSERT_NE(item, nullptr) << caption;
        // The failure must not escape the menu command.
        EXPECT_NO_THROW(item->trigger()) << caption;
        // Each command adds one error dialog, which shows the stream's text.
        EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), ++reported) << caption;
        EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Error).last(), stream.failure) << caption;
    }
    Settle();
    // Cut could not store the box, so it is still the only object, and Clone added none.
    EXPECT_EQ(panel->Objects(), QList<TGGraphicControl*>{box});
}

// A paste that fails part way keeps what it read: the objects answer the mouse and the card is marked
// changed; the failure is reported.
TEST_F(SurfaceTest, PartialPasteKeepsLiveObjectsAndMarksTheCard)
{
    ScopedDialogs dialogs;
    TestBox* a = AddBox(QRect(20, 30, 40, 20));
    panel->Handle()->SelectObject(a);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Cleared so that the selection at the end can come only from the click below.
    panel->Handle()->ClearSelection();
    stream.failure = QStringLiteral("Invalid property value");
    designChanges = 0;
    Key(Qt::Key_V, Qt::ControlModifier);
    // Exactly one error is reported, with the stream's text.
    EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Error), QStringList{stream.failure});
    ASSERT_EQ(panel->ObjectCount(), 2);
    // The card is marked changed once, despite the failure.
    EXPECT_EQ(designChanges, 1);
    TGGraphicControl* pasted = panel->Objects().last();
    EXPECT_TRUE(pasted->OnMouseDown);
    // (70, 60) lies inside the pasted copy at (35, 45, 40, 20) but outside a, whose last column is
    // 59.
    Press(QPoint(70, 60));
    Release(QPoint(70, 60), Qt::LeftButton, {}, 10);
    EXPECT_TRUE(panel->Handle()->IsSelected(pasted));
}
