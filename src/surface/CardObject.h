// TGGraphicControl: the window-less base of every card object, with its context menu and shared unit routines.
#pragma once
#include "platform/Canvas.h"
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMouseEvent;
class QWidget;
class TBaseReport;
class TRecordedDrawing;
class TGBasePanel;

// Reading and writing states of a component (the object stream sets them).
enum TComponentStateFlag : quint8 { csLoading = 1, csReading = 2, csWriting = 4, csDestroying = 8 };

// A rectangle as the card's operations give it: right and bottom are exclusive edges.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// One mouse event as the panel delivers it to an object: pos relative to the object.
struct TMouseArgs {
    Qt::MouseButton button = Qt::NoButton;   // the button that changed (press, release); NoButton on moves
    Qt::MouseButtons buttons;                 // buttons held
    Qt::KeyboardModifiers modifiers;          // Shift, Ctrl, Alt
    QPoint pos;                               // relative to the receiver
    QPoint globalPos;                         // screen position, for pop-up menus

    // The arguments of a Qt mouse event, pos as the event gives it (relative to its widget).
    static TMouseArgs From(const QMouseEvent* event);
};

// A card object. Its QObject parent is its owner (names are unique among the owner's children); the design
// panel it lies on is its parent panel. Bounds are pixels of the panel at the current zoom.
//
// A descendant draws itself in Paint() on Canvas() with the origin at its own top-left corner, and, when
// IsOwnCanvas() is true (painting on the panel, not exporting), ends with DrawSelectionGrips() and
// CheckBounds(). Every class that the object stream creates must carry Q_OBJECT so that its class name
// is its metaobject's name.
class TGGraphicControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(bool Unselectable READ Unselectable WRITE SetUnselectable)
public:
    using MouseHandler = std::function<void(TGGraphicControl& sender, const TMouseArgs& args)>;
    using DblClickHandler = std::function<void(TGGraphicControl& sender, const TMouseArgs& args)>;

    explicit TGGraphicControl(QObject* owner);
    ~TGGraphicControl() override;

    // Class name as written in the object stream ("TBCShapes").
    QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }
    QObject* Owner() const { return parent(); }
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }

    // Parent panel: the design panel the object lies on, or none. Setting it adds the object on top of the
    // panel's z-order (or removes it from the old panel).
    TGBasePanel* Panel() const;
    void SetParentPanel(TGBasePanel* panel);

    // Bounds. Every change repaints and runs the bounds-changed step (unless reading or loading).
    int Left() const { return m_bounds.left(); }
    int Top() const { return m_bounds.top(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    QRect BoundsRect() const { return m_bounds; }           // (Left, Top, Width, Height)
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    // True when the point (relative to the object) hits it; the panel routes mouse events by it.
    virtual bool HitTest(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // The object's font; a change of it repaints and sends the change notification.
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(font); }

    // Reading/writing state.
    bool HasState(TComponentStateFlag flag) const { return (m_state & flag) != 0; }
    void SetState(TComponentStateFlag flag, bool on);
    bool IsReadingOrLoading() const { return HasState(csReading) || HasState(csLoading); }

    // Published properties.
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);
    bool Unselectable() const { return m_unselectable; }
    void SetUnselectable(bool unselectable);

    // Zoom: the bounds become the stored bounds times NewFactor (single precision, rounded half to even).
    float ZoomFactor() const { return m_zoomFactor; }
    void SetZoomFactor(float newFactor);
    void StoreZoomFactor(float factor) { m_zoomFactor = factor; }   // plain copy, no rescaling
    // The bounds at zoom 1, as the object stream stores them: what SetZoomFactor(1) would give, without
    // changing anything. Each value the last zoom step gave is the stored value it came from; a value
    // changed since (a move, a resize) is divided by the zoom.
    QRect StoredBounds() const;
    // An object whose bounds are stored ones (read from a stream, built from a description) comes onto a
    // panel at the panel's zoom: its bounds are scaled from zoom 1 to `panelZoom`.
    void AdoptStoredGeometry(float panelZoom);
    // Paints the object on the panel. An object that fits itself to its text while painting at a zoom
    // other than 1 (labels, symbols, effect lettering) keeps its stored bounds: the fit is a matter of
    // the zoomed font's metrics, not a change of the card, unless the object's properties changed since the
    // zoom. Values moved or resized since the zoom step are the user's and count as they are on screen.
    void PaintKeepingStoredBounds();

    // Drawing canvas: the object's own screen canvas unless PaintToCanvas has replaced it.
    TCanvas& Canvas() { return *m_canvas; }
    TCanvas& OwnCanvas() { return m_ownCanvas; }
    bool IsOwnCanvas() const { return m_canvas == &m_ownCanvas; }

    // Called instead of opening the context menu on a double click, when set (the rich text editor).
    std::function<void()> DoubleClickEditAction;
    // What a double click does: the edit action when set, else the object's own editor command of its menu
    // ("Text", "Properties", ...); false when the object has neither, so the caller opens the menu.
    bool RunEditCommand();

    // Mouse event handlers; the panel installs its own (wiring). Unwired events do nothing.
    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;
    DblClickHandler OnDblClick;
    // Deliveries from the panel's mouse routing.
    void MouseDown(const TMouseArgs& args) { if (OnMouseDown) OnMouseDown(*this, args); }
    void MouseMove(const TMouseArgs& args) { if (OnMouseMove) OnMouseMove(*this, args); }
    void MouseUp(const TMouseArgs& args) { if (OnMouseUp) OnMouseUp(*this, args); }
    void DblClick(const TMouseArgs& args) { if (OnDblClick) OnDblClick(*this, args); }
    virtual void MouseEnter() {}
    virtual void MouseLeave();

    // Virtual operations, in the order the object kinds rely on.
    virtual void CheckBounds();                               // bounds-changed check
    virtual void RefreshMenu() {}                             // before the context menu pops up
    virtual void ApplyFont(const TFont& font) { Q_UNUSED(font); }
    // Draws the object on the report's current page with the card's top-left corner at (x, y) inches.
    virtual void PrintTo(TBaseReport& report, double x, double y) { Q_UNUSED(report); Q_UNUSED(x); Q_UNUSED(y); }
    // Prints the object as a picture recorded at screen resolution (draw paints it at its own size, origin at
    // its corner, clipped to its box) stretched into its rectangle in inches from the card's corner (x, y).
    // While the panel runs a print job the recording is made once and played at every card position.
    void PrintAsRecordedPicture(TBaseReport& report, double x, double y, const std::function<void(TCanvas&)>& draw);
    // Forgets the recording and whatever else the object keeps for a print job (the panel calls it when a
    // job starts and when it ends).
    void DropPrintRecording();
    // Load-completed step: work an object does once it is read or placed; descendants call it first.
    virtual void Loaded() {}
    // Draws the object on Canvas(); the base draws only the selection grips.
    virtual void Paint();

    // Change notification: asks the design panel to raise its design-changed event.
    void NotifyChange();
    // Repaint request for the object's area.
    void Invalidate();
    // Grips around the object on the panel's canvas while it is selected.
    void DrawSelectionGrips();
    // The grips drawn on a canvas in panel coordinates, in the handle set's colour.
    void DrawGripsOn(TCanvas& panelCanvas) const;

    // The context menu, built on first use: a card of many objects is read, restored or pasted
    // without building a menu for each. The menu is a cache of the object's commands, hence const.
    QMenu* PopupMenu() const;
    QAction* LockedItem() const { PopupMenu(); return m_lockedItem; }
    void ShowContextMenu(const QPoint& globalPos);

    // Context menu commands.
    void BringToFrontClick();
    void SendToBackClick();
    void CutClick();
    void CopyClick();
    void DeleteClick();
    void CloneClick();
    void LockedClick();
    void UnselectableClick();
    void CenterVerticallyClick();
    void CenterHorizontallyClick();

    // Paints the object into a foreign canvas with its top-left corner at (x, y); no grips appear.
    static void PaintToCanvas(TGGraphicControl& object, TCanvas& canvas, int x, int y);

protected:
    // Whether a changed property is a design change that the panel hears of.
    enum class TNotify : bool { No, Yes };
    struct TNoFollowUp {
        void operator()() const {}
    };
    // The one way a property setter changes a value: nothing happens when it is unchanged; otherwise the
    // value is stored and the object repainted and, unless the object is being read or loaded (when setters
    // only store values, so that a card reads back exactly as written), `followUp` runs (the setter's side
    // effects) and, with TNotify::Yes, the change notification goes out. True when the value changed.
    template <class T, class FollowUp = TNoFollowUp>
    bool ChangeProperty(T& field, const T& value, TNotify notify, FollowUp&& followUp = {})
    {
        if (field == value)
            return false;
        field = value;
        Invalidate();
        if (IsReadingOrLoading())
            return true;
        followUp();
        if (notify == TNotify::Yes)
            NotifyChange();
        return true;
    }

    // Fills the new context menu; descendants call it first, then append their items.
    virtual void BuildMenu();
    // Adds a menu item with a caption and an action to the context menu.
    QAction* AddMenuItem(const QString& caption, std::function<void()> action);
    void AddMenuSeparator();
    // Called when the font changed: repaint and notify (not while reading or loading).
    virtual void FontChanged();
    // Releases what a descendant composed for a print job (pictures kept from card to card).
    virtual void ReleasePrintCaches() {}

private:
    QMenu& EnsureMenu();
    void AfterCentring();

    QAction* m_lockedItem = nullptr;
    TCanvas m_ownCanvas;
    TCanvas* m_canvas = &m_ownCanvas;
    bool m_inCheckBounds = false;
    float m_zoomFactor = 1.0f;
    QRect m_unzoomedBounds;   // bounds at zoom 1, kept while zoomed
    QRect m_zoomedBounds;     // bounds the last zoom step gave
    bool m_zoomMemory = false;
    bool m_selfLayout = false;        // the object is fitting itself (zoom step, paint): not a change
    bool m_changedSinceZoom = false;  // a property changed since the last zoom step (not the bounds)
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<TRecordedDrawing> m_printRecording;   // kept while a print job runs
    TRect m_lastBounds;            // all zero = not yet seen
    bool m_locked = false;
    bool m_unselectable = false;

    QPointer<TGBasePanel> m_panel;
    QRect m_bounds;
    bool m_visible = true;
    TFont m_font;
    quint8 m_state = 0;
};

// Text trimming: leading spaces, trailing spaces, both (trailing first). Only the space character counts.
QString TrimLeadingSpaces(const QString& text);
QString TrimTrailingSpaces(const QString& text);
QString TrimSpaces(const QString& text);

// Places a dialog as every dialog of the program is placed when it opens: centred over the main window
// (or the screen when that is maximized or the result would not fit).
void PlaceDialog(QWidget* dialog);

// A quarter turn clockwise of a picture (background art on vertical cards).
QImage RotateBitmapQuarter(const QImage& image);

// Round half to even of a single-precision value, as the program's "rounded" everywhere.
int RoundHalfEven(float value);
int RoundHalfEven(double value);
