// TCardPicture: a background picture layer of the design panel (bitmap or drawable graphic), loaded from a file.
#pragma once
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

// The panel's picture layers go through this one class, so the picture type behind it can change
// without touching the panel.
class TCardPicture {
public:
    TCardPicture();
    ~TCardPicture();

    bool HasGraphic() const { return !m_image.isNull(); }
    bool IsBitmap() const { return HasGraphic(); }
    // The picture as a bitmap image (null when empty).
    QImage BitmapImage() const { return m_image; }
    void SetBitmap(const QImage& image) { m_image = image; }
    // Loads a picture file; the kind follows the contents. Throws std::runtime_error when unreadable.
    void LoadFromFile(const QString& fileName);
    void Clear() { m_image = QImage(); }
    // Draws the picture stretched into target, copying pixels.
    void Draw(QPainter& painter, const QRectF& target) const;

private:
    QImage m_image;
};
