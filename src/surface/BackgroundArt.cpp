// Loading background art for the card (the picture as the file gives it, turned a quarter for a vertical card) and keeping its drawing.
#include "surface/BackgroundArt.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "graphics/PictureLoader.h"
#include "graphics/Rotate.h"
#include "platform/Screen.h"
#include <QPainter>

bool LoadBackgroundArt(const QString& fileName, bool verticalCard, TPicture& picture)
{
    QString error;
    PictureLoader::Options options;
    options.iconsAsBitmaps = false;
    // iconsAsBitmaps is switched off for this load. On failure the function returns at once,
    // without any rotation.
    if (!PictureLoader::LoadFile(fileName, &picture, &error, options))
        return false;
    // Horizontal cards, and pictures that loaded empty, keep the graphic exactly as loaded.
    if (!verticalCard || picture.Empty())
        return true;

    const int ppi = Screen::PixelsPerInch();
    QImage card;
    // The test is a case-sensitive substring match anywhere in the path.
    if (fileName.contains(QLatin1String(".wmf"))) {
        // A card-sized 3.5 × 2 inch canvas at screen resolution: at 96 ppi that is 336 × 192.
        // Whatever of the metafile falls outside it is cut off.
        card = QImage(int(ppi * 3.5), int(ppi * 2.0), QImage::Format_RGB32);
        card.fill(Qt::white);
        QPainter painter(&card);
        const QRectF natural(0, 0, picture.Width(), picture.Height());
        picture.Draw(painter, natural);
    } else {
        card = picture.Graphic()->ToImage();
    }
    // The rotated image replaces the loaded graphic, so a vertical card always ends up holding a
    // bitmap.
    picture.SetGraphic(std::make_unique<TBitmap>(RotateQuarterClockwise(card)));
    return true;
}

const QImage& TPictureLayerCache::Layer(const TPicture& picture, QSize size, bool bitmapOnly)
{
    const TGraphic* graphic = picture.Graphic();
    // The cached image is reused only when all four match: size, graphic object, the picture's
    // generation and the drawing mode.
    if (m_image.size() == size && m_graphic == graphic && m_generation == picture.Generation()
        && m_bitmapOnly == bitmapOnly)
        return m_image;
    m_graphic = graphic;
    m_generation = picture.Generation();
    m_bitmapOnly = bitmapOnly;
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent, so an empty or missing graphic yields a clear layer of the requested
    // size. A zero size gives a null image, and painting is skipped.
    m_image.fill(Qt::transparent);
    if (graphic && !graphic->Empty() && !m_image.isNull()) {
        QPainter painter(&m_image);
        // A bitmap picture is always stretched as an image, even when bitmapOnly is false.
        if (bitmapOnly || picture.Bitmap())
            painter.drawImage(QRect(QPoint(0, 0), size), graphic->ToImage());
        else
            graphic->Draw(painter, QRectF(QPointF(0, 0), size));
    }
    // Counts only real redraws, never cache hits.
    ++m_renders;
    return m_image;
}
