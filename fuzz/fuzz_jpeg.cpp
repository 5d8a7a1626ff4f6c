// Fuzz target: JPEG files decoded in the 256-colour and the full-colour forms.
#include "graphics/Jpeg.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // A smaller pixel cap keeps each run short; the checks are the same as in the program.
    constexpr qint64 kFuzzMaxPixels = 4 * 1024 * 1024;
    QImage image;
    QString error;
    Jpeg::Decode(bytes, Jpeg::DecodeMode::Quantised, &image, &error, kFuzzMaxPixels);
    Jpeg::Decode(bytes, Jpeg::DecodeMode::FullColour, &image, &error, kFuzzMaxPixels);
    return 0;
}
