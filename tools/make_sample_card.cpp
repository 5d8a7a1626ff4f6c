// Builds the shipped sample business card through the real card objects and writes it with its companion file.
#include "document/Companion.h"
#include "objects/CardObjects.h"
#include "objects/shapes/CardShape.h"
#include "objects/shapes/LineShape.h"
#include "objects/text/MultiLineLabel.h"
#include "objects/text/SymbolLabel.h"
#include "objects/text/CardTextLabel.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include "surface/ClassRegistry.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

// Colours as 0x00BBGGRR.
constexpr TColor kNavy = 0x00502A14;
constexpr TColor kTeal = 0x00958A1A;
constexpr TColor kCharcoal = 0x00333333;
constexpr TColor kGrey = 0x00707070;
constexpr TColor kWhite = 0x00FFFFFF;

// Wraps one panel; every helper creates an object through the class registry, sets its look and
// places it at the given rectangle.
class CardBuilder {
public:
    explicit CardBuilder(TGBusinessCardPanel32& panel) : m_panel(panel) {}

    // Throws when the registry knows no such class, which main turns into exit code 1; the cast
    // relies on className naming a class of type T.
    template <class T> T& Create(const char* className, const TRect& r)
    {
        TGGraphicControl* object = TGClassRegistry::Instance().Create(QString::fromLatin1(className), m_panel.ObjectOwner());
        if (!object)
            throw std::runtime_error(std::string("unknown object kind ") + className);
        // The parent panel is set before Loaded and PlaceObject run.
        object->SetParentPanel(&m_panel);
        object->Loaded();
        m_panel.PlaceObject(object, r);
        return static_cast<T&>(*object);
    }

    void Shape(TShapeType shape, const TRect& r, TColor fill)
    {
        auto& s = Create<TBCShapes>("TBCShapes", r);
        s.SetShape(shape);
        s.Brush().SetColor(fill);
        // The pen takes the fill colour so the outline matches the body.
        s.Pen().SetColor(fill);
    }

    void Line(const TRect& r, TColor color, int width)
    {
        auto& l = Create<TGLineShape>("TGLineShape", r);
        l.SetLineStyle(stHorizontal);
        l.Pen().SetColor(color);
        l.Pen().SetWidth(width);
    }

    TGBusinessCardLabel& Text(const TRect& r, const QString& text, const QString& font, int points, TColor color,
                              TFontStyles style = {})
    {
        auto& label = Create<TGBusinessCardLabel>("TGBusinessCardLabel", r);
        SetFont(label.Font(), font, points, color, style);
        label.SetCaption(text);
        return label;
    }

    void Symbol(const TRect& r, char16_t code, int points, TColor color)
    {
        auto& symbol = Create<TGSymbolLabel>("TGSymbolLabel", r);
        SetFont(symbol.Font(), QStringLiteral("WingDings"), points, color, {});
        symbol.SetCaption(QString(QChar(code)));
        symbol.Fit();
    }

    void Lines(const TRect& r, const QStringList& lines, TAlignment alignment, int points, TColor color)
    {
        auto& block = Create<TGMultiLineLabel>("TGMultiLineLabel", r);
        SetFont(block.Font(), QStringLiteral("Arial"), points, color, {});
        block.SetItems(lines);
        block.SetAlignment(alignment);
    }

private:
    // Sets name, size, colour and style of the font the caller passes in, which belongs to the
    // object being built.
    static void SetFont(TFont& f, const QString& name, int points, TColor color, TFontStyles style)
    {
        f.SetName(name);
        f.SetSize(points);
        f.SetColor(color);
        f.SetStyle(style);
    }

    // Held by reference, so the panel must outlive the builder.
    TGBusinessCardPanel32& m_panel;
};

// A 3.5 x 2 inch card at 96 pixels per inch (336 x 192).
void BuildCard(TGBusinessCardPanel32& panel)
{
    // Rectangles are left, top, right, bottom inside the 336 x 192 card.
    CardBuilder b(panel);
    // Accents: a navy band down the left edge with a teal stripe beside it, a monogram disc.
    b.Shape(stRectangle, {0, 0, 16, 192}, kNavy);
    b.Shape(stRectangle, {16, 0, 20, 192}, kTeal);
    b.Shape(stCircle, {284, 16, 316, 48}, kNavy);
    // The letter's rectangle lies inside the disc's 284 to 316 bounds, so it is drawn on top of
    // it.
    b.Text({292, 20, 312, 44}, QStringLiteral("N"), QStringLiteral("Times New Roman"), 16, kWhite, {fsBold});

    b.Text({36, 18, 270, 34}, QStringLiteral("NORTHWIND LANDSCAPE STUDIO"), QStringLiteral("Arial"), 8, kNavy, {fsBold});
    b.Text({36, 58, 280, 88}, QStringLiteral("Margaret Ellison"), QStringLiteral("Times New Roman"), 18, kCharcoal, {fsBold});
    b.Text({36, 88, 280, 104}, QStringLiteral("Senior Landscape Architect"), QStringLiteral("Arial"), 9, kGrey, {fsItalic});
    b.Line({36, 108, 156, 113}, kTeal, 2);

    // Contact lines with their glyphs (the dingbat face maps '%' to a telephone and ')' to an envelope).
    b.Symbol({35, 127, 51, 143}, u'%', 12, kTeal);
    b.Text({56, 129, 190, 145}, QStringLiteral("(555) 013-2846"), QStringLiteral("Arial"), 8, kCharcoal);
    b.Symbol({35, 147, 51, 163}, u')', 12, kTeal);
    b.Text({56, 149, 204, 165}, QStringLiteral("m.ellison@northwind.example"), QStringLiteral("Arial"), 8, kCharcoal);

    // The right-justified address block ends at 322, 14 pixels in from the card's right edge.
    b.Lines({206, 122, 322, 168},
            {QStringLiteral("1400 Harbor Street"), QStringLiteral("Suite 210"), QStringLiteral("Portland, OR 97209")},
            taRightJustify, 8, kCharcoal);
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the tool runs without a display, but honours a
    // platform already set.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Arguments are checked after QApplication is built, which lets Qt take its own options out of
    // argv first; a bad count exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_card OUT.QLF\n");
        return 2;
    }
    // Made absolute so the folder creation and the companion path below work from the same full
    // path.
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    Screen::SetPixelsPerInch(96);   // stored cards hold zoom-1 pixels at the reference resolution
    Fonts::Initialize();
    // Registration must come before BuildCard, or every Create finds no class and throws.
    RegisterCardObjects();
    try {
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        BuildCard(panel);
        // Creates the output folder when it does not exist yet.
        QDir().mkpath(QFileInfo(out).absolutePath());
        panel.SaveToFile(out);
        // Read it back and write it again so the objects carry the names reading gives them: the shipped
        // file is then exactly what the program writes after opening it.
        panel.ClearAll();
        panel.LoadFromFile(out);
        panel.SaveToFile(out);
        // The companion file is written beside the card with an empty background name and a
        // default layout.
        WriteCompanion(CompanionPath(out), QString(), TCardLayout{});
    } catch (const std::exception& e) {
        // Any exception from building, loading or saving prints its message and exits with 1.
        std::fprintf(stderr, "make_sample_card: %s\n", e.what());
        return 1;
    }
    return 0;
}
