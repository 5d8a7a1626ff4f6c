// JPEG decoding and encoding through libjpeg: the 256-colour dithered decode, full colour, quality-100 export.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace Jpeg {

enum class DecodeMode {
    // 256 colours, two-pass quantisation, Floyd-Steinberg dithering, accurate integer DCT,
    // fancy upsampling: the form clip-art photos take on a card.
    Quantised,
    // Textures name 256 colours, the integer DCT and Floyd-Steinberg dithering; libjpeg's
    // defaults complete them exactly as for Quantised.
    Texture,
    // 24-bit colour with the accurate integer DCT and fancy upsampling.
    FullColour,
};

// Largest picture decoded, in pixels; checked from the header before any pixel is allocated.
constexpr qint64 kMaxPixels = 64 * 1024 * 1024;
// Progressive files with more scans than this are refused (they cost time, not memory).
constexpr int kMaxScans = 500;
// Memory libjpeg may take for one decode (its own buffers, not the picture handed back).
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;
// Pixels one byte of a file may describe. Huffman-coded JPEG needs at least two bits per 8 x 8 block
// (256 pixels a byte, 512 in a progressive file); a header promising far more than its data is damaged
// or hostile, and would cost seconds of decoding from a few bytes.
constexpr qint64 kMaxPixelsPerByte = 1024;

// Decodes a JPEG file (baseline, progressive, grayscale, CMYK/Adobe). Quantised and Texture give
// Format_Indexed8 with the colour map as colour table (grey for grayscale files); FullColour gives
// Format_RGB888. False with libjpeg's message for a corrupt or oversized file, and for a damaged one:
// data cut off or corrupt inside the scans (libjpeg's warnings that pixels are missing) is refused,
// never handed back with grey or repeated parts.
bool Decode(const QByteArray& file, DecodeMode mode, QImage* image, QString* error,
            qint64 maxPixels = kMaxPixels);

// Encodes colour, baseline (not progressive) JPEG at the given quality; alpha is dropped.
// Empty with a message on failure.
QByteArray Encode(const QImage& image, int quality, QString* error);

} // namespace Jpeg
