// Loading picture files into TPicture by their extension, for every picture command of the program.
#pragma once
#include "graphics/Jpeg.h"
#include "graphics/Picture.h"
#include <QString>

namespace PictureLoader {

struct Options {
    // How JPEG files are decoded: clip art and textures use their 256-colour forms.
    Jpeg::DecodeMode jpeg = Jpeg::DecodeMode::Quantised;
    // Icons become bitmaps of the icon's size, drawn over white (what image objects and
    // textures hold); false keeps them as TIcon.
    bool iconsAsBitmaps = true;
};

// Largest picture file read, in bytes.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// Extensions read, in lower case: "bmp", "jpg", "jif", "jpeg", "wmf", "emf", "ico", then "png",
// "gif", "tif", "tiff" and "svg", which become bitmaps so card documents only hold the stored kinds.
QStringList SupportedExtensions();

// Loads path into picture, choosing the reader by the extension (any case). BMP stays a bitmap
// with its file bytes; JPEG is decoded as options say; WMF and EMF become metafiles. On failure
// picture is left unchanged and error says why.
bool LoadFile(const QString& path, TPicture* picture, QString* error, const Options& options = {});

// The same from bytes already read; extension names the format.
bool LoadBytes(const QByteArray& bytes, const QString& extension, TPicture* picture, QString* error,
               const Options& options = {});

// An icon drawn at its own size over white, as a new bitmap picture.
QImage IconOnWhite(const QImage& icon);

} // namespace PictureLoader
