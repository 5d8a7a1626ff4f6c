// Reading and writing Windows BMP files: header checks in front of Qt's reader, and our own writer.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace BmpFile {

// Largest picture accepted from a file, in pixels (and the allocation limit handed to Qt's readers).
constexpr qint64 kMaxPixels = 64 * 1024 * 1024;
constexpr int kAllocationLimitMB = 256;

// Sets Qt's image allocation limit once; every picture reader calls it before decoding.
void EnsureAllocationLimit();

// Decodes a complete BMP file. Pictures with a palette (1, 4 and 8 bits per pixel) come back as
// Format_Mono or Format_Indexed8 with their colour table; others as 32-bit. False with a message
// for anything that is not a sound BMP file.
bool Read(const QByteArray& file, QImage* image, QString* error);

// True when run-length pixel data (RLE8, or RLE4 with fourBit) reaches its end-of-bitmap code before
// its bytes run out; data without it is cut off.
bool RunLengthEnds(const char* data, qint64 size, bool fourBit);

// A palette picture whose pixels use indices beyond its colour table (a damaged or hostile file) gets
// the table lengthened with black up to the largest index used, so that no drawing reads past it.
void CompleteColorTable(QImage* image);

// Writes a complete BMP file: 1-bit for monochrome images, 8-bit with the colour table for
// indexed images, 24-bit for everything else (alpha is dropped). Bottom-up, uncompressed.
QByteArray Write(const QImage& image);

} // namespace BmpFile
