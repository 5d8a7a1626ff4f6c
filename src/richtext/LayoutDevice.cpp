// TLayoutDevice: a paint device that only states a resolution, so text documents lay out at any dots per inch.
#include "richtext/LayoutDevice.h"

TLayoutDevice& TLayoutDevice::Twips()
{
    static TLayoutDevice device(kTwipsPerInch);
    return device;
}

int TLayoutDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight: return 1 << 24;
    case PdmWidthMM:
    case PdmHeightMM: return int((qint64(1) << 24) * 254 / (10 * qint64(m_dpi)));
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}
