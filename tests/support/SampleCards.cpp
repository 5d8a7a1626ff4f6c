// Sample card objects of every class, set up as the tests set them up; also the seed cards of fuzz_card.
#include "support/SampleCards.h"
#include "graphics/Bitmap.h"
#include "graphics/Metafile.h"
#include "graphics/Picture.h"
#include "graphics/PictureFiles.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/CardObject.h"
#include "surface/ObjectFiler.h"
#include "surface/PropertyTable.h"
#include <QTemporaryDir>
#include <stdexcept>

namespace samplecards {

namespace {

// Builds the sample objects that tests and the card fuzzer start from: each Sample names a
// registered class and a setUp lambda that sets stored properties by name through the property
// tables, throwing when a property name or an enumeration identifier is unknown. Picture
// properties receive the bytes saved from a TPicture wrapping a bitmap or metafile built here.
// Cards creates every sample on one temporary panel and places each in its own grid box. It then
// runs the sample's setUp and writes each object's stream alone, then all of them together.
const TPropertyInfo& Property(const TGGraphicControl& o, const char* name)
{
    const TPropertyInfo* p = PropertyTables::Find(*o.metaObject(), QString::fromLatin1(name));
    if (!p)
        throw std::runtime_error(o.ClassName().toStdString() + " has no property " + name);
    return *p;
}

// Looks the property up and sets it; an unknown name throws before anything is written.
void Set(TGGraphicControl& o, const char* name, const TPropValue& value) { Property(o, name).Set(o, value); }

// An enumeration by its identifier, or a set holding the identifiers given.
void Idents(TGGraphicControl& o, const char* name, const QStringList& idents)
{
    const TPropertyInfo& p = Property(o, name);
    qint32 value = 0;
    for (const QString& ident : idents) {
        // A property with no enumeration, or an identifier its enumeration lacks, throws instead
        // of writing a value.
        const std::optional<int> ordinal = p.Enum ? p.Enum->Ordinal(ident) : std::nullopt;
        if (!ordinal)
            throw std::runtime_error(std::string(name) + " has no value " + ident.toStdString());
        // For a set each identifier ORs in its bit, so ordinals 0 and 2 give 5; for an enumeration
        // the last identifier wins. An empty list writes 0.
        value = p.Kind == TPropKind::Set ? value | qint32(1u << *ordinal) : qint32(*ordinal);
    }
    p.Set(o, value);
}

QByteArray Stored(std::unique_ptr<TGraphic> graphic)
{
    // The graphic is moved into a temporary picture, and its saved bytes are what the samples
    // assign to Picture.Data.
    TPicture picture;
    picture.SetGraphic(std::move(graphic));
    return picture.SaveData();
}

QByteArray ColourBitmap()
{
    QImage image(12, 9, QImage::Format_RGB32);
    // Red grows by 20 per column and green by 25 per row, reaching 220 and 200 at the far corner,
    // so each channel stays below 256; blue is fixed.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(20 * x, 25 * y, 128));
    return Stored(std::make_unique<TBitmap>(image));
}

// Single-pixel stripes and a solid corner: the kind of 1-bit scan that shrinking used to lose.
QByteArray OneBitBitmap()
{
    QImage image(64, 48, QImage::Format_Mono);
    // Index 0 is black and index 1 is white.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x < 16 && y < 16) || x % 2 ? 0 : 1);
    return Stored(std::make_unique<TBitmap>(image));
}

QByteArray MetafilePicture()
{
    auto metafile = std::make_unique<TMetafile>();
    QString error;
    // A load failure throws with the loader's own message.
    if (!metafile->LoadFromBytes(picturefiles::PlaceableWmf(60, 40, 0x0000C0), &error))
        throw std::runtime_error("sample metafile: " + error.toStdString());
    return Stored(std::move(metafile));
}

// A centred bold 14-point heading (fs counts half points), then a one-row table of two cells, then
// a 10-point paragraph in the second font with colour index 1 and an italic stretch.
const QByteArray kRichText =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red200\\green0\\blue0;}"
    "\\pard\\qc\\f0\\fs28\\b Rich Heading\\b0\\par"
    "\\trowd\\cellx1000\\cellx2000\\intbl A1\\cell B1\\cell\\row"
    "\\pard\\f1\\fs20\\cf1 Red words in ten points \\i that wrap\\i0  onto a second line\\par}";

QList<Sample> MakeSamples()
{
    // Each entry is a name, a class name and a setUp; the identifiers given to Idents must be
    // known to that class's enumerations, or the setUp throws when it runs.
    return {
        {"label", "TGPLabel",
         [](TGGraphicControl& o) {
             Set(o, "Caption", QStringLiteral("Name Surname"));
             Set(o, "Font.Name", QStringLiteral("MS Sans Serif"));
             Idents(o, "Font.Style", {QStringLiteral("fsBold")});
         }},
        {"turned-label", "TGPLabel",
         [](TGGraphicControl& o) {
             Set(o, "Caption", QStringLiteral("\u0080\u0085\u009f Caf\u00e9 \u2013 \u0391\u03b8\u03ae\u03bd\u03b1"));
             Set(o, "Angle", 90);
             Idents(o, "Alignment", {QStringLiteral("taCenter")});
             Set(o, "Font.Height", 0);
         }},
        {"card-label", "TGBusinessCardLabel",
         [](TGGraphicControl& o) {
             Set(o, "Caption", QStringLiteral("Company Ltd"));
             Set(o, "DepthShadow", 3);
             Set(o, "DepthHighlight", 2);
             Set(o, "Transparent", 0);
             Idents(o, "BorderStyle", {QStringLiteral("bsSingle")});
         }},
        {"symbol", "TGSymbolLabel",
         [](TGGraphicControl& o) {
             Set(o, "Caption", QStringLiteral("\u00a9"));
             Set(o, "Font.Height", -12);   // 9 points: a symbol above that refits its box when drawn
         }},
        {"lines", "TGMultiLineLabel",
         [](TGGraphicControl& o) {
             Set(o, "Items.Strings", QStringList{QStringLiteral("first line"), QString(),
                                                 QStringLiteral("a second line longer than the box, wrapped")});
             Set(o, "WordWrap", 1);
         }},
        {"shape", "TGLabelShapes",
         [](TGGraphicControl& o) {
             Idents(o, "Shape", {QStringLiteral("stRoundSquare")});
             Set(o, "RoundPerc", 30);
             Set(o, "Brush.Color", 0x123456);
             Idents(o, "Brush.Style", {QStringLiteral("bsDiagCross")});
             Idents(o, "Pen.Style", {QStringLiteral("psDashDot")});
         }},
        {"card-shape", "TBCShapes",
         [](TGGraphicControl& o) {
             Idents(o, "Shape", {QStringLiteral("stEllipse")});
             Set(o, "Transparent", 0);
             Set(o, "Brush.Color", 0x0000C0);
             Set(o, "Pen.Width", 3);
         }},
        {"line", "TGLineShape",
         [](TGGraphicControl& o) {
             Idents(o, "LineStyle", {QStringLiteral("stAngleSlopingUp")});
             Set(o, "Pen.Width", 2);
         }},
        {"picture", "TGImage", [](TGGraphicControl& o) { Set(o, "Picture.Data", ColourBitmap()); }},
        {"one-bit-mirrored", "TGImage",
         [](TGGraphicControl& o) {
             Set(o, "Picture.Data", OneBitBitmap());
             Set(o, "Flip", 1);
             Set(o, "Reverse", 1);
             Idents(o, "BorderStyle", {QStringLiteral("bsSingle")});
         }},
        {"metafile", "TGImage", [](TGGraphicControl& o) { Set(o, "Picture.Data", MetafilePicture()); }},
        {"effect-star", "TRurevArara",
         [](TGGraphicControl& o) {
             Idents(o, "Shape", {QStringLiteral("gstStar")});
             Idents(o, "SurfaceType", {QStringLiteral("stGradientFill")});
             Set(o, "ShadowDepth", 6);
             Idents(o, "ShadowOrient", {QStringLiteral("soUpperLeft")});
             Set(o, "OutlineWidth", 3);
             Set(o, "Vectors", 7);
             Set(o, "InVectorPercent", 40);
         }},
        {"effect-lettering", "TGSuperText",
         [](TGGraphicControl& o) {
             Set(o, "Caption", QStringLiteral("Lettering"));
             Idents(o, "SurfaceType", {QStringLiteral("stGradientFill")});
             Set(o, "GradientFromColor", 0x0000FF);
             Set(o, "GradientToColor", 0xFF0000);
             Set(o, "ShadowDepth", 4);
             Idents(o, "ShadowOrientation", {QStringLiteral("sdDown")});
         }},
        {"circle-text", "TGPCircleText",
         [](TGGraphicControl& o) {
             Set(o, "Caption", QStringLiteral("ROUND AND ROUND THE CARD"));
             Idents(o, "StartingVector", {QStringLiteral("dg180")});
         }},
        {"rich-text", "TGPRichBaseLabel", [](TGGraphicControl& o) { Set(o, "RTFText.Data", kRichText); }},
        {"qr-code", "TGQRCode",
         [](TGGraphicControl& o) {
             Set(o, "Text", QStringLiteral("https://example.org/card"));
             Idents(o, "Level", {QStringLiteral("qlHigh")});
         }},
    };
}

} // namespace

const QList<Sample>& Samples()
{
    // Built once, on the first call; later calls return the same list, and every Cards call reuses
    // its setUp lambdas.
    static const QList<Sample> samples = MakeSamples();
    return samples;
}

QList<Card> Cards()
{
    // Declared before the panel, so the folder outlives it: locals are destroyed in reverse order.
    QTemporaryDir scratch;
    TGBusinessCardPanel32 panel;
    panel.UseTemporaryFolder(scratch.path());
    panel.resize(336, 192);
    const TGClassRegistry& registry = TGClassRegistry::Instance();
    QList<Card> cards;
    QList<TGGraphicControl*> all;
    for (const Sample& sample : Samples()) {
        // Created with the panel's object owner; a null result throws, naming the class.
        TGGraphicControl* object = registry.Create(QString::fromLatin1(sample.className), panel.ObjectOwner());
        if (!object)
            throw std::runtime_error(std::string("no registered class ") + sample.className);
        object->SetParentPanel(&panel);
        object->Loaded();
        // Each sample in a box of its own, spread over the card.
        const int slot = int(all.size());
        // Four columns 82 apart and four rows 46 apart: slot 5 gives the box 88,52 to 164,94. The
        // 16 samples fill the grid exactly, and the last box ends at 328 by 186, inside the
        // 336-by-192 panel.
        const int left = 6 + (slot % 4) * 82, top = 6 + (slot / 4 % 4) * 46;
        panel.PlaceObject(object, TRect{left, top, left + 76, top + 42}, true);
        // Properties are set before the write below, so each single card's stream holds them.
        sample.setUp(*object);
        all.append(object);
        cards.append({QString::fromLatin1(sample.name), TGLabelObjectFiler::WriteObjects({object})});
    }
    // Written after the loop, so the combined card has every object placed and set up.
    cards.append({QStringLiteral("AllSamples"), TGLabelObjectFiler::WriteObjects(all)});
    return cards;
}

} // namespace samplecards
