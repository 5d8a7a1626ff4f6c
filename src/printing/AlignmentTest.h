// The alignment test of two-sided printing: a crosshair at every card's centre on a front and a back sheet, rulers along two edges.
#pragma once
#include "printing/SheetPainter.h"
#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <utility>
#include <vector>

// Printed on a portrait page whatever the card's orientation, so that the offset read off it is the one the
// back offset holds. Held to the light, each back crosshair should cover its front crosshair; the ticks
// on the back crosshair's arms (every 1/32 inch, longer every 1/8) count how far it is off.
namespace AlignmentTest {

constexpr double kTickStep = 0.03125;   // inches between ticks
constexpr double kArm = 0.375;          // length of a crosshair arm from the centre
constexpr double kScaledArm = 0.25;     // the back crosshair's ticks reach this far (8/32 inch)
constexpr double kRulerInset = 0.375;   // the rulers' lines lie this far inside the top and left edges

// The centre of every position of the layout on the portrait sheet `paper` (inches). A turned card's
// centre is where its landscape page puts it (see BackOffset::OnPage for how that page lies on the sheet).
std::vector<QPointF> Centres(const SheetGeometry& geometry, QSizeF paper);

// A crosshair; `scaled` adds the ticks of the back's crosshair.
std::vector<QLineF> Crosshair(QPointF centre, bool scaled);

// Rulers along the top and left edges of `paper`: ticks every 1/32 inch, longer every 1/8, 1/4 and inch,
// numbered at every inch from the sheet's edge.
struct Rulers {
    std::vector<QLineF> Ticks;
    std::vector<std::pair<QPointF, QString>> Numbers;   // left end of each number on its baseline
};
Rulers EdgeRulers(QSizeF paper);

// The note printed on each page.
QString Note(CardSide side, DuplexFlip flip, const BackOffset& offset);

// The test's pages on a portrait `surface`: the front (crosshairs at the centres) and the back (at the
// places behind them, offset), as `sides` asks. Status reports each card; Stopped ends it. False when stopped.
bool Paint(SheetSurface& surface, const SheetGeometry& geometry, const BackSheet& back, const SheetCallbacks& callbacks);

} // namespace AlignmentTest
