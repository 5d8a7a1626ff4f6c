// TGBasePanel: the design surface holding the card objects, their z-order, the selection and the card area.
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
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kOutsideMargin = 10;               // RemoveOutsideObjects keeps objects this far inside
const QString kClipboardName = QStringLiteral("Clipbrd.tmp");
const QString kScratchName = QStringLiteral("TempFile.tmp");

} // namespace

TGBasePanel::TGBasePanel(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The handle set is a child widget of the panel, so Qt deletes it with the panel. Snapping
    // starts off, matching m_snapToGrid.
    m_handle = new TGHandle(this);
    m_handle->SetSnap(false);
    m_clipboardFile = ProgramFolder::Path() + kClipboardName;
    m_scratchFile = ProgramFolder::Path() + kScratchName;
    // The menu is built before it is handed to the handle set, which would otherwise get a null
    // pointer.
    BuildContextMenu();
    m_handle->SetContextMenu(m_menu.get());
}

TGBasePanel::~TGBasePanel()
{
    // Objects belong to the owner and may outlive the panel: they only lose it as their parent.
    const QList<TGGraphicControl*> objects = m_objects;
    // The selection is emptied first, so the handle set holds no object that is about to lose its
    // panel.
    m_handle->ClearSelection();
    for (TGGraphicControl* object : objects)
        object->SetParentPanel(nullptr);
    QFile::remove(m_clipboardFile);
    QFile::remove(m_scratchFile);
}

void TGBasePanel::UseTemporaryFolder(const QString& folder)
{
    // QDir::filePath inserts the separator between the folder and the name.
    m_clipboardFile = QDir(folder).filePath(kClipboardName);
    m_scratchFile = QDir(folder).filePath(kScratchName);
}

// ---- Properties ----

void TGBasePanel::SetDrawOutline(bool drawOutline)
{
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
    // gs4x4 gives 4 pixels; any other value, that is gs8x8, gives 8.
    const int step = m_gridSize == gs4x4 ? 4 : 8;
    m_handle->SetGridX(step);
    m_handle->SetGridY(step);
}

void TGBasePanel::SetGridSize(TGridSize gridSize)
{
    if (gridSize == m_gridSize)
        return;
    m_gridSize = gridSize;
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

void TGBasePanel::SetSnapToGrid(bool snap)
{
    if (snap == m_snapToGrid)
        return;
    m_snapToGrid = snap;
    m_handle->SetSnap(snap);
    // The current grid step is pushed to the handle set again when snapping is turned on.
    if (snap)
        ApplyGridToHandle();
}

void TGBasePanel::SetPaintingSuspended(bool suspended)
{
    m_paintingSuspended = suspended;
    // Suspending only sets the flag; resuming requests one full repaint.
    if (!suspended)
        update();
}

void TGBasePanel::SetZoom(float x)
{
    if (x == m_zoomFactor)
        return;
    // While m_zooming is set, DesignChanged raises no event, so rescaling the objects does not
    // count as a design change.
    m_zooming = true;
    // A zero factor would make the division below meaningless, so it is treated as 1. For example,
    // going from 1.5 to 1 gives f = 0.667, so a width of 301 becomes 200.67, rounded to 201.
    if (m_zoomFactor * 10 == 0)
        m_zoomFactor = 1.0f;
    const float f = x / m_zoomFactor;
    resize(RoundHalfEven(float(width()) * f), RoundHalfEven(float(height()) * f));
    m_zoomFactor = x;
    for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects))
        object->SetZoomFactor(x);
    // Lets the resize and repaint events run while m_zooming is still set, so whatever they
    // trigger is also not reported as a design change.
    QCoreApplication::processEvents();
    m_zooming = false;
}

void TGBasePanel::SetUnzoomedSize(const QSize& atZoomOne)
{
    // Uses the same zero guard. For example, at zoom 1.5 a 400 x 250 card gives a 600 x 375 panel.
    const float zoom = m_zoomFactor * 10 == 0 ? 1.0f : m_zoomFactor;
    resize(RoundHalfEven(float(atZoomOne.width()) * zoom), RoundHalfEven(float(atZoomOne.height()) * zoom));
}

// ---- Objects and z-order ----

QObject* TGBasePanel::ObjectOwner() { return parent() ? parent() : this; }

void TGBasePanel::AddObject(TGGraphicControl* object)
{
    // Null and duplicate objects are ignored, so each object is in the z-order at most once.
    if (!object || m_objects.contains(object))
        return;
    m_objects.append(object);
    update(object->BoundsRect());
}

void TGBasePanel::RemoveObject(TGGraphicControl* object)
{
    m_handle->DeselectObject(object);
    // Only a removed entry triggers a repaint, which covers the bounds plus a 3-pixel margin on
    // each side.
    if (m_objects.removeOne(object))
        update(object->BoundsRect().adjusted(-3, -3, 3, 3));
    // These pointers are cleared here because the object may live on after removal, and QPointer
    // only nulls itself when the object is destroyed.
    if (m_hoverObject == object)
        m_hoverObject = nullptr;
    if (m_pressTarget == object)
        m_pressTarget = nullptr;
}

TGGraphicControl* TGBasePanel::ObjectAt(const QPoint& p) const
{
    // Scans from the end of the list, which is the front of the z-order, and hit-tests in the
    // object's own coordinates. Hidden objects are skipped.
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
        TGGraphicControl* object = *it;
        if (object->Visible() && object->HitTest(p.x() - object->Left(), p.y() - object->Top()))
            return object;
    }
    return nullptr;
}

void TGBasePanel::BringToFront(TGGraphicControl* object)
{
    // An object that is not on the panel is left alone.
    if (!m_objects.removeOne(object))
        return;
    m_objects.append(object);
    m_handle->raise();
    update(object->BoundsRect().adjusted(-3, -3, 3, 3));
}

void TGBasePanel::SendToBack(TGGraphicControl* object)
{
    if (!m_objects.removeOne(object))
        return;
    m_objects.prepend(object);
    update(object->BoundsRect().adjusted(-3, -3, 3, 3));
}

void TGBasePanel::FreeObject(TGGraphicControl* object)
{
    // Detached at once (no longer on the panel nor a component of the owner, so its name is free);
    // destroyed once control is back in the event loop, since a command of its own menu may be running.
    m_handle->DeselectObject(object);
    // The QObject parent is cleared as well, so UniqueName's findChild no longer sees this name
    // and it can be reused at once.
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
    // The stream holds every object's bounds at zoom 1 (StoredBounds), so the card is written as it is,
    // without zooming it to 1 and back.
    stream->SaveAll(*this, fileName);
}

void TGBasePanel::LoadFromFile(const QString& fileName)
{
    IObjectStreamOps* stream = ObjectStream::Get();
    if (!stream || !QFile::exists(fileName))
        return;
    stream->LoadObjects(*this, fileName);
    WireAllObjects();
}

void TGBasePanel::ClearAll()
{
    m_handle->ClearSelection();
    // Walks the indices downward, so if freeing an object shrinks m_objects, the indices still to
    // be visited stay valid.
    for (auto it = m_objects.size(); it > 0; --it)
        FreeObject(m_objects[it - 1]);
}

void TGBasePanel::RemoveOutsideObjects()
{
    m_handle->ClearSelection();
    const int w = width(), h = height();
    for (auto i = m_objects.size(); i > 0; --i) {
        TGGraphicControl* o = m_objects[i - 1];
        // For example, on a 400 x 300 panel an object whose top is 295 (more than 290) is freed,
        // and so is one with a width of 0.
        if (o->Top() > h - kOutsideMargin || o->Left() > w - kOutsideMargin || o->Width() < 1 || o->Height() < 1)
            FreeObject(o);
    }
}

void TGBasePanel::SetPrinting(bool printing)
{
    m_printing = printing;
    // Every object drops its recording both when printing starts and when it ends.
    for (TGGraphicControl* object : std::as_const(m_objects))
        object->DropPrintRecording();
}

void TGBasePanel::PrintObjects(TBaseReport& report, double x, double y)
{
    for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects))
        object->PrintTo(report, x, y);
}

void TGBasePanel::LoadColorPicture(const QString& fileName)
{
    // Background art is optional decoration: a file that cannot be read leaves the card as it was.
    LoadBackgroundArt(fileName, m_verticalCard, m_colorPicture);
    update();
}

void TGBasePanel::ClearColorPicture()
{
    m_colorPicture.Clear();
    update();
}

// ---- Creating objects ----

void TGBasePanel::CreateObject(const TRect& r) { Q_UNUSED(r); }

void TGBasePanel::PlaceObject(TGGraphicControl* object, const TRect& r, bool stored)
{
    if (!object)
        return;
    // The object is hidden while its name and geometry are set, and shown only after wiring and
    // the zoom step.
    object->Hide();
    object->SetParentPanel(this);
    // The name is the first free one among Special1 to Special1000; UniqueName returns an empty
    // string when all of them are taken.
    object->SetName(UniqueName(QStringLiteral("Special")));
    object->SetTop(r.Top);
    object->SetLeft(r.Left);
    object->SetWidth(r.Right - r.Left);
    object->SetHeight(r.Bottom - r.Top);
    // These are minimum sizes; for example, a drawn 4 x 4 rectangle becomes 10 x 15.
    if (object->Width() < 10)
        object->SetWidth(10);
    if (object->Height() < 15)
        object->SetHeight(15);
    WireObject(object);
    // With stored set, r is taken as zoom-1 pixels and scaled to the panel's zoom. Otherwise the
    // object records the zoom at which it was drawn.
    if (stored)
        object->AdoptStoredGeometry(m_zoomFactor);
    else
        object->StoreZoomFactor(m_zoomFactor);
    object->Show();
    DesignChanged();
    QCoreApplication::processEvents();
}

QString TGBasePanel::UniqueName(const QString& prefix)
{
    const QObject* owner = ObjectOwner();
    for (int n = 1; n <= 1000; ++n) {
        const QString candidate = prefix + QString::number(n);
        // Only direct children of the owner are checked, so a name used deeper in the tree does
        // not block a candidate.
        if (!owner->findChild<QObject*>(candidate, Qt::FindDirectChildrenOnly))
            return candidate;
    }
    return QString();
}

void TGBasePanel::WireObject(TGGraphicControl* object)
{
    if (!object)
        return;
    // Each assignment replaces the previous handler, so wiring an object twice leaves one set of
    // handlers.
    object->OnMouseDown = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectMouseDown(sender, a); };
    object->OnMouseMove = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectMouseMove(sender, a); };
    object->OnMouseUp = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectMouseUp(sender, a); };
    object->OnDblClick = [this](TGGraphicControl& sender, const TMouseArgs& a) { ObjectDblClick(sender, a); };
}

void TGBasePanel::WireAllObjects()
{
    for (TGGraphicControl* object : m_objects)
        WireObject(object);
}

void TGBasePanel::DesignChanged()
{
    if (!m_zooming)
        emit LabelChangedEvent(this);
}

void TGBasePanel::PostRefit()
{
    ++m_refitRequests;
    // The counter counts requests, not finished refits. The queued call runs after the current
    // event has been handled, and because the panel is the context object, it is dropped if the
    // panel is destroyed first.
    QMetaObject::invokeMethod(this, [this] { m_handle->RefitFrame(); }, Qt::QueuedConnection);
}
