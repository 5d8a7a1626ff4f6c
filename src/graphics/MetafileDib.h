// Decoding of the bitmaps embedded in metafile records (device-independent and old device-dependent ones), with size caps.
#pragma once
#include "MetafileState.h"
#include <QImage>
#include <cstddef>
#include <cstdint>

namespace metafile {

// Largest bitmap a record may ask for, in pixels and along one side.
constexpr std::int64_t kMaxDibPixels = std::int64_t(1) << 24;
// Compressed bits may claim at most this many pixels per stored byte (RLE reaches about 127).
constexpr std::int64_t kMaxPixelsPerCompressedByte = 256;
constexpr int kMaxDibSide = 32768;

enum DibUsage : std::uint32_t { DibRgbColors = 0, DibPalColors = 1, DibPalIndices = 2 };

// A bitmap info block (header and colour table) and its pixel bits, stored apart (EMF) or packed (WMF).
// Returns a null image when the bitmap is malformed, too large or of an unsupported kind.
QImage DecodeDib(const char* info, std::size_t infoSize, const char* bits, std::size_t bitsSize,
                 std::uint32_t usage, const DcState& dc, bool keepAlpha = false);
QImage DecodePackedDib(const char* data, std::size_t size, std::uint32_t usage, const DcState& dc);

// WMF BITMAP16 (a device-dependent bitmap); monochrome bits take the text and background colours.
QImage DecodeBitmap16(const char* data, std::size_t size, const DcState& dc);

} // namespace metafile
