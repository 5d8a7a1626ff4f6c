// TBitmap: a raster picture kept with its original BMP bytes so an unchanged bitmap is written back as read.
#pragma once
#include "graphics/Graphic.h"

class TBitmap : public TImageGraphic {
public:
    TBitmap() = default;
    // A new bitmap holding image (written as a fresh BMP file when saved).
    explicit TBitmap(const QImage& image);

    QString ClassName() const override { return QStringLiteral("TBitmap"); }
    std::unique_ptr<TGraphic> Clone() const override;

    // "32-bit length + complete BMP file": the bitmap's part of "Picture.Data" and the whole of
    // "Image.Data". Unchanged bitmaps give back exactly the bytes they were read from.
    QByteArray SaveData() const override;
    bool LoadData(const QByteArray& data, QString* error) override;

    // Pictures are opaque: a bitmap's pixels are flattened onto white once, when it is read or set (a 32-bit
    // BMP with alpha, a transparent PNG), so screen, mirrored copies and print all show the same colours.
    static QImage Opaque(const QImage& image);

    // Reads a complete BMP file (palette pictures stay indexed); the bytes are kept for writing back.
    bool LoadFromBmp(const QByteArray& file, QString* error);
    // The BMP file: the original bytes while unchanged, else written from the image.
    QByteArray SaveToBmp() const;

    const QImage& Image() const { return m_image; }
    // Replaces the pixels; the bitmap is then written from the image.
    void SetImage(const QImage& image);
    void Clear();
    bool Modified() const { return m_modified; }

private:
    QByteArray m_bmp;    // the BMP file as read, while not modified
    QByteArray m_data;   // the stored data block as read, while not modified
    bool m_modified = false;
};
