// TBitmap: a raster picture kept with its original BMP bytes so an unchanged bitmap is written back as read.
#include "graphics/Bitmap.h"
#include "graphics/BmpFile.h"
#include "graphics/ByteIO.h"
#include <QPainter>

namespace {

// Blends the colour onto white: each channel is weighted by alpha, and white by 255 minus alpha,
// then rounded by adding 127 before dividing by 255. For example, red 0 at alpha 128 gives (0 +
// 255 * 127 + 127) / 255 = 127.
QRgb OnWhite(QRgb c)
{
    const int a = qAlpha(c);
    const auto blend = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(blend(qRed(c)), blend(qGreen(c)), blend(qBlue(c)));
}

} // namespace

QImage TBitmap::Opaque(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return image;
    // Palette pictures, Mono among them, have their colour table flattened rather than being
    // painted. This keeps their format, so BmpFile::Write still writes them at 1 or 8 bits.
    if (image.format() == QImage::Format_Indexed8 || image.depth() < 8) {
        QImage flat = image;   // a palette picture keeps its palette, its colours made opaque
        QList<QRgb> table = flat.colorTable();
        for (QRgb& c : table)
            c = OnWhite(c);
        flat.setColorTable(table);
        return flat;
    }
    // A new RGB32 image does not carry the source's resolution, so it is copied across; the BMP
    // writer stores it.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

TBitmap::TBitmap(const QImage& image)
{
    SetImage(image);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    return std::make_unique<TBitmap>(*this);
}

QByteArray TBitmap::SaveData() const
{
    // An unchanged bitmap returns the whole block it was loaded from, including any bytes after
    // the prefixed file.
    if (!m_modified && !m_data.isEmpty())
        return m_data;
    return ByteIO::LengthPrefixed(Empty() ? QByteArray() : SaveToBmp());
}

bool TBitmap::LoadData(const QByteArray& data, QString* error)
{
    // The length is read only once four bytes exist. A length longer than the bytes that follow is
    // refused; bytes beyond it are allowed and kept in m_data.
    const quint32 length = data.size() >= 4 ? ByteIO::U32(data, 0) : 0;
    if (data.size() < 4 || length > quint32(data.size() - 4)) {
        if (error)
            *error = StoredPictureRefusal(QString());
        return false;
    }
    QString detail;
    if (length == 0) {
        Clear();
    } else if (!LoadFromBmp(data.mid(4, length), &detail)) {
        if (error)
            *error = StoredPictureRefusal(detail);
        return false;
    }
    // This must come after LoadFromBmp, which clears m_data; the other way round, the kept block
    // would be lost.
    m_data = data;
    return true;
}

bool TBitmap::LoadFromBmp(const QByteArray& file, QString* error)
{
    QImage image;
    if (!BmpFile::Read(file, &image, error))
        return false;
    // The original bytes are kept even when flattening changed the pixels, so writing back
    // unchanged reproduces the file, alpha included.
    m_image = Opaque(image);
    m_bmp = file;
    m_data.clear();
    m_modified = false;
    return true;
}

QByteArray TBitmap::SaveToBmp() const
{
    if (!m_modified && !m_bmp.isEmpty())
        return m_bmp;
    return Empty() ? QByteArray() : BmpFile::Write(m_image);
}

void TBitmap::SetImage(const QImage& image)
{
    // Both kept byte copies are dropped, so later saves are written from m_image; Clear goes
    // through here and so also counts as modified.
    m_image = Opaque(image);
    m_bmp.clear();
    m_data.clear();
    m_modified = true;
}

void TBitmap::Clear()
{
    SetImage(QImage());
}
