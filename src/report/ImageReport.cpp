// TImageReport: a report that paints its pages into images at a chosen resolution.
#include "ImageReport.h"
#include <cmath>
#include <stdexcept>

TImageReport::TImageReport(double dpi, QObject* parent) : TBaseReport(parent), m_dpi(dpi) {}

void TImageReport::StartPage()
{
    // The size is rounded up in the current orientation, so 8.5 inches at 150 dpi gives 1275
    // pixels.
    QImage page(int(std::ceil(PageWidth() * m_dpi)), int(std::ceil(PageHeight() * m_dpi)), QImage::Format_RGB32);
    if (page.isNull())
        throw std::runtime_error("Not enough memory for the page image.");
    page.fill(Qt::white);
    // At 100 dpi this gives 100 / 0.0254, about 3937 dots per meter.
    const int dotsPerMeter = int(std::lround(m_dpi / 0.0254));
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    m_pages.push_back(std::move(page));
    // push_back may move the stored images, so DeviceNewPage ends the painter before the next page
    // is added.
    Painter().begin(&m_pages.back());
}

void TImageReport::DeviceBegin()
{
    // Each job starts with an empty list, which drops the previous job's pages.
    m_pages.clear();
    m_pages.reserve(16);
    StartPage();
}

void TImageReport::DeviceNewPage()
{
    Painter().end();
    StartPage();
}

void TImageReport::DeviceEnd(bool)
{
    Painter().end();
}
