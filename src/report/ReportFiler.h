// TReportFiler: a report that records its pages into a stream for preview or later printing.
#pragma once
#include "BaseReport.h"
#include "ReportRecording.h"
#include <QBuffer>
#include <memory>

// Records each page as a QPicture drawn in device units of DPI dots per inch (300 unless set) and writes it
// to Stream as soon as the page is complete. Without a stream the job is kept in memory (Data()).
// A file has no unprintable margins: inches and device pixels share the paper's corner.
class TReportFiler : public TBaseReport {
    Q_OBJECT
public:
    explicit TReportFiler(QObject* parent = nullptr);
    ~TReportFiler() override;

    QIODevice* Stream = nullptr;
    double DPI = 300.0;

    double XDPI() const override { return DPI; }
    double YDPI() const override { return DPI; }
    // The job recorded when no stream was given.
    const QByteArray& Data() const { return m_data; }

protected:
    void DeviceBegin() override;
    void DeviceNewPage() override;
    void DeviceEnd(bool aborted) override;

private:
    void StartPage();
    void FinishPage();

    QByteArray m_data;
    QBuffer m_buffer;
    std::unique_ptr<TReportRecordingWriter> m_writer;
    std::unique_ptr<TRecordedPage> m_page;
};
