// TGBasePanel: routing the mouse to objects, the selection frame and the rubber band.
#include "surface/DesignPanel.h"
#include "surface/BackgroundArt.h"
#include "graphics/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/SelectionFrame.h"
#include "surface/ObjectStreamOps.h"
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>
#include "surface/DesignPanelParts.h"

namespace {

// Only the position is shifted, and the button, modifiers and global position are kept. A positive
// offset turns object-local points into panel points, and a negative offset does the reverse.
TMouseArgs Translated(const TMouseArgs& args, const QPoint& offset)
{
    TMouseArgs result = args;
    result.pos += offset;
    return result;
}

// Width and height are taken as Right-Left and Bottom-Top. For example, {10,20,40,60} becomes
// QRect(10,20,30,40), and a band with Right equal to Left is empty.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

} // namespace

// ---- Mouse: objects and the handle set ----

void TGBasePanel::ObjectMouseDown(TGGraphicControl& sender, const TMouseArgs& args)
{
    // The press point is moved from object-local coordinates into panel coordinates, in case it
    // falls through to the empty-space path.
    const TMouseArgs onPanel = Translated(args, sender.BoundsRect().topLeft());
    // In creation mode, or on an unselectable object, the press acts as a press on empty space: it
    // starts a rubber band or opens the panel menu.
    if (!m_pointing || sender.Unselectable()) {
        EmptyMouseDown(onPanel);
        return;
    }
    // With Shift the object is added to the selection. Without Shift it replaces the selection.
    if (!(args.modifiers & Qt::ShiftModifier))
        m_handle->ClearSelection();
    m_handle->SelectObject(&sender);
    m_handle->update();
    // The object's own menu appears only for a right click that leaves exactly this object
    // selected.
    if (m_handle->SelectedCount() == 1 && args.button == Qt::RightButton)
        sender.ShowContextMenu(args.globalPos);
}

// Returns the top-left of the sender in panel coordinates: an object's bounds or the handle's
// frame. Any other sender gives no offset.
static QPoint SenderOffset(const QObject& sender)
{
    if (const auto* object = qobject_cast<const TGGraphicControl*>(&sender))
        return object->BoundsRect().topLeft();
    if (const auto* handle = qobject_cast<const TGHandle*>(&sender))
        return handle->FrameBounds().topLeft();
    return QPoint();
}

void TGBasePanel::ObjectMouseMove(const QObject& sender, const TMouseArgs& args)
{
    // While pointing, moving over any object shows the hand cursor. The move then continues any
    // rubber band, in panel coordinates.
    if (m_pointing)
        SetScreenCursor(crHandPoint);
    EmptyMouseMove(Translated(args, SenderOffset(sender)));
}

void TGBasePanel::ObjectMouseUp(const QObject& sender, const TMouseArgs& args)
{
    EmptyMouseUp(Translated(args, SenderOffset(sender)));
}

void TGBasePanel::ObjectDblClick(const QObject& sender, const TMouseArgs& args)
{
    // From the handle, the point arrives in frame coordinates and is mapped to the panel to find
    // the selected object it falls on, within 2 pixels of the bounds. With more than one object
    // selected nothing happens.
    if (qobject_cast<const TGHandle*>(&sender)) {
        if (m_handle->SelectedCount() > 1)
            return;
        const QPoint p = args.pos + m_handle->FrameBounds().topLeft();
        for (TGGraphicControl* object : m_handle->Selection()) {
            if (!object->BoundsRect().adjusted(-2, -2, 2, 2).contains(p))
                continue;
            // When RunEditCommand returns false, the object's context menu is shown instead.
            if (!object->RunEditCommand())
                object->ShowContextMenu(args.globalPos);
            // Only the first selected object near the point is acted on.
            break;
        }
    } else if (auto* object = qobject_cast<TGGraphicControl*>(const_cast<QObject*>(&sender))) {
        if (!object->RunEditCommand())
            object->ShowContextMenu(args.globalPos);
    }
    // The flag is set in every case, even when no object was under the point.
    m_handle->SetDoubleClickFlag(true);
}

void TGBasePanel::HandleSetMouseDown(const TMouseArgs& frameArgs)
{
    const TMouseArgs onPanel = Translated(frameArgs, m_handle->FrameBounds().topLeft());
    if (!m_pointing) {
        EmptyMouseDown(onPanel);
        return;
    }
    // A press on the frame without Shift does nothing here.
    if (!(frameArgs.modifiers & Qt::ShiftModifier))
        return;
    // Shift+click on a selected object takes it out of the selection.
    QList<TGGraphicControl*> keep = m_handle->Selection();
    m_handle->ClearSelection();
    // Pending events run while the selection is empty, before it is rebuilt.
    QCoreApplication::processEvents();
    // Every kept object whose bounds contain the point is dropped, so all overlapping selected
    // objects under the point leave the selection together.
    keep.removeIf([&](TGGraphicControl* o) { return o->BoundsRect().contains(onPanel.pos); });
    for (TGGraphicControl* object : keep)
        m_handle->SelectObject(object);
}

// ---- Mouse: empty space and the rubber band ----

void TGBasePanel::EmptyMouseDown(const TMouseArgs& args)
{
    // The band starts as a zero-size rectangle at the press point, whatever the button.
    m_rubberBand = TRect{args.pos.x(), args.pos.y(), args.pos.x(), args.pos.y()};
    // Any button other than the left one opens the panel menu and starts no band.
    if (args.button != Qt::LeftButton) {
        PopupMenuAt(m_menu.get(), args.globalPos);
        return;
    }
    m_rubberBandActive = true;
    SetScreenCursor(crHandPoint);
}


void TGBasePanel::EmptyMouseMove(const TMouseArgs& args)
{
    if (!m_rubberBandActive)
        return;
    SetScreenCursor(crHandPoint);
    // The old band area is repainted before the corner moves and the new area after it. Both areas
    // are 1 pixel wider on every side, so the dotted edge is erased and redrawn.
    update(NormalisedBand(m_rubberBand).adjusted(-1, -1, 1, 1));
    m_rubberBand.Right = args.pos.x();
    m_rubberBand.Bottom = args.pos.y();
    update(NormalisedBand(m_rubberBand).adjusted(-1, -1, 1, 1));
}

void TGBasePanel::EmptyMouseUp(const TMouseArgs& args)
{
    if (m_rubberBandActive) {
        update(NormalisedBand(m_rubberBand).adjusted(-1, -1, 1, 1));
        // This is the drag from the band's start to the release point, taken before the band is
        // put in order. It can be negative.
        m_lastDrag = QPoint(args.pos.x() - m_rubberBand.Left, args.pos.y() - m_rubberBand.Top);
        TRect band = m_rubberBand;
        // A band dragged leftward or upward is put in order here. For example, pressing at x 100
        // and releasing at 40 gives Left 40 and Right 100.
        if (band.Right < band.Left) {
            band.Right = band.Left;
            band.Left = args.pos.x();
        }
        if (band.Bottom < band.Top) {
            band.Bottom = band.Top;
            band.Top = args.pos.y();
        }
        m_rubberBand = band;
        m_rubberBandActive = false;
        // In pointing mode the band selects objects. Otherwise it is the rectangle for a new
        // object, and it is also passed to DroppedObjectEvent.
        if (m_pointing) {
            SelectInRectangle(band, args.modifiers & Qt::ShiftModifier);
            m_handle->update();
        } else {
            CreateObject(band);
            if (DroppedObjectEvent)
                DroppedObjectEvent(band);
        }
    }
    // While pointing, every release resets the cursor, whether or not a band was active.
    if (m_pointing)
        SetScreenCursor(crDefault);
}

void TGBasePanel::SelectInRectangle(const TRect& band, bool shift)
{
    // With Shift the current selection is the starting list, and objects under the band toggle in
    // or out of it. Without Shift the list starts empty.
    QList<TGGraphicControl*> list = shift ? m_handle->Selection() : QList<TGGraphicControl*>();
    m_handle->ClearSelection();
    const QRect r = ToQRect(band);   // an empty band overlaps nothing
    // The objects are walked from the topmost down, so the newly added objects are selected front
    // to back.
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
        TGGraphicControl* object = *it;
        if (!r.intersects(object->BoundsRect()))
            continue;
        if (shift && list.contains(object))
            list.removeOne(object);
        else
            list.append(object);
    }
    for (TGGraphicControl* object : list)
        m_handle->SelectObject(object);
}

// ---- Mouse routing ----

void TGBasePanel::PanelMouseDown(const TMouseArgs& args)
{
    // The panel keeps the mouse until the release, so moves and the release go to the pressed
    // object even after the pointer leaves it.
    m_capture = TMouseCapture::Panel;
    m_pressTarget = ObjectAt(args.pos);
    if (m_pressTarget)
        m_pressTarget->MouseDown(Translated(args, -m_pressTarget->BoundsRect().topLeft()));
    else
        EmptyMouseDown(args);
}

// MouseLeave goes to the old object before MouseEnter goes to the new one. Nothing is called while
// the pointer stays over the same object or over empty space.
void TGBasePanel::UpdateHover(const QPoint& p)
{
    TGGraphicControl* object = ObjectAt(p);
    if (object == m_hoverObject)
        return;
    if (m_hoverObject)
        m_hoverObject->MouseLeave();
    m_hoverObject = object;
    if (object)
        object->MouseEnter();
}

void TGBasePanel::PanelMouseMove(const TMouseArgs& args)
{
    TGGraphicControl* target = nullptr;
    // During a press, moves go to the pressed object and hover is not updated.
    if (m_capture == TMouseCapture::Panel) {
        target = m_pressTarget;
    } else {
        UpdateHover(args.pos);
        target = m_hoverObject;
    }
    if (target)
        target->MouseMove(Translated(args, -target->BoundsRect().topLeft()));
    else
        EmptyMouseMove(args);
}

void TGBasePanel::PanelMouseUp(const TMouseArgs& args)
{
    // Without panel capture, the release goes to whichever object is under the point.
    TGGraphicControl* target = m_capture == TMouseCapture::Panel ? m_pressTarget.data() : ObjectAt(args.pos);
    if (m_capture == TMouseCapture::Panel)
        m_capture = TMouseCapture::None;
    m_pressTarget = nullptr;
    if (target)
        target->MouseUp(Translated(args, -target->BoundsRect().topLeft()));
    else
        EmptyMouseUp(args);
}

void TGBasePanel::PanelDblClick(const TMouseArgs& args)
{
    // A double click goes only to the topmost visible object under the point. On empty space it is
    // ignored.
    if (TGGraphicControl* object = ObjectAt(args.pos))
        object->DblClick(Translated(args, -object->BoundsRect().topLeft()));
}

void TGBasePanel::mousePressEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    // While the handle holds the capture, each event goes to the frame in frame coordinates.
    if (m_capture == TMouseCapture::Handle)
        m_handle->FrameMouseDown(Translated(args, -m_handle->FrameBounds().topLeft()));
    else
        PanelMouseDown(args);
}

void TGBasePanel::mouseMoveEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    if (m_capture == TMouseCapture::Handle)
        m_handle->FrameMouseMove(Translated(args, -m_handle->FrameBounds().topLeft()));
    else
        PanelMouseMove(args);
}

void TGBasePanel::mouseReleaseEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    if (m_capture == TMouseCapture::Handle)
        m_handle->FrameMouseUp(Translated(args, -m_handle->FrameBounds().topLeft()));
    else
        PanelMouseUp(args);
    if (event->buttons() == Qt::NoButton && m_capture == TMouseCapture::Panel)
        m_capture = TMouseCapture::None;
}

void TGBasePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    if (m_capture == TMouseCapture::Handle)
        m_handle->FrameDblClick(Translated(args, -m_handle->FrameBounds().topLeft()));
    else
        PanelDblClick(args);
}

void TGBasePanel::leaveEvent(QEvent* event)
{
    // The hover object is cleared when the pointer leaves the panel, so the next entry sends
    // MouseEnter again.
    if (m_hoverObject) {
        m_hoverObject->MouseLeave();
        m_hoverObject = nullptr;
    }
    QWidget::leaveEvent(event);
}

// The panel and the handle get the same cursor, so it does not change when the pointer crosses
// onto the frame.
void TGBasePanel::SetScreenCursor(TCursorKind kind)
{
    m_screenCursor = kind;
    const QCursor cursor = CursorFor(kind);
    setCursor(cursor);
    m_handle->setCursor(cursor);
}
