// TGPCircleText: a caption set letter by letter along an arc of the circle inscribed in the object.
#pragma once
#include <QFontMetrics>
#include "objects/BoxedTextObject.h"
#include <QList>
#include <QPoint>

class QAction;

// How much of the circle, and where the first letter sits: (ordinal + 1) x 90 degrees.
enum TDegrees : quint8 { dg90, dg180, dg270, dg360 };

// The arc arithmetic, free of fonts and canvases.
namespace CircleTextGeometry {

struct Input {
    int width = 0;
    int height = 0;
    int textHeight = 0;     // the font's cell height
    int averageWidth = 0;   // the font's average character width
    TDegrees startingVector = dg180;
    TDegrees degrees = dg360;
    bool mirror = false;    // effective mirroring (Mirror and angled letters)
    int letters = 0;
};

struct Letter {
    int character = 0;   // index into the caption
    QPoint anchor;       // bottom centre of the letter's cell
    int escapement = 0;  // tenths of a degree, counter-clockwise
    double angle = 0;    // position angle in degrees
};

// The span in degrees: 90 .. 360, but 355 for a full circle of more than 5 letters.
int Span(TDegrees degrees, int letters);
// The angle between neighbouring letters.
double Step(TDegrees degrees, int letters);
// Every letter of the caption with its anchor, whether or not it falls inside the box.
QList<Letter> Letters(const Input& input);

} // namespace CircleTextGeometry

class TGPCircleText : public TBoxedTextObject {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 142;
    static constexpr int kInitialHeight = 33;

    Q_INVOKABLE explicit TGPCircleText(QObject* owner);

    // Published properties.
    TDegrees StartingVector() const { return m_startingVector; }
    void SetStartingVector(TDegrees vector);
    TDegrees Degrees() const { return m_degrees; }
    void SetDegrees(TDegrees degrees);
    bool Mirror() const { return m_mirror; }
    void SetMirror(bool mirror);
    bool DrawLettersAngled() const { return m_drawLettersAngled; }
    void SetDrawLettersAngled(bool angled);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    // Copies another circle text (caption, font, colours, border, size, arc, letters), then redraws once.
    void Assign(const TGPCircleText& other);

    // Card-object operations.
    void CheckBounds() override;
    void ApplyFont(const TFont& font) override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // Draws the object on a canvas whose origin is its top-left corner.
    void DrawOn(TCanvas& canvas);
    // The letters drawn for the current font and box: those whose anchor lies inside the box, at most one per
    // pixel of the arc.
    QList<CircleTextGeometry::Letter> VisibleLetters(const TFont& canvasFont) const
    {
        return VisibleLetters(QFontMetrics(canvasFont.ToQFont()));
    }
    QList<CircleTextGeometry::Letter> VisibleLetters(const QFontMetrics& metrics) const;
    // The canvas font: the object's font, its size truncated by the zoom factor.
    TFont CanvasFont() const;

    void FontClick() override;
    // "Properties": the circle text dialog; true when it ended with Ok.
    bool PropertiesClick();

protected:
    void OpenProperties() override { PropertiesClick(); }

private:
    void Redraw() { Invalidate(); }

    TDegrees m_startingVector = dg180;
    TDegrees m_degrees = dg360;
    bool m_mirror = false;
    bool m_drawLettersAngled = true;
    QString m_caption;
    bool m_painting = false;
};
