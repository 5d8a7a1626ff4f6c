// Limits and checks shared by the metafile canvas's source files.
#pragma once
#include <QRectF>
#include <cmath>

namespace metafile {

// Figures reaching beyond this many device pixels are dropped: no real picture needs them,
// and they only cost time in the rasteriser.
constexpr double kMaxDeviceCoordinate = 1e7;

inline bool Reasonable(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom())
        && std::abs(r.left()) < kMaxDeviceCoordinate && std::abs(r.right()) < kMaxDeviceCoordinate
        && std::abs(r.top()) < kMaxDeviceCoordinate && std::abs(r.bottom()) < kMaxDeviceCoordinate;
}

} // namespace metafile
