// Shared benchmark helpers.
#pragma once
#include "graphics/Jpeg.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <fstream>
#include <string>

namespace benchsupport {

// Peak resident memory of this process so far, in kilobytes (VmHWM of /proc/self/status).
inline long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// A 12-megapixel photo-like picture (smooth gradients with texture), encoded once at quality 90.
inline const QByteArray& TwelveMegapixelJpeg()
{
    constexpr int kWidth = 4000;
    constexpr int kHeight = 3000;
    static const QByteArray jpeg = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb((x * 255) / kWidth, (y * 255) / kHeight, ((x / 7) ^ (y / 5)) & 0xFF);
        }
        return Jpeg::Encode(image, 90, nullptr);
    }();
    return jpeg;
}

// The same photo as a file in the temporary folder.
inline QString TwelveMegapixelFile()
{
    static const QString path = [] {
        const QString p = QDir::temp().filePath(QStringLiteral("kestrion-bench-12mp.jpg"));
        QFile file(p);
        if (file.open(QIODevice::WriteOnly))
            file.write(TwelveMegapixelJpeg());
        return p;
    }();
    return path;
}

} // namespace benchsupport
