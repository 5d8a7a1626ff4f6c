// TGLineShape: a straight line inside the object's box, horizontal, vertical or along a diagonal.
#pragma once
#include "surface/CardObject.h"
#include <QList>

class QAction;

// Ordinal order as stored.
enum TLineStyle : quint8 { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };

class TGLineShape : public TGGraphicControl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGLineShape(QObject* owner);

    TLineStyle LineStyle() const { return m_lineStyle; }
    void SetLineStyle(TLineStyle style);
    TPen& Pen() { return m_pen; }
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& pen) { m_pen.Assign(pen); }

    void BuildMenu() override;
    void RefreshMenu() override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // Context menu commands.
    void StyleClick(TLineStyle style);
    void ColorClick();
    void ThicknessClick(int width);
    void StretchToEdgesClick();

    const QList<QAction*>& ThicknessItems() const { PopupMenu(); return m_thicknessItems; }
    const QList<QAction*>& StyleItems() const { PopupMenu(); return m_styleItems; }

    // The line's width on the canvas at a zoom: scaled and rounded, with no minimum.
    static int CanvasPenWidth(int penWidth, float zoom);
    // The line a drag draws: horizontal when wider than tall, vertical when taller, sloping (up or down as
    // dragged) when the drag is clearly diagonal (neither side more than twice the other).
    static TLineStyle StyleForDrag(int dx, int dy);

private:
    QList<QAction*> m_thicknessItems;
    QList<QAction*> m_styleItems;
    TLineStyle m_lineStyle = stHorizontal;
    TPen m_pen;
};
