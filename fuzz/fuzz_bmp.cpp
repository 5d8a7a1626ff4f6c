// Fuzz target: BMP files and the bitmap data block read into TBitmap, then written again.
#include "graphics/Bitmap.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TBitmap bitmap;
    QString error;
    if (bitmap.LoadFromBmp(bytes, &error)) {
        bitmap.SetImage(bitmap.Image());
        (void)bitmap.SaveToBmp();
    }
    return 0;
}
