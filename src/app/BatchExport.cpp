// Card pictures (rendered, framed, written as BMP, JPEG or PNG) and the batch modes --export and --resave.
#include "app/BatchExport.h"
#include "app/CommandLine.h"
#include "app/CardDocument.h"
#include "graphics/BmpFile.h"
#include "graphics/Jpeg.h"
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }


QByteArray Encode(const QImage& image, CardPicture::Format format, const QString& path)
{
    switch (format) {
    case CardPicture::Format::Bmp:
        return BmpFile::Write(image);
    case CardPicture::Format::Jpeg: {
        QString error;
        const QByteArray bytes = Jpeg::Encode(image, CardPicture::kJpegQuality, &error);
        if (bytes.isEmpty())
            Fail(QStringLiteral("cannot encode %1: %2").arg(path, error));
        return bytes;
    }
    case CardPicture::Format::Png: {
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

// ---- Card pictures ----------------------------------------------------------------------------------------

namespace CardPicture {

std::optional<Format> FormatForPath(const QString& path)
{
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
    if (border && !image.isNull()) {
        TCanvas canvas(&image);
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
    if (dpi == kScreenResolution || dpi == screen)
        return Render(panel, border);
    const float before = panel.ZoomFactor();
    const QSize atOne = panel.size();
    const double scale = double(dpi) / screen;
    panel.SetZoom(float(scale));
    panel.resize(int(std::lround(atOne.width() * scale)), int(std::lround(atOne.height() * scale)));
    QImage image = Render(panel, border);
    panel.SetZoom(before);
    panel.resize(atOne);
    constexpr double kInchesPerMetre = 1.0 / 0.0254;
    image.setDotsPerMeterX(int(std::lround(dpi * kInchesPerMetre)));
    image.setDotsPerMeterY(int(std::lround(dpi * kInchesPerMetre)));
    return image;
}

void Write(const QImage& image, const QString& path, Format format)
{
    if (image.isNull())
        Fail(QStringLiteral("cannot write %1: the card has no size").arg(path));
    const QByteArray bytes = Encode(image, format, path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace CardPicture

// ---- Batch modes -------------------------------------------------------------------------------------------

namespace BatchExport {

int RunExport(const CommandLine& cl)
{
    const auto format = CardPicture::FormatForPath(cl.output);
    if (!format) {
        PrintError(QStringLiteral("%1: the picture must end in .png, .bmp or .jpg").arg(cl.output));
        return kExitBadArguments;
    }
    if (!IsDocumentPath(cl.document)) {
        PrintError(QStringLiteral("%1: the card document must end in .QLF").arg(cl.document));
        return kExitBadArguments;
    }
    try {
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        CardPicture::Write(CardPicture::RenderAtResolution(*card.panel, cl.border, cl.dpi), cl.output, *format);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

// Reads the document as opening does and writes it as saving does: the objects through the object stream,
// and the companion when the input has one.
int RunResave(const CommandLine& cl)
{
    for (const QString& path : {cl.document, cl.output}) {
        if (!IsDocumentPath(path)) {
            PrintError(QStringLiteral("%1: a card document must end in .QLF").arg(path));
            return kExitBadArguments;
        }
    }
    try {
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        const bool hasCompanion = QFileInfo(CompanionPath(cl.document)).isFile();
        try {
            card.panel->SaveToFile(cl.output);
            if (hasCompanion)
                WriteCompanion(CompanionPath(cl.output), card.backgroundFileName, card.layout);
        } catch (const std::exception& e) {
            Fail(QStringLiteral("cannot write %1: %2").arg(cl.output, QString::fromStdString(e.what())));
        }
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

} // namespace BatchExport
