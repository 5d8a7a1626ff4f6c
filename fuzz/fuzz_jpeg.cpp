// Fuzz target: JPEG files decoded in the 256-colour and the full-colour forms.
#include "graphics/Jpeg.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The program's own limits: its pixel cap, pixels per byte of data and decoder memory.
    QImage image;
    QString error;
    Jpeg::Decode(bytes, Jpeg::DecodeMode::Quantised, &image, &error);
    Jpeg::Decode(bytes, Jpeg::DecodeMode::FullColour, &image, &error);
    return 0;
}
