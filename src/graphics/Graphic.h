// TGraphic: the common interface of the pictures a TPicture can hold (bitmap, metafile, icon), and
// TImageGraphic, the part shared by those held as decoded pixels.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;

// The cause a stored picture's data is refused with, for the object stream's error message: "picture too
// large" when the reader's own text (detail) says the picture is over the size limits, else "damaged picture
// data".
QString StoredPictureRefusal(const QString& detail);

class TGraphic {
public:
    virtual ~TGraphic() = default;

    // Class name written in front of the graphic's data in "Picture.Data".
    virtual QString ClassName() const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;

    // Draws the whole graphic stretched into target.
    virtual void Draw(QPainter& painter, const QRectF& target) const = 0;
    // The graphic at its own size; transparent areas stay transparent where the kind has them.
    virtual QImage ToImage() const = 0;

    // The graphic's own data as stored after its class name in "Picture.Data".
    virtual QByteArray SaveData() const = 0;
    // Reads the graphic's own data; bytes are exactly what follows the class name.
    virtual bool LoadData(const QByteArray& data, QString* error) = 0;

protected:
    TGraphic() = default;
    TGraphic(const TGraphic&) = default;
    TGraphic& operator=(const TGraphic&) = default;
};

// A graphic held as decoded pixels (bitmap, icon): its size, emptiness, drawing and image are those of m_image.
class TImageGraphic : public TGraphic {
public:
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    bool Empty() const override { return m_image.isNull(); }
    void Draw(QPainter& painter, const QRectF& target) const override;
    QImage ToImage() const override { return m_image; }

protected:
    TImageGraphic() = default;

    QImage m_image;
};
