// Fuzz target: a metafile file read as the program reads one (TMetafile::LoadFromBytes), then drawn onto a card-sized image.
#include "FuzzSupport.h"
#include "graphics/Metafile.h"
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TMetafile metafile;
    QString error;
    if (!metafile.LoadFromBytes(bytes, &error))
        return 0;
    // A business card at 96 pixels per inch: 3.5 x 2 inches.
    QImage card(336, 192, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    metafile.Draw(painter, QRectF(card.rect()));
    painter.end();
    (void)metafile.SaveData();
    QCoreApplication::processEvents();
    return 0;
}
