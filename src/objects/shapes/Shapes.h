// TGLabelShapes: a rectangle, rounded rectangle or ellipse filling the object's box, with pen and brush.
#pragma once
#include "surface/CardObject.h"
#include <QList>

class QAction;
class QMenu;

// Ordinal order as stored.
enum TShapeType : quint8 { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TGLabelShapes : public TGGraphicControl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGLabelShapes(QObject* owner);

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TShapeType Shape() const { return m_shape; }
    void SetShape(TShapeType shape);
    TPen& Pen() { return m_pen; }
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& pen) { m_pen.Assign(pen); }
    TBrush& Brush() { return m_brush; }
    const TBrush& Brush() const { return m_brush; }
    void SetBrush(const TBrush& brush) { m_brush.Assign(brush); }
    int RoundPerc() const { return m_roundPerc; }
    void SetRoundPerc(int percent);

    void BuildMenu() override;
    void RefreshMenu() override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // Context menu commands.
    void BackgroundColorClick();
    void LineColorClick();
    void ThicknessClick(int width);
    void TransparentClick();
    void RoundingClick(int percent);

    QAction* TransparentItem() const { PopupMenu(); return m_transparentItem; }
    const QList<QAction*>& ThicknessItems() const { PopupMenu(); return m_thicknessItems; }
    QMenu* RoundingMenu() const { PopupMenu(); return m_roundingMenu; }

    // The outline's width on the canvas at a zoom: the pen width scaled and rounded, at least 1 for a
    // visible pen.
    static int CanvasPenWidth(int penWidth, float zoom);
    // The corner ellipse of a rounded shape of this box: Trunc(max(width, height) x percent x 0.01).
    static int CornerSize(int width, int height, int percent);

private:
    static bool IsRounded(TShapeType shape) { return shape == stRoundRect || shape == stRoundSquare; }

    QAction* m_transparentItem = nullptr;
    QList<QAction*> m_thicknessItems;
    QMenu* m_roundingMenu = nullptr;
    bool m_transparent = false;
    TShapeType m_shape = stRectangle;
    TPen m_pen;
    TBrush m_brush;
    int m_roundPerc = 25;
};
