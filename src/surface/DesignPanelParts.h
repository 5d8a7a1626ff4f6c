// Small helpers shared by the design panel's source files (mouse routing and painting).
#pragma once
#include "surface/CardObject.h"
#include <QRect>
#include <algorithm>

// The rubber band as a rectangle with its corners in order, whichever way it was dragged.
inline QRect NormalisedBand(const TRect& band)
{
    return QRect(QPoint(std::min(band.Left, band.Right), std::min(band.Top, band.Bottom)),
                 QPoint(std::max(band.Left, band.Right), std::max(band.Top, band.Bottom)));
}
