// TBitmap: a raster picture kept with its original BMP bytes so an unchanged bitmap is written back as read.
#include "graphics/Bitmap.h"
#include "graphics/BmpFile.h"
#include "graphics/ByteIO.h"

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
    if (!m_modified && !m_data.isEmpty())
        return m_data;
    return ByteIO::LengthPrefixed(Empty() ? QByteArray() : SaveToBmp());
}

bool TBitmap::LoadData(const QByteArray& data, QString* error)
{
    if (data.size() < 4) {
        if (error)
            *error = QStringLiteral("Bitmap data is truncated");
        return false;
    }
    const quint32 length = ByteIO::U32(data, 0);
    if (length > quint32(data.size() - 4)) {
        if (error)
            *error = QStringLiteral("Bitmap data is truncated: %1 bytes announced, %2 present")
                         .arg(length).arg(data.size() - 4);
        return false;
    }
    if (length == 0)
        Clear();
    else if (!LoadFromBmp(data.mid(4, length), error))
        return false;
    m_data = data;
    return true;
}

bool TBitmap::LoadFromBmp(const QByteArray& file, QString* error)
{
    QImage image;
    if (!BmpFile::Read(file, &image, error))
        return false;
    m_image = image;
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
    m_image = image;
    m_bmp.clear();
    m_data.clear();
    m_modified = true;
}

void TBitmap::Clear()
{
    SetImage(QImage());
}
