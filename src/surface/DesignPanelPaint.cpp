// TGBasePanel: painting the card area in layers (ground, pictures, outline, grid, objects, XOR frames).
#include "surface/DesignPanel.h"
#include "surface/BackgroundArt.h"
#include "graphics/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/SelectionFrame.h"
#include "surface/ObjectStreamOps.h"
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>
#include "surface/DesignPanelParts.h"

namespace {

// Card area layers.
constexpr TColor kGroundColor = clWhite;
constexpr TColor kGridColor = RGBColor(0, 128, 0);
constexpr int kRoundCorner = 24;                 // corner ellipse of the round card shape
// Grid patterns: a 0 bit is a dot (rows from the top, bit 7 = column 0).
constexpr std::array<quint8, 8> kGrid4x4{0xFF, 0xFF, 0xDD, 0xFF, 0xFF, 0xFF, 0xDD, 0xFF};
constexpr std::array<quint8, 8> kGrid8x8{0xFF, 0xFF, 0xDF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

} // namespace

// ---- Painting ----

void TGBasePanel::ToggleXorRect(const QRect& r)
{
    // The rectangle is toggled: adding one already in the list removes it, just as drawing it
    // twice in XOR cancels it. The repaint area is 1 pixel wider.
    if (!m_xorRects.removeOne(r))
        m_xorRects.append(r);
    update(r.adjusted(-1, -1, 1, 1));
}

QRegion TGBasePanel::ShapeRegion(int w, int h) const
{
    // The region is 1 pixel larger than the card, so the right and bottom edges are inside it. Any
    // shape value not listed falls back to the rounded rectangle.
    switch (m_shape) {
    case lsRectangle: return TCanvas::RectRegion(0, 0, w + 1, h + 1);
    case lsEllipse: return TCanvas::EllipticRegion(0, 0, w + 1, h + 1);
    case lsRoundRect:
    default: return TCanvas::RoundRectRegion(0, 0, w + 1, h + 1, kRoundCorner, kRoundCorner);
    }
}

void TGBasePanel::PaintGround(TCanvas& canvas, int w, int h)
{
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(kGroundColor);
    canvas.FillRect(QRect(0, 0, w, h));
}

void TGBasePanel::PaintPictureLayer(QPainter& painter, const TPicture& picture, bool bitmapOnly, int w, int h)
{
    if (picture.Empty())
        return;
    // There are two caches, chosen by address: m_picture uses m_pictureLayer, and any other
    // picture uses m_colorPictureLayer.
    TPictureLayerCache& cache = &picture == &m_picture ? m_pictureLayer : m_colorPictureLayer;
    painter.save();
    // The picture is clipped to the card shape, so nothing shows outside an ellipse or the rounded
    // corners.
    painter.setClipRegion(ShapeRegion(w, h));
    painter.drawImage(QPoint(0, 0), cache.Layer(picture, QSize(w, h), bitmapOnly));
    painter.restore();
}

void TGBasePanel::PaintOutline(TCanvas& canvas, int w, int h)
{
    canvas.Pen().SetStyle(psDot);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetStyle(bsClear);
    // A shape value not listed draws no outline here, while ShapeRegion falls back to the rounded
    // rectangle.
    switch (m_shape) {
    case lsRectangle: canvas.Rectangle(0, 0, w, h); break;
    case lsEllipse: canvas.Ellipse(0, 0, w, h); break;
    case lsRoundRect: canvas.RoundRect(0, 0, w, h, kRoundCorner, kRoundCorner); break;
    }
    // The pen goes back to solid for the layers drawn later on the same canvas.
    canvas.Pen().SetStyle(psSolid);
}

void TGBasePanel::PaintGrid(TCanvas& canvas, int w, int h)
{
    // The grid dots are clipped to the card shape, and the clip is reset afterwards for the next
    // layers.
    canvas.SelectClipRegion(ShapeRegion(w, h));
    canvas.FillPatternAnd(QRect(0, 0, w, h), m_gridSize == gs4x4 ? kGrid4x4 : kGrid8x8, kGridColor, clWhite);
    canvas.ResetClip();
}

void TGBasePanel::PaintObjects(QPainter& painter, TCanvas& panelCanvas, const QRect& dirty)
{
    // The panel canvas is published only while objects paint, so code reached from their painting
    // can draw on it. It is null at all other times.
    m_paintCanvas = &panelCanvas;
    for (TGGraphicControl* object : QList<TGGraphicControl*>(m_objects)) {
        const QRect bounds = object->BoundsRect();
        // Objects within 3 pixels of the dirty area still repaint. Hidden objects are skipped.
        if (!object->Visible() || !bounds.adjusted(-3, -3, 3, 3).intersects(dirty))
            continue;
        // Each object's own canvas is attached to the shared painter, moved to the object's
        // top-left and clipped to its bounds.
        TCanvas& canvas = object->OwnCanvas();
        canvas.Attach(&painter);
        canvas.SetOrigin(bounds.left(), bounds.top());
        canvas.SetBaseClip(QRegion(bounds));
        canvas.ResetClip();
        canvas.Font().Assign(object->Font());
        try {
            object->PaintKeepingStoredBounds();
        } catch (const std::exception& e) {
            // One object failing to draw must not keep the rest of the card from showing.
            qWarning("%s could not be drawn: %s", qPrintable(object->Name()), e.what());
        }
        // Detach runs even after a caught failure, so the canvas is never left holding the
        // painter.
        canvas.Detach();
    }
    m_paintCanvas = nullptr;
}

void TGBasePanel::PaintXorLayers(TCanvas& canvas)
{
    for (const QRect& r : m_xorRects)
        canvas.DrawXorDottedRect(r);
    // The rubber band is drawn last, on top of the objects.
    if (m_rubberBandActive)
        canvas.DrawXorDottedRect(NormalisedBand(m_rubberBand));
}

void TGBasePanel::PaintCard(QPainter& painter, const QRect& dirty)
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    // The ground, pictures, outline and grid are drawn into an image the size of the whole panel
    // on every paint, and then copied in one step. The inner scope ends bitmapPainter before the
    // image is used.
    QImage bitmap(w, h, QImage::Format_RGB32);
    {
        QPainter bitmapPainter(&bitmap);
        TCanvas canvas(&bitmapPainter);
        PaintGround(canvas, w, h);
        PaintPictureLayer(bitmapPainter, m_picture, true, w, h);
        PaintPictureLayer(bitmapPainter, m_colorPicture, false, w, h);
        if (m_drawOutline)
            PaintOutline(canvas, w, h);
        if (m_showGrid)
            PaintGrid(canvas, w, h);
    }
    painter.drawImage(QPoint(0, 0), bitmap);
    TCanvas panelCanvas(&painter);
    PaintObjects(painter, panelCanvas, dirty);
    PaintXorLayers(panelCanvas);
}

void TGBasePanel::paintEvent(QPaintEvent* event)
{
    // While suspended nothing is drawn. Turning the suspension off asks for a full repaint.
    if (m_paintingSuspended)
        return;
    QPainter painter(this);
    PaintCard(painter, event->rect());
}
