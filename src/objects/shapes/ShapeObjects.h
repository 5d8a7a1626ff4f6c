// Shapes and lines: registration with the card panel and stream, and the pieces both kinds share.
#pragma once
#include "platform/Canvas.h"
#include <QList>
#include <QPainter>
#include <functional>

class QAction;
class QMenu;
class TBaseReport;

namespace ShapeObjects {

// Registers TGLineShape, TGLabelShapes and TBCShapes with their stored properties, and the rectangle,
// ellipse, rounded-rectangle and line tools of the card panel. Safe to call more than once.
void RegisterShapeObjects();

// The "Line Thickness" submenu: ten items "1 Point" .. "10 Point" (data = the number) calling choose(n).
QList<QAction*> AddThicknessMenu(QMenu& menu, std::function<void(int)> choose);
// Checks the item whose number equals width; a width outside 1 .. 10 checks none.
void CheckThickness(const QList<QAction*>& items, int width);

// Pen and brush settings in the report's terms.
Qt::PenStyle ReportPenStyle(TPenStyle style);
Qt::BrushStyle ReportBrushStyle(TBrushStyle style);
QPainter::CompositionMode ReportPenMode(TPenMode mode);

} // namespace ShapeObjects
