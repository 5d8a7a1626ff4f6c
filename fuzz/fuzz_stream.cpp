// Fuzz target of the object stream reader: the value dump, then the filer creating objects on an offscreen panel.
#include "objects/CardObjects.h"
#include "surface/Gbasepnl.h"
#include "surface/Gfiler.h"
#include <QApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    RegisterCardObjects();   // every object kind the reader can create, with its table
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        DumpObjectStream(bytes);
    } catch (const EStreamError&) {
    }
    QWidget owner;
    TGBasePanel panel(&owner);
    try {
        TGLabelObjectFiler(&owner).ReadObjects(bytes, &panel);
    } catch (const EStreamError&) {
    }
    return 0;
}
