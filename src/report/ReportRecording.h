// TReportRecording: the pages of a recorded report job and their stream format.
#pragma once
#include <QByteArray>
#include <QPicture>
#include <QSizeF>
#include <stdexcept>
#include <vector>

class QIODevice;
class QImage;
class QPainter;

// A recorded stream that cannot be read: what is wrong and at which byte.
class TReportStreamError : public std::runtime_error {
public:
    TReportStreamError(const QString& what, qint64 offset);
    qint64 Offset() const { return m_offset; }

private:
    qint64 m_offset;
};

// One page: a picture drawn in device units of dpi dots per inch, and the page size in inches.
struct TRecordedPage {
    QPicture Picture;
    QSizeF PageInches;
    double DpiX = 300;
    double DpiY = 300;

    QSizeF DeviceSize() const { return {PageInches.width() * DpiX, PageInches.height() * DpiY}; }
    // Plays the page stretched into target (painter coordinates).
    void Play(QPainter& painter, const QRectF& target) const;
    // The page on a white image of the given dots per inch.
    QImage Render(double dpi) const;
};

// Stream layout (little-endian): "KRPJ", version (u16); then per page the tag "PAGE", width and height in
// inches and the horizontal and vertical dpi (doubles), the picture's byte count (u32), its CRC-16 (u16)
// and the picture bytes; finally the tag "DONE". Readers refuse anything else.
class TReportRecordingWriter {
public:
    explicit TReportRecordingWriter(QIODevice& device);
    void WriteHeader();
    void WritePage(const TRecordedPage& page);
    void WriteEnd();

private:
    void Write(const QByteArray& bytes);
    QIODevice& m_device;
};

class TReportRecording {
public:
    std::vector<TRecordedPage> Pages;

    int PageCount() const { return int(Pages.size()); }
    QByteArray ToBytes() const;
    // Reads a whole stream; throws TReportStreamError on a foreign, damaged or truncated stream.
    static TReportRecording Read(QIODevice& device);
    static TReportRecording FromBytes(const QByteArray& bytes);
};
