// Shared body of the metafile fuzz targets: play the bytes into a small image and ask for the natural size.
#pragma once
#include "FuzzSupport.h"
#include "graphics/PlaybackBudget.h"
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <optional>

template <bool (*Play)(QPainter&, const QByteArray&, const QRectF&, QString*, const PlaybackBudget&),
          std::optional<QSizeF> (*NaturalSize)(const QByteArray&)>
int FuzzMetafile(const std::uint8_t* data, std::size_t size)
{
    EnsureGuiApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QString error;
    Play(painter, bytes, QRectF(2, 2, 60, 44), &error, PlaybackBudget());
    NaturalSize(bytes);
    painter.end();
    // Let Qt's font cache expire engines as it does under the application's event loop.
    QCoreApplication::processEvents();
    return 0;
}
