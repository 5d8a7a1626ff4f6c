// TGHandle: the selection of the design panel and its frame, which moves, resizes and nudges the selected objects.
#pragma once
#include "platform/Color.h"
#include "surface/CardObject.h"
#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class TGBasePanel;

// Grip under the pointer when a drag starts.
enum TGrip : quint8 {
    grMove = 0, grTopLeft = 1, grTopRight = 2, grBottomLeft = 3, grBottomRight = 4,
    grTop = 5, grLeft = 6, grBottom = 7, grRight = 8
};

// The frame is a transparent child widget of the panel covering the union of the selected objects,
// widened by 2 pixels left and top and 3 right and bottom (4 after a refit).
class TGHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr quint32 kDragStartMs = 10;    // a held-button move starts a drag after this
    static constexpr quint32 kQuickClickMs = 150;  // a click shorter than this never moves anything

    explicit TGHandle(TGBasePanel* panel);

    // Published properties.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TColor SecondaryColor() const { return m_secondaryColor; }
    void SetSecondaryColor(TColor color);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    int GridX() const { return m_gridX; }
    int GridY() const { return m_gridY; }
    void SetGridX(int value);   // 1..32; also becomes the stored value
    void SetGridY(int value);
    bool SnapToGrid() const { return m_gridX > 1 || m_gridY > 1; }
    void SetSnap(bool on);

    // The selection.
    void SelectObject(TGGraphicControl* object);
    void DeselectObject(TGGraphicControl* object);
    void ClearSelection();
    int SelectedCount() const { return int(m_selection.size()); }
    TGGraphicControl* SelectedObject(int index) const;
    int IndexOfSelected(const TGGraphicControl* object) const;
    bool IsSelected(const TGGraphicControl* object) const { return IndexOfSelected(object) >= 0; }
    QList<TGGraphicControl*> Selection() const;
    void BringSelectionToFront();
    void SendSelectionToBack();
    void RefitFrame();

    // Frame bounds in panel pixels; setting them moves and resizes the unlocked selected objects.
    QRect FrameBounds() const { return m_frame; }
    void SetFrameBounds(int left, int top, int width, int height);
    // New frame bounds for a drag by grip from dragStart to `to` (frame coordinates), snapped to the grid.
    static QRect NewFrameBounds(TGrip grip, const QRect& frame, const QPoint& dragStart, const QPoint& to,
                                int gridX, int gridY);
    // Grip for a pointer position in the frame (frame size w x h), with its cursor; grMove when none.
    static TGrip GripAt(const QPoint& framePoint, int w, int h, int* cursor = nullptr);

    void SetContextMenu(QMenu* menu) { m_contextMenu = menu; }
    QMenu* ContextMenu() const { return m_contextMenu; }

    // Mouse and keys on the frame (positions relative to the frame).
    void FrameMouseDown(const TMouseArgs& args);
    void FrameMouseMove(const TMouseArgs& args);
    void FrameMouseUp(const TMouseArgs& args);
    void FrameDblClick(const TMouseArgs& args);
    void FrameMouseLeave();
    void FrameKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FrameKeyUp();

    // Drag state, for the panel and tests.
    bool Dragging() const { return m_dragging; }
    TGrip Grip() const { return m_grip; }
    QPoint DragStart() const { return m_dragStart; }
    QRect DragFeedback() const { return m_dragFeedback; }
    bool Nudging() const { return m_nudging; }
    TRect NudgeRect() const { return m_nudgeRect; }
    bool DoubleClickFlag() const { return m_doubleClick; }
    void SetDoubleClickFlag(bool flag) { m_doubleClick = flag; }
    quint32 ButtonDownTime() const { return m_buttonDownTime; }

    // Draws the grips of every selected object on a canvas in panel coordinates.
    void PaintGrips(TCanvas& panelCanvas);
    TColor GripColor() const { return SelectedCount() == 1 ? m_color : m_secondaryColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override { Q_UNUSED(next); return false; }

private:
    void ApplyFrame(const QRect& frame);             // sizes the frame without moving objects
    QRect FrameAround(const QList<TGGraphicControl*>& objects) const;
    void ForgetFeedback();
    void ShowFeedback(const QRect& bounds);          // XOR rectangle for new bounds (or none)
    void ToggleNudgeRect();
    QPoint ClampToPanel(const QPoint& framePoint) const;
    void Forward(const TMouseArgs& frameArgs, bool press);
    bool OnSelectedObject(const QPoint& panelPoint, TGGraphicControl** hit = nullptr) const;
    void FocusIfVisible();
    TMouseArgs PanelArgs(const TMouseArgs& frameArgs) const;

    TGBasePanel* m_panel;
    QMenu* m_contextMenu = nullptr;
    quint32 m_buttonDownTime = 0;
    QPoint m_dragStart;
    TGrip m_grip = grMove;
    bool m_dragging = false;
    bool m_nudging = false;
    TRect m_nudgeRect;
    QRect m_dragFeedback;          // (L, T, W, H); null = none drawn
    int m_storedGridX = 8;
    int m_storedGridY = 8;
    QList<QPointer<TGGraphicControl>> m_selection;
    bool m_doubleClick = false;

    TColor m_color = clBlack;
    TColor m_secondaryColor = 8421504;
    bool m_locked = false;
    int m_gridX = 1;
    int m_gridY = 1;
    QRect m_frame;
};
