// Loading picture files into TPicture by their extension, for every picture command of the program.
#include "graphics/PictureLoader.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpFile.h"
#include "graphics/Icon.h"
#include "graphics/Metafile.h"
#include "platform/FileRead.h"
#include "platform/Screen.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstring>
#include <functional>

namespace PictureLoader {
namespace {

using Reader = std::function<std::unique_ptr<TGraphic>(const QByteArray&, const Options&, QString*)>;

struct Format {
    QStringList extensions;
    Reader read;
};

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

std::unique_ptr<TGraphic> ReadBmp(const QByteArray& bytes, const Options&, QString* error)
{
    auto bitmap = std::make_unique<TBitmap>();
    if (!bitmap->LoadFromBmp(bytes, error))
        return nullptr;
    return bitmap;
}

std::unique_ptr<TGraphic> ReadJpeg(const QByteArray& bytes, const Options& options, QString* error)
{
    QImage image;
    if (!Jpeg::Decode(bytes, options.jpeg, &image, error))
        return nullptr;
    return std::make_unique<TBitmap>(image);
}

std::unique_ptr<TGraphic> ReadMetafile(const QByteArray& bytes, const Options&, QString* error)
{
    auto metafile = std::make_unique<TMetafile>();
    if (!metafile->LoadFromBytes(bytes, error))
        return nullptr;
    return metafile;
}

std::unique_ptr<TGraphic> ReadIcon(const QByteArray& bytes, const Options& options, QString* error)
{
    auto icon = std::make_unique<TIcon>();
    if (!icon->LoadData(bytes, error))
        return nullptr;
    if (!options.iconsAsBitmaps)
        return icon;
    return std::make_unique<TBitmap>(IconOnWhite(icon->ToImage()));
}

// Pixels one byte of a PNG, GIF or TIFF file may describe. Their compression reaches about a thousand to
// one on bytes, eight pixels a byte at one bit per pixel; a header promising far more (a picture canvas of
// fifty megapixels from eighty bytes) would cost seconds and hundreds of megabytes for nothing.
constexpr qint64 kMaxPixelsPerByte = 16384;

bool PlausibleSize(QSize size, qint64 fileSize, QString* error)
{
    if (!size.isValid() || size.isEmpty())
        return Fail(error, QStringLiteral("Picture has no usable size"));
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > BmpFile::kMaxPixels)
        return Fail(error, QStringLiteral("Picture too large (%1 x %2)").arg(size.width()).arg(size.height()));
    if (pixels > fileSize * kMaxPixelsPerByte)
        return Fail(error, QStringLiteral("Picture too large for its data (%1 x %2 from %3 bytes)")
                               .arg(size.width()).arg(size.height()).arg(fileSize));
    return true;
}

// A PNG file's chunks, each inside the file, up to its end chunk. A chunk claiming more bytes than the file
// holds marks a damaged or cut-off file (and would have libpng step through gigabytes that are not there).
bool PngChunksWhole(const QByteArray& bytes)
{
    constexpr qsizetype kSignature = 8;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    qsizetype at = kSignature;
    while (at + 12 <= bytes.size()) {
        const quint32 length = quint32(data[at]) << 24 | quint32(data[at + 1]) << 16 | quint32(data[at + 2]) << 8 | data[at + 3];
        if (qint64(length) > qint64(bytes.size()) - at - 12)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + qsizetype(length);
    }
    return false;
}

// A GIF's logical screen (the canvas Qt's reader decodes every frame onto), from the header's two 16-bit
// sides from byte 6 on; a zero side leaves the frame's size.
QSize GifCanvas(const QByteArray& bytes, QSize frame)
{
    constexpr qsizetype kScreenWidthAt = 6;
    if (bytes.size() < kScreenWidthAt + 4)
        return frame;
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData()) + kScreenWidthAt;
    const int width = d[0] | d[1] << 8, height = d[2] | d[3] << 8;
    return QSize(width > 0 ? width : frame.width(), height > 0 ? height : frame.height());
}

// PNG, GIF and TIFF through Qt's reader of that format only, flattened onto white as a 24-bit bitmap.
std::unique_ptr<TGraphic> ReadWithQt(const QByteArray& bytes, const char* format, QString* error)
{
    BmpFile::EnsureAllocationLimit();
    if (qstrcmp(format, "png") == 0 && !PngChunksWhole(bytes)) {
        Fail(error, QStringLiteral("PNG file is cut off or damaged"));
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Measured before decoding, and the picture decoded held to the same limits (a reader may report the
    // size of one frame and decode a larger canvas).
    QString reason;
    if (!PlausibleSize(reader.size(), bytes.size(), &reason)
        || (qstrcmp(format, "gif") == 0 && !PlausibleSize(GifCanvas(bytes, reader.size()), bytes.size(), &reason))) {
        Fail(error, reason);
        return nullptr;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        Fail(error, QStringLiteral("Cannot decode picture: %1").arg(reader.errorString()));
        return nullptr;
    }
    if (!PlausibleSize(image.size(), bytes.size(), &reason)) {
        Fail(error, reason);
        return nullptr;
    }
    BmpFile::CompleteColorTable(&image);
    return std::make_unique<TBitmap>(IconOnWhite(image));
}

// SVG rendered at the screen's pixels per inch (its own units are 96 per inch) over white.
std::unique_ptr<TGraphic> ReadSvg(const QByteArray& bytes, const Options&, QString* error)
{
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid()) {
        Fail(error, QStringLiteral("Cannot read SVG picture"));
        return nullptr;
    }
    const double scale = Screen::PixelsPerInch() / 96.0;
    const QSizeF natural = renderer.defaultSize();
    const QSize size(int(std::nearbyint(natural.width() * scale)), int(std::nearbyint(natural.height() * scale)));
    if (size.isEmpty() || qint64(size.width()) * size.height() > BmpFile::kMaxPixels) {
        Fail(error, QStringLiteral("SVG picture has an unusable size"));
        return nullptr;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    painter.end();
    return std::make_unique<TBitmap>(image.convertToFormat(QImage::Format_RGB888));
}

const QList<Format>& Formats()
{
    static const QList<Format> formats = {
        {{QStringLiteral("bmp")}, ReadBmp},
        {{QStringLiteral("jpg"), QStringLiteral("jif"), QStringLiteral("jpeg")}, ReadJpeg},
        {{QStringLiteral("wmf"), QStringLiteral("emf")}, ReadMetafile},
        {{QStringLiteral("ico")}, ReadIcon},
        {{QStringLiteral("png")}, [](const QByteArray& b, const Options&, QString* e) { return ReadWithQt(b, "png", e); }},
        {{QStringLiteral("gif")}, [](const QByteArray& b, const Options&, QString* e) { return ReadWithQt(b, "gif", e); }},
        {{QStringLiteral("tif"), QStringLiteral("tiff")},
         [](const QByteArray& b, const Options&, QString* e) { return ReadWithQt(b, "tiff", e); }},
        {{QStringLiteral("svg")}, ReadSvg},
    };
    return formats;
}

const Format* FindFormat(const QString& extension)
{
    const QString ext = extension.toLower();
    for (const Format& format : Formats())
        if (format.extensions.contains(ext))
            return &format;
    return nullptr;
}

} // namespace

QStringList SupportedExtensions()
{
    QStringList all;
    for (const Format& format : Formats())
        all += format.extensions;
    return all;
}

QImage IconOnWhite(const QImage& icon)
{
    QImage image(icon.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, icon);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

bool LoadBytes(const QByteArray& bytes, const QString& extension, TPicture* picture, QString* error,
               const Options& options)
{
    const Format* format = FindFormat(extension);
    if (!format)
        return Fail(error, QStringLiteral("Unsupported picture type \"%1\"").arg(extension));
    std::unique_ptr<TGraphic> graphic = format->read(bytes, options, error);
    if (!graphic)
        return false;
    picture->SetGraphic(std::move(graphic));
    return true;
}

bool LoadFile(const QString& path, TPicture* picture, QString* error, const Options& options)
{
    const QFileInfo info(path);
    if (!FindFormat(info.suffix()))
        return Fail(error, QStringLiteral("Unsupported picture type: %1").arg(info.fileName()));
    // Only a regular file is opened: a folder, a device or a pipe named by a document could block or never end.
    if (!info.isFile())
        return Fail(error, QStringLiteral("%1 is not a picture file").arg(info.fileName()));
    if (info.size() > kMaxFileSize)
        return Fail(error, QStringLiteral("%1 is too large").arg(info.fileName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("Cannot open %1: %2").arg(info.fileName(), file.errorString()));
    const QByteArray bytes = ReadCapped(file, kMaxFileSize);
    if (bytes.size() > kMaxFileSize)
        return Fail(error, QStringLiteral("%1 is too large").arg(info.fileName()));
    QString reason;
    if (LoadBytes(bytes, info.suffix(), picture, &reason, options))
        return true;
    return Fail(error, QStringLiteral("%1: %2").arg(info.fileName(), reason));
}

} // namespace PictureLoader
