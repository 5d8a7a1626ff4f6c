// Registers every card object kind, its stored properties and its drawing tool, and installs the object stream.
#include "objects/CardObjects.h"
#include "objects/circletext/CircleTextObjects.h"
#include "objects/pictures/ImageObjects.h"
#include "objects/effects/EffectObjects.h"
#include "objects/richtext/RichTextObject.h"
#include "objects/qrcode/QrCodeObject.h"
#include "objects/shapes/ShapeObjects.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Help.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"

void RegisterCardObjects()
{
    // The object stream is installed before any of the kinds below are registered.
    InstallObjectFiler();
    ShapeObjects::RegisterShapeObjects();
    TextObjects::RegisterTextObjects();
    ImageObjects::RegisterImageObjects();
    CircleTextObjects::RegisterCircleTextObjects();
    EffectObjects::RegisterEffectObjects();
    RichTextObjects::RegisterRichTextObjects();
    // QR codes are the only kind registered with an argument, psQRCode.
    QrCodeObjects::Register(psQRCode);
    // Help requests from the text object dialogs pass their context number to Help::ShowTopic.
    TextObjectsUi::SetHelpHandler([](int context) { Help::ShowTopic(context); });
}
