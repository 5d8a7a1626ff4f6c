// TRecordedDrawing: a drawing kept as a list of primitives, drawn once and played many times.
#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QSize>
#include <QTransform>
#include <functional>
#include <vector>

// A sheet repeats the same card many times. Recording the card's drawing once and playing the record at
// every position avoids laying out its text again for each card, and playing sets only the painter state
// that changes between primitives, so that printers and PDF files receive short page descriptions.
// Text is kept as positioned glyphs; clips that cannot cut a primitive are left out.
class TRecordedDrawing {
public:
    TRecordedDrawing();
    ~TRecordedDrawing();
    TRecordedDrawing(TRecordedDrawing&&) noexcept;
    TRecordedDrawing& operator=(TRecordedDrawing&&) noexcept;

    // Records draw on a surface of size logical pixels at dpi dots per inch (the resolution fonts given in
    // points are sized for). Anything recorded before is dropped.
    void Record(const QSize& size, int dpi, const std::function<void(QPainter&)>& draw);
    // Plays the drawing through placement (recording pixels to the painter's present coordinates), within the
    // painter's clip. The painter's state is as before afterwards.
    void Play(QPainter& painter, const QTransform& placement = QTransform()) const;

    QSize Size() const { return m_size; }
    bool IsEmpty() const { return m_items.empty(); }
    int ItemCount() const { return int(m_items.size()); }
    int ClippedItemCount() const;   // primitives played within a clip
    const QPainterPath& ClipPath(int index) const;   // a recorded clip, device pixels

    // One painter state a primitive was drawn in. Clip is the intersection of the clips in force, in the
    // recording's device pixels (ClipIndex -1: none); LocalClip is the same path in the state's coordinates.
    struct State {
        QPen Pen;
        QBrush Brush;
        QPointF BrushOrigin;
        QTransform Transform;
        int ClipIndex = -1;
        QPainterPath LocalClip;
        bool LocalClipValid = false;
        QPainter::CompositionMode Mode = QPainter::CompositionMode_SourceOver;
        QPainter::RenderHints Hints;
        qreal Opacity = 1.0;
        Qt::BGMode BackgroundMode = Qt::TransparentMode;
        QBrush Background;
    };

    enum class Kind { Path, Polygon, Polyline, Rects, Ellipse, Lines, Points, Glyphs, Pixmap, Image, TiledPixmap };
    struct Item {
        Kind What = Kind::Path;
        int StateIndex = 0;
        bool Clipped = true;   // false when the state's clip cannot cut the primitive
        QPainterPath Path;
        QPolygonF Points;      // polygon, polyline and points; lines as pairs
        Qt::FillRule Fill = Qt::OddEvenFill;
        std::vector<QRectF> Rects;
        QGlyphRun Glyphs;
        QString Text;          // glyphs: the text they came from, at Offset in Font, for devices that keep text
        QFont Font;
        bool RightToLeft = false;
        QPixmap Pixmap;
        QImage Image;
        QRectF Target;
        QRectF Source;
        QPointF Offset;
        Qt::ImageConversionFlags ImageFlags = Qt::AutoColor;
    };

private:
    friend class TRecordingEngine;
    QSize m_size;
    int m_dpi = 96;
    std::vector<State> m_states;
    std::vector<QPainterPath> m_clips;
    std::vector<Item> m_items;
};
