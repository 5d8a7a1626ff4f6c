// Shapes and lines: registration with the card panel and stream, and the pieces both kinds share.
#include "objects/shapes/ShapeObjects.h"
#include "objects/shapes/CardShape.h"
#include "objects/shapes/LineShape.h"
#include "surface/ClassRegistry.h"
#include "surface/DesignPanel.h"
#include "surface/PropertyTable.h"
#include <QAction>
#include <QMenu>

// Names for the stored Shape property, in TShapeType's ordinal order, because the value is stored
// as its ordinal.
const TEnumType kShapeTypeType{QStringLiteral("TShapeType"),
                               {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};
// Names for the stored LineStyle property, in TLineStyle's ordinal order, because the value is
// stored as its ordinal.
const TEnumType kLineStyleType{QStringLiteral("TLineStyle"),
                               {"stHorizontal", "stVertical", "stAngleSlopingUp", "stAngleSlopingDown"}};

namespace ShapeObjects {

namespace {

// Ordinals of the card panel's tools that create shapes and lines.
constexpr int kRectangleTool = 4;
constexpr int kEllipseTool = 5;
constexpr int kRoundRectangleTool = 6;
constexpr int kLineTool = 7;
// The thickness submenu offers the widths 1 through this count, so a pen wider than this has no
// matching item to check.
constexpr int kThicknessItems = 10;

// Builds the stored-property table for TGLabelShapes and registers it under the class's
// meta-object. The Brush and Pen sub-objects are reached through lambdas that return references,
// so reads and writes go to the live object's brush and pen rather than to copies.
void RegisterShapeProperties()
{
    using T = TGLabelShapes;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Boolean("Transparent", &T::Transparent, &T::SetTransparent);
    AddBrushProperties(b.SubObject("Brush"), [](T& o) -> TBrush& { return o.Brush(); });
    AddPenProperties(b.SubObject("Pen"), [](T& o) -> TPen& { return o.Pen(); });
    // The defaults 25 and stRectangle are the same values that the members start with in Shapes.h.
    b.Integer("RoundPerc", &T::RoundPerc, &T::SetRoundPerc, 25)
        .Enumeration<TShapeType>("Shape", kShapeTypeType, &T::Shape, &T::SetShape, stRectangle);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

// Builds the stored-property table for TGLineShape: LineStyle, with stHorizontal as its default,
// and the Pen as a sub-object reached by reference.
void RegisterLineProperties()
{
    using T = TGLineShape;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Enumeration<TLineStyle>("LineStyle", kLineStyleType, &T::LineStyle, &T::SetLineStyle, stHorizontal);
    AddPenProperties(b.SubObject("Pen"), [](T& o) -> TPen& { return o.Pen(); });
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

// The rectangle, ellipse and rounded-rectangle tools all create the same class and differ only in
// the shape that prepare sets. The shape is captured by value, and the new object is cast to
// TGLabelShapes to receive it.
TGClassRegistry::Tool ShapeTool(TShapeType shape)
{
    TGClassRegistry::Tool tool;
    tool.className = QStringLiteral("TBCShapes");
    // Before the load-completed step, so that a rounded shape gets its rounding submenu.
    tool.prepare = [shape](TGGraphicControl& o, TGBasePanel&) { static_cast<TGLabelShapes&>(o).SetShape(shape); };
    return tool;
}

void RegisterTools()
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    registry.RegisterTool(kRectangleTool, ShapeTool(stRectangle));
    registry.RegisterTool(kEllipseTool, ShapeTool(stEllipse));
    registry.RegisterTool(kRoundRectangleTool, ShapeTool(stRoundRect));
    TGClassRegistry::Tool line;
    line.className = QStringLiteral("TGLineShape");
    // The line tool picks its style from the panel's last drag vector. For example, a drag of
    // (100, 10) is wider than tall and gives horizontal, while a drag of (50, 40) has neither side
    // more than twice the other and gives a sloping line.
    line.prepare = [](TGGraphicControl& o, TGBasePanel& panel) {
        const QPoint drag = panel.LastDrag();
        static_cast<TGLineShape&>(o).SetLineStyle(TGLineShape::StyleForDrag(drag.x(), drag.y()));
    };
    registry.RegisterTool(kLineTool, line);
}

} // namespace

// Registers the classes first, then their property tables, then the panel tools that create them.
void RegisterShapeObjects()
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    registry.Register<TGLineShape>();
    registry.Register<TGLabelShapes>();
    registry.Register<TBCShapes>();
    RegisterShapeProperties();
    RegisterLineProperties();
    RegisterTools();
}

// Each action stores its number as data, and CheckThickness compares against that data later.
// choose is captured by value, so it stays valid after this call returns. The submenu is the
// connection's context, so the connection ends with the submenu. The caller keeps the returned
// list to refresh the check marks.
QList<QAction*> AddThicknessMenu(QMenu& menu, std::function<void(int)> choose)
{
    QMenu* sub = menu.addMenu(QStringLiteral("Line Thickness"));
    QList<QAction*> items;
    for (int n = 1; n <= kThicknessItems; ++n) {
        QAction* item = sub->addAction(QStringLiteral("%1 Point").arg(n));
        item->setData(n);
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, sub, [choose, n] { choose(n); });
        items.append(item);
    }
    return items;
}

// Every item is visited, so choosing a new width also clears the old check mark. An unmatched
// width leaves all items unchecked.
void CheckThickness(const QList<QAction*>& items, int width)
{
    for (QAction* item : items)
        item->setChecked(item->data().toInt() == width);
}

// Maps a style to the report's style by indexing a table with the style's ordinal. Any ordinal
// past the end of the table falls back to a solid line.
Qt::PenStyle ReportPenStyle(TPenStyle style)
{
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    return style < std::size(kStyles) ? kStyles[style] : Qt::SolidLine;
}

// Maps a brush style to the report's style by its ordinal. Ordinals past the end of the table fall
// back to a solid fill.
Qt::BrushStyle ReportBrushStyle(TBrushStyle style)
{
    static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,
                                                 Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
    return style < std::size(kStyles) ? kStyles[style] : Qt::SolidPattern;
}

// Only these six modes map to a raster operation. Every other mode draws with ordinary source-over
// blending.
QPainter::CompositionMode ReportPenMode(TPenMode mode)
{
    switch (mode) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace ShapeObjects
