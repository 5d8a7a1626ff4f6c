// TMetafile: an enhanced or placeable Windows metafile kept as bytes and drawn by the metafile players.
#include "graphics/Metafile.h"
#include "graphics/BmpFile.h"
#include "graphics/ByteIO.h"
#include "graphics/EmfPlayer.h"
#include "graphics/WmfPlayer.h"
#include "platform/Screen.h"
#include <QPainter>
#include <cmath>
#include <optional>

namespace {

constexpr qint64 kMaxPixels = BmpFile::kMaxPixels;
constexpr int kWmfHeaderSize = 18;

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A Windows metafile without the placeable header: memory or disk type, 9-word header.
bool IsPlainWmf(const QByteArray& b)
{
    return b.size() >= kWmfHeaderSize && (ByteIO::U16(b, 0) == 1 || ByteIO::U16(b, 0) == 2) && ByteIO::U16(b, 2) == 9;
}

} // namespace

std::unique_ptr<TGraphic> TMetafile::Clone() const
{
    return std::make_unique<TMetafile>(*this);
}

void TMetafile::Draw(QPainter& painter, const QRectF& target) const
{
    if (Empty())
        return;
    // A damaged record list still draws the records before the fault; drawing has no one to tell.
    QString ignored;
    if (m_enhanced)
        EmfPlayer::Play(painter, m_bytes, target, &ignored);
    else
        WmfPlayer::Play(painter, m_bytes, target, &ignored);
}

QImage TMetafile::ToImage() const
{
    if (Empty() || m_size.isEmpty() || qint64(m_size.width()) * m_size.height() > kMaxPixels)
        return {};
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Draw(painter, QRectF(image.rect()));
    return image;
}

QByteArray TMetafile::SaveData() const
{
    if (!m_data.isEmpty())
        return m_data;
    return ByteIO::LengthPrefixed(m_bytes, 4);
}

bool TMetafile::LoadData(const QByteArray& data, QString* error)
{
    const quint32 length = data.size() >= 4 ? ByteIO::U32(data, 0) : 0;
    if (length < 4 || length > quint32(data.size()))
        return Fail(error, QStringLiteral("Metafile data is truncated"));
    const QByteArray file = data.mid(4, length - 4);
    if (!LoadFromBytes(file, error))
        return false;
    // Data that held a plain Windows metafile is written back with the placeable header it was given.
    if (m_bytes.size() == file.size())
        m_data = data;
    return true;
}

bool TMetafile::LoadFromBytes(const QByteArray& read, QString* error)
{
    const bool enhanced = EmfPlayer::IsEnhanced(read);
    if (!enhanced && !WmfPlayer::IsPlaceable(read) && !IsPlainWmf(read))
        return Fail(error, QStringLiteral("Not a Windows or enhanced metafile"));
    // Stored pictures hold an enhanced or a placeable metafile: a plain one gets its placeable header here.
    std::optional<QByteArray> placeable;
    if (!enhanced && !WmfPlayer::IsPlaceable(read)) {
        QString damage;
        if (!WmfPlayer::Check(read, &damage))
            return Fail(error, QStringLiteral("Damaged metafile: %1").arg(damage));
        placeable = WmfPlayer::WithPlaceableHeader(read);
        if (!placeable)
            return Fail(error, QStringLiteral("Metafile has no usable size"));
    }
    const QByteArray& file = placeable ? *placeable : read;
    // A damaged or cut-off record list is refused rather than drawn in part.
    QString damage;
    if (!(enhanced ? EmfPlayer::Check(file, &damage) : WmfPlayer::Check(file, &damage)))
        return Fail(error, QStringLiteral("Damaged metafile: %1").arg(damage));
    const std::optional<QSizeF> natural = enhanced ? EmfPlayer::NaturalSize(file) : WmfPlayer::NaturalSize(file);
    if (!natural || natural->width() <= 0 || natural->height() <= 0)
        return Fail(error, QStringLiteral("Metafile has no usable size"));
    // The size that counts is the one images of the picture are made at: scaled to the screen.
    const double scale = Screen::PixelsPerInch() / 96.0;
    const double width = std::nearbyint(natural->width() * scale);
    const double height = std::nearbyint(natural->height() * scale);
    if (width < 1 || height < 1)
        return Fail(error, QStringLiteral("Metafile has no usable size"));
    if (width * height > double(kMaxPixels))
        return Fail(error, QStringLiteral("Metafile picture too large (%1 x %2)").arg(width).arg(height));
    m_bytes = file;
    m_data.clear();
    m_enhanced = enhanced;
    m_size = QSize(int(width), int(height));
    return true;
}
