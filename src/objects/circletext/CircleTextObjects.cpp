// Registration of the circle text: stream class, stored properties and the card panel's circle text tool.
#include "objects/circletext/CircleTextObjects.h"
#include "objects/circletext/CircleText.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/PropertyTable.h"

const TEnumType kDegreesType{QStringLiteral("TDegrees"), {"dg90", "dg180", "dg270", "dg360"}};

namespace CircleTextObjects {

namespace {

void RegisterCircleTextProperties()
{
    using T = TGPCircleText;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Enumeration<TDegrees>("StartingVector", kDegreesType, &T::StartingVector, &T::SetStartingVector)
        .Enumeration<TDegrees>("Degrees", kDegreesType, &T::Degrees, &T::SetDegrees);
    // PopupMenu, a component reference, is never assigned and so never written.
    AddFontProperties(b.SubObject("Font"), [](T& o) -> TFont& { return o.Font(); });
    b.Boolean("Mirror", &T::Mirror, &T::SetMirror)
        .Boolean("DrawLettersAngled", &T::DrawLettersAngled, &T::SetDrawLettersAngled)
        .Enumeration<TBorderStyle>("BorderStyle", kBorderStyleType, &T::BorderStyle, &T::SetBorderStyle)
        .Boolean("ControlTransparent", &T::ControlTransparent, &T::SetControlTransparent)
        .Color("BGColor", &T::BGColor, &T::SetBGColor)
        .String("Caption", &T::Caption, &T::SetCaption);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

void RegisterTool()
{
    TGClassRegistry::Tool tool;
    tool.className = QStringLiteral("TGPCircleText");
    tool.parentBeforeLoaded = true;
    // Cancel keeps the new object with its initial values.
    tool.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        static_cast<TGPCircleText&>(o).PropertiesClick();
        return true;
    };
    TGClassRegistry::Instance().RegisterTool(psCircleText, tool);
}

} // namespace

void RegisterCircleTextObjects()
{
    TGClassRegistry::Instance().Register<TGPCircleText>();
    RegisterCircleTextProperties();
    RegisterTool();
}

} // namespace CircleTextObjects
