// Loading background art for the card (the picture as the file gives it, turned a quarter for a vertical card) and keeping its drawing.
#pragma once
#include <QImage>
#include <QSize>
#include <QString>

class TGraphic;
class TPicture;

// Loads `fileName` into `picture` (the kind follows the extension). For a vertical card the result is a
// bitmap of trunc(P x 3.5) x trunc(P x 2) pixels (P = screen pixels per inch) holding the picture — a
// ".wmf" file drawn at its own size at (0, 0), any other picture's image taken whole — turned a quarter
// clockwise. Returns false when loading failed; whatever was loaded before the failure stays. A path that
// names no regular readable file of a sane size (a folder, a device, a pipe) is refused before it is opened.
bool LoadBackgroundArt(const QString& fileName, bool verticalCard, TPicture& picture);

// A picture layer of the design panel as last drawn: the picture stretched over a transparent image of the
// panel's size. It is drawn again only when the picture changes or the size does (a zoom changes the
// size), so a metafile is not replayed on every paint.
class TPictureLayerCache {
public:
    // The layer at size: bitmapOnly draws the picture's image stretched, otherwise the graphic draws itself.
    const QImage& Layer(const TPicture& picture, QSize size, bool bitmapOnly);
    // How many times the layer has been drawn (for tests).
    int Renders() const { return m_renders; }

private:
    QImage m_image;
    const TGraphic* m_graphic = nullptr;
    quint64 m_generation = 0;
    bool m_bitmapOnly = false;
    int m_renders = 0;
};
