// Fuzz target: icon files read into TIcon with every entry decoded.
#include "graphics/Icon.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TIcon icon;
    QString error;
    if (icon.LoadData(bytes, &error))
        for (int i = 0; i < icon.Entries().size(); ++i)
            (void)icon.EntryImage(i);
    return 0;
}
