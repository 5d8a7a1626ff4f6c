// The tool bar's glyphs, painted in code so they stay sharp at any scale.
#include "window/ToolGlyphs.h"
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

// Each glyph is drawn in a kSize by kSize logical square, so every coordinate below lies between 0
// and 24 whatever the pixmap's real resolution.
constexpr int kSize = 24;
const QColor kInk(40, 40, 48);
const QColor kAccent(38, 110, 190);
const QColor kWarm(214, 120, 40);

// Fonts are sized in pixels rather than points so that glyph letters keep the same size on the
// 24-unit canvas. If a family is not installed, Qt's font matching substitutes another.
QFont glyphFont(int pixelSize, bool bold = true, bool serif = false)
{
    QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A white arrow with an ink outline, tip at (7, 3). The closed path runs down the left edge, out
// along the tail, and back to the right wing.
void drawPointer(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(7, 3);
    arrow.lineTo(7, 19);
    arrow.lineTo(11, 15);
    arrow.lineTo(14, 21);
    arrow.lineTo(16.5, 20);
    arrow.lineTo(13.5, 14);
    arrow.lineTo(19, 14);
    arrow.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// One bold serif capital centred in the whole square.
void drawText(QPainter& p)
{
    p.setFont(glyphFont(18, true, true));
    p.setPen(kInk);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
}

// Four strokes at y 6, 10, 14 and 18, each starting at x 4 with lengths 16, 12, 16 and 9. FlatCap
// makes each stroke end exactly at its length instead of half a pen width beyond it.
void drawMultiLine(QPainter& p)
{
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
    const int widths[] = {16, 12, 16, 9};
    for (int i = 0; i < 4; ++i)
        p.drawLine(4, 6 + i * 4, 4 + widths[i], 6 + i * 4);
}

void drawSymbol(QPainter& p)
{
    // A telephone handset, the classic card symbol.
    QPainterPath handset;
    // The receiver's curved top spans x 6 to 18. The path then steps in to form the notch above
    // the base.
    handset.moveTo(6, 8);
    handset.cubicTo(6, 4, 18, 4, 18, 8);
    handset.lineTo(15, 10);
    handset.lineTo(13, 8);
    handset.lineTo(11, 8);
    handset.lineTo(9, 10);
    handset.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(handset);
    // The base is a rounded body from (5, 12) to (19, 20). Its keys are then punched out in white:
    // two rows of three, at x 7.5, 10.8 and 14.1.
    p.drawRoundedRect(QRectF(5, 12, 14, 8), 2, 2);
    p.setBrush(Qt::white);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(7.5 + c * 3.3, 13.8 + r * 3, 1.8, 1.6));
}

// Rectangle, Ellipse and RoundRectangle share one frame and fill. Any glyph that is not Rectangle
// or Ellipse gets the rounded corners.
void drawShape(QPainter& p, ToolGlyph g)
{
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(200, 220, 245));
    // The half-pixel origin puts the stroke's centre on pixel centres, so the antialiased edges
    // stay even.
    const QRectF r(3.5, 6.5, 17, 12);
    if (g == ToolGlyph::Rectangle)
        p.drawRect(r);
    else if (g == ToolGlyph::Ellipse)
        p.drawEllipse(r);
    else
        p.drawRoundedRect(r, 4, 4);
}

void drawLine(QPainter& p)
{
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 19), QPointF(20, 5));
}

// A framed picture: sky, then hills and a sun drawn without a pen so that they have no outline.
void drawClipArt(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(225, 240, 255));
    p.drawRect(QRectF(3.5, 4.5, 17, 15));
    QPainterPath hills;
    hills.moveTo(4, 19);
    hills.lineTo(9, 11);
    hills.lineTo(13, 16);
    hills.lineTo(16, 13);
    hills.lineTo(20, 19);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 150, 80));
    p.drawPath(hills);
    p.setBrush(QColor(240, 190, 40));
    p.drawEllipse(QPointF(16, 8.5), 2, 2);
}

// Alternates outer and inner radii over 2 × points vertices, a step of π / points apart, starting
// straight up. For points 5 that is 10 vertices 36° apart. With c (12, 12.5) and outer 10, the
// first vertex is (12, 2.5) and the second lies at -54° on the inner radius.
QPainterPath starPath(QPointF c, double outer, double inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double rad = (i % 2) ? inner : outer;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void drawRurevArara(QPainter& p)
{
    // The vertical gradient runs from light yellow at the top (y 3) to the warm colour at the
    // bottom (y 21), matching the star's height.
    QLinearGradient g(0, 3, 0, 21);
    g.setColorAt(0, QColor(255, 210, 80));
    g.setColorAt(1, kWarm);
    p.setPen(QPen(QColor(120, 60, 10), 1));
    p.setBrush(g);
    p.drawPath(starPath(QPointF(12, 12.5), 10, 4.2, 5));
}

// A large accent "A" in the left rectangle (x 1 to 13) and a smaller red italic "a" in the right
// one (x 11 to 23). The rectangles overlap by 2 and the second is shifted down by 4.
void drawRichText(QPainter& p)
{
    p.setFont(glyphFont(15, true, true));
    p.setPen(kAccent);
    p.drawText(QRect(1, 0, 12, kSize), Qt::AlignCenter, QStringLiteral("A"));
    // Italic is added to a copy of the font just set, because glyphFont only sets bold.
    p.setFont(glyphFont(12, false));
    p.setPen(QColor(190, 40, 40));
    QFont f = p.font();
    f.setItalic(true);
    p.setFont(f);
    p.drawText(QRect(11, 4, 12, kSize), Qt::AlignCenter, QStringLiteral("a"));
}

void drawSuperText(QPainter& p)
{
    QPainterPath path;
    // The letter becomes a path with its baseline at (3, 19), so it can take a gradient fill and
    // an outline like any shape.
    path.addText(3, 19, glyphFont(20, true), QStringLiteral("S"));
    QLinearGradient g(0, 4, 0, 20);
    g.setColorAt(0, QColor(220, 40, 120));
    g.setColorAt(1, kAccent);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(g);
    p.drawPath(path);
    p.setBrush(QColor(255, 200, 60));
    p.setPen(Qt::NoPen);
    // A small five-point star at the top right, radius 4.
    p.drawPath(starPath(QPointF(18.5, 6.5), 4, 1.7, 5));
}

void drawCircleText(QPainter& p)
{
    // The dotted circle is the guide the letters follow: centre (12, 12), radius 8.
    p.setPen(QPen(QColor(170, 170, 180), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 16, 16));
    p.setFont(glyphFont(7, true));
    p.setPen(kInk);
    const QString letters = QStringLiteral("ABCDE");
    for (int i = 0; i < letters.size(); ++i) {
        // The letters sit at -150°, -120°, -90°, -60° and -30°. Rotating by deg + 90 gives -60° to
        // 60°, so the middle letter "C" stands upright at the top and each other letter leans
        // along the circle. The rectangle from y -11 to -4 places the letters just inside the
        // guide.
        const double deg = -150 + i * 30;
        // save and restore undo each letter's translate and rotate, so they do not add up.
        p.save();
        p.translate(12, 12);
        p.rotate(deg + 90);
        p.drawText(QRectF(-3, -11, 6, 7), Qt::AlignCenter, letters.mid(i, 1));
        p.restore();
    }
}

void drawGrid(QPainter& p, bool snap)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    // A 5 by 5 lattice of dots at 4, 8, …, 20, each 1.5 wide and centred on its point.
    for (int y = 4; y <= 20; y += 4)
        for (int x = 4; x <= 20; x += 4)
            p.drawRect(QRectF(x - 0.75, y - 0.75, 1.5, 1.5));
    // The snap glyph adds a translucent square from 8 to 16. Its corners fall on dots and its
    // middle covers the centre dot.
    if (snap) {
        p.setPen(QPen(kAccent, 1.6));
        p.setBrush(QColor(200, 220, 245, 200));
        p.drawRect(QRectF(8, 8, 8, 8));
    }
}

void drawBackgroundArt(QPainter& p)
{
    QLinearGradient g(0, 5, 24, 19);
    g.setColorAt(0, QColor(180, 210, 240));
    g.setColorAt(1, QColor(250, 230, 200));
    p.setPen(QPen(kInk, 1));
    p.setBrush(g);
    p.drawRect(QRectF(2.5, 5.5, 19, 13));
    p.setPen(QPen(kAccent, 1.4));
    p.drawLine(QPointF(5, 15), QPointF(19, 15));
    p.drawLine(QPointF(5, 12), QPointF(14, 12));
}

// The lens is centred at (9.5, 9.5) with radius 6 and the handle runs diagonally from its rim. The
// horizontal bar is the minus sign, and only zooming in adds the vertical bar that makes a plus.
void drawZoom(QPainter& p, bool in)
{
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3.5, 3.5, 12, 12));
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (in)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// Three finder squares and a few modules.
void drawQrCode(QPainter& p)
{
    // With antialiasing off the squares stay hard-edged. The change only lasts for this glyph's
    // painter.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRect(3, 3, 18, 18));
    // Each finder pattern is three nested squares: 6 ink, 4 white, 2 ink.
    for (const QPoint corner : {QPoint(4, 4), QPoint(14, 4), QPoint(4, 14)}) {
        p.setBrush(kInk);
        p.drawRect(QRect(corner, QSize(6, 6)));
        p.setBrush(Qt::white);
        p.drawRect(QRect(corner + QPoint(1, 1), QSize(4, 4)));
        p.setBrush(kInk);
        p.drawRect(QRect(corner + QPoint(2, 2), QSize(2, 2)));
    }
    for (const QPoint module : {QPoint(14, 14), QPoint(17, 16), QPoint(15, 18), QPoint(18, 19), QPoint(11, 12)})
        p.drawRect(QRect(module, QSize(2, 2)));
}

// Maps each enum value to its painter. Grid and Snap share drawGrid, and ZoomIn and ZoomOut share
// drawZoom, each differing only by its flag.
void paintGlyph(QPainter& p, ToolGlyph g)
{
    switch (g) {
    case ToolGlyph::Pointer: drawPointer(p); break;
    case ToolGlyph::Text: drawText(p); break;
    case ToolGlyph::MultiLineText: drawMultiLine(p); break;
    case ToolGlyph::Symbol: drawSymbol(p); break;
    case ToolGlyph::Rectangle:
    case ToolGlyph::Ellipse:
    case ToolGlyph::RoundRectangle: drawShape(p, g); break;
    case ToolGlyph::Line: drawLine(p); break;
    case ToolGlyph::ClipArt: drawClipArt(p); break;
    case ToolGlyph::RurevArara: drawRurevArara(p); break;
    case ToolGlyph::RichText: drawRichText(p); break;
    case ToolGlyph::SuperText: drawSuperText(p); break;
    case ToolGlyph::CircleText: drawCircleText(p); break;
    case ToolGlyph::Grid: drawGrid(p, false); break;
    case ToolGlyph::Snap: drawGrid(p, true); break;
    case ToolGlyph::BackgroundArt: drawBackgroundArt(p); break;
    case ToolGlyph::ZoomIn: drawZoom(p, true); break;
    case ToolGlyph::ZoomOut: drawZoom(p, false); break;
    case ToolGlyph::QRCode: drawQrCode(p); break;
    }
}

QPixmap glyphPixmap(ToolGlyph g, int scale)
{
    // The pixmap has kSize × scale device pixels, for example 48 by 48 for scale 2. With the pixel
    // ratio set to scale, the painters still draw in 24-unit logical coordinates.
    QPixmap pm(kSize * scale, kSize * scale);
    pm.setDevicePixelRatio(scale);
    // The fill makes everything outside the shapes transparent; a new QPixmap's contents are not
    // defined.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintGlyph(p, g);
    return pm;
}

} // namespace

QIcon ToolIcon(ToolGlyph glyph)
{
    QIcon icon;
    // Adding the glyph at scales 1 and 2 lets the icon pick a pixmap that matches the screen's
    // pixel ratio.
    icon.addPixmap(glyphPixmap(glyph, 1));
    icon.addPixmap(glyphPixmap(glyph, 2));
    return icon;
}
