// Fuzz target: the picture loader's PNG, GIF, TIFF and SVG paths; the first byte chooses the extension.
#include "FuzzSupport.h"
#include "graphics/Picture.h"
#include "graphics/PictureLoader.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    EnsureGuiApplication();
    static const char* const kExtensions[] = {"png", "gif", "tif", "svg"};
    const QString extension = QString::fromLatin1(kExtensions[data[0] % 4]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TPicture picture;
    QString error;
    // Saving repeats the same row loop however large the picture; kept to a megapixel so that the run
    // spends its time on new inputs rather than on copying pixels.
    if (PictureLoader::LoadBytes(bytes, extension, &picture, &error) && qint64(picture.Width()) * picture.Height() <= 1 << 20)
        (void)picture.SaveData();
    QCoreApplication::processEvents();
    return 0;
}
