// Registration of the effect objects (effect shape and effect text): stream classes, property tables and tools.
#include "objects/effects/EffectObjects.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectText.h"
#include "objects/text/TextProperties.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/PropertyTable.h"

// The names are listed in ordinal order, so soNone is 0 and soLowerLeft is 4.
const TEnumType kShadowOrientType{QStringLiteral("TShadowOrient"),
                                  {"soNone", "soLowerRight", "soUpperRight", "soUpperLeft", "soLowerLeft"}};
// Ten shape names, from gstRectangle at 0 to gstPolyGon at 9.
const TEnumType kGPShapeTypeType{QStringLiteral("TGPShapeType"),
                                 {"gstRectangle", "gstRoundRect", "gstEllipse", "gstDiamond", "gstStar",
                                  "gstTriangleLeft", "gstTriangleRight", "gstTriangleUp", "gstTriangleDown",
                                  "gstPolyGon"}};
// The effect shape's own surface kinds (the effect text has a list of its own with the same names).
const TEnumType kShapeSurfaceType{QStringLiteral("TSurfaceType"),
                                  {"stBrushTransparent", "stBrushPattern", "stBrushImage", "stGradientFill"}};

// The effect text's surface kinds: the same identifiers as the shape's, other ordinals.
const TEnumType kTextSurfaceType{QStringLiteral("TSurfaceType"),
                                 {"stNormal", "stBrushTransparent", "stBrushImage", "stGradientFill"}};
// The effect text's shadow directions, with sdNone as ordinal 0.
const TEnumType kShadowOrientationType{QStringLiteral("TShadowOrientation"),
                                       {"sdNone", "sdRight", "sdLeft", "sdDownRight", "sdDownLeft", "sdDown"}};

namespace EffectObjects {

namespace {

// "Image.Data": a 32-bit byte count and a BMP file; written only when there is a picture.
template <class T>
void AddImageData(TPropertyTableBuilder<T> image)
{
    // An empty array from the getter means there is no picture; any non-empty data goes through
    // TBitmap::LoadData.
    image.Binary(
        "Data", [](const T& o) { return o.Image().Empty() ? QByteArray() : o.Image().SaveData(); },
        [](T& o, const QByteArray& data) {
            TBitmap bitmap;
            QString error;
            // A load failure hands the error text to RefusePictureData; the SetImage call after it
            // is still written to take the bitmap.
            if (!bitmap.LoadData(data, &error))
                RefusePictureData(error);
            o.SetImage(bitmap);
        });
}

// Stored properties of the effect shape, read and written through its public getters and setters.
void RegisterShapeTable()
{
    using T = TRurevArara;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Color("BackColor", &T::BackColor, &T::SetBackColor)
        .Enumeration<TFillDirection>("FillDirection", kFillDirectionType, &T::FillDirection, &T::SetFillDirection)
        .Color("ForeColor", &T::ForeColor, &T::SetForeColor)
        .Color("GradientToColor", &T::GradientToColor, &T::SetGradientToColor);
    AddImageData(b.SubObject("Image"));
    b.Integer("InVectorPercent", &T::InVectorPercent, &T::SetInVectorPercent)
        .Color("OutlineColor", &T::OutlineColor, &T::SetOutlineColor)
        .Enumeration<TPenStyle>("OutlineStyle", kPenStyleType, &T::OutlineStyle, &T::SetOutlineStyle)
        .Integer("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth)
        .Enumeration<TBrushStyle>("Pattern", kBrushStyleType, &T::Pattern, &T::SetPattern)
        .Integer("RoundPerc", &T::RoundPerc, &T::SetRoundPerc)
        .Color("ShadowColor", &T::ShadowColor, &T::SetShadowColor)
        .Integer("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth)
        .Enumeration<int>("ShadowOrient", kShadowOrientType, &T::ShadowOrient, &T::SetShadowOrient)
        .Enumeration<TGPShapeType>("Shape", kGPShapeTypeType, &T::Shape, &T::SetShape)
        .Integer("StartingAngle", &T::StartingAngle, &T::SetStartingAngle)
        .Enumeration<TSurfaceType>("SurfaceType", kShapeSurfaceType, &T::SurfaceType, &T::SetSurfaceType)
        .Integer("Vectors", &T::Vectors, &T::SetVectors)
        .String("LastBitmapFileNameandPath", &T::LastBitmapFileNameandPath, &T::SetLastBitmapFileNameandPath);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

// Stored properties of the effect text, including its font sub-object and its own surface and
// shadow lists.
void RegisterTextTable()
{
    using T = TGSuperText;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Integer("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth, 0)
        .Enumeration<SuperText::TShadowOrientation>("ShadowOrientation", kShadowOrientationType,
                                                    &T::ShadowOrientation, &T::SetShadowOrientation,
                                                    SuperText::sdDownRight)
        .Color("Shadowcolor", &T::Shadowcolor, &T::SetShadowcolor, clGray)
        .Enumeration<TBorderStyle>("BorderStyle", kBorderStyleType, &T::BorderStyle, &T::SetBorderStyle)
        .Boolean("ControlTransparent", &T::ControlTransparent, &T::SetControlTransparent)
        .Color("BGColor", &T::BGColor, &T::SetBGColor)
        .String("Caption", &T::Caption, &T::SetCaption);
    // The font is reached through a lambda that returns a reference to the object's font, so
    // reading a file changes that font itself.
    AddFontProperties(b.SubObject("Font"), [](T& o) -> TFont& { return o.Font(); });
    b.Enumeration<TFillDirection>("FillDirection", kFillDirectionType, &T::FillDirection, &T::SetFillDirection)
        .Color("GradientToColor", &T::GradientToColor, &T::SetGradientToColor)
        .Color("GradientFromColor", &T::GradientFromColor, &T::SetGradientFromColor);
    // The same "Image.Data" entry as the shape's: nothing when there is no picture, otherwise the
    // loaded bitmap goes to SetImage.
    AddImageData(b.SubObject("Image"));
    b.Color("OutlineColor", &T::OutlineColor, &T::SetOutlineColor)
        .Enumeration<TPenStyle>("OutlineStyle", kPenStyleType, &T::OutlineStyle, &T::SetOutlineStyle)
        .Integer("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth)
        .Enumeration<SuperText::TSurfaceType>("SurfaceType", kTextSurfaceType, &T::SurfaceType, &T::SetSurfaceType)
        .String("LastBitmapFileNameandPath", &T::LastBitmapFileNameandPath, &T::SetLastBitmapFileNameandPath);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

void RegisterTools()
{
    TGClassRegistry::Tool shape;
    shape.className = QStringLiteral("TRurevArara");
    // The editor casts the control to the class named in className and opens its properties
    // dialog; it returns true whatever the dialog's result.
    shape.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        static_cast<TRurevArara&>(o).PropertiesClick();
        return true;   // Cancel keeps the new object with its first values
    };
    TGClassRegistry::Instance().RegisterTool(psRurevArara, shape);
    TGClassRegistry::Tool text;
    text.className = QStringLiteral("TGSuperText");
    text.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        static_cast<TGSuperText&>(o).PropertiesClick();
        // As for the shape, Cancel keeps the new text with its first values.
        return true;
    };
    TGClassRegistry::Instance().RegisterTool(psSuperText, text);
}

} // namespace

void RegisterEffectObjects()
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    // Both classes are registered before their property tables and tools are added.
    registry.Register<TRurevArara>();
    registry.Register<TGSuperText>();
    RegisterShapeTable();
    RegisterTextTable();
    RegisterTools();
}

} // namespace EffectObjects
