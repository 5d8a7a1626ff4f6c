// TLayoutDevice: a paint device that only states a resolution, so text documents lay out at any dots per inch.
#pragma once
#include <QPaintDevice>

// A QTextDocument measures its fonts at the resolution of its layout's paint device. The renderer lays out
// at 1440 dots per inch, so layout units are twips; the editor at the screen's resolution times its zoom.
class TLayoutDevice : public QPaintDevice {
public:
    explicit TLayoutDevice(int dpi) : m_dpi(dpi) {}
    int Dpi() const { return m_dpi; }
    QPaintEngine* paintEngine() const override { return nullptr; }

    static constexpr int kTwipsPerInch = 1440;
    // The shared twips device of the renderer's documents.
    static TLayoutDevice& Twips();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_dpi;
};
