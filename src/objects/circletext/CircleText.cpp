// TGPCircleText: a caption set letter by letter along an arc of the circle inscribed in the object.
#include "objects/circletext/CircleText.h"
#include "objects/circletext/CircleTextDialog.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "surface/DesignPanel.h"
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <optional>

namespace CircleTextGeometry {

namespace {

// Value 0 gives 90, 1 gives 180, 2 gives 270 and 3 gives 360, so an angle enumerator is read as a
// multiple of 90 degrees.
int Quarter(TDegrees d) { return (int(d) + 1) * 90; }

struct Circle {
    int cx, cy, rx, ry;
};

// The centre and radii, moved for partial circles so that the arc fills the box.
Circle CircleFor(const Input& in)
{
    // The default is the full ellipse centred in the box. For example, a 200 by 100 box gives cx
    // 100, cy 50, rx 100 and ry 50.
    Circle c{in.width / 2, in.height / 2, in.width / 2, in.height / 2};
    const int th = in.textHeight;
    const int aw = in.averageWidth;
    // The centre sits one text height above the bottom edge, and the radius is that same distance,
    // so the arc reaches the top. For example, height 100 and text height 20 give cy = ry = 80.
    const auto fromBottom = [&] { c.cy = c.ry = in.height - th; };
    const auto fromTop = [&] { c.cy = th; c.ry = in.height - th; };
    const auto fromLeft = [&] { c.cx = aw; c.rx = in.width - aw; };
    const auto fromRight = [&] { c.cx = c.rx = in.width - aw; };
    // A quarter arc moves both axes: the starting vector chooses whether the centre goes to the
    // bottom or the top and to the left or the right.
    if (in.degrees == dg90) {
        (in.startingVector == dg90 || in.startingVector == dg180) ? fromBottom() : fromTop();
        (in.startingVector == dg90 || in.startingVector == dg360) ? fromLeft() : fromRight();
    } else if (in.degrees == dg180) {
        // A half arc moves only one axis, and the other keeps its centred values.
        switch (in.startingVector) {
        case dg90: fromLeft(); break;
        case dg180: fromBottom(); break;
        case dg270: fromRight(); break;
        case dg360: fromTop(); break;
        }
    }
    return c;
}

} // namespace

int Span(TDegrees degrees, int letters)
{
    // A full circle with more than five letters spans 355 degrees, which leaves a gap between the
    // last letter and the first. For example, 10 letters give steps of 35.5 degrees.
    return degrees == dg360 && letters > 5 ? 355 : Quarter(degrees);
}

double Step(TDegrees degrees, int letters)
{
    const double span = Span(degrees, letters);
    if (letters <= 1)
        return span;
    // A full circle divides by the letter count because it wraps round. An open arc divides by one
    // less, so its end letters sit on both ends. For example, dg180 with 5 letters gives 0, 45,
    // 90, 135 and 180.
    return degrees == dg360 ? span / letters : span / (letters - 1);
}

QList<Letter> Letters(const Input& in)
{
    QList<Letter> letters;
    const int n = in.letters;
    if (n <= 0)
        return letters;
    const int a = Quarter(in.startingVector);
    const int span = Span(in.degrees, n);
    const double step = Step(in.degrees, n);
    const Circle c = CircleFor(in);
    // The radius is kept 4 pixels inside the smaller of the two radii, and unmirrored letters are
    // moved a further text height inward.
    int r = std::min(c.rx, c.ry) - 4;
    if (!in.mirror)
        r -= in.textHeight;
    for (int k = 0; k < n; ++k) {
        // The last letter of an open arc is placed at exactly the span rather than at k times
        // step, so rounding cannot move it off the end.
        const bool lastOfArc = in.degrees != dg360 && k == n - 1;
        Letter letter;
        // Mirroring also reverses the order of the characters along the arc.
        letter.character = in.mirror ? n - 1 - k : k;
        const double turned = lastOfArc ? span * 10.0 : k * step * 10.0;
        // The escapement is in tenths of a degree, and negative values are wrapped into 0 to 3599.
        // For example, a starting vector of 180 gives letter 0 the value 1800 − 900 = 900.
        int e = RoundHalfEven(a * 10.0 - 900.0 - turned);
        if (e < 0)
            e += 3600;
        if (in.mirror)
            e = e + 1800 > 3600 ? e - 1800 : e + 1800;
        letter.escapement = e;
        // The angle is in degrees, and y grows downward in the cos/sin placement about the centre.
        letter.angle = lastOfArc ? double(span - a) : k * step - a;
        const double theta = letter.angle * std::numbers::pi / 180.0;
        letter.anchor = QPoint(RoundHalfEven(std::cos(theta) * r) + c.cx, RoundHalfEven(std::sin(theta) * r) + c.cy);
        letters.append(letter);
    }
    return letters;
}

} // namespace CircleTextGeometry

TGPCircleText::TGPCircleText(QObject* owner) : TBoxedTextObject(owner)
{
    SetBounds(Left(), Top(), kInitialWidth, kInitialHeight);
    TextObjects::SetDefaultFont(Font());
    Font().SetStyle(TFontStyles{fsBold});
    m_caption = QStringLiteral("ABC DEF GHI JKL");
}

// ---------------------------------------------------------------- properties

void TGPCircleText::SetStartingVector(TDegrees vector) { ChangeProperty(m_startingVector, vector, TNotify::No); }

void TGPCircleText::SetDegrees(TDegrees degrees) { ChangeProperty(m_degrees, degrees, TNotify::No); }

void TGPCircleText::SetMirror(bool mirror) { ChangeProperty(m_mirror, mirror, TNotify::No); }

void TGPCircleText::SetDrawLettersAngled(bool angled) { ChangeProperty(m_drawLettersAngled, angled, TNotify::Yes); }

void TGPCircleText::SetCaption(const QString& caption) { ChangeProperty(m_caption, caption, TNotify::Yes); }

void TGPCircleText::ApplyFont(const TFont& font) { Font().Assign(font); }

void TGPCircleText::Assign(const TGPCircleText& other)
{
    // The caller's reading flag is saved, so an Assign made during a read leaves the object still
    // marked as reading.
    const bool reading = HasState(csReading);
    // Painting and notifications wait until everything is copied.
    SetState(csReading, true);
    m_caption = other.m_caption;
    Font().Assign(other.Font());
    CopyBox(other);
    // Only the size is copied, and the object keeps its own position.
    SetBounds(Left(), Top(), other.Width(), other.Height());
    m_startingVector = other.m_startingVector;
    m_degrees = other.m_degrees;
    m_drawLettersAngled = other.m_drawLettersAngled;
    m_mirror = other.m_mirror;
    SetState(csReading, reading);
    if (!IsReadingOrLoading())
        CheckBounds();
    Redraw();
}

void TGPCircleText::CheckBounds()
{
    TGGraphicControl::CheckBounds();
    // The size is clamped to at least 1 by 1, so the object cannot fall to zero size.
    if (Width() <= 0 || Height() <= 0)
        SetBounds(Left(), Top(), std::max(Width(), 1), std::max(Height(), 1));
}

// ---------------------------------------------------------------- menu

void TGPCircleText::FontClick()
{
    const auto chosen = Dialogs::Get().ChooseFont(Panel(), ScalableOnly(ToFontChoice(Font())));
    if (!chosen)
        return;
    // The font change notifies the panel, so the document counts as changed.
    ApplyFontChoice(Font(), *chosen);
}

bool TGPCircleText::PropertiesClick()
{
    TCircleTextProperties dialog;
    // The dialog edits a copy held in Sample, so the object changes only when the dialog is
    // accepted.
    dialog.Sample->Assign(*this);
    dialog.FormActivate();
    if (TextObjectsUi::RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The sample's zoom is reset to 1.0 before its size and font are copied back.
    dialog.Sample->SetZoomFactor(1.0f);
    Assign(*dialog.Sample);
    Redraw();
    NotifyChange();
    return true;
}

// ---------------------------------------------------------------- drawing

TFont TGPCircleText::CanvasFont() const
{
    TFont font;
    font.Assign(Font());
    if (ZoomFactor() != 1.0f)
        font.SetSize(int(std::trunc(float(Font().Size()) * ZoomFactor())));
    return font;
}

QList<CircleTextGeometry::Letter> TGPCircleText::VisibleLetters(const QFontMetrics& metrics) const
{
    CircleTextGeometry::Input in;
    in.width = Width();
    in.height = Height();
    in.textHeight = metrics.height();
    in.averageWidth = metrics.averageCharWidth();
    in.startingVector = m_startingVector;
    in.degrees = m_degrees;
    // Mirroring takes effect only when the letters are drawn angled.
    in.mirror = m_mirror && m_drawLettersAngled;
    in.letters = int(m_caption.size());
    QList<CircleTextGeometry::Letter> letters = CircleTextGeometry::Letters(in);
    const QRect client(0, 0, Width(), Height());
    // A letter whose step from the last one placed falls below a pixel would only pile onto it: a long
    // caption on a small arc places one letter per pixel of the arc, not millions.
    std::optional<QPoint> last;
    letters.removeIf([&](const CircleTextGeometry::Letter& l) {
        // A letter is dropped when its anchor lies outside the box or equals the anchor of the
        // last letter kept.
        if (!client.contains(l.anchor) || (last && *last == l.anchor))
            return true;
        last = l.anchor;
        return false;
    });
    return letters;
}

void TGPCircleText::DrawOn(TCanvas& canvas)
{
    const TFont font = CanvasFont();
    canvas.Font().Assign(font);
    DrawBox(canvas);
    // The box is drawn first, so the letters sit on top of it, and the clear brush leaves each
    // letter's background unfilled.
    canvas.Brush().SetStyle(bsClear);
    // The font and its metrics are built once per paint, whatever the number of letters.
    const QFont qfont = font.ToQFont();
    const QFontMetrics metrics(qfont);
    const QList<CircleTextGeometry::Letter> letters = VisibleLetters(metrics);
    if (letters.isEmpty())
        return;
    canvas.DrawWithPainter([&](QPainter& painter) {
        painter.setFont(qfont);
        painter.setPen(ColorToQColor(font.Color()));
        const QTransform base = painter.transform();
        for (const CircleTextGeometry::Letter& letter : letters) {
            const QString text(m_caption.at(letter.character));
            // Unangled letters are drawn upright, whatever their place on the arc.
            const int e = m_drawLettersAngled ? letter.escapement : 0;
            // The anchor is the bottom centre of the cell; the cell is placed by its top-left corner,
            // turned with the escapement about that corner.
            const double a = e / 10.0 * std::numbers::pi / 180.0;
            const double dx = metrics.horizontalAdvance(text) / 2.0;
            const double dy = metrics.height();
            // The offset from the top-left corner to the bottom centre, (dx, dy), is rotated by
            // the escapement. At 0 it is (half the advance, the height), so the cell sits centred
            // above the anchor.
            const double ox = dx * std::cos(a) + dy * std::sin(a);
            const double oy = -dx * std::sin(a) + dy * std::cos(a);
            painter.setTransform(base);
            painter.translate(int(std::lround(letter.anchor.x() - ox)), int(std::lround(letter.anchor.y() - oy)));
            if (e != 0)
                painter.rotate(-e / 10.0);
            // The baseline is placed at the ascent, so the top of the cell falls on the translated
            // origin.
            painter.drawText(QPoint(0, metrics.ascent()), text);
        }
    });
}

void TGPCircleText::Paint()
{
    // Re-entrant paints are ignored. The Clear guard resets m_painting on every way out, including
    // exceptions.
    if (m_painting || (Panel() && Panel()->PaintingSuspended()))
        return;
    m_painting = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_painting};
    DrawOn(Canvas());
    // Selection grips and the bounds check apply only when the object paints on its own canvas.
    if (IsOwnCanvas()) {
        DrawSelectionGrips();
        CheckBounds();
    }
}

void TGPCircleText::PrintTo(TBaseReport& report, double x, double y)
{
    // An object of zero size is not printed.
    if (Width() <= 0 || Height() <= 0)
        return;
    // Printing records the same DrawOn used for the screen, so the printed letters match the drawn
    // ones.
    PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) { DrawOn(canvas); });
}
