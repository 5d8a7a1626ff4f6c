// TGHandle: the selection of the design panel and its frame, which moves, resizes and nudges the selected objects.
#include "surface/SelectionFrame.h"
#include "platform/Screen.h"
#include "surface/DesignPanel.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Size of the square frame at creation and after ClearSelection, which keeps the old top-left
// corner.
constexpr int kIdleFrameSize = 24;   // frame size with nothing selected
// NewFrameBounds never returns a width or height below this, whatever the drag.
constexpr int kMinFrameSize = 5;
// Used by GripAt: a corner grip needs both coordinates within this many pixels of that corner, and
// an edge grip needs the coordinate across the edge within it.
constexpr int kCornerReach = 8;      // how near a corner (or edge, across it) the pointer grabs a grip
// Used by GripAt: an edge grip also needs the coordinate along the edge within this many pixels of
// the edge's midpoint.
constexpr int kEdgeReach = 6;        // how near an edge's midpoint, along it

// Only these four keys start a nudge in FrameKeyDown.
bool IsArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

} // namespace

TGHandle::TGHandle(TGBasePanel* panel) : QWidget(panel), m_panel(panel)
{
    // Mouse tracking delivers moves with no button held, so FrameMouseMove can choose the grip and
    // cursor before a press; strong focus lets the arrow keys reach FrameKeyDown.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_frame = QRect(0, 0, kIdleFrameSize, kIdleFrameSize);
    setGeometry(m_frame);
    show();
}

// Both the frame widget and the panel area beneath it are repainted, since the grips are drawn
// through the frame.
void TGHandle::SetColor(TColor color)
{
    m_color = color;
    update();
    m_panel->update(m_frame);
}

void TGHandle::SetSecondaryColor(TColor color)
{
    m_secondaryColor = color;
    update();
    m_panel->update(m_frame);
}

void TGHandle::SetGridX(int value)
{
    // Clamped into 1..32, so 0 becomes 1 and 40 becomes 32; a value equal to the stored one
    // returns early and leaves m_gridX as SetSnap last set it.
    value = std::clamp(value, 1, 32);
    if (value == m_storedGridX)
        return;
    // Setting the stored value also makes it the active grid, which switches snapping on when it
    // is above 1.
    m_storedGridX = m_gridX = value;
    update();
}

void TGHandle::SetGridY(int value)
{
    value = std::clamp(value, 1, 32);
    if (value == m_storedGridY)
        return;
    m_storedGridY = m_gridY = value;
    update();
}

void TGHandle::SetSnap(bool on)
{
    // A grid of 1 makes NewFrameBounds' rounding a no-op; the stored values are kept so that
    // turning snap back on restores them.
    m_gridX = on ? m_storedGridX : 1;
    m_gridY = on ? m_storedGridY : 1;
}

// ---- Selection ----

QList<TGGraphicControl*> TGHandle::Selection() const
{
    // Destroyed objects leave null QPointers in m_selection; they are skipped here, so this list
    // can be shorter than SelectedCount().
    QList<TGGraphicControl*> list;
    for (const QPointer<TGGraphicControl>& o : m_selection)
        if (o)
            list << o.data();
    return list;
}

TGGraphicControl* TGHandle::SelectedObject(int index) const
{
    // An index out of range gives nullptr, and so does an entry whose object has been destroyed.
    return index < 0 || index >= m_selection.size() ? nullptr : m_selection[index].data();
}

int TGHandle::IndexOfSelected(const TGGraphicControl* object) const
{
    for (int i = 0; i < m_selection.size(); ++i)
        if (m_selection[i] == object)
            return i;
    return -1;
}

static QRect Extended(const QRect& frame, const TGGraphicControl& o)
{
    // The frame's right content edge is left + width - 3, which is undone by the + 3 below. With
    // frame (8,8,15,15) and an object at (30,5) sized 10x10, this gives left 8, top 3, right 40,
    // bottom 20, so the result is QRect(8,3,35,20).
    const int left = std::min(frame.left(), o.Left() - 2);
    const int top = std::min(frame.top(), o.Top() - 2);
    const int right = std::max(frame.left() + frame.width() - 3, o.Left() + o.Width());
    const int bottom = std::max(frame.top() + frame.height() - 3, o.Top() + o.Height());
    return QRect(left, top, right - left + 3, bottom - top + 3);
}

QRect TGHandle::FrameAround(const QList<TGGraphicControl*>& objects) const
{
    // Needs at least one object. The start rectangle is only W+3 wide, but the loop extends it by
    // the first object again, giving W+5. For (10,10,10,10) that is (8,8,15,15), the same frame
    // SelectObject makes.
    const TGGraphicControl& first = *objects.first();
    QRect frame(first.Left() - 2, first.Top() - 2, first.Width() + 3, first.Height() + 3);
    for (const TGGraphicControl* o : objects)
        frame = Extended(frame, *o);
    return frame;
}

void TGHandle::ApplyFrame(const QRect& frame)
{
    // The old and the new frame areas, each widened by one pixel, are repainted on the panel, so
    // grips left behind at the old place get erased.
    m_panel->update(m_frame.adjusted(-1, -1, 1, 1));
    m_frame = frame;
    setGeometry(frame);
    m_panel->update(m_frame.adjusted(-1, -1, 1, 1));
    update();
}

void TGHandle::SelectObject(TGGraphicControl* object)
{
    // An unselectable object returns before the button-down time is recorded. A null or
    // already-selected object records it, which lets a press on the selection start the drag
    // timer.
    if (object && object->Unselectable())
        return;
    m_buttonDownTime = Screen::TickCount();
    if (!object || IsSelected(object))
        return;
    m_panel->SetScreenCursor(crHandGrab);
    // The first object sets the frame to its bounds plus margins; later objects only widen the
    // frame through Extended.
    if (m_selection.isEmpty()) {
        ForgetFeedback();
        setEnabled(true);
        show();
        ApplyFrame(QRect(object->Left() - 2, object->Top() - 2, object->Width() + 5, object->Height() + 5));
    } else {
        ApplyFrame(Extended(m_frame, *object));
    }
    m_selection.append(object);
    m_grip = grMove;
    raise();
    // The handle takes the mouse capture, so the following moves and the release come to the frame
    // handlers.
    m_panel->SetCapture(TMouseCapture::Handle);
    FocusIfVisible();
}

void TGHandle::DeselectObject(TGGraphicControl* object)
{
    const int index = IndexOfSelected(object);
    if (index < 0)
        return;
    m_selection.removeAt(index);
    // The frame is rebuilt from the live objects that remain; when none remain, null entries are
    // dropped by clear() and the frame is hidden and unlocked.
    const QList<TGGraphicControl*> remaining = Selection();
    if (!remaining.isEmpty()) {
        ApplyFrame(FrameAround(remaining));
        return;
    }
    m_selection.clear();
    m_locked = false;
    setEnabled(false);
    hide();
    ForgetFeedback();
    m_panel->update(m_frame.adjusted(-1, -1, 1, 1));
}

void TGHandle::ClearSelection()
{
    m_selection.clear();
    m_locked = false;
    hide();
    // Keeps the frame's top-left corner and shrinks it to the idle size.
    ApplyFrame(QRect(m_frame.topLeft(), QSize(kIdleFrameSize, kIdleFrameSize)));
    setEnabled(false);
    ForgetFeedback();
    // The capture is released only when the handle holds it, never when the panel does.
    if (m_panel->Capture() == TMouseCapture::Handle)
        m_panel->SetCapture(TMouseCapture::None);
}

void TGHandle::BringSelectionToFront()
{
    // A locked selection keeps its stacking order. After the reorder, raise() keeps the frame
    // above the objects it covers.
    if (m_selection.isEmpty() || m_locked)
        return;
    for (TGGraphicControl* o : Selection())
        m_panel->BringToFront(o);
    raise();
    FocusIfVisible();
}

void TGHandle::SendSelectionToBack()
{
    if (m_selection.isEmpty() || m_locked)
        return;
    for (TGGraphicControl* o : Selection())
        m_panel->SendToBack(o);
    raise();
    FocusIfVisible();
}

void TGHandle::RefitFrame()
{
    const QList<TGGraphicControl*> selection = Selection();
    if (selection.isEmpty())
        return;
    raise();
    // The bounding box of the objects. Width r-l+6 leaves 2 pixels on the left and 4 on the right;
    // objects (10,10,10,10) and (30,5,10,10) give QRect(8,3,36,21).
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const TGGraphicControl* o : selection) {
        l = std::min(l, o->Left());
        t = std::min(t, o->Top());
        r = std::max(r, o->Left() + o->Width());
        b = std::max(b, o->Top() + o->Height());
    }
    ApplyFrame(QRect(l - 2, t - 2, r - l + 6, b - t + 6));
}

void TGHandle::SetFrameBounds(int left, int top, int width, int height)
{
    for (TGGraphicControl* o : Selection()) {
        // Locked objects stay put, while the frame below still takes the new bounds.
        if (o->Locked())
            continue;
        // Each object keeps its offset from the frame's top-left and its size difference from the
        // frame. Frame (8,8,15,15) set to (18,8,25,15) turns an object at (10,10,10,10) into
        // (20,10,20,10).
        o->SetBounds(left + o->Left() - m_frame.left(), top + o->Top() - m_frame.top(),
                     width + o->Width() - m_frame.width(), height + o->Height() - m_frame.height());
    }
    ApplyFrame(QRect(left, top, width, height));
}

QRect TGHandle::NewFrameBounds(TGrip grip, const QRect& frame, const QPoint& dragStart, const QPoint& to, int gridX,
                               int gridY)
{
    const int dX = to.x() - dragStart.x(), dY = to.y() - dragStart.y();
    const int l = frame.left(), t = frame.top(), w = frame.width(), h = frame.height();
    // Rounds toward zero to a multiple of the grid, because integer division truncates: with grid
    // 8, 21 becomes 16 and -5 becomes 0.
    const auto sx = [gridX](int v) { return gridX * (v / gridX); };
    const auto sy = [gridY](int v) { return gridY * (v / gridY); };
    int nl = l, nt = t, nw = w, nh = h;
    switch (grip) {
    case grMove: nl = sx(l + dX); nt = sy(t + dY); break;
    // Left and top grips move that edge and keep the opposite one fixed, through w + l - nl.
    case grTopLeft: nl = sx(l + dX); nt = sy(t + dY); nw = w + l - nl; nh = h + t - nt; break;
    // Right and bottom grips snap the new size and then subtract 1. With w 15, dX 10 and grid 8,
    // sx(25) is 24, so the width is 23.
    case grTopRight: nt = sy(t + dY); nw = sx(w + dX) - 1; nh = h + t - nt; break;
    case grBottomLeft: nl = sx(l + dX); nw = w + l - nl; nh = sy(h + dY) - 1; break;
    case grBottomRight: nw = sx(w + dX) - 1; nh = sy(h + dY) - 1; break;
    case grTop: nt = sy(t + dY); nh = h + t - nt; break;
    case grLeft: nl = sx(l + dX); nw = w + l - nl; break;
    case grBottom: nh = sy(h + dY) - 1; break;
    case grRight: nw = sx(w + dX) - 1; break;
    }
    return QRect(nl, nt, std::max(nw, kMinFrameSize), std::max(nh, kMinFrameSize));
}

TGrip TGHandle::GripAt(const QPoint& p, int w, int h, int* cursor)
{
    struct Candidate { bool hit; TGrip grip; TCursorKind cursor; };
    const int x = p.x(), y = p.y();
    const double halfW = w / 2.0, halfH = h / 2.0;
    // Later candidates override earlier ones, so on a small frame an edge midpoint wins over a
    // corner. With w 10 and point (3,0), both grTopLeft and grTop hit, and grTop is returned.
    const auto near = [](int a, int b) { return std::abs(a - b) < kCornerReach; };
    const auto nearHalf = [](int a, double half) { return std::fabs(a - half) < kEdgeReach; };
    // Later matches override earlier ones.
    const Candidate candidates[] = {
        {near(x, 0) && near(y, 0), grTopLeft, crSizeNWSE},
        {near(x, w) && near(y, h), grBottomRight, crSizeNWSE},
        {near(x, w) && near(y, 0), grTopRight, crSizeNESW},
        {near(x, 0) && near(y, h), grBottomLeft, crSizeNESW},
        {nearHalf(x, halfW) && near(y, 0), grTop, crSizeNS},
        {nearHalf(x, halfW) && near(y, h), grBottom, crSizeNS},
        {nearHalf(y, halfH) && near(x, 0), grLeft, crSizeWE},
        {nearHalf(y, halfH) && near(x, w), grRight, crSizeWE},
    };
    // With no candidate hit, the result is a move with the hand-grab cursor.
    TGrip grip = grMove;
    int shown = crHandGrab;
    for (const Candidate& c : candidates) {
        if (c.hit) {
            grip = c.grip;
            shown = c.cursor;
        }
    }
    if (cursor)
        *cursor = shown;
    return grip;
}

// ---- Mouse ----

TMouseArgs TGHandle::PanelArgs(const TMouseArgs& frameArgs) const
{
    // Frame coordinates become panel coordinates by adding the frame's top-left.
    TMouseArgs args = frameArgs;
    args.pos += m_frame.topLeft();
    return args;
}

bool TGHandle::OnSelectedObject(const QPoint& panelPoint, TGGraphicControl** hit) const
{
    for (TGGraphicControl* o : Selection()) {
        // The bounds are widened by 2 on each side; the first match in selection order is the one
        // reported.
        if (o->BoundsRect().adjusted(-2, -2, 2, 2).contains(panelPoint)) {
            if (hit)
                *hit = o;
            return true;
        }
    }
    return false;
}

void TGHandle::FocusIfVisible()
{
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

QPoint TGHandle::ClampToPanel(const QPoint& p) const
{
    // Keeps the matching panel point inside 0..panel size. With the frame at left 8 and a panel
    // 100 wide, x is held in -8..92.
    return QPoint(std::clamp(p.x(), -m_frame.left(), m_panel->width() - m_frame.left()),
                  std::clamp(p.y(), -m_frame.top(), m_panel->height() - m_frame.top()));
}

void TGHandle::Forward(const TMouseArgs& frameArgs, bool press)
{
    // The only windowed child of the panel is the frame itself, so what lies below is the panel.
    if (press)
        m_panel->PanelMouseDown(PanelArgs(frameArgs));
    else
        m_panel->PanelMouseUp(PanelArgs(frameArgs));
}

void TGHandle::FrameMouseDown(const TMouseArgs& args)
{
    // This time drives the drag-start delay in FrameMouseMove and the quick-click test in
    // FrameMouseUp.
    m_buttonDownTime = Screen::TickCount();
    const QPoint p = args.pos + m_frame.topLeft();
    TGGraphicControl* hit = nullptr;
    const bool onSelected = OnSelectedObject(p, &hit);
    if (m_panel->Pointing() && args.button == Qt::LeftButton && (onSelected || !m_selection.isEmpty())) {
        // A locked selection never starts a drag, but the panel is still told of the press.
        if (!m_locked) {
            m_dragStart = args.pos;
            m_dragging = true;
            m_panel->SetCapture(TMouseCapture::Handle);
        }
        m_panel->HandleSetMouseDown(args);
        return;
    }
    if (args.button == Qt::RightButton) {
        // The object's own menu appears only for a single selected object under the pointer;
        // otherwise the frame's menu is shown.
        if (onSelected && SelectedCount() == 1)
            hit->ShowContextMenu(args.globalPos);
        else
            m_panel->PopupMenuAt(m_contextMenu, args.globalPos);
        return;
    }
    // Any other press goes to the panel, as if the frame were not there.
    m_panel->SetScreenCursor(crDefault);
    Forward(args, true);
}

void TGHandle::FrameMouseMove(const TMouseArgs& args)
{
    // A double-click cancels any drag on the next move.
    if (m_doubleClick) {
        m_dragging = false;
        m_doubleClick = false;
    }
    if (m_selection.isEmpty()) {
        // An empty frame shows nothing: the pointer is over whatever lies below.
        m_panel->PanelMouseMove(PanelArgs(args));
        return;
    }
    // Outside pointing mode the panel handles the move with a drag cursor.
    if (!m_panel->Pointing()) {
        m_panel->SetScreenCursor(crDrag);
        m_panel->ObjectMouseMove(*this, args);
        return;
    }
    const bool left = args.buttons & Qt::LeftButton;
    if (left && !m_dragging && !m_locked) {
        // A drag begins only once the button has been held past kDragStartMs since a recorded
        // press; after a release the time is 0, so no drag starts. This move shows no feedback.
        if (m_buttonDownTime != 0 && Screen::TickCount() - m_buttonDownTime > kDragStartMs) {
            m_dragStart = args.pos;
            m_dragging = true;
        }
        return;
    }
    // Capture is released once no left button is held.
    if (!left && m_panel->Capture() == TMouseCapture::Handle)
        m_panel->SetCapture(TMouseCapture::None);
    int cursor = crHandGrab;
    TGrip candidate = grMove;
    // Resize grips apply only to a single selection; several objects can only be moved.
    if (SelectedCount() == 1)
        candidate = GripAt(args.pos, m_frame.width(), m_frame.height(), &cursor);
    if (!m_dragging)
        m_panel->SetScreenCursor(TCursorKind(cursor));
    if (m_locked)
        m_panel->SetScreenCursor(crNoDrop);
    // m_grip is fixed while dragging and is re-chosen on every move otherwise.
    if (m_dragging)
        ShowFeedback(NewFrameBounds(m_grip, m_frame, m_dragStart, ClampToPanel(args.pos), m_gridX, m_gridY));
    else
        m_grip = candidate;
}

void TGHandle::FrameMouseUp(const TMouseArgs& args)
{
    // Setting the start to the release point makes `to` equal to it below, so nothing moves.
    if (m_dragging && Screen::TickCount() - m_buttonDownTime < kQuickClickMs)
        m_dragStart = ClampToPanel(args.pos);   // a quick click never moves anything
    m_buttonDownTime = 0;
    // A release with no drag, or with another button, goes to the panel.
    if (!m_dragging || args.button != Qt::LeftButton) {
        if (m_panel->Capture() == TMouseCapture::Handle)
            m_panel->SetCapture(TMouseCapture::None);
        Forward(args, false);
    } else {
        const QPoint to = ClampToPanel(args.pos);
        if (to != m_dragStart) {
            update();
            const QRect bounds = NewFrameBounds(m_grip, m_frame, m_dragStart, to, m_gridX, m_gridY);
            SetFrameBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
        }
        m_dragging = false;
        // m_dragging is already false here, so this only erases the last XOR rectangle.
        ShowFeedback(QRect());
        FocusIfVisible();
        m_panel->SetScreenCursor(crDefault);
        if (m_panel->Capture() == TMouseCapture::Handle)
            m_panel->SetCapture(TMouseCapture::None);
        m_panel->ObjectMouseUp(*this, args);
    }
    update();
}

void TGHandle::FrameDblClick(const TMouseArgs& args)
{
    // Read by the next FrameMouseMove, which then cancels dragging.
    m_doubleClick = true;
    m_panel->ObjectDblClick(*this, args);
}

void TGHandle::FrameMouseLeave()
{
    // Outside pointing mode the pointer shows the drag cursor.
    if (!m_dragging)
        m_panel->SetScreenCursor(m_panel->Pointing() ? crDefault : crDrag);
}

// ---- Drag feedback and nudging ----

void TGHandle::ForgetFeedback()
{
    // Drawing the same XOR rectangle again erases it. The inset (2,2,-3,-3) outlines the objects
    // rather than the frame, turning (8,8,15,15) into (10,10,10,10).
    if (!m_dragFeedback.isNull())
        m_panel->ToggleXorRect(m_dragFeedback.adjusted(2, 2, -3, -3));
    m_dragFeedback = QRect();
}

void TGHandle::ShowFeedback(const QRect& bounds)
{
    // The previous rectangle is erased first; a new one is drawn and remembered only while
    // dragging and for non-null bounds.
    ForgetFeedback();
    if (!m_dragging || bounds.isNull())
        return;
    m_dragFeedback = bounds;
    m_panel->ToggleXorRect(bounds.adjusted(2, 2, -3, -3));
}

void TGHandle::ToggleNudgeRect()
{
    const TRect& r = m_nudgeRect;
    // Turns the edge form into left, top, width and height for the XOR toggle.
    m_panel->ToggleXorRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

void TGHandle::FrameKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The old rectangle is erased before the change and redrawn after it, so exactly one outline
    // stays visible.
    if (m_nudging)
        ToggleNudgeRect();
    if (IsArrow(key) && !m_nudging && !m_selection.isEmpty()) {
        m_nudging = true;
        // The nudge starts from the frame's inner rectangle; frame (8,8,15,15) gives
        // {10,10,20,20}.
        m_nudgeRect = TRect{m_frame.left() + 2, m_frame.top() + 2, m_frame.left() + m_frame.width() - 3,
                            m_frame.top() + m_frame.height() - 3};
    }
    if (m_nudging) {
        TRect& r = m_nudgeRect;
        const int rw = r.Right - r.Left + 1, rh = r.Bottom - r.Top + 1;
        // With Shift and a single selection, the right or bottom edge moves; otherwise the whole
        // rectangle shifts.
        const bool resizing = (modifiers & Qt::ShiftModifier) && SelectedCount() == 1;
        const auto shift = [&r](int dx, int dy) { r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy; };
        switch (key) {
        case Qt::Key_Left:
            // Shrinking stops once the span is 10 or less, and shifting left or up stops at 0.
            if (resizing) { if (rw > 10) r.Right -= 1; }
            else if (r.Left > 0) shift(-1, 0);
            break;
        case Qt::Key_Up:
            if (resizing) { if (rh > 10) r.Bottom -= 1; }
            else if (r.Top > 0) shift(0, -1);
            break;
        case Qt::Key_Right:
            // Growing or shifting right goes on only while span plus Left fits the panel width.
            if (m_panel->width() >= rw + r.Left) { if (resizing) r.Right += 1; else shift(1, 0); }
            break;
        case Qt::Key_Down:
            if (m_panel->height() >= rh + r.Top) { if (resizing) r.Bottom += 1; else shift(0, 1); }
            break;
        default:
            break;
        }
    }
    // Every key also reaches the panel, whether or not a nudge is under way.
    m_panel->PanelKeyDown(key, modifiers);
    if (m_nudging)
        ToggleNudgeRect();
}

void TGHandle::FrameKeyUp()
{
    if (!m_nudging)
        return;
    ToggleNudgeRect();
    m_nudging = false;
    const TRect r = m_nudgeRect;
    // Turns the inner rectangle back into frame bounds, the inverse of the start: {10,10,20,20}
    // gives (8,8,15,15). The objects move only now.
    SetFrameBounds(r.Left - 2, r.Top - 2, r.Right - r.Left + 5, r.Bottom - r.Top + 5);
    update();
    m_panel->update();
}

// ---- Painting and Qt events ----

void TGHandle::PaintGrips(TCanvas& panelCanvas)
{
    for (const TGGraphicControl* o : Selection())
        o->DrawGripsOn(panelCanvas);
}

void TGHandle::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    TCanvas canvas(&painter);
    // The origin is moved by the negated frame top-left, so grips drawn in panel coordinates land
    // at their place inside this widget.
    canvas.SetOrigin(-m_frame.left(), -m_frame.top());
    PaintGrips(canvas);
}

void TGHandle::mousePressEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    // While the panel holds the capture, events go to it in panel coordinates; otherwise the frame
    // handlers take them.
    if (m_panel->Capture() == TMouseCapture::Panel)
        m_panel->PanelMouseDown(PanelArgs(args));
    else
        FrameMouseDown(args);
}

void TGHandle::mouseMoveEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    if (m_panel->Capture() == TMouseCapture::Panel)
        m_panel->PanelMouseMove(PanelArgs(args));
    else
        FrameMouseMove(args);
}

void TGHandle::mouseReleaseEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    if (m_panel->Capture() == TMouseCapture::Panel)
        m_panel->PanelMouseUp(PanelArgs(args));
    else
        FrameMouseUp(args);
}

void TGHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    if (m_panel->Capture() == TMouseCapture::Panel)
        m_panel->PanelDblClick(PanelArgs(args));
    else
        FrameDblClick(args);
}

void TGHandle::keyPressEvent(QKeyEvent* event) { FrameKeyDown(event->key(), event->modifiers()); }

void TGHandle::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are ignored, so a held arrow key commits its nudge once, on the real
    // release.
    if (!event->isAutoRepeat())
        FrameKeyUp();
}

void TGHandle::leaveEvent(QEvent* event)
{
    FrameMouseLeave();
    QWidget::leaveEvent(event);
}
