// Fuzz target of card description files: the ini text parsed, then the described card built on an offscreen card panel.
#include "objects/CardObjects.h"
#include "platform/Profile.h"
#include "surface/CardDescription.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <cstdint>
#include <cstdlib>

namespace {

QWidget* g_owner = nullptr;
TGBusinessCardPanel32* g_panel = nullptr;

// Delivers what the objects posted, then frees them, as the event loop would between two templates.
void FreeObjects()
{
    g_panel->ClearAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    RegisterCardObjects();
    g_owner = new QWidget;
    g_panel = new TGBusinessCardPanel32(g_owner);
    g_panel->SetPersonalInformation({QStringLiteral("Name"), QString(), QStringLiteral("  ")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ProfileText text = ProfileText::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        CardDescription::Build(*g_panel, CardDescription::LookupIn(text));
    } catch (const EDescriptionError&) {
    }
    FreeObjects();
    return 0;
}
