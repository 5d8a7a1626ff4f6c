// Selection handles: frame geometry, new-bounds table and snapping, moving and resizing by mouse, timing, nudging, menus.
#include "SurfaceFixture.h"
#include "surface/SelectionFrame.h"
#include <QApplication>
#include <QMenu>

namespace {

// One row of the grip table: the grip, the pointer's end point, the grid for both axes, and the
// bounds it must give.
struct BoundsCase {
    TGrip grip;
    QPoint to;        // drag start is (10, 10) in frame coordinates
    int grid;
    QRect expected;   // from the frame (48, 58, 105, 45)
};

class NewFrameBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

} // namespace

TEST_P(NewFrameBoundsTest, FollowsTheGripTable)
{
    const BoundsCase& c = GetParam();
    EXPECT_EQ(TGHandle::NewFrameBounds(c.grip, QRect(48, 58, 105, 45), QPoint(10, 10), c.to, c.grid, c.grid), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Handle, NewFrameBoundsTest, ::testing::Values(
    BoundsCase{grMove, {30, 20}, 1, QRect(68, 68, 105, 45)},
    BoundsCase{grMove, {17, 10}, 4, QRect(52, 56, 105, 45)},          // 55 -> 52; 58 -> 56
    BoundsCase{grTopLeft, {0, 5}, 1, QRect(38, 53, 115, 50)},
    BoundsCase{grTopRight, {30, 5}, 1, QRect(48, 53, 124, 50)},
    BoundsCase{grBottomLeft, {0, 20}, 1, QRect(38, 58, 115, 54)},
    BoundsCase{grBottomRight, {30, 20}, 1, QRect(48, 58, 124, 54)},
    BoundsCase{grBottomRight, {30, 20}, 8, QRect(48, 58, 119, 47)},   // 8 * (125 div 8) - 1, 8 * (55 div 8) - 1
    BoundsCase{grTop, {90, 5}, 1, QRect(48, 53, 105, 50)},
    BoundsCase{grLeft, {0, 90}, 1, QRect(38, 58, 115, 45)},
    BoundsCase{grBottom, {90, 20}, 1, QRect(48, 58, 105, 54)},
    BoundsCase{grRight, {30, 90}, 1, QRect(48, 58, 124, 45)},
    BoundsCase{grBottomRight, {-200, -200}, 1, QRect(48, 58, 5, 5)}));

TEST(Handle, GripUnderThePointer)
{
    // Points are in the coordinates of a 105 x 45 frame, and GripAt also reports that grip's
    // cursor through the out parameter.
    struct Case { QPoint p; TGrip grip; int cursor; };
    const Case cases[] = {
        {{3, 3}, grTopLeft, crSizeNWSE}, {{100, 40}, grBottomRight, crSizeNWSE}, {{100, 2}, grTopRight, crSizeNESW},
        {{2, 40}, grBottomLeft, crSizeNESW}, {{52, 2}, grTop, crSizeNS}, {{57, 44}, grBottom, crSizeNS},
        {{2, 22}, grLeft, crSizeWE}, {{104, 25}, grRight, crSizeWE}, {{40, 20}, grMove, crHandGrab},
        {{58, 2}, grTop, crSizeNS},       // |58 - 52.5| = 5.5: halves count
        {{59, 2}, grMove, crHandGrab},
    };
    for (const Case& c : cases) {
        int cursor = 0;
        const TGrip grip = TGHandle::GripAt(c.p, 105, 45, &cursor);
        EXPECT_EQ(grip, c.grip) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(cursor, c.cursor) << c.p.x() << "," << c.p.y();
    }
}

TEST_F(SurfaceTest, FrameGeometryOnSelectDeselectAndRefit)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    TestBox* b = AddBox(QRect(200, 20, 30, 30));
    TGHandle& handle = *panel->Handle();
    handle.SelectObject(a);
    // The frame is the object's bounds grown by 2 on the left and top and by 3 on the right and
    // bottom.
    EXPECT_EQ(handle.FrameBounds(), QRect(48, 58, 105, 45));
    EXPECT_TRUE(handle.isVisible());
    handle.SelectObject(b);
    // The frame spans the union of both boxes, x 50 to 229 and y 20 to 99, grown the same way to
    // 185 x 85.
    EXPECT_EQ(handle.FrameBounds(), QRect(48, 18, 185, 85));
    handle.RefitFrame();
    // RefitFrame gives one pixel more each way than the frame built on selection.
    EXPECT_EQ(handle.FrameBounds(), QRect(48, 18, 186, 86));
    handle.DeselectObject(a);
    // With only b left, 30 x 30 becomes 35 x 35.
    EXPECT_EQ(handle.FrameBounds(), QRect(198, 18, 35, 35));
    handle.DeselectObject(b);
    EXPECT_FALSE(handle.isVisible());
    EXPECT_EQ(handle.SelectedObject(0), nullptr);
    // Out-of-range indexes, -1 included, give nullptr once nothing is selected.
    EXPECT_EQ(handle.SelectedObject(-1), nullptr);
}

TEST_F(SurfaceTest, ResizeByBottomRightGripThenRefit)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    panel->Handle()->SelectObject(a);
    // Hover over the bottom-right corner of the frame (frame (48, 58, 105, 45)) to pick the grip.
    const QPoint corner(48 + 103, 58 + 43);
    Move(corner);
    EXPECT_EQ(panel->ScreenCursor(), crSizeNWSE);
    Press(corner);
    // The moves are 100 ms apart, past the delay before a press becomes a drag.
    Move(corner + QPoint(10, 5), 100);
    Move(corner + QPoint(20, 10), 100);
    Release(corner + QPoint(20, 10));
    // The frame became 124 x 54 (right and bottom follow the pointer less one pixel); the refit that
    // follows the objects' move makes it 125 x 55.
    EXPECT_EQ(a->BoundsRect(), QRect(50, 60, 119, 49));
    Settle();
    EXPECT_EQ(panel->Handle()->FrameBounds(), QRect(48, 58, 125, 55));
}

TEST_F(SurfaceTest, MoveSnapsToTheGrid)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    panel->SetSnapToGrid(true);
    EXPECT_EQ(panel->Handle()->GridX(), 4);
    panel->Handle()->SelectObject(a);
    Drag(QPoint(90, 80), QPoint(97, 80));
    // A 7-pixel drag moves the frame's left from 48 to 55, which snaps down to 52. The object sits
    // 2 inside the frame at 54.
    EXPECT_EQ(panel->Handle()->FrameBounds().left(), 52);
    EXPECT_EQ(a->Left(), 54);
    panel->SetSnapToGrid(false);
    EXPECT_EQ(panel->Handle()->GridX(), 1);
}

TEST_F(SurfaceTest, PressOnAnUnselectedObjectSelectsAndDragsFromTheFirstLateMove)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    Press(QPoint(60, 70));
    EXPECT_TRUE(panel->Handle()->IsSelected(a));
    Move(QPoint(62, 70), 5);    // under 10 ms: not yet a drag
    EXPECT_FALSE(panel->Handle()->Dragging());
    // This move becomes the drag origin, (64, 70), so moving on to (84, 90) shifts the box by 20,
    // 20 rather than 24, 20.
    Move(QPoint(64, 70), 20);   // the drag starts here
    EXPECT_TRUE(panel->Handle()->Dragging());
    Move(QPoint(84, 90), 100);
    EXPECT_FALSE(panel->Handle()->DragFeedback().isNull());
    Release(QPoint(84, 90), Qt::LeftButton, {}, 100);
    EXPECT_EQ(a->BoundsRect(), QRect(70, 80, 100, 40));
    EXPECT_TRUE(panel->Handle()->DragFeedback().isNull());
    EXPECT_FALSE(panel->Handle()->Dragging());
}

TEST_F(SurfaceTest, QuickClickNeverMoves)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    panel->Handle()->SelectObject(a);
    Press(QPoint(90, 80));
    // This first late move becomes the drag origin, and releasing at the same point leaves no
    // offset.
    Move(QPoint(120, 100), 50);
    Release(QPoint(120, 100), Qt::LeftButton, {}, 50);
    EXPECT_EQ(a->BoundsRect(), QRect(50, 60, 100, 40));
}

TEST_F(SurfaceTest, TwoSelectedMoveTogetherAndShowNoSizingCursor)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    TestBox* b = AddBox(QRect(200, 60, 40, 40));
    panel->Handle()->SelectObject(a);
    panel->Handle()->SelectObject(b);
    Move(QPoint(49, 59));   // near the frame's top-left corner
    // With two objects selected, the corner shows the grab cursor instead of a sizing one.
    EXPECT_EQ(panel->ScreenCursor(), crHandGrab);
    Drag(QPoint(90, 80), QPoint(100, 70));
    EXPECT_EQ(a->BoundsRect(), QRect(60, 50, 100, 40));
    EXPECT_EQ(b->BoundsRect(), QRect(210, 50, 40, 40));
}

TEST_F(SurfaceTest, LockedObjectStaysWhileTheSelectionMoves)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    TestBox* b = AddBox(QRect(200, 60, 40, 40));
    b->SetLocked(true);
    panel->Handle()->SelectObject(a);
    panel->Handle()->SelectObject(b);
    // Both objects are dragged by 10, 10, but only the unlocked one moves.
    Drag(QPoint(90, 80), QPoint(100, 90));
    EXPECT_EQ(a->BoundsRect(), QRect(60, 70, 100, 40));
    EXPECT_EQ(b->BoundsRect(), QRect(200, 60, 40, 40));
}

TEST_F(SurfaceTest, ShiftClickOnASelectedObjectDeselectsIt)
{
    TestBox* a = AddBox(QRect(50, 60, 40, 40));
    TestBox* b = AddBox(QRect(120, 60, 40, 40));
    panel->Handle()->SelectObject(a);
    panel->Handle()->SelectObject(b);
    Press(QPoint(60, 70), Qt::LeftButton, Qt::ShiftModifier);
    Release(QPoint(60, 70), Qt::LeftButton, Qt::ShiftModifier, 20);
    EXPECT_EQ(panel->Handle()->Selection(), QList<TGGraphicControl*>{b});
    EXPECT_EQ(a->BoundsRect(), QRect(50, 60, 40, 40));
}

TEST_F(SurfaceTest, ArrowKeysNudgeOnePixelAndShiftResizesOneObject)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    panel->Handle()->SelectObject(a);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(a->BoundsRect(), QRect(51, 62, 100, 40));
    // With one object selected, Shift+Left narrows it by a pixel and keeps its left edge.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(a->BoundsRect(), QRect(51, 62, 99, 40));
    // Held down (auto-repeat): the nudge rectangle shrinks until Right - Left + 1 is 10.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : panel;
    // Presses without releases act as auto-repeat.
    for (int i = 0; i < 120; ++i)
        QTest::keyPress(target, Qt::Key_Left, Qt::ShiftModifier);
    const TRect nudge = panel->Handle()->NudgeRect();
    EXPECT_EQ(nudge.Right - nudge.Left + 1, 10);
    QTest::keyRelease(target, Qt::Key_Left, Qt::ShiftModifier);
    // After the release is processed, nudging ends and the object is narrower than 10, with its
    // left edge still at 51.
    Settle();
    EXPECT_FALSE(panel->Handle()->Nudging());
    EXPECT_LT(a->Width(), 10);
    EXPECT_EQ(a->Left(), 51);
}

TEST_F(SurfaceTest, ShiftArrowsWithTwoObjectsMove)
{
    TestBox* a = AddBox(QRect(50, 60, 40, 40));
    TestBox* b = AddBox(QRect(120, 60, 40, 40));
    panel->Handle()->SelectObject(a);
    panel->Handle()->SelectObject(b);
    // With two objects selected, Shift+Left moves both by a pixel instead of resizing.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(a->BoundsRect(), QRect(49, 60, 40, 40));
    EXPECT_EQ(b->BoundsRect(), QRect(119, 60, 40, 40));
}

TEST_F(SurfaceTest, RightClickOpensObjectMenuForOneAndPanelMenuForTwo)
{
    TestBox* a = AddBox(QRect(50, 60, 40, 40));
    TestBox* b = AddBox(QRect(120, 60, 40, 40));
    // a is not selected, and right-clicking it opens a's own menu.
    Press(QPoint(60, 70), Qt::RightButton);
    Release(QPoint(60, 70), Qt::RightButton);
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(popups.last(), a->PopupMenu());
    panel->Handle()->SelectObject(b);   // a and b selected
    Press(QPoint(60, 70), Qt::RightButton);
    Release(QPoint(60, 70), Qt::RightButton);
    // With two objects selected, the same right click opens the panel's menu.
    EXPECT_EQ(popups.last(), panel->ContextMenu());
}

TEST_F(SurfaceTest, DoubleClickRunsTheEditActionAndCancelsTheDrag)
{
    TestBox* a = AddBox(QRect(50, 60, 100, 40));
    int edits = 0;
    a->DoubleClickEditAction = [&] { ++edits; };
    QTest::mouseMove(panel, QPoint(60, 70));
    QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(60, 70));
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(panel->Handle()->DoubleClickFlag());
    // The 500 ms puts the next move past the drag delay, yet the double click has cancelled the
    // drag.
    tick += 500;
    QTest::mouseMove(panel, QPoint(90, 90));
    EXPECT_FALSE(panel->Handle()->Dragging());
    EXPECT_EQ(a->BoundsRect(), QRect(50, 60, 100, 40));
}

TEST_F(SurfaceTest, ClicksThroughAnEmptyFramePartReachTheObjectBelow)
{
    TestBox* a = AddBox(QRect(50, 60, 40, 40));
    TestBox* below = AddBox(QRect(10, 150, 20, 20));
    panel->Handle()->SelectObject(a);
    panel->Handle()->ClearSelection();
    // With nothing selected the frame forwards a left click to what lies below.
    panel->Handle()->FrameMouseDown(TMouseArgs{Qt::LeftButton, Qt::LeftButton, {}, QPoint(15, 155) - panel->Handle()->FrameBounds().topLeft(), {}});
    EXPECT_TRUE(panel->Handle()->IsSelected(below));
}
