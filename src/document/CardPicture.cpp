// Card pictures: the card rendered at the panel's size or a resolution, framed, written as BMP, JPEG or PNG.
#include "document/CardPicture.h"
#include "graphics/BmpFile.h"
#include "graphics/Jpeg.h"
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// Turns the picture into the whole file's bytes in the chosen format; an encoding failure throws a
// message naming the target path.
QByteArray Encode(const QImage& image, CardPicture::Format format, const QString& path)
{
    switch (format) {
    case CardPicture::Format::Bmp:
        return BmpFile::Write(image);
    case CardPicture::Format::Jpeg: {
        QString error;
        const QByteArray bytes = Jpeg::Encode(image, CardPicture::kJpegQuality, &error);
        // Jpeg::Encode signals failure by returning no bytes and filling `error`.
        if (bytes.isEmpty())
            Fail(QStringLiteral("cannot encode %1: %2").arg(path, error));
        return bytes;
    }
    case CardPicture::Format::Png: {
        // PNG goes into an in-memory buffer, so every format yields complete bytes before anything
        // touches the file.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            Fail(QStringLiteral("cannot encode %1 as PNG").arg(path));
        return bytes;
    }
    }
    return {};
}

} // namespace

namespace CardPicture {

std::optional<Format> FormatForPath(const QString& path)
{
    // Only the last extension counts, lowered first, so "Card.JPG" gives Jpeg and "card.old.png"
    // gives Png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return Format::Bmp;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return Format::Jpeg;
    if (suffix == QLatin1String("png"))
        return Format::Png;
    return std::nullopt;
}

QImage Render(TGBusinessCardPanel32& panel, bool border)
{
    QImage image = panel.RenderToBitmap();
    // A null image (a panel with no size) is returned unframed; Write then refuses it.
    if (border && !image.isNull()) {
        TCanvas canvas(&image);
        // Clear brush, so only the outline is drawn and the rendered card stays visible inside the
        // frame.
        canvas.Brush().SetStyle(bsClear);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetWidth(1);
        canvas.Rectangle(0, 0, image.width(), image.height());
    }
    return image;
}

QImage RenderAtResolution(TGBusinessCardPanel32& panel, bool border, int dpi)
{
    const int screen = Screen::PixelsPerInch();
    // Asking for the screen's own resolution, or 0, renders as is, without zooming.
    if (dpi == kScreenResolution || dpi == screen)
        return Render(panel, border);
    const float before = panel.ZoomFactor();
    const QSize atOne = panel.size();
    // For example, 300 dpi on a 96 dpi screen gives 3.125, so a 336x192 panel renders at 1050x600.
    const double scale = double(dpi) / screen;
    panel.SetZoom(float(scale));
    panel.resize(int(std::lround(atOne.width() * scale)), int(std::lround(atOne.height() * scale)));
    QImage image = Render(panel, border);
    // Zoom and size go back, so the panel looks as before the export.
    panel.SetZoom(before);
    panel.resize(atOne);
    constexpr double kInchesPerMetre = 1.0 / 0.0254;
    // Pictures store resolution per metre: 300 dpi is about 11811.
    image.setDotsPerMeterX(int(std::lround(dpi * kInchesPerMetre)));
    image.setDotsPerMeterY(int(std::lround(dpi * kInchesPerMetre)));
    return image;
}

void Write(const QImage& image, const QString& path, Format format)
{
    if (image.isNull())
        Fail(QStringLiteral("cannot write %1: the card has no size").arg(path));
    const QByteArray bytes = Encode(image, format, path);
    // QSaveFile writes beside the target and replaces it only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace CardPicture
