// TGBasePanel: the design surface holding the card objects, their z-order, the selection, the rubber band and the card area.
#include "surface/Gbasepnl.h"
#include "surface/BackgroundArt.h"
#include "graphics/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/GHandle.h"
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

namespace {

// Card area layers.
constexpr TColor kGroundColor = clWhite;
constexpr TColor kGridColor = RGBColor(0, 128, 0);
constexpr int kRoundCorner = 24;                 // corner ellipse of the round card shape
// Grid patterns: a 0 bit is a dot (rows from the top, bit 7 = column 0).
constexpr std::array<quint8, 8> kGrid4x4{0xFF, 0xFF, 0xDD, 0xFF, 0xFF, 0xFF, 0xDD, 0xFF};
constexpr std::array<quint8, 8> kGrid8x8{0xFF, 0xFF, 0xDF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

constexpr quint32 kPasteRepeatMs = 1000;         // a second paste within this time is ignored
constexpr int kOutsideMargin = 10;               // RemoveOutsideObjects keeps objects this far inside
// Both names are joined to the program folder in the constructor, and both files are removed in
// the destructor.
const QString kClipboardName = QStringLiteral("Clipbrd.tmp");
const QString kScratchName = QStringLiteral("TempFile.tmp");

// Only the position is shifted. A positive offset maps local points to panel points, and a
// negative offset maps them back.
TMouseArgs Translated(const TMouseArgs& args, const QPoint& offset)
{
    TMouseArgs result = args;
    result.pos += offset;
    return result;
}

// Width and height are Right-Left and Bottom-Top, so {10,20,40,60} becomes QRect(10,20,30,40).
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Runs a command of the menu or the keys; a stream failure is told to the user.
template <class F>
void RunCommand(QWidget* parent, F command)
{
    // Only EStreamError is caught. Any other exception leaves the command, and what had already
    // been changed stays changed.
    try {
        command();
    } catch (const EStreamError& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Error"), parent);
    }
}

} // namespace

TGBasePanel::TGBasePanel(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers moves with no button held, which drives the hover enter and leave
    // calls.
    setMouseTracking(true);
    // Strong focus lets the panel receive the arrow keys and the clipboard shortcuts.
    setFocusPolicy(Qt::StrongFocus);
    // PaintCard covers the whole panel with its image, so Qt does not need to erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The handle is a child widget of the panel and is destroyed with it.
    m_handle = new TGHandle(this);
    m_handle->SetSnap(false);
    // The clipboard file name is fixed inside the program folder, so every panel of the program
    // uses the same file.
    m_clipboardFile = ProgramFolder::Path() + kClipboardName;
    m_scratchFile = ProgramFolder::Path() + kScratchName;
    // The menu must exist before its pointer is handed to the handle.
    BuildContextMenu();
    m_handle->SetContextMenu(m_menu.get());
}

TGBasePanel::~TGBasePanel()
{
    // Objects belong to the owner and may outlive the panel: they only lose it as their parent.
    const QList<TGGraphicControl*> objects = m_objects;
    // The selection is cleared before the objects lose their panel.
    m_handle->ClearSelection();
    for (TGGraphicControl* object : objects)
        object->SetParentPanel(nullptr);
    // The clipboard contents do not outlive the panel.
    QFile::remove(m_clipboardFile);
    QFile::remove(m_scratchFile);
}

// ---- Properties ----

void TGBasePanel::SetDrawOutline(bool drawOutline)
{
    // An unchanged value does nothing, not even a repaint.
    if (drawOutline == m_drawOutline)
        return;
    m_drawOutline = drawOutline;
    update();
}

void TGBasePanel::SetShape(TLabelShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void TGBasePanel::ApplyGridToHandle()
{
    // The step in pixels is 4 for gs4x4 and 8 for any other size.
    const int step = m_gridSize == gs4x4 ? 4 : 8;
    m_handle->SetGridX(step);
    m_handle->SetGridY(step);
}

void TGBasePanel::SetGridSize(TGridSize gridSize)
{
    if (gridSize == m_gridSize)
        return;
    m_gridSize = gridSize;
    // The handle gets the new step whether or not snapping is on.
    ApplyGridToHandle();
    update();
}

void TGBasePanel::SetShowGrid(bool showGrid)
{
    if (showGrid == m_showGrid)
        return;
    m_showGrid = showGrid;
    update();
}

// The grid step is pushed to the handle only when snapping is turned on. Turning snapping off only
// clears the handle's flag.
void TGBasePanel::SetSnapToGrid(bool snap)
{
    if (snap == m_snapToGrid)
        return;
    m_snapToGrid = snap;
    m_handle->SetSnap(snap);
    if (snap)
        ApplyGridToHandle();
}

// This setter does not compare with the current value, so resuming always asks for a full repaint.
void TGBasePanel::SetPaintingSuspended(bool suspended)
{
    m_paintingSuspended = suspended;
    if (!suspended)
        update();
}

void TGBasePanel::SetZoom(float x)
{
    if (x == m_zoomFactor)
        return;
    // While m_zooming is set, DesignChanged emits nothing, so resizing and rescaling are not
    // reported as edits.
    m_zooming = true;
    // A zero factor is replaced by 1 so that the ratio below has a nonzero divisor.
    if (m_zoomFactor * 10 == 0)
        m_zoomFactor = 1.0f;
    // The panel is resized by the ratio of the new zoom to the old. For example, going from 1.5 to
    // 2 with width 300 gives f of about 1.3333, and a new width of about 400.
    const float f = x / m_zoomFactor;
    resize(RoundHalfEven(float(width()) * f), RoundHalfEven(float(height()) * f));
    // The new factor is stored after the resize and then passed to every object.
    m_zoomFactor = x;
    for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects))
        object->SetZoomFactor(x);
    // The resize and repaint events are handled while m_zooming is still set, so any change they
    // cause is not reported.
    QCoreApplication::processEvents();
    m_zooming = false;
}

// ---- Objects and z-order ----

QObject* TGBasePanel::ObjectOwner() { return parent() ? parent() : this; }

void TGBasePanel::AddObject(TGGraphicControl* object)
{
    // Null pointers and objects already listed are ignored, so each object appears at most once in
    // the z-order.
    if (!object || m_objects.contains(object))
        return;
    // The end of m_objects is the top of the z-order.
    m_objects.append(object);
    update(object->BoundsRect());
}

void TGBasePanel::RemoveObject(TGGraphicControl* object)
{
    // The object is deselected and forgotten as the hover and press target, so later mouse events
    // cannot reach it.
    m_handle->DeselectObject(object);
    // The repaint uses the same 3-pixel margin that PaintObjects uses when testing the dirty area.
    if (m_objects.removeOne(object))
        update(object->BoundsRect().adjusted(-3, -3, 3, 3));
    if (m_hoverObject == object)
        m_hoverObject = nullptr;
    if (m_pressTarget == object)
        m_pressTarget = nullptr;
}

// Walks from the topmost object down. The first visible object whose HitTest accepts the point,
// given relative to its top-left, is returned.
TGGraphicControl* TGBasePanel::ObjectAt(const QPoint& p) const
{
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
        TGGraphicControl* object = *it;
        if (object->Visible() && object->HitTest(p.x() - object->Left(), p.y() - object->Top()))
            return object;
    }
    return nullptr;
}

void TGBasePanel::BringToFront(TGGraphicControl* object)
{
    // An object that is not on the panel is ignored.
    if (!m_objects.removeOne(object))
        return;
    m_objects.append(object);
    // The handle widget is also raised among the panel's child widgets.
    m_handle->raise();
    update(object->BoundsRect().adjusted(-3, -3, 3, 3));
}

void TGBasePanel::SendToBack(TGGraphicControl* object)
{
    if (!m_objects.removeOne(object))
        return;
    // The object moves to the bottom of the z-order, and the selection is left as it is.
    m_objects.prepend(object);
    update(object->BoundsRect().adjusted(-3, -3, 3, 3));
}

void TGBasePanel::FreeObject(TGGraphicControl* object)
{
    // Detached at once (no longer on the panel nor a component of the owner, so its name is free);
    // destroyed once control is back in the event loop, since a command of its own menu may be running.
    m_handle->DeselectObject(object);
    // The object is detached from the panel first and then from its QObject owner.
    object->SetParentPanel(nullptr);
    object->setParent(nullptr);
    object->deleteLater();
}

// ---- Whole-card operations ----

void TGBasePanel::SaveToFile(const QString& fileName)
{
    IObjectStreamOps* stream = ObjectStream::Get();
    if (!stream)
        return;
    // Stored coordinates are those at zoom 1; the user's zoom comes back whatever happens.
    struct ZoomBack {
        TGBasePanel& panel;
        float zoom;
        ~ZoomBack() { panel.SetZoom(zoom); }
    } zoomBack{*this, m_zoomFactor};
    // The objects are brought to zoom 1 before saving. SetZoom suppresses the change signal
    // meanwhile.
    SetZoom(1.0f);
    stream->SaveAll(*this, fileName);
}

void TGBasePanel::LoadFromFile(const QString& fileName)
{
    IObjectStreamOps* stream = ObjectStream::Get();
    // If the file is missing or there is no stream, nothing loads and no error is raised.
    if (!stream || !QFile::exists(fileName))
        return;
    stream->LoadObjects(*this, fileName);
    // After loading, every object gets the panel's mouse handlers and the current zoom factor.
    WireAllObjects();
}

void TGBasePanel::ClearAll()
{
    m_handle->ClearSelection();
    // The objects are freed by index, from the topmost down.
    for (auto it = m_objects.size(); it > 0; --it)
        FreeObject(m_objects[it - 1]);
}

void TGBasePanel::RemoveOutsideObjects()
{
    m_handle->ClearSelection();
    const int w = width(), h = height();
    for (auto i = m_objects.size(); i > 0; --i) {
        TGGraphicControl* o = m_objects[i - 1];
        // An object is removed if its top or left is past the bottom or right edge less 10 pixels,
        // or if its width or height is below 1. For example, with height 200 a top of 195 is over
        // 190, so that object is removed.
        if (o->Top() > h - kOutsideMargin || o->Left() > w - kOutsideMargin || o->Width() < 1 || o->Height() < 1)
            FreeObject(o);
    }
}

void TGBasePanel::SetPrinting(bool printing)
{
    m_printing = printing;
    // Each object drops its print recording whether printing starts or stops.
    for (TGGraphicControl* object : std::as_const(m_objects))
        object->DropPrintRecording();
}

void TGBasePanel::PrintObjects(TBaseReport& report, double x, double y)
{
    // The objects print from bottom to top, each at offset x, y.
    for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects))
        object->PrintTo(report, x, y);
}

void TGBasePanel::LoadColorPicture(const QString& fileName)
{
    // Background art is optional decoration: a file that cannot be read leaves the card as it was.
    LoadBackgroundArt(fileName, m_verticalCard, m_colorPicture);
    // The card is repainted whether or not the art could be read.
    update();
}

void TGBasePanel::ClearColorPicture()
{
    m_colorPicture.Clear();
    update();
}

// ---- Creating objects ----

void TGBasePanel::CreateObject(const TRect& r) { Q_UNUSED(r); }

void TGBasePanel::PlaceObject(TGGraphicControl* object, const TRect& r)
{
    if (!object)
        return;
    // The object stays hidden while it is set up, so it never shows half-configured.
    object->Hide();
    object->SetParentPanel(this);
    // UniqueName returns an empty name when Special1 to Special1000 are all taken.
    object->SetName(UniqueName(QStringLiteral("Special")));
    object->SetTop(r.Top);
    object->SetLeft(r.Left);
    object->SetWidth(r.Right - r.Left);
    object->SetHeight(r.Bottom - r.Top);
    // The minimum size is 10 by 15. For example, a click without a drag gives a zero-size band and
    // a 10×15 object.
    if (object->Width() < 10)
        object->SetWidth(10);
    if (object->Height() < 15)
        object->SetHeight(15);
    WireObject(object);
    // The object is told the current zoom before it is shown.
    object->StoreZoomFactor(m_zoomFactor);
    object->Show();
    // The change is signalled after the object is visible on the card.
    DesignChanged();
    QCoreApplication::processEvents();
}

QString TGBasePanel::UniqueName(const QString& prefix)
{
    const QObject* owner = ObjectOwner();
    // The first name not already used among the owner's direct children is returned. For example,
    // with Special1 and Special2 taken the result is Special3.
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!owner->findChild<QObject*>(candidate, Qt::FindDirectChildrenOnly))
            return candidate;
    }
    return QString();
}

void TGBasePanel::WireObject(TGGraphicControl* object)
{
    if (!object)
        return;
    // Each mouse callback of the object is routed to the panel with the object as sender. Calling
    // this again replaces the earlier handlers.
    object->OnMouseDown = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectMouseDown(sender, a); };
    object->OnMouseMove = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectMouseMove(sender, a); };
    object->OnMouseUp = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectMouseUp(sender, a); };
    object->OnDblClick = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectDblClick(sender, a); };
}

void TGBasePanel::WireAllObjects()
{
    // Every object on the panel is rewired, the old ones as well as the new ones.
    for (TGGraphicControl* object : m_objects) {
        WireObject(object);
        object->StoreZoomFactor(m_zoomFactor);
    }
}

void TGBasePanel::DesignChanged()
{
    // Every edit notification passes through here and is suppressed while the zoom changes.
    if (!m_zooming)
        emit LabelChangedEvent(this);
}

void TGBasePanel::PostRefit()
{
    // Each call queues its own refit, which runs once control is back in the event loop, and is
    // counted in m_refitRequests.
    ++m_refitRequests;
    QMetaObject::invokeMethod(this, [this] { m_handle->RefitFrame(); }, Qt::QueuedConnection);
}

// ---- Mouse: objects and the handle set ----

void TGBasePanel::ObjectMouseDown(TGGraphicControl& sender, const TMouseArgs& args)
{
    const TMouseArgs onPanel = Translated(args, sender.BoundsRect().topLeft());
    // In creation mode, or on an unselectable object, the press acts as on empty space and starts
    // a band or opens the panel menu.
    if (!m_pointing || sender.Unselectable()) {
        EmptyMouseDown(onPanel);
        return;
    }
    // Shift adds the object to the selection. Without Shift it replaces the selection.
    if (!(args.modifiers & Qt::ShiftModifier))
        m_handle->ClearSelection();
    m_handle->SelectObject(&sender);
    m_handle->update();
    // The object's menu opens only for a right click that leaves exactly this object selected.
    if (m_handle->SelectedCount() == 1 && args.button == Qt::RightButton)
        sender.ShowContextMenu(args.globalPos);
}

// Returns the sender's top-left in panel coordinates. A sender of an unknown kind gives no offset.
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
    // While pointing, moving over any object shows the hand cursor, and the move continues any
    // rubber band.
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
    // The point is mapped from frame to panel coordinates, and the first selected object within 2
    // pixels of it is acted on. With more than one object selected nothing happens.
    if (qobject_cast<const TGHandle*>(&sender)) {
        if (m_handle->SelectedCount() > 1)
            return;
        const QPoint p = args.pos + m_handle->FrameBounds().topLeft();
        for (TGGraphicControl* object : m_handle->Selection()) {
            if (!object->BoundsRect().adjusted(-2, -2, 2, 2).contains(p))
                continue;
            // When set, DoubleClickEditAction runs instead of the menu.
            if (object->DoubleClickEditAction)
                object->DoubleClickEditAction();
            else
                object->ShowContextMenu(args.globalPos);
            break;
        }
    } else if (auto* object = qobject_cast<TGGraphicControl*>(const_cast<QObject*>(&sender))) {
        // A double click sent by the object itself always shows its menu.
        object->ShowContextMenu(args.globalPos);
    }
    // The flag is set in every case.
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
    QCoreApplication::processEvents();
    // Every kept object under the point leaves the selection, including ones that overlap.
    keep.removeIf([&](TGGraphicControl* o) { return o->BoundsRect().contains(onPanel.pos); });
    for (TGGraphicControl* object : keep)
        m_handle->SelectObject(object);
}

// ---- Mouse: empty space and the rubber band ----

void TGBasePanel::EmptyMouseDown(const TMouseArgs& args)
{
    // The band starts as a zero-size rectangle at the press point, whatever the button.
    m_rubberBand = TRect{args.pos.x(), args.pos.y(), args.pos.x(), args.pos.y()};
    // Any button other than the left one opens the panel menu instead of starting a band.
    if (args.button != Qt::LeftButton) {
        PopupMenuAt(m_menu.get(), args.globalPos);
        return;
    }
    m_rubberBandActive = true;
    SetScreenCursor(crHandPoint);
}

// Puts the band's corners in order. For example, a drag from (100,50) to (40,80) gives corners
// (40,50) and (100,80).
static QRect NormalisedBand(const TRect& band)
{
    return QRect(QPoint(std::min(band.Left, band.Right), std::min(band.Top, band.Bottom)),
                 QPoint(std::max(band.Left, band.Right), std::max(band.Top, band.Bottom)));
}

void TGBasePanel::EmptyMouseMove(const TMouseArgs& args)
{
    if (!m_rubberBandActive)
        return;
    SetScreenCursor(crHandPoint);
    // The old and new band areas are each repainted 1 pixel wider, so the dotted edge is erased
    // and redrawn.
    update(NormalisedBand(m_rubberBand).adjusted(-1, -1, 1, 1));
    m_rubberBand.Right = args.pos.x();
    m_rubberBand.Bottom = args.pos.y();
    update(NormalisedBand(m_rubberBand).adjusted(-1, -1, 1, 1));
}

void TGBasePanel::EmptyMouseUp(const TMouseArgs& args)
{
    if (m_rubberBandActive) {
        update(NormalisedBand(m_rubberBand).adjusted(-1, -1, 1, 1));
        TRect band = m_rubberBand;
        // A band dragged leftward or upward is put in order. For example, a press at x 100 and a
        // release at 40 give Left 40 and Right 100.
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
        // While pointing the band selects. Otherwise it becomes the rectangle for a new object and
        // is passed to DroppedObjectEvent.
        if (m_pointing) {
            SelectInRectangle(band, args.modifiers & Qt::ShiftModifier);
            m_handle->update();
        } else {
            CreateObject(band);
            if (DroppedObjectEvent)
                DroppedObjectEvent(band);
        }
    }
    // While pointing, every release resets the cursor.
    if (m_pointing)
        SetScreenCursor(crDefault);
}

void TGBasePanel::SelectInRectangle(const TRect& band, bool shift)
{
    // With Shift, objects under the band toggle in or out of the current selection. Without Shift
    // only the objects under the band are selected.
    QList<TGGraphicControl*> list = shift ? m_handle->Selection() : QList<TGGraphicControl*>();
    m_handle->ClearSelection();
    const QRect r = ToQRect(band);   // an empty band overlaps nothing
    // The objects are walked from the topmost down.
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
    // object.
    m_capture = TMouseCapture::Panel;
    m_pressTarget = ObjectAt(args.pos);
    if (m_pressTarget)
        m_pressTarget->MouseDown(Translated(args, -m_pressTarget->BoundsRect().topLeft()));
    else
        EmptyMouseDown(args);
}

void TGBasePanel::UpdateHover(const QPoint& p)
{
    // MouseLeave goes to the old object before MouseEnter goes to the new one. Nothing happens
    // while the pointer stays over the same object.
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
    // During a press, moves go to the pressed object and hover is left unchanged.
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
    // Without panel capture, the release goes to the object under the point.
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
    // Only the topmost visible object under the point gets the double click.
    if (TGGraphicControl* object = ObjectAt(args.pos))
        object->DblClick(Translated(args, -object->BoundsRect().topLeft()));
}

void TGBasePanel::mousePressEvent(QMouseEvent* event)
{
    const TMouseArgs args = TMouseArgs::From(event);
    // While the handle holds the capture, events go to the frame in frame coordinates.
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
    if (m_hoverObject) {
        // The hover object is cleared so the next entry sends MouseEnter again.
        m_hoverObject->MouseLeave();
        m_hoverObject = nullptr;
    }
    QWidget::leaveEvent(event);
}

void TGBasePanel::SetScreenCursor(TCursorKind kind)
{
    m_screenCursor = kind;
    const QCursor cursor = CursorFor(kind);
    // The panel and the handle share one cursor, so it stays the same across the frame.
    setCursor(cursor);
    m_handle->setCursor(cursor);
}

// ---- Keyboard ----

bool TGBasePanel::PanelKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers held with Control do not matter.
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Copy, paste and cut run inside RunCommand so that stream failures become a message. Delete
    // runs directly.
    if (ctrl && key == Qt::Key_C)
        RunCommand(this, [this] { CopySelection(); });
    else if (ctrl && key == Qt::Key_V)
        RunCommand(this, [this] { PasteSelection(); });
    else if (ctrl && key == Qt::Key_X)
        RunCommand(this, [this] { CutSelection(); });
    else if (!ctrl && key == Qt::Key_Delete)
        DeleteSelection();
    else
        return false;
    return true;
}

void TGBasePanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrow keys go to the handle only when something is selected.
    if (arrow && m_handle->SelectedCount() > 0)
        m_handle->FrameKeyDown(key, event->modifiers());
    else if (!PanelKeyDown(key, event->modifiers()))
        QWidget::keyPressEvent(event);
}

void TGBasePanel::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeated releases are ignored, so only the real release ends the nudge.
    if (m_handle->Nudging() && !event->isAutoRepeat())
        m_handle->FrameKeyUp();
    else
        QWidget::keyReleaseEvent(event);
}

// ---- Clipboard ----

void TGBasePanel::CopySelection()
{
    IObjectStreamOps* stream = ObjectStream::Get();
    // With no stream or no selection, the clipboard file is left as it was.
    if (stream && m_handle->SelectedCount() > 0)
        stream->SaveSelection(*this, m_clipboardFile);
}

void TGBasePanel::CutSelection()
{
    // Without the stream nothing could be kept, so nothing is removed either.
    if (!ObjectStream::Get())
        return;
    // The copy must come before DeleteSelection empties the selection.
    CopySelection();
    DeleteSelection();
}

void TGBasePanel::DeleteSelection()
{
    // A snapshot is walked because deselecting changes the handle's list. One change signal is
    // sent per object.
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    for (auto i = selection.size(); i > 0; --i) {
        TGGraphicControl* object = selection[i - 1];
        m_handle->DeselectObject(object);
        FreeObject(object);
        DesignChanged();
    }
}

void TGBasePanel::PasteSelection()
{
    const quint32 now = Screen::TickCount();
    // A zero value means no paste has happened yet. Because the subtraction is unsigned, a wrap of
    // the tick counter still gives the right gap.
    if (m_lastPasteTime != 0 && now - m_lastPasteTime < kPasteRepeatMs)
        return;
    IObjectStreamOps* stream = ObjectStream::Get();
    if (stream && QFile::exists(m_clipboardFile))
        stream->Paste(*this, m_clipboardFile);
    // Every object, old and new, is rewired and given the zoom factor. If Paste throws, neither
    // this nor the time stamp runs.
    WireAllObjects();
    DesignChanged();
    QCoreApplication::processEvents();
    m_lastPasteTime = Screen::TickCount();
}

void TGBasePanel::CopyObject(TGGraphicControl& object)
{
    if (m_handle->IsSelected(&object)) {
        // A selected object is copied together with the whole selection.
        CopySelection();
    } else if (IObjectStreamOps* stream = ObjectStream::Get()) {
        stream->SaveObject(object, m_clipboardFile);
    }
}

void TGBasePanel::CutObject(TGGraphicControl& object)
{
    // A selected object is cut together with the whole selection.
    if (m_handle->IsSelected(&object)) {
        CutSelection();
        return;
    }
    IObjectStreamOps* stream = ObjectStream::Get();
    if (!stream)
        return;
    // The object is not selected, so DeleteObject frees only this object.
    stream->SaveObject(object, m_clipboardFile);
    DeleteObject(object);
}

void TGBasePanel::DeleteObject(TGGraphicControl& object)
{
    if (m_handle->IsSelected(&object)) {
        DeleteSelection();
        return;
    }
    // The change is signalled while the object is still on the card.
    DesignChanged();
    FreeObject(&object);
}

// ---- Context menu ----

QAction* TGBasePanel::AddItem(const QString& caption, void (TGBasePanel::*handler)())
{
    QAction* item = m_menu->addAction(caption);
    // Each item runs its handler inside RunCommand, which turns a stream failure into a message.
    connect(item, &QAction::triggered, this, [this, handler] { RunCommand(this, [this, handler] { (this->*handler)(); }); });
    return item;
}

void TGBasePanel::BuildContextMenu()
{
    m_menu = std::make_unique<QMenu>();
    // Item states are recomputed just before each opening.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TGBasePanel::RefreshContextMenu);
    // RefreshContextMenu identifies the items by these exact captions.
    AddItem(QStringLiteral("Bring To Front"), &TGBasePanel::BringToFrontClick);
    AddItem(QStringLiteral("Send To Back"), &TGBasePanel::SendToBackClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Cut"), &TGBasePanel::CutSelection);
    AddItem(QStringLiteral("Copy"), &TGBasePanel::CopySelection);
    AddItem(QStringLiteral("Paste"), &TGBasePanel::PasteSelection);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Delete"), &TGBasePanel::DeleteSelection);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Align Left"), &TGBasePanel::AlignLeftClick);
    AddItem(QStringLiteral("Align Right"), &TGBasePanel::AlignRightClick);
    AddItem(QStringLiteral("Align Tops"), &TGBasePanel::AlignTopsClick);
    AddItem(QStringLiteral("Align Bottoms"), &TGBasePanel::AlignBottomsClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Center Vertically"), &TGBasePanel::CenterVerticallyClick);
    AddItem(QStringLiteral("Center Horizontally"), &TGBasePanel::CenterHorizontallyClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Lock All"), &TGBasePanel::LockAllClick);
    AddItem(QStringLiteral("Unlock All"), &TGBasePanel::UnlockAllClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Mark All Selectable"), &TGBasePanel::MarkAllSelectableClick);
    AddItem(QStringLiteral("Mark All Unselectable"), &TGBasePanel::MarkAllUnselectableClick);
    AddItem(QStringLiteral("Select All"), &TGBasePanel::SelectAllClick);
    m_menu->addSeparator();
    AddItem(QStringLiteral("Font"), &TGBasePanel::FontClick);
}

void TGBasePanel::RefreshContextMenu()
{
    const bool selected = m_handle->SelectedCount() > 0;
    const bool stream = ObjectStream::Get() != nullptr;
    for (QAction* item : m_menu->actions()) {
        const QString caption = item->text();
        // Paste needs the stream and the clipboard file. Cut and Copy need a selection and the
        // stream. Lock All and Unlock All need objects on the card. The Mark All items and Select
        // All are always enabled, and the rest need a selection.
        if (caption == QLatin1String("Paste"))
            item->setEnabled(stream && QFile::exists(m_clipboardFile));
        else if (caption == QLatin1String("Cut") || caption == QLatin1String("Copy"))
            item->setEnabled(selected && stream);
        else if (caption == QLatin1String("Lock All") || caption == QLatin1String("Unlock All"))
            item->setEnabled(!m_objects.isEmpty());
        else if (caption.startsWith(QLatin1String("Mark All")) || caption == QLatin1String("Select All"))
            item->setEnabled(true);
        else if (!item->isSeparator())
            item->setEnabled(selected);
    }
}

void TGBasePanel::PopupMenuAt(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    m_lastPopup = menu;
    // With a hook installed, aboutToShow is emitted by hand so the items are refreshed, and the
    // hook shows the menu.
    if (PopupHook) {
        emit menu->aboutToShow();
        PopupHook(menu, globalPos);
    } else {
        menu->popup(globalPos);
    }
}

void TGBasePanel::BringToFrontClick()
{
    if (m_handle->SelectedCount() == 0)
        return;
    m_handle->BringSelectionToFront();
    DesignChanged();
}

void TGBasePanel::SendToBackClick()
{
    if (m_handle->SelectedCount() == 0)
        return;
    m_handle->SendSelectionToBack();
    // The selection is cleared after Send To Back, unlike Bring To Front.
    m_handle->ClearSelection();
    DesignChanged();
}

void TGBasePanel::AfterAlign() { update(); }

void TGBasePanel::AlignLeftClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The minimum starts at the panel width. For example, lefts of 30 and 12 give 12 for both
    // objects.
    int m = width();
    for (TGGraphicControl* o : selection)
        m = std::min(m, o->Left());
    for (TGGraphicControl* o : selection)
        o->SetLeft(m);
    AfterAlign();
}

void TGBasePanel::AlignRightClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The maximum right edge starts at 0. For example, spans 10..40 and 20..90 move the first
    // object to left 60.
    int m = 0;
    for (TGGraphicControl* o : selection)
        m = std::max(m, o->Left() + o->Width());
    for (TGGraphicControl* o : selection)
        o->SetLeft(m - o->Width());
    AfterAlign();
}

void TGBasePanel::AlignTopsClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The minimum starts at the panel height, and all tops move to the smallest one.
    int m = height();
    for (TGGraphicControl* o : selection)
        m = std::min(m, o->Top());
    for (TGGraphicControl* o : selection)
        o->SetTop(m);
    AfterAlign();
}

void TGBasePanel::AlignBottomsClick()
{
    const QList<TGGraphicControl*> selection = m_handle->Selection();
    if (!selection.isEmpty())
        DesignChanged();
    // The maximum bottom edge starts at 0, and each object moves up or down so that its bottom
    // meets it.
    int m = 0;
    for (TGGraphicControl* o : selection)
        m = std::max(m, o->Top() + o->Height());
    for (TGGraphicControl* o : selection)
        o->SetTop(m - o->Height());
    AfterAlign();
}

void TGBasePanel::CenterVerticallyClick()
{
    for (TGGraphicControl* o : m_handle->Selection())
        o->CenterVerticallyClick();
    update();
}

void TGBasePanel::CenterHorizontallyClick()
{
    for (TGGraphicControl* o : m_handle->Selection())
        o->CenterHorizontallyClick();
    update();
}

void TGBasePanel::LockAllClick()
{
    // Only objects whose lock state differs have the setter called.
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        if (!o->Locked())
            o->SetLocked(true);
}

void TGBasePanel::UnlockAllClick()
{
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        if (o->Locked())
            o->SetLocked(false);
}

void TGBasePanel::MarkAllSelectableClick()
{
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        o->SetUnselectable(false);
}

void TGBasePanel::MarkAllUnselectableClick()
{
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        o->SetUnselectable(true);
}

void TGBasePanel::SelectAllClick()
{
    // Unselectable objects are selected as well.
    m_handle->ClearSelection();
    for (TGGraphicControl* o : QList<TGGraphicControl*>(m_objects))
        m_handle->SelectObject(o);
}

void TGBasePanel::FontClick()
{
    if (m_handle->SelectedCount() == 0)
        return;
    // The dialog starts from the panel's font, and the result is applied to a copy, so m_font
    // keeps its value.
    const std::optional<FontChoice> chosen = Dialogs::Get().ChooseFont(this, ToFontChoice(m_font));
    if (!chosen)
        return;
    TFont font(m_font);
    ApplyFontChoice(font, *chosen);
    for (TGGraphicControl* o : m_handle->Selection())
        o->ApplyFont(font);
    update();
}

// ---- Painting ----

void TGBasePanel::ToggleXorRect(const QRect& r)
{
    // Adding a rectangle already in the list removes it, as a second XOR draw would.
    if (!m_xorRects.removeOne(r))
        m_xorRects.append(r);
    update(r.adjusted(-1, -1, 1, 1));
}

QRegion TGBasePanel::ShapeRegion(int w, int h) const
{
    // The region is 1 pixel larger than the card. Any shape not listed falls back to the rounded
    // rectangle.
    switch (m_shape) {
    case lsRectangle: return TCanvas::RectRegion(0, 0, w + 1, h + 1);
    case lsEllipse: return TCanvas::EllipticRegion(0, 0, w + 1, h + 1);
    case lsRoundRect:
    default: return TCanvas::RoundRectRegion(0, 0, w + 1, h + 1, kRoundCorner, kRoundCorner);
    }
}

void TGBasePanel::PaintGround(TCanvas& canvas, int w, int h)
{
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(kGroundColor);
    canvas.FillRect(QRect(0, 0, w, h));
}

void TGBasePanel::PaintPictureLayer(QPainter& painter, const TPicture& picture, bool bitmapOnly, int w, int h)
{
    const TGraphic* graphic = picture.Graphic();
    // A picture with no graphic, or an empty one, adds nothing.
    if (!graphic || graphic->Empty())
        return;
    painter.save();
    painter.setClipRegion(ShapeRegion(w, h));
    // Bitmap layers, and pictures that hold a bitmap, are scaled as an image to the panel size.
    // Other graphics draw themselves into the panel rectangle.
    if (bitmapOnly || picture.Bitmap())
        painter.drawImage(QRect(0, 0, w, h), graphic->ToImage());
    else
        graphic->Draw(painter, QRectF(0, 0, w, h));
    painter.restore();
}

void TGBasePanel::PaintOutline(TCanvas& canvas, int w, int h)
{
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetStyle(bsClear);
    // A shape not listed draws no outline.
    switch (m_shape) {
    case lsRectangle: canvas.Rectangle(0, 0, w, h); break;
    case lsEllipse: canvas.Ellipse(0, 0, w, h); break;
    case lsRoundRect: canvas.RoundRect(0, 0, w, h, kRoundCorner, kRoundCorner); break;
    }
    canvas.Pen().SetStyle(psSolid);
}

void TGBasePanel::PaintGrid(TCanvas& canvas, int w, int h)
{
    // The grid is clipped to the card shape.
    canvas.SelectClipRegion(ShapeRegion(w, h));
    canvas.FillPatternAnd(QRect(0, 0, w, h), m_gridSize == gs4x4 ? kGrid4x4 : kGrid8x8, kGridColor, clWhite);
    canvas.ResetClip();
}

void TGBasePanel::PaintObjects(QPainter& painter, TCanvas& panelCanvas, const QRect& dirty)
{
    // The panel canvas is published only while objects paint.
    m_paintCanvas = &panelCanvas;
    for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects)) {
        const QRect bounds = object->BoundsRect();
        // Objects within 3 pixels of the dirty area repaint, and hidden objects are skipped.
        if (!object->Visible() || !bounds.adjusted(-3, -3, 3, 3).intersects(dirty))
            continue;
        TCanvas& canvas = object->OwnCanvas();
        canvas.Attach(&painter);
        canvas.SetOrigin(bounds.left(), bounds.top());
        canvas.SetBaseClip(QRegion(bounds));
        canvas.ResetClip();
        canvas.Font().Assign(object->Font());
        try {
            object->Paint();
        } catch (const std::exception& e) {
            // One object failing to draw must not keep the rest of the card from showing.
            qWarning("%s could not be drawn: %s", qPrintable(object->Name()), e.what());
        }
        // The canvas is always detached, even after a caught failure.
        canvas.Detach();
    }
    m_paintCanvas = nullptr;
}

void TGBasePanel::PaintXorLayers(TCanvas& canvas)
{
    for (const QRect& r : m_xorRects)
        canvas.DrawXorDottedRect(r);
    if (m_rubberBandActive)
        canvas.DrawXorDottedRect(NormalisedBand(m_rubberBand));
}

void TGBasePanel::PaintCard(QPainter& painter, const QRect& dirty)
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    // The background layers are drawn into a full-size image and copied in one step. The inner
    // scope ends the painter first.
    QImage bitmap(w, h, QImage::Format_RGB32);
    {
        QPainter bitmapPainter(&bitmap);
        TCanvas canvas(&bitmapPainter);
        PaintGround(canvas, w, h);
        PaintPictureLayer(bitmapPainter, m_picture, true, w, h);
        PaintPictureLayer(bitmapPainter, m_colorPicture, false, w, h);
        if (m_drawOutline)
            PaintOutline(canvas, w, h);
        if (m_showGrid)
            PaintGrid(canvas, w, h);
    }
    painter.drawImage(QPoint(0, 0), bitmap);
    TCanvas panelCanvas(&painter);
    PaintObjects(painter, panelCanvas, dirty);
    PaintXorLayers(panelCanvas);
}

void TGBasePanel::paintEvent(QPaintEvent* event)
{
    // While suspended nothing is drawn.
    if (m_paintingSuspended)
        return;
    QPainter painter(this);
    PaintCard(painter, event->rect());
}
