// Registration of the clip-art image: stream class, stored properties and the card panel's image tool.
#include "objects/pictures/ImageObjects.h"
#include "objects/pictures/ImageObject.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/PropertyTable.h"

namespace ImageObjects {

namespace {

void RegisterImageProperties()
{
    using T = TGImage;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize, false)
        .Enumeration<TBorderStyle>("BorderStyle", kBorderStyleType, &T::BorderStyle, &T::SetBorderStyle);
    AddPictureProperties(b.SubObject("Picture"), [](T& o) -> TPicture& { return o.Picture(); });
    b.Boolean("Stretch", &T::Stretch, &T::SetStretch, true)
        .Boolean("Reverse", &T::Reverse, &T::SetReverse)
        .Boolean("Flip", &T::Flip, &T::SetFlip);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

void RegisterTool()
{
    TGClassRegistry::Tool tool;
    tool.className = QStringLiteral("TGImage");
    tool.parentBeforeLoaded = true;
    // The browser opens at once; an image that got no picture is taken off the card again.
    tool.openEditor = [](TGGraphicControl& o, TGBasePanel&) { return static_cast<TGImage&>(o).LoadImageFromDisk(); };
    TGClassRegistry::Instance().RegisterTool(psImage, tool);
}

} // namespace

void RegisterImageObjects()
{
    TGClassRegistry::Instance().Register<TGImage>();
    RegisterImageProperties();
    RegisterTool();
}

} // namespace ImageObjects
