// Fuzz target of the object stream reader: the value dump, then the filer creating objects on an offscreen panel.
#include "CardObjectFuzz.h"
#include "FuzzSupport.h"
#include "objects/CardObjects.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include <QApplication>
#include <cstdint>
#include <cstdlib>

namespace {

// One owner and panel for every input; the objects of an input are freed after it.
QWidget* g_owner = nullptr;
TGBasePanel* g_panel = nullptr;


} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    RegisterCardObjects();   // every object kind the reader can create, with its table
    g_owner = new QWidget;
    g_panel = new TGBasePanel(g_owner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        DumpObjectStream(bytes);
    } catch (const EStreamError&) {
    }
    try {
        TGLabelObjectFiler(g_owner).ReadObjects(bytes, g_panel);
    } catch (const EStreamError&) {
    }
    FreeCardObjects(*g_owner);
    return 0;
}
