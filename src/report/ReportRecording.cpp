// TReportRecording: the pages of a recorded report job and their stream format.
#include "ReportRecording.h"
#include "PicturePlay.h"
#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace {

// The header comment describes these tags. The page inch and dpi limits let ReadPage reject
// impossible sizes before any picture is decoded.
constexpr char kMagic[4] = {'K', 'R', 'P', 'J'};
constexpr char kPageTag[4] = {'P', 'A', 'G', 'E'};
constexpr char kEndTag[4] = {'D', 'O', 'N', 'E'};
constexpr quint16 kVersion = 1;
constexpr double kMaxPageInches = 200.0;
constexpr double kMaxDpi = 10000.0;

// Bounds-checked reads over the whole stream.
class Cursor {
public:
    // Keeps a reference, so the byte array must outlive the cursor.
    explicit Cursor(const QByteArray& bytes) : m_bytes(bytes) {}

    qint64 Offset() const { return m_pos; }
    qint64 Remaining() const { return m_bytes.size() - m_pos; }

    // A negative count or one past the end throws with the current offset and leaves the position
    // unchanged. A damaged u32 size therefore reports truncation instead of reading on.
    QByteArray Take(qint64 count, const char* what)
    {
        if (count < 0 || count > Remaining())
            throw TReportStreamError(QStringLiteral("The recorded job is truncated (%1).").arg(QLatin1String(what)),
                                     m_pos);
        QByteArray out = m_bytes.mid(m_pos, count);
        m_pos += count;
        return out;
    }

    // Never throws. On a mismatch the position stays put, so the caller can test for another tag.
    bool TakeTag(const char (&tag)[4])
    {
        if (Remaining() < 4 || std::memcmp(m_bytes.constData() + m_pos, tag, 4) != 0)
            return false;
        m_pos += 4;
        return true;
    }

    // Reads exactly sizeof(T) bytes, little-endian, with doubles at 8 bytes to match the writer. A
    // quint16 takes 2 bytes and a double 8.
    template <typename T>
    T Value(const char* what)
    {
        const QByteArray raw = Take(qint64(sizeof(T)), what);
        QDataStream s(raw);
        s.setByteOrder(QDataStream::LittleEndian);
        s.setFloatingPointPrecision(QDataStream::DoublePrecision);
        T v{};
        s >> v;
        return v;
    }

private:
    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

// Rejects NaN, infinity, zero and negatives. For example, 300 with hi 10000 passes, while 0 or
// 10001 fails.
bool InRange(double v, double hi) { return std::isfinite(v) && v > 0 && v <= hi; }

// The PAGE tag has already been consumed. Fields are read in WritePage's order, and size errors
// point to the first field.
TRecordedPage ReadPage(Cursor& in)
{
    const qint64 start = in.Offset();
    TRecordedPage page;
    const double w = in.Value<double>("page width");
    const double h = in.Value<double>("page height");
    page.DpiX = in.Value<double>("resolution");
    page.DpiY = in.Value<double>("resolution");
    if (!InRange(w, kMaxPageInches) || !InRange(h, kMaxPageInches) || !InRange(page.DpiX, kMaxDpi) ||
        !InRange(page.DpiY, kMaxDpi))
        throw TReportStreamError(QStringLiteral("The recorded page has an impossible size."), start);
    page.PageInches = QSizeF(w, h);
    const quint32 size = in.Value<quint32>("picture size");
    const quint16 crc = in.Value<quint16>("checksum");
    const qint64 dataAt = in.Offset();
    // Take checks the declared size against the bytes left, so an oversized count throws instead
    // of allocating.
    const QByteArray data = in.Take(qint64(size), "picture");
    if (qChecksum(QByteArrayView(data)) != crc)
        throw TReportStreamError(QStringLiteral("The recorded page is damaged."), dataAt);
    page.Picture.setData(data.constData(), uint(data.size()));
    // A zero-byte picture is accepted as an empty page; only non-empty data that QPicture cannot
    // parse is refused.
    if (size != 0 && page.Picture.isNull())
        throw TReportStreamError(QStringLiteral("The recorded page cannot be read."), dataAt);
    return page;
}

} // namespace

TReportStreamError::TReportStreamError(const QString& what, qint64 offset)
    : std::runtime_error(QStringLiteral("%1 (at byte %2)").arg(what).arg(offset).toStdString()), m_offset(offset)
{
}

// ---------------------------------------------------------------- pages

void TRecordedPage::Play(QPainter& painter, const QRectF& target) const
{
    PlayPictureStretched(painter, Picture, DeviceSize(), target);
}

QImage TRecordedPage::Render(double dpi) const
{
    // Sizes round up. An 8.5 by 11 inch page at 96 dpi gives 816 by 1056 pixels, and any fraction
    // adds a pixel.
    QImage image(int(std::ceil(PageInches.width() * dpi)), int(std::ceil(PageInches.height() * dpi)),
                 QImage::Format_RGB32);
    // An image too large to allocate comes back null, unpainted.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // Dots per meter: 96 dpi / 0.0254 is about 3779.5, rounded to 3780.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    Play(painter, QRectF(0, 0, PageInches.width() * dpi, PageInches.height() * dpi));
    return image;
}

// ---------------------------------------------------------------- writer

TReportRecordingWriter::TReportRecordingWriter(QIODevice& device) : m_device(device) {}

void TReportRecordingWriter::Write(const QByteArray& bytes)
{
    // A short write throws, so a half-written job is never silently treated as complete.
    if (m_device.write(bytes) != bytes.size())
        throw std::runtime_error("The recorded job could not be written: " + m_device.errorString().toStdString());
}

void TReportRecordingWriter::WriteHeader()
{
    // Six bytes: four of magic, then the u16 version.
    QByteArray bytes(kMagic, 4);
    QDataStream s(&bytes, QIODevice::Append);
    s.setByteOrder(QDataStream::LittleEndian);
    s << kVersion;
    Write(bytes);
}

void TReportRecordingWriter::WritePage(const TRecordedPage& page)
{
    // The checksum is computed over the same copied bytes that are written after the fields.
    const QByteArray data(page.Picture.data(), qsizetype(page.Picture.size()));
    QByteArray bytes(kPageTag, 4);
    QDataStream s(&bytes, QIODevice::Append);
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    s << page.PageInches.width() << page.PageInches.height() << page.DpiX << page.DpiY << quint32(data.size())
      << quint16(qChecksum(QByteArrayView(data)));
    Write(bytes);
    Write(data);
}

void TReportRecordingWriter::WriteEnd() { Write(QByteArray(kEndTag, 4)); }

// ---------------------------------------------------------------- recording

QByteArray TReportRecording::ToBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TReportRecordingWriter writer(buffer);
    writer.WriteHeader();
    for (const TRecordedPage& page : Pages)
        writer.WritePage(page);
    writer.WriteEnd();
    return bytes;
}

TReportRecording TReportRecording::FromBytes(const QByteArray& bytes)
{
    Cursor in(bytes);
    if (!in.TakeTag(kMagic))
        throw TReportStreamError(QStringLiteral("This is not a recorded report job."), 0);
    if (in.Value<quint16>("version") != kVersion)
        throw TReportStreamError(QStringLiteral("The recorded job has an unknown version."), 4);
    TReportRecording recording;
    // The end tag is tried first, then an empty stream is reported as truncation, and anything
    // else must be a page tag.
    while (!in.TakeTag(kEndTag)) {
        if (in.Remaining() == 0)
            throw TReportStreamError(QStringLiteral("The recorded job is truncated (end mark)."), in.Offset());
        if (!in.TakeTag(kPageTag))
            throw TReportStreamError(QStringLiteral("The recorded job is damaged (page mark expected)."), in.Offset());
        recording.Pages.push_back(ReadPage(in));
    }
    return recording;
}

TReportRecording TReportRecording::Read(QIODevice& device)
{
    return FromBytes(device.readAll());
}
