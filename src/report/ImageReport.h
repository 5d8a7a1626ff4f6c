// TImageReport: a report that paints its pages into images at a chosen resolution.
#pragma once
#include "BaseReport.h"
#include <vector>

// Each page becomes a white QImage of the page size at the given dots per inch. Used where pixels of a
// printed page are wanted directly (tests, thumbnails); unprintable margins can be simulated.
class TImageReport : public TBaseReport {
    Q_OBJECT
public:
    explicit TImageReport(double dpi = 100.0, QObject* parent = nullptr);

    double XDPI() const override { return m_dpi; }
    double YDPI() const override { return m_dpi; }
    void SetUnprintableMargins(const QMarginsF& inches) { m_margins = inches; }

    const std::vector<QImage>& Pages() const { return m_pages; }

protected:
    void DeviceBegin() override;
    void DeviceNewPage() override;
    void DeviceEnd(bool aborted) override;
    QMarginsF DeviceMargins() const override { return m_margins; }

private:
    void StartPage();

    double m_dpi;
    QMarginsF m_margins;
    std::vector<QImage> m_pages;
};
