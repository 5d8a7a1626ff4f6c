// TMetafile: an enhanced or placeable Windows metafile kept as bytes and drawn by the metafile players.
#pragma once
#include "graphics/Graphic.h"
#include <QSize>

class TMetafile : public TGraphic {
public:
    QString ClassName() const override { return QStringLiteral("TMetafile"); }
    std::unique_ptr<TGraphic> Clone() const override;

    // Size in screen pixels (the metafile's own frame at the screen's pixels per inch).
    int Width() const override { return m_size.width(); }
    int Height() const override { return m_size.height(); }
    bool Empty() const override { return m_bytes.isEmpty(); }
    void Draw(QPainter& painter, const QRectF& target) const override;
    // The metafile played onto a transparent image of its own size.
    QImage ToImage() const override;

    // "32-bit length counting itself + metafile bytes"; unchanged metafiles write back as read.
    QByteArray SaveData() const override;
    bool LoadData(const QByteArray& data, QString* error) override;

    // Reads a metafile file: an enhanced metafile, or a Windows metafile with or without the placeable
    // header. A file without one is kept with the placeable header its window and mapping mode give, so that
    // stored pictures always hold an enhanced or a placeable metafile.
    bool LoadFromBytes(const QByteArray& file, QString* error);

    const QByteArray& Bytes() const { return m_bytes; }
    bool Enhanced() const { return m_enhanced; }

private:
    QByteArray m_bytes;
    QByteArray m_data;   // the stored data block as read
    bool m_enhanced = false;
    QSize m_size;
};
