// PDF page boxes: sets the media, bleed and trim boxes of a one-page PDF exactly, and reads them back (qpdf).
#pragma once
#include <QByteArray>
#include <QRectF>
#include <QString>

// Boxes in points, measured from the page's top-left corner with y growing downwards (as the page was drawn).
struct PdfPageBoxes {
    QSizeF Media;    // the whole page
    QRectF Bleed;    // the card plus its bleed
    QRectF Trim;     // the card
};

// Boxes as a PDF holds them: [left bottom right top] in points from the media box's lower-left corner.
struct PdfBox {
    double Left = 0, Bottom = 0, Right = 0, Top = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
};
struct PdfBoxesRead {
    PdfBox Media, Crop, Bleed, Trim;   // a box the page does not state reads as the media box
    int Pages = 0;
};

namespace PdfBoxes {

// Gives the first page of `pdf` (as Qt writes it: the drawing hangs from the top of a media box whose
// height `writtenHeight` was rounded to whole points) the exact media box and the bleed and trim boxes,
// moving the drawing so that its top-left corner stays the page's. Throws std::runtime_error naming
// `what` when the bytes are not a PDF qpdf can read.
QByteArray Apply(const QByteArray& pdf, double writtenHeight, const PdfPageBoxes& boxes, const QString& what);

// The boxes of the first page of a PDF file, for checks. Throws std::runtime_error when it cannot be read.
PdfBoxesRead Read(const QString& path);

} // namespace PdfBoxes
