// TReportFiler: a report that records its pages into a stream for preview or later printing.
#include "ReportFiler.h"

TReportFiler::TReportFiler(QObject* parent) : TBaseReport(parent) {}

TReportFiler::~TReportFiler()
{
    if (Painter().isActive())
        Painter().end();
}

void TReportFiler::StartPage()
{
    m_page = std::make_unique<TRecordedPage>();
    m_page->PageInches = QSizeF(PageWidth(), PageHeight());
    m_page->DpiX = DPI;
    m_page->DpiY = DPI;
    Painter().begin(&m_page->Picture);
}

void TReportFiler::FinishPage()
{
    Painter().end();
    m_writer->WritePage(*m_page);
    m_page.reset();
}

void TReportFiler::DeviceBegin()
{
    if (!(DPI >= 1 && DPI <= 10000))
        throw std::invalid_argument("The recording resolution must lie between 1 and 10000 dots per inch.");
    QIODevice* target = Stream;
    if (!target) {
        m_data.clear();
        m_buffer.close();
        m_buffer.setBuffer(&m_data);
        m_buffer.open(QIODevice::WriteOnly);
        target = &m_buffer;
    }
    m_writer = std::make_unique<TReportRecordingWriter>(*target);
    m_writer->WriteHeader();
    StartPage();
}

void TReportFiler::DeviceNewPage()
{
    FinishPage();
    StartPage();
}

void TReportFiler::DeviceEnd(bool)
{
    // Pages drawn before an abort are kept; the caller decides whether to show them.
    if (m_page)
        FinishPage();
    if (m_writer)
        m_writer->WriteEnd();
    m_writer.reset();
    m_buffer.close();
}
