// TGGraphicControl: the window-less base of every card object, with its context menu and shared unit routines.
#include "surface/CardObject.h"
#include "graphics/Rotate.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "report/RecordedDrawing.h"
#include "surface/SelectionFrame.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectStreamOps.h"
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <exception>

namespace {

// Grips reach this far outside the object; repaints of an object cover them.
constexpr int kGripMargin = 3;
constexpr int kGripSize = 5;

// Runs a clean-up when leaving a scope, also on an exception.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
private:
    F m_f;
};

// The grip squares around bounds: four corners, plus the edge midpoints for a single selection.
QList<QRect> GripSquares(const QRect& bounds, bool single)
{
    const int l = bounds.left() - 2, t = bounds.top() - 2;
    const int r = bounds.left() + bounds.width() + 2, b = bounds.top() + bounds.height() + 2;
    const auto square = [](int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); };
    QList<QRect> squares{square(l, t, l + kGripSize, t + kGripSize), square(r - kGripSize, t, r, t + kGripSize),
                         square(r - kGripSize, b - kGripSize, r, b), square(l, b - kGripSize, l + kGripSize, b)};
    if (single) {
        const int mx = l + int(std::trunc((r - l) * 0.5)), my = t + int(std::trunc((b - t) * 0.5));
        squares << square(mx - 2, t, mx + 3, t + kGripSize) << square(mx - 2, b - kGripSize, mx + 3, b)
                << square(l, my - 2, l + kGripSize, my + 3) << square(r - kGripSize, my - 2, r, my + 3);
    }
    return squares;
}

} // namespace

int RoundHalfEven(float value) { return int(std::nearbyint(double(value))); }
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

TGGraphicControl::TGGraphicControl(QObject* owner) : QObject(owner)
{
    m_font.OnChange = [this] { FontChanged(); };
}

TGGraphicControl::~TGGraphicControl()
{
    m_state |= csDestroying;
    if (TGBasePanel* panel = Panel())
        panel->RemoveObject(this);
}

TGBasePanel* TGGraphicControl::Panel() const { return m_panel.data(); }

void TGGraphicControl::SetParentPanel(TGBasePanel* panel)
{
    if (panel == Panel())
        return;
    if (TGBasePanel* old = Panel())
        old->RemoveObject(this);
    m_panel = panel;
    if (panel)
        panel->AddObject(this);
    Invalidate();
}

void TGGraphicControl::SetBounds(int left, int top, int width, int height)
{
    const QRect bounds(left, top, width, height);
    if (bounds == m_bounds)
        return;
    Invalidate();
    m_bounds = bounds;
    Invalidate();
    if (!IsReadingOrLoading())
        CheckBounds();
}

void TGGraphicControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Invalidate();
}

void TGGraphicControl::SetState(TComponentStateFlag flag, bool on)
{
    if (on)
        m_state |= flag;
    else
        m_state &= quint8(~flag);
}

void TGGraphicControl::SetLocked(bool locked)
{
    ChangeProperty(m_locked, locked, TNotify::Yes, [this] {
        if (m_lockedItem)
            m_lockedItem->setChecked(m_locked);
    });
}

void TGGraphicControl::SetUnselectable(bool unselectable)
{
    ChangeProperty(m_unselectable, unselectable, TNotify::Yes, [this] {
        if (m_unselectable && Panel())
            Panel()->Handle()->DeselectObject(this);
    });
}

void TGGraphicControl::SetZoomFactor(float newFactor)
{
    if (newFactor == m_zoomFactor)
        return;
    // The stored bounds are the base of every zoom step, so zooming below 1 and back does not lose what
    // rounding would drop; what moved or changed size at another zoom is taken from the screen.
    const QRect stored = StoredBounds();
    m_unzoomedBounds = stored;
    m_zoomMemory = true;
    const bool wasSelfLayout = std::exchange(m_selfLayout, true);
    SetBounds(RoundHalfEven(float(stored.left()) * newFactor), RoundHalfEven(float(stored.top()) * newFactor),
              RoundHalfEven(float(stored.width()) * newFactor), RoundHalfEven(float(stored.height()) * newFactor));
    m_zoomFactor = newFactor;
    CheckBounds();
    m_selfLayout = wasSelfLayout;
    m_zoomedBounds = QRect(Left(), Top(), Width(), Height());
    m_changedSinceZoom = false;
}

void TGGraphicControl::PaintKeepingStoredBounds()
{
    // Only the values that are still those of the zoom step are kept: a move changes where the object is,
    // not what its layout at this zoom means.
    const bool keep = m_zoomMemory && m_zoomFactor != 1.0f && !m_changedSinceZoom;
    const QRect before = BoundsRect();
    {
        const bool wasSelfLayout = std::exchange(m_selfLayout, true);
        ScopeExit done([&] { m_selfLayout = wasSelfLayout; });
        Paint();
    }
    if (!keep)
        return;
    const QRect after = BoundsRect();
    if (before.left() == m_zoomedBounds.left())
        m_zoomedBounds.moveLeft(after.left());
    if (before.top() == m_zoomedBounds.top())
        m_zoomedBounds.moveTop(after.top());
    if (before.width() == m_zoomedBounds.width())
        m_zoomedBounds.setWidth(after.width());
    if (before.height() == m_zoomedBounds.height())
        m_zoomedBounds.setHeight(after.height());
}

QRect TGGraphicControl::StoredBounds() const
{
    // A factor that was never set (0) counts as 1, so the bounds stay finite.
    const float current = m_zoomFactor * 10 == 0 ? 1.0f : m_zoomFactor;
    const QRect base(Left(), Top(), Width(), Height());
    if (current == 1.0f)
        return base;
    // Each of the four values on its own: a value the last zoom step gave stands for the stored one it came
    // from (a copy moved down keeps its stored left and size); a value changed since is unzoomed.
    const float f = 1.0f / current;
    const auto stored = [&](int zoomed, int zoomStep, int remembered) {
        return m_zoomMemory && zoomed == zoomStep ? remembered : RoundHalfEven(float(zoomed) * f);
    };
    return QRect(stored(base.left(), m_zoomedBounds.left(), m_unzoomedBounds.left()),
                 stored(base.top(), m_zoomedBounds.top(), m_unzoomedBounds.top()),
                 stored(base.width(), m_zoomedBounds.width(), m_unzoomedBounds.width()),
                 stored(base.height(), m_zoomedBounds.height(), m_unzoomedBounds.height()));
}

void TGGraphicControl::AdoptStoredGeometry(float panelZoom)
{
    m_zoomFactor = 1.0f;
    m_zoomMemory = false;
    // Coming onto the panel is no change of the card, whatever a completion step checked at zoom 1 before.
    m_lastBounds = TRect{};
    SetZoomFactor(panelZoom);
    m_changedSinceZoom = false;
    // The object came onto the panel as stored: that is where it was seen first, so that its first move or
    // resize is a change of the card at every zoom (at zoom 1 no zoom step has run a bounds check).
    m_lastBounds = TRect{Left(), Top(), Left() + Width(), Top() + Height()};
}

void TGGraphicControl::MouseLeave()
{
    if (TGBasePanel* panel = Panel())
        panel->SetScreenCursor(panel->Pointing() ? crDefault : crDrag);
}

void TGGraphicControl::CheckBounds()
{
    if (m_inCheckBounds)
        return;
    m_inCheckBounds = true;
    ScopeExit clear([this] { m_inCheckBounds = false; });
    const TRect current{Left(), Top(), Left() + Width(), Top() + Height()};
    if (m_lastBounds == TRect{})
        m_lastBounds = current;
    if (current == m_lastBounds)
        return;
    // A change of the bounds shows in the bounds themselves (StoredBounds compares them value by value):
    // it does not make the object's layout at this zoom a change of its own.
    const bool wasSelfLayout = std::exchange(m_selfLayout, true);
    NotifyChange();
    m_selfLayout = wasSelfLayout;
    m_lastBounds = current;
    if (TGBasePanel* panel = Panel())
        panel->PostRefit();
}

void TGGraphicControl::Paint() { DrawSelectionGrips(); }

void TGGraphicControl::NotifyChange()
{
    if (!m_selfLayout)
        m_changedSinceZoom = true;
    TGBasePanel* panel = Panel();
    if (panel && !panel->Printing())
        panel->DesignChanged();
}

void TGGraphicControl::Invalidate()
{
    if (TGBasePanel* panel = Panel())
        panel->update(m_bounds.adjusted(-kGripMargin, -kGripMargin, kGripMargin, kGripMargin));
}

void TGGraphicControl::DrawSelectionGrips()
{
    TGBasePanel* panel = Panel();
    if (panel && panel->Handle()->IsSelected(this) && panel->PaintCanvas())
        DrawGripsOn(*panel->PaintCanvas());
}

void TGGraphicControl::DrawGripsOn(TCanvas& canvas) const
{
    const TGBasePanel* panel = Panel();
    if (!panel)
        return;
    const TGHandle& handle = *panel->Handle();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(handle.GripColor());
    for (const QRect& square : GripSquares(m_bounds, handle.SelectedCount() == 1))
        canvas.FillRect(square);
}

void TGGraphicControl::ShowContextMenu(const QPoint& globalPos)
{
    QMenu& menu = EnsureMenu();
    if (TGBasePanel* panel = Panel())
        panel->PopupMenuAt(&menu, globalPos);
    else
        menu.popup(globalPos);
}

QMenu* TGGraphicControl::PopupMenu() const { return &const_cast<TGGraphicControl*>(this)->EnsureMenu(); }

QMenu& TGGraphicControl::EnsureMenu()
{
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        connect(m_menu.get(), &QMenu::aboutToShow, this, [this] { RefreshMenu(); });
        BuildMenu();
    }
    return *m_menu;
}

QAction* TGGraphicControl::AddMenuItem(const QString& caption, std::function<void()> action)
{
    QAction* item = EnsureMenu().addAction(caption);
    // A command of the object's own menu reports its failure and the program goes on.
    connect(item, &QAction::triggered, this, [action = std::move(action)] {
        try {
            action();
        } catch (const std::exception& e) {
            Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Error"), nullptr);
        }
    });
    return item;
}

void TGGraphicControl::AddMenuSeparator() { EnsureMenu().addSeparator(); }

bool TGGraphicControl::RunEditCommand()
{
    if (DoubleClickEditAction) {
        DoubleClickEditAction();
        return true;
    }
    // The menu items that open an object's editor or properties, in every object kind's words.
    static const QStringList kEditorCaptions{QStringLiteral("Text"), QStringLiteral("Properties"),
                                             QStringLiteral("Edit"), QStringLiteral("QR Code..."),
                                             QStringLiteral("Symbol Selector"), QStringLiteral("Load Image From Disk")};
    QMenu& menu = EnsureMenu();
    RefreshMenu();
    for (QAction* item : menu.actions()) {
        if (item->isEnabled() && item->menu() == nullptr && kEditorCaptions.contains(item->text())) {
            item->trigger();
            return true;
        }
    }
    return false;
}

void TGGraphicControl::BuildMenu()
{
    AddMenuItem(QStringLiteral("Bring To Front"), [this] { BringToFrontClick(); });
    AddMenuItem(QStringLiteral("Send To Back"), [this] { SendToBackClick(); });
    AddMenuItem(QStringLiteral("Cut"), [this] { CutClick(); });
    AddMenuItem(QStringLiteral("Copy"), [this] { CopyClick(); });
    AddMenuItem(QStringLiteral("Delete"), [this] { DeleteClick(); });
    AddMenuItem(QStringLiteral("Clone"), [this] { CloneClick(); });
    AddMenuSeparator();
    m_lockedItem = AddMenuItem(QStringLiteral("Locked"), [this] { LockedClick(); });
    m_lockedItem->setCheckable(true);
    m_lockedItem->setChecked(m_locked);
    AddMenuItem(QStringLiteral("Unselectable"), [this] { UnselectableClick(); });
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Center Vertically"), [this] { CenterVerticallyClick(); });
    AddMenuItem(QStringLiteral("Center Horizontally"), [this] { CenterHorizontallyClick(); });
}

void TGGraphicControl::BringToFrontClick()
{
    NotifyChange();
    if (TGBasePanel* panel = Panel())
        panel->BringToFront(this);
}

void TGGraphicControl::SendToBackClick()
{
    NotifyChange();
    if (TGBasePanel* panel = Panel()) {
        panel->SendToBack(this);
        panel->Handle()->ClearSelection();
    }
}

void TGGraphicControl::CutClick()
{
    NotifyChange();
    if (TGBasePanel* panel = Panel())
        panel->CutObject(*this);
}

void TGGraphicControl::CopyClick()
{
    if (TGBasePanel* panel = Panel())
        panel->CopyObject(*this);
}

void TGGraphicControl::DeleteClick()
{
    NotifyChange();
    if (TGBasePanel* panel = Panel())
        panel->DeleteObject(*this);
}

void TGGraphicControl::CloneClick()
{
    IObjectStreamOps* stream = ObjectStream::Get();
    if (!stream)
        return;
    TGGraphicControl* copy = stream->Clone(*this);
    QCoreApplication::processEvents();
    TGBasePanel* panel = Panel();
    if (!copy && panel) {
        // The copy is the last object of this class (or a descendant) on the panel.
        const QList<TGGraphicControl*>& objects = panel->Objects();
        for (auto it = objects.rbegin(); it != objects.rend() && !copy; ++it)
            if (*it != this && (*it)->inherits(metaObject()->className()))
                copy = *it;
    }
    if (copy) {
        copy->SetTop(Top() + 25);
        if (panel && copy->Panel() == panel)
            panel->BringToFront(copy);
    }
    if (panel) {
        // The copy becomes the selection, whether or not the original was selected.
        TGHandle* handle = panel->Handle();
        if (copy) {
            handle->ClearSelection();
            handle->SelectObject(copy);
        }
        panel->WireAllObjects();
    }
    NotifyChange();
}

void TGGraphicControl::LockedClick() { SetLocked(!m_locked); }

void TGGraphicControl::UnselectableClick() { SetUnselectable(true); }

void TGGraphicControl::AfterCentring()
{
    NotifyChange();
    QCoreApplication::processEvents();
    if (TGBasePanel* panel = Panel())
        panel->update();
}

void TGGraphicControl::CenterVerticallyClick()
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    SetTop(panel->height() / 2 - Height() / 2);
    AfterCentring();
}

void TGGraphicControl::CenterHorizontallyClick()
{
    TGBasePanel* panel = Panel();
    if (!panel)
        return;
    SetLeft(panel->width() / 2 - Width() / 2);
    AfterCentring();
}

void TGGraphicControl::FontChanged()
{
    Invalidate();
    if (!IsReadingOrLoading())
        NotifyChange();
}

void TGGraphicControl::PaintToCanvas(TGGraphicControl& object, TCanvas& canvas, int x, int y)
{
    object.m_canvas = &canvas;
    ScopeExit restore([&] {
        canvas.SetOrigin(0, 0);
        object.m_canvas = &object.m_ownCanvas;
    });
    canvas.SetOrigin(x, y);
    canvas.Font().Assign(object.Font());
    object.Paint();
}

QString TrimLeadingSpaces(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return text.mid(i);
}

QString TrimTrailingSpaces(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString TrimSpaces(const QString& text) { return TrimLeadingSpaces(TrimTrailingSpaces(text)); }

void PlaceDialog(QWidget* dialog)
{
    if (dialog)
        Placement::PlaceDialog(*dialog);
}

QImage RotateBitmapQuarter(const QImage& image) { return RotateQuarterClockwise(image); }

void TGGraphicControl::PrintAsRecordedPicture(TBaseReport& report, double x, double y,
                                              const std::function<void(TCanvas&)>& draw)
{
    if (Width() < 1 || Height() < 1)
        return;
    const bool keep = Panel() && Panel()->Printing();
    if (!keep || !m_printRecording) {
        auto recording = std::make_unique<TRecordedDrawing>();
        const auto record = [&] {
            recording->Record(QSize(Width(), Height()), Screen::PixelsPerInch(), [&](QPainter& painter) {
                painter.setClipRect(QRect(0, 0, Width(), Height()));
                TCanvas canvas(&painter);
                draw(canvas);
            });
        };
        record();
        // Drawing may lay the object out anew and change its size; the recording must match its box.
        if (recording->Size() != QSize(Width(), Height()))
            record();
        m_printRecording = std::move(recording);
    }
    const double ppi = Screen::PixelsPerInch();
    report.StretchDrawRecording(x + Left() / ppi, y + Top() / ppi, x + (Left() + Width()) / ppi,
                                y + (Top() + Height()) / ppi, *m_printRecording);
    if (!keep)
        m_printRecording.reset();
}

TMouseArgs TMouseArgs::From(const QMouseEvent* event)
{
    TMouseArgs args;
    args.button = event->button();
    args.buttons = event->buttons();
    args.modifiers = event->modifiers();
    args.pos = event->position().toPoint();
    args.globalPos = event->globalPosition().toPoint();
    return args;
}

void TGGraphicControl::DropPrintRecording()
{
    m_printRecording.reset();
    ReleasePrintCaches();
}
