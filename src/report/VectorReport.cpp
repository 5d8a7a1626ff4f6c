// TVectorReport: a one-page report drawn as vectors into PDF or SVG bytes at an exact page size.
#include "VectorReport.h"
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <stdexcept>

TVectorReport::TVectorReport(Kind kind, const QSizeF& pageInches, QObject* parent)
    : TBaseReport(parent), m_kind(kind), m_pageInches(pageInches)
{
    // ExactMatch keeps the page at the given inches instead of snapping to a standard paper size.
    // Portrait keeps width and height as given.
    SetPageSize(QPageSize(pageInches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    SetOrientation(poPortrait);
}

TVectorReport::~TVectorReport()
{
    if (Painter().isActive())
        Painter().end();
}

void TVectorReport::DeviceBegin()
{
    // Each job starts with empty bytes and a freshly opened buffer.
    m_bytes.clear();
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::WriteOnly);
    bool started = false;
    if (m_kind == Kind::Pdf) {
        auto writer = std::make_unique<QPdfWriter>(&m_buffer);
        writer->setResolution(kDpi);
        writer->setCreator(QStringLiteral("Kestrion"));
        writer->setTitle(Title);
        writer->setPageLayout(QPageLayout(PageSize(), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        // Read back after setting the layout, because the writer may round the page size in
        // points.
        m_writtenHeight = writer->pageLayout().fullRectPoints().height();
        m_pdf = std::move(writer);
        started = Painter().begin(m_pdf.get());
    } else {
        m_svg = std::make_unique<QSvgGenerator>();
        m_svg->setOutputDevice(&m_buffer);
        m_svg->setResolution(kDpi);
        // At 1200 dpi a 2.5 inch side becomes 3000 pixels. The view box matches, so one SVG unit
        // is one device pixel.
        const QSize pixels(int(std::lround(m_pageInches.width() * kDpi)), int(std::lround(m_pageInches.height() * kDpi)));
        m_svg->setSize(pixels);
        m_svg->setViewBox(QRect(QPoint(0, 0), pixels));
        m_svg->setTitle(Title);
        started = Painter().begin(m_svg.get());
    }
    if (!started)
        throw std::runtime_error("The vector page could not be started.");
    // Pictures keep their pixels: no lossy compression of photographs or background art.
    Painter().setRenderHint(QPainter::LosslessImageRendering, true);
}

void TVectorReport::DeviceNewPage()
{
    throw std::runtime_error("A vector page holds one card only.");
}

void TVectorReport::DeviceEnd(bool aborted)
{
    // The painter ends before its devices are destroyed; an aborted job leaves Bytes() empty.
    Painter().end();
    m_pdf.reset();
    m_svg.reset();
    m_buffer.close();
    if (aborted)
        m_bytes.clear();
}
