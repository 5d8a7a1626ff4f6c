// TMetafile: an enhanced or placeable Windows metafile kept as bytes and drawn by the metafile players.
#include "graphics/Metafile.h"
#include "graphics/ByteIO.h"
#include "platform/Screen.h"
#include <QPainter>
#include <cmath>
#include <optional>

#if __has_include("graphics/WmfPlayer.h") && __has_include("graphics/EmfPlayer.h")
#include "graphics/EmfPlayer.h"
#include "graphics/WmfPlayer.h"
#else
// Temporary stand-in until the metafile players exist: sizes from the headers, no drawing.
namespace MetafilePlayerStandIn {
inline bool Play(QPainter&, const QByteArray&, const QRectF&, QString* error)
{
    if (error)
        *error = QStringLiteral("Metafile playback is not available");
    return false;
}
} // namespace MetafilePlayerStandIn
namespace WmfPlayer {
using MetafilePlayerStandIn::Play;
inline std::optional<QSizeF> NaturalSize(const QByteArray& b)
{
    if (b.size() < 22 || ByteIO::U16(b, 14) == 0)
        return std::nullopt;
    const int inch = ByteIO::U16(b, 14);
    const auto extent = [&](int at) { return qint16(ByteIO::U16(b, at + 4)) - qint16(ByteIO::U16(b, at)); };
    return QSizeF(extent(6) * 96.0 / inch, extent(8) * 96.0 / inch);
}
} // namespace WmfPlayer
namespace EmfPlayer {
using MetafilePlayerStandIn::Play;
inline std::optional<QSizeF> NaturalSize(const QByteArray& b)
{
    if (b.size() < 40)
        return std::nullopt;
    const auto extent = [&](int at) { return (ByteIO::I32(b, at + 8) - ByteIO::I32(b, at)) * 96.0 / 2540.0; };
    return QSizeF(extent(24), extent(28));
}
} // namespace EmfPlayer
#endif

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520;   // " EMF"
constexpr int kPlaceableHeaderSize = 22;
constexpr int kEmfHeaderMinSize = 88;

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool IsEnhanced(const QByteArray& b)
{
    return b.size() >= kEmfHeaderMinSize && ByteIO::U32(b, 0) == 1 && ByteIO::U32(b, 40) == kEmfSignature;
}

bool IsPlaceable(const QByteArray& b)
{
    return b.size() >= kPlaceableHeaderSize + 18 && ByteIO::U32(b, 0) == kPlaceableKey;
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
    QString ignored;
    if (m_enhanced)
        EmfPlayer::Play(painter, m_bytes, target, &ignored);
    else
        WmfPlayer::Play(painter, m_bytes, target, &ignored);
}

QImage TMetafile::ToImage() const
{
    if (Empty() || m_size.isEmpty())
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
    if (!LoadFromBytes(data.mid(4, length - 4), error))
        return false;
    m_data = data;
    return true;
}

bool TMetafile::LoadFromBytes(const QByteArray& file, QString* error)
{
    const bool enhanced = IsEnhanced(file);
    if (!enhanced && !IsPlaceable(file))
        return Fail(error, QStringLiteral("Not an enhanced or placeable Windows metafile"));
    const std::optional<QSizeF> natural = enhanced ? EmfPlayer::NaturalSize(file) : WmfPlayer::NaturalSize(file);
    if (!natural || natural->width() <= 0 || natural->height() <= 0)
        return Fail(error, QStringLiteral("Metafile has no usable size"));
    const double scale = Screen::PixelsPerInch() / 96.0;
    m_bytes = file;
    m_data.clear();
    m_enhanced = enhanced;
    m_size = QSize(int(std::nearbyint(natural->width() * scale)), int(std::nearbyint(natural->height() * scale)));
    return true;
}
