// Shared body of the metafile fuzz targets: play the bytes into a small image and ask for the natural size.
#pragma once
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <optional>

// fontconfig keeps a few bytes per fallback lookup for the life of the process; that is not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

template <bool (*Play)(QPainter&, const QByteArray&, const QRectF&, QString*),
          std::optional<QSizeF> (*NaturalSize)(const QByteArray&)>
int FuzzMetafile(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    static const bool platform = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    // Never destroyed: Qt's font caches stay reachable instead of showing up as leaks at exit.
    static const QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)platform;
    (void)app;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QString error;
    Play(painter, bytes, QRectF(2, 2, 60, 44), &error);
    NaturalSize(bytes);
    painter.end();
    // Let Qt's font cache expire engines as it does under the application's event loop.
    QCoreApplication::processEvents();
    return 0;
}
