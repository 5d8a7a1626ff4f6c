// TGBasePanel: the design surface holding the card objects, their z-order, the selection, the rubber band and the card area.
#pragma once
#include "graphics/Picture.h"
#include "surface/BackgroundArt.h"
#include "surface/Cursors.h"
#include "surface/CardObject.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QAction;
class TGHandle;

enum TLabelShapeType : quint8 { lsRectangle, lsRoundRect, lsEllipse };
enum TGridSize : quint8 { gs4x4, gs8x8 };
using TDroppedObjectEvent = std::function<void(const TRect& r)>;

// Who receives mouse moves and the button-up while a button is held (the mouse capture).
enum class TMouseCapture : quint8 { None, Panel, Handle };

// The design panel. Its objects are the TGGraphicControls whose parent panel it is, kept in z-order
// (back to front); it paints the card area and then each object, routes mouse events to the object under
// the pointer and owns the one selection handle set.
class TGBasePanel : public QWidget {
    Q_OBJECT
public:
    explicit TGBasePanel(QWidget* parent = nullptr);
    ~TGBasePanel() override;

    // Published properties.
    bool Pointing() const { return m_pointing; }
    void SetPointing(bool pointing) { m_pointing = pointing; }
    bool DrawOutline() const { return m_drawOutline; }
    void SetDrawOutline(bool drawOutline);
    TPicture& Picture() { return m_picture; }
    TPicture& ColorPicture() { return m_colorPicture; }
    bool Printing() const { return m_printing; }
    // Print jobs raise the flag for their duration; objects keep what they record for the job meanwhile.
    void SetPrinting(bool printing);
    TLabelShapeType Shape() const { return m_shape; }
    void SetShape(TLabelShapeType shape);
    TGridSize GridSize() const { return m_gridSize; }
    void SetGridSize(TGridSize gridSize);
    bool ShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool showGrid);
    bool SnapToGrid() const { return m_snapToGrid; }
    void SetSnapToGrid(bool snap);
    TDroppedObjectEvent DroppedObjectEvent;
    // The panel's font: new text objects and the "Font" command start from it.
    TFont& PanelFont() { return m_font; }

    // Other state.
    float ZoomFactor() const { return m_zoomFactor; }
    // The last drag that drew an object, from where it started to where it ended (its direction counts).
    QPoint LastDrag() const { return m_lastDrag; }
    void SetZoom(float x);
    // Sizes the panel for a card of `atZoomOne` pixels at the current zoom, as SetZoom would scale it,
    // without touching the objects.
    void SetUnzoomedSize(const QSize& atZoomOne);
    bool Zooming() const { return m_zooming; }
    bool Previewing() const { return m_previewing; }
    void SetPreviewing(bool previewing) { m_previewing = previewing; }
    bool PaintingSuspended() const { return m_paintingSuspended; }
    void SetPaintingSuspended(bool suspended);
    bool VerticalCard() const { return m_verticalCard; }
    void SetVerticalCard(bool vertical) { m_verticalCard = vertical; }

    // Objects and z-order.
    TGHandle* Handle() const { return m_handle; }
    const QList<TGGraphicControl*>& Objects() const { return m_objects; }
    int ObjectCount() const { return int(m_objects.size()); }
    // The owner new objects get: the panel's parent, or the panel itself without one.
    QObject* ObjectOwner();
    TGGraphicControl* ObjectAt(const QPoint& panelPoint) const;   // topmost visible object hit there
    void BringToFront(TGGraphicControl* object);
    void SendToBack(TGGraphicControl* object);
    // Takes an object off the panel and its owner at once and destroys it when control is back in the
    // event loop (a command of the object's own menu may be running).
    void FreeObject(TGGraphicControl* object);

    // Whole-card operations.
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);
    void ClearAll();
    void RemoveOutsideObjects();
    void PrintObjects(TBaseReport& report, double x, double y);
    void LoadColorPicture(const QString& fileName);
    void ClearColorPicture();

    // Creating objects in drawing mode.
    virtual void CreateObject(const TRect& r);
    // r is in pixels of the panel as shown (a drawn rectangle), or with `stored` in pixels at zoom 1 (a card
    // description), which the object then takes at the panel's zoom.
    void PlaceObject(TGGraphicControl* object, const TRect& r, bool stored = false);
    QString UniqueName(const QString& prefix);
    void WireObject(TGGraphicControl* object);
    void WireAllObjects();

    // Design-changed notification: raises LabelChangedEvent unless zooming.
    void DesignChanged();
    // Refit request of an object whose bounds changed, delivered after the current operation.
    void PostRefit();
    int RefitRequests() const { return m_refitRequests; }

    // Handlers wired to each object and to the handle set (positions relative to the sender).
    virtual void ObjectMouseDown(TGGraphicControl& sender, const TMouseArgs& args);
    void ObjectMouseMove(const QObject& sender, const TMouseArgs& args);
    void ObjectMouseUp(const QObject& sender, const TMouseArgs& args);
    void ObjectDblClick(const QObject& sender, const TMouseArgs& args);
    void HandleSetMouseDown(const TMouseArgs& frameArgs);

    // Selection clipboard operations.
    void CopySelection();
    void CutSelection();
    void PasteSelection();
    void DeleteSelection();
    // Single-object operations from an object's own menu.
    void CopyObject(TGGraphicControl& object);
    void CutObject(TGGraphicControl& object);
    void DeleteObject(TGGraphicControl& object);
    QString ClipboardFileName() const { return m_clipboardFile; }
    void SetClipboardFileName(const QString& fileName) { m_clipboardFile = fileName; }
    QString ScratchFileName() const { return m_scratchFile; }
    // Keeps the clipboard and scratch files (which the panel deletes when it goes) in a folder of the
    // caller's instead of the program folder, so a panel beside the designer's leaves the designer's alone.
    void UseTemporaryFolder(const QString& folder);
    quint32 LastPasteTime() const { return m_lastPasteTime; }

    // Context menu commands.
    void BringToFrontClick();
    void SendToBackClick();
    void AlignLeftClick();
    void AlignRightClick();
    void AlignTopsClick();
    void AlignBottomsClick();
    void CenterVerticallyClick();
    void CenterHorizontallyClick();
    void LockAllClick();
    void UnlockAllClick();
    void MarkAllSelectableClick();
    void MarkAllUnselectableClick();
    void SelectAllClick();
    void FontClick();
    QMenu* ContextMenu() const { return m_menu.get(); }
    void RefreshContextMenu();           // enabling rules, run each time the menu opens
    // Opens a pop-up menu at a screen position (tests read LastPopup()).
    void PopupMenuAt(QMenu* menu, const QPoint& globalPos);
    QMenu* LastPopup() const { return m_lastPopup; }
    // When set, menus are handed to it instead of popping up (tests drive menus without a popup grab).
    std::function<void(QMenu*, const QPoint&)> PopupHook;

    // Keyboard: Ctrl+C, Ctrl+V, Ctrl+X and Delete; true when the key was one of them.
    bool PanelKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Screen cursor over the panel and the handle set.
    TCursorKind ScreenCursor() const { return m_screenCursor; }
    void SetScreenCursor(TCursorKind kind);

    // Mouse routing (panel coordinates); the handle set forwards here what is not meant for it.
    void PanelMouseDown(const TMouseArgs& args);
    void PanelMouseMove(const TMouseArgs& args);
    void PanelMouseUp(const TMouseArgs& args);
    void PanelDblClick(const TMouseArgs& args);
    TMouseCapture Capture() const { return m_capture; }
    void SetCapture(TMouseCapture capture) { m_capture = capture; }

    // The rubber band (anchor Left/Top, current corner Right/Bottom) while it is active.
    bool RubberBandActive() const { return m_rubberBandActive; }
    TRect RubberBand() const { return m_rubberBand; }

    // XOR feedback rectangles drawn over the card until removed (drag feedback, nudging); drawing the
    // same rectangle again removes it.
    void ToggleXorRect(const QRect& r);

    // Paints the card area and the objects (not the handle set) through a painter.
    void PaintCard(QPainter& painter, const QRect& dirty);
    // The canvas the panel is painting with, during a paint; objects draw their grips on it.
    TCanvas* PaintCanvas() const { return m_paintCanvas; }

    // Called by the objects themselves.
    void AddObject(TGGraphicControl* object);      // on top of the z-order
    void RemoveObject(TGGraphicControl* object);   // also from the selection

signals:
    // The design-changed event.
    void LabelChangedEvent(TGBasePanel* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void BuildContextMenu();
    QAction* AddItem(const QString& caption, void (TGBasePanel::*handler)());
    void EmptyMouseDown(const TMouseArgs& args);
    void EmptyMouseMove(const TMouseArgs& args);
    void EmptyMouseUp(const TMouseArgs& args);
    void SelectInRectangle(const TRect& band, bool shift);
    void UpdateHover(const QPoint& panelPoint);
    void ApplyGridToHandle();
    void AfterAlign();

    // Paint layers, bottom to top.
    void PaintGround(TCanvas& canvas, int w, int h);
    void PaintPictureLayer(QPainter& painter, const TPicture& picture, bool bitmapOnly, int w, int h);
    void PaintOutline(TCanvas& canvas, int w, int h);
    void PaintGrid(TCanvas& canvas, int w, int h);
    void PaintObjects(QPainter& painter, TCanvas& panelCanvas, const QRect& dirty);
    void PaintXorLayers(TCanvas& canvas);
    QRegion ShapeRegion(int w, int h) const;

    bool m_pointing = true;
    bool m_drawOutline = false;
    TPicture m_picture;
    TPicture m_colorPicture;
    TPictureLayerCache m_pictureLayer;        // the two pictures as last drawn at the panel's size
    TPictureLayerCache m_colorPictureLayer;
    bool m_printing = false;
    TLabelShapeType m_shape = lsRoundRect;
    TGridSize m_gridSize = gs4x4;
    bool m_showGrid = false;
    bool m_snapToGrid = false;
    TFont m_font;

    float m_zoomFactor = 1.0f;
    std::unique_ptr<QMenu> m_menu;
    QMenu* m_lastPopup = nullptr;
    bool m_rubberBandActive = false;
    TGHandle* m_handle = nullptr;
    QString m_clipboardFile;
    QString m_scratchFile;
    TRect m_rubberBand;
    QPoint m_lastDrag;   // the last drawing drag, from its start to its end
    quint32 m_lastPasteTime = 0;
    bool m_zooming = false;
    bool m_previewing = false;
    bool m_paintingSuspended = false;
    bool m_verticalCard = false;

    QList<TGGraphicControl*> m_objects;
    QList<QRect> m_xorRects;
    TCanvas* m_paintCanvas = nullptr;
    TCursorKind m_screenCursor = crDefault;
    TMouseCapture m_capture = TMouseCapture::None;
    QPointer<TGGraphicControl> m_pressTarget;   // object that got the button-down
    QPointer<TGGraphicControl> m_hoverObject;
    int m_refitRequests = 0;
};
