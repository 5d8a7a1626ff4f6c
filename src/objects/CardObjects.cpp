// Registers every card object kind, its stored properties and its drawing tool, and installs the object stream.
#include "objects/CardObjects.h"
#include "objects/CircleTextObjects.h"
#include "objects/ImageObjects.h"
#include "objects/EffectObjects.h"
#include "objects/RichTextObject.h"
#include "objects/QrCodeObject.h"
#include "objects/ShapeObjects.h"
#include "objects/TextObjects.h"
#include "objects/TextObjectsUi.h"
#include "platform/Help.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"

void RegisterCardObjects()
{
    InstallObjectFiler();
    ShapeObjects::RegisterShapeObjects();
    TextObjects::RegisterTextObjects();
    ImageObjects::RegisterImageObjects();
    CircleTextObjects::RegisterCircleTextObjects();
    EffectObjects::RegisterEffectObjects();
    RichTextObjects::RegisterRichTextObjects();
    QrCodeObjects::Register(psQRCode);
    TextObjectsUi::SetHelpHandler([](int context) { Help::ShowTopic(context); });
}
