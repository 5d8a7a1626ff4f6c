// Fuzz target of card description files: the ini text parsed, then small described cards built on an offscreen card panel.
#include "CardObjectFuzz.h"
#include "FuzzSupport.h"
#include "objects/CardObjects.h"
#include "platform/Profile.h"
#include "surface/CardDescription.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QHash>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kPixelsPerInch = 120;       // scaled coordinates, as on a large-font screen
constexpr std::size_t kMaxBuiltObjects = 3;
constexpr std::size_t kBuildOneIn = 8;    // of the small cards, the inputs whose hash picks them

QWidget* g_owner = nullptr;
TGBusinessCardPanel32* g_panel = nullptr;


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
    const CardDescription::Parsed parsed = CardDescription::Parse(CardDescription::LookupIn(text), kPixelsPerInch);
    // Building is slow (every object gets its context menu), so only some small cards are built; every value
    // the parse accepts reaches the objects through the same setters whatever the card's size.
    if (parsed.entries.size() > kMaxBuiltObjects || qHashBits(data, size) % kBuildOneIn != 0)
        return 0;
    try {
        CardDescription::BuildParsed(*g_panel, parsed);
    } catch (const EDescriptionError&) {
    }
    FreeCardObjects(*g_owner);
    return 0;
}
