// TVectorReport: a one-page report drawn as vectors into PDF or SVG bytes at an exact page size.
#pragma once
#include "BaseReport.h"
#include <QBuffer>
#include <QByteArray>
#include <QSizeF>
#include <QTransform>
#include <memory>

class QPagedPaintDevice;
class QSvgGenerator;

// Text stays text (fonts embedded in a PDF), figures stay figures and pictures keep their own pixels
// (written without lossy compression). The page is kept in memory; Bytes() holds the finished file.
class TVectorReport : public TBaseReport {
    Q_OBJECT
public:
    enum class Kind { Pdf, Svg };
    // Device pixels per inch of the drawing: fine enough that rounding to whole pixels never shows.
    static constexpr int kDpi = 1200;

    TVectorReport(Kind kind, const QSizeF& pageInches, QObject* parent = nullptr);
    ~TVectorReport() override;

    double XDPI() const override { return kDpi; }
    double YDPI() const override { return kDpi; }
    QSizeF PageInches() const { return m_pageInches; }

    // The page's painter while the job runs, and the transform from page inches to its device pixels, for
    // drawing that the inch canvas does not offer (mirrored and clipped pictures).
    QPainter& PagePainter() { return Painter(); }
    QTransform InchesToDevice() const { return QTransform::fromScale(kDpi, kDpi); }

    // The file after the job: PDF or SVG bytes (empty before the job ended).
    const QByteArray& Bytes() const { return m_bytes; }
    // The page height in points as the PDF writer rounded it (the drawing's top edge lies there).
    double WrittenPageHeightPoints() const { return m_writtenHeight; }

protected:
    void DeviceBegin() override;
    void DeviceNewPage() override;
    void DeviceEnd(bool aborted) override;

private:
    Kind m_kind;
    QSizeF m_pageInches;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPagedPaintDevice> m_pdf;
    std::unique_ptr<QSvgGenerator> m_svg;
    double m_writtenHeight = 0;
};
