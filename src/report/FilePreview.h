// TFilePreview: a scroll area showing one page of a recorded report job at a zoom, with page navigation.
#pragma once
#include "ReportRecording.h"
#include <QScrollArea>
#include <memory>

class TPreviewPage;

// Zoom factors are percent of the page's true size on screen (the screen's pixels per inch).
// Pages are numbered from 1. Zoom in and out step through a fixed ladder of factors.
class TFilePreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TFilePreview(QWidget* parent = nullptr);
    ~TFilePreview() override;

    // The job to show: a stream (TReportStreamError when it cannot be read) or a recording.
    void SetStream(const QByteArray& stream);
    void SetRecording(std::shared_ptr<const TReportRecording> recording);

    void Start();     // shows the first page
    void Finish();    // lets the recording go
    bool Running() const { return m_running; }

    double MarginPercent = 2.5;   // space around the page, percent of the page width
    int ShadowDepth = 5;          // pixels

    int FirstPage() const { return 1; }
    int Pages() const;
    int CurrentPage() const { return m_page; }
    void PrintPage(int page);     // shows a page (clipped to the recording)
    void NextPage() { PrintPage(m_page + 1); }
    void PrevPage() { PrintPage(m_page - 1); }
    void FirstPageShow() { PrintPage(1); }
    void LastPageShow() { PrintPage(Pages()); }

    double ZoomFactor() const { return m_zoom; }
    void SetZoomFactor(double percent);
    void ZoomIn();
    void ZoomOut();
    double ZoomPageWidthFactor() const;
    double ZoomPageFactor() const;
    void RedrawPage();

    // The page as shown now (for tests and thumbnails); null when nothing is shown.
    QImage PageImage() const;

signals:
    void PageChanged();
    void ZoomChanged();
    void PageMousePressed(Qt::MouseButton button);

private:
    friend class TPreviewPage;
    const TRecordedPage* ShownPage() const;
    QSize PagePixels() const;     // page size on screen at the current zoom
    int MarginPixels() const;
    void Relayout();

    std::shared_ptr<const TReportRecording> m_recording;
    TPreviewPage* m_view = nullptr;   // owned by the scroll area
    bool m_running = false;
    int m_page = 0;
    double m_zoom = 100.0;
    mutable QImage m_cache;           // the shown page at the current zoom
};
