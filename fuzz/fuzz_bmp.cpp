// Fuzz target: BMP files read into TBitmap and written again, and the same bytes as stored "Picture.Data".
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    TBitmap bitmap;
    if (bitmap.LoadFromBmp(bytes, &error)) {
        bitmap.SetImage(bitmap.Image());
        (void)bitmap.SaveToBmp();
    }
    TPicture picture;
    if (picture.LoadData(bytes, &error))
        (void)picture.SaveData();
    return 0;
}
