// TRecordedDrawing: records a drawing through a paint engine of our own and plays it back with few state changes.
#include "RecordedDrawing.h"
#include "report/PdfOutput.h"
#include "platform/Fonts.h"
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Bounds that touch a clip's edge count as inside it: QPainterPath takes its edge as outside.
constexpr qreal kEdgeTolerance = 1.0 / 1024;

// The extent of a pen around a stroked outline, in recorded device pixels.
qreal PenReach(const QPen& pen, const QTransform& transform)
{
    if (pen.style() == Qt::NoPen)
        return 0;
    const qreal scale = std::max(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
    const qreal width = pen.isCosmetic() || pen.widthF() <= 0 ? 1.0 : pen.widthF() * scale;
    const qreal miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin
                            ? std::max<qreal>(1.0, pen.miterLimit())
                            : 1.0;
    return width * miter;
}

bool SameState(const TRecordedDrawing::State& a, const TRecordedDrawing::State& b)
{
    return a.Pen == b.Pen && a.Brush == b.Brush && a.BrushOrigin == b.BrushOrigin && a.Transform == b.Transform &&
           a.ClipIndex == b.ClipIndex && a.Mode == b.Mode && a.Hints == b.Hints && a.Opacity == b.Opacity &&
           a.BackgroundMode == b.BackgroundMode && a.Background == b.Background;
}

// The painter's present state (its world transform as Transform; no clip).
TRecordedDrawing::State CaptureState(const QPainter& p)
{
    TRecordedDrawing::State state;
    state.Pen = p.pen();
    state.Brush = p.brush();
    state.BrushOrigin = p.brushOrigin();
    state.Transform = p.worldTransform();
    state.Mode = p.compositionMode();
    state.Hints = p.renderHints();
    state.Opacity = p.opacity();
    state.BackgroundMode = p.backgroundMode();
    state.Background = p.background();
    return state;
}

// Sets on the painter what differs from last, or everything without one; the transform and clip are
// left to the caller.
void ApplyState(QPainter& p, const TRecordedDrawing::State* last, const TRecordedDrawing::State& state)
{
    if (!last || last->Pen != state.Pen)
        p.setPen(state.Pen);
    if (!last || last->Brush != state.Brush)
        p.setBrush(state.Brush);
    if (!last || last->BrushOrigin != state.BrushOrigin)
        p.setBrushOrigin(state.BrushOrigin);
    if (!last || last->Mode != state.Mode)
        p.setCompositionMode(state.Mode);
    if (!last || last->Hints != state.Hints) {
        p.setRenderHints(~state.Hints, false);
        p.setRenderHints(state.Hints, true);
    }
    if (!last || last->Opacity != state.Opacity)
        p.setOpacity(state.Opacity);
    if (!last || last->Background != state.Background)
        p.setBackground(state.Background);
    if (!last || last->BackgroundMode != state.BackgroundMode)
        p.setBackgroundMode(state.BackgroundMode);
}

} // namespace

// ---------------------------------------------------------------- recording

// The paint engine behind the recording surface. It claims every feature so that QPainter hands it each
// primitive unchanged, and keeps the clip in device coordinates as QPainter reports it.
class TRecordingEngine : public QPaintEngine {
public:
    explicit TRecordingEngine(TRecordedDrawing& target) : QPaintEngine(AllFeatures), m_target(target) {}

    void SetDevice(const QPaintDevice* device) { m_device = device; }

    bool begin(QPaintDevice*) override
    {
        m_transform = QTransform();
        m_clips.clear();
        m_clipEnabled = false;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyClipPath)
            UpdateClip(state.clipPath(), state.clipOperation());
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            UpdateClip(path, state.clipOperation());
        }
        if (flags & DirtyClipEnabled) {
            m_clipEnabled = state.isClipEnabled();
            m_mergedIndex = -1;
        }
    }

    void drawPath(const QPainterPath& path) override
    {
        TRecordedDrawing::Item& item = Add(TRecordedDrawing::Kind::Path, path.controlPointRect());
        item.Path = path;
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        const QPolygonF polygon(QList<QPointF>(points, points + count));
        const bool line = mode == PolylineMode;
        TRecordedDrawing::Item& item =
            Add(line ? TRecordedDrawing::Kind::Polyline : TRecordedDrawing::Kind::Polygon, polygon.boundingRect());
        item.Points = polygon;
        item.Fill = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    }
    void drawRects(const QRectF* rects, int count) override
    {
        QRectF bounds;
        for (int i = 0; i < count; ++i)
            bounds |= rects[i].normalized();
        TRecordedDrawing::Item& item = Add(TRecordedDrawing::Kind::Rects, bounds);
        item.Rects.assign(rects, rects + count);
    }
    void drawEllipse(const QRectF& rect) override
    {
        Add(TRecordedDrawing::Kind::Ellipse, rect.normalized()).Target = rect;
    }
    void drawLines(const QLineF* lines, int count) override
    {
        QPolygonF pairs;
        pairs.reserve(2 * count);
        for (int i = 0; i < count; ++i)
            pairs << lines[i].p1() << lines[i].p2();
        Add(TRecordedDrawing::Kind::Lines, pairs.boundingRect()).Points = pairs;
    }
    void drawPoints(const QPointF* points, int count) override
    {
        const QPolygonF polygon(QList<QPointF>(points, points + count));
        Add(TRecordedDrawing::Kind::Points, polygon.boundingRect()).Points = polygon;
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        TRecordedDrawing::Item& item = Add(TRecordedDrawing::Kind::Pixmap, rect.normalized(), false);
        item.Target = rect;
        item.Pixmap = pixmap;
        item.Source = source;
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        TRecordedDrawing::Item& item = Add(TRecordedDrawing::Kind::Image, rect.normalized(), false);
        item.Target = rect;
        item.Image = image;
        item.Source = source;
        item.ImageFlags = flags;
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& offset) override
    {
        TRecordedDrawing::Item& item = Add(TRecordedDrawing::Kind::TiledPixmap, rect.normalized(), false);
        item.Target = rect;
        item.Pixmap = pixmap;
        item.Offset = offset;
    }
    void drawTextItem(const QPointF& origin, const QTextItem& text) override;

private:
    void UpdateClip(const QPainterPath& path, Qt::ClipOperation operation)
    {
        const QPainterPath device = m_transform.map(path);
        m_mergedIndex = -1;
        switch (operation) {
        case Qt::NoClip:
            m_clips.clear();
            break;
        case Qt::ReplaceClip:
            m_clips.assign(1, device);
            break;
        case Qt::IntersectClip:
            m_clips.push_back(device);
            break;
        }
    }

    // Appends a primitive drawn in the painter's present state; bounds are in the painter's coordinates.
    TRecordedDrawing::Item& Add(TRecordedDrawing::Kind kind, const QRectF& bounds, bool stroked = true);
    int CurrentState(bool glyphs);
    int CurrentClip();

    TRecordedDrawing& m_target;
    const QPaintDevice* m_device = nullptr;
    QTransform m_transform;
    std::vector<QPainterPath> m_clips;
    bool m_clipEnabled = false;
    int m_mergedIndex = -1;   // the clips in force as one path in the recording's list; -1 until needed
};

int TRecordingEngine::CurrentClip()
{
    if (!m_clipEnabled || m_clips.empty())
        return -1;
    if (m_mergedIndex < 0) {
        QPainterPath merged = m_clips.front();
        for (size_t i = 1; i < m_clips.size(); ++i)
            merged = merged.intersected(m_clips[i]);
        std::vector<QPainterPath>& clips = m_target.m_clips;
        if (clips.empty() || clips.back() != merged)
            clips.push_back(std::move(merged));
        m_mergedIndex = int(clips.size()) - 1;
    }
    return m_mergedIndex;
}

int TRecordingEngine::CurrentState(bool glyphs)
{
    TRecordedDrawing::State state = CaptureState(*painter());
    state.Transform = m_transform;   // as the engine received it, window and viewport included
    state.ClipIndex = CurrentClip();
    // An opaque background behind text was filled as a primitive of its own when the text was drawn.
    if (glyphs)
        state.BackgroundMode = Qt::TransparentMode;
    std::vector<TRecordedDrawing::State>& states = m_target.m_states;
    if (!states.empty() && SameState(states.back(), state))
        return int(states.size()) - 1;
    if (state.ClipIndex >= 0) {
        bool invertible = false;
        const QTransform inverse = m_transform.inverted(&invertible);
        if (invertible) {
            state.LocalClip = inverse.map(m_target.m_clips[size_t(state.ClipIndex)]);
            state.LocalClipValid = true;
        }
    }
    states.push_back(std::move(state));
    return int(states.size()) - 1;
}

TRecordedDrawing::Item& TRecordingEngine::Add(TRecordedDrawing::Kind kind, const QRectF& bounds, bool stroked)
{
    TRecordedDrawing::Item item;
    item.What = kind;
    item.StateIndex = CurrentState(kind == TRecordedDrawing::Kind::Glyphs);
    const int clip = m_target.m_states[size_t(item.StateIndex)].ClipIndex;
    if (clip < 0) {
        item.Clipped = false;
    } else {
        const qreal reach = (stroked ? PenReach(painter()->pen(), m_transform) : 0.0) - kEdgeTolerance;
        const QRectF device = m_transform.mapRect(bounds).adjusted(-reach, -reach, reach, reach);
        item.Clipped = !m_target.m_clips[size_t(clip)].contains(device);
    }
    m_target.m_items.push_back(std::move(item));
    return m_target.m_items.back();
}

void TRecordingEngine::drawTextItem(const QPointF& origin, const QTextItem& text)
{
    // Lay the run out once here; playing draws the glyphs where they fell. Underline and strike-out are
    // drawn by QPainter as separate primitives, so the glyph runs carry none.
    QTextLayout layout(text.text(), text.font(), const_cast<QPaintDevice*>(m_device));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(text.renderFlags() & QTextItem::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    if (!line.isValid())
        return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.front().positions().isEmpty())
        return;
    bool first = true;
    // The layout puts the baseline near its line's ascent; the glyphs are moved so that it falls on origin.
    const QPointF shift(origin.x(), origin.y() - runs.front().positions().front().y());
    for (QGlyphRun run : runs) {
        run.setUnderline(false);
        run.setOverline(false);
        run.setStrikeOut(false);
        QList<QPointF> positions = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont font = run.rawFont();
        QRectF ink;
        for (qsizetype i = 0; i < positions.size(); ++i) {
            positions[i] += shift;
            if (i < glyphs.size())
                ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
        }
        run.setPositions(positions);
        run.setBoundingRect(ink);
        TRecordedDrawing::Item& item = Add(TRecordedDrawing::Kind::Glyphs, ink, false);
        item.Glyphs = run;
        if (first) {
            // A picture keeps text as text; the whole item is handed to it once, with its first run.
            item.Text = text.text();
            item.Font = text.font();
            item.Offset = origin;
            item.RightToLeft = text.renderFlags().testFlag(QTextItem::RightToLeft);
        }
        first = false;
    }
}

namespace {

// The surface a drawing is recorded on: its size and resolution are those the drawing asks for.
class TRecordingDevice : public QPaintDevice {
public:
    TRecordingDevice(TRecordingEngine& engine, QSize size, int dpi) : m_engine(engine), m_size(size), m_dpi(dpi)
    {
        m_engine.SetDevice(this);
    }
    ~TRecordingDevice() override { m_engine.SetDevice(nullptr); }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return int(std::lround(m_size.width() * 25.4 / m_dpi));
        case PdmHeightMM: return int(std::lround(m_size.height() * 25.4 / m_dpi));
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    TRecordingEngine& m_engine;
    QSize m_size;
    int m_dpi;
};

} // namespace

// ---------------------------------------------------------------- drawing

TRecordedDrawing::TRecordedDrawing() = default;
TRecordedDrawing::~TRecordedDrawing() = default;
TRecordedDrawing::TRecordedDrawing(TRecordedDrawing&&) noexcept = default;
TRecordedDrawing& TRecordedDrawing::operator=(TRecordedDrawing&&) noexcept = default;

void TRecordedDrawing::Record(const QSize& size, int dpi, const std::function<void(QPainter&)>& draw)
{
    m_states.clear();
    m_clips.clear();
    m_items.clear();
    m_size = size;
    m_dpi = dpi > 0 ? dpi : 96;
    if (size.isEmpty())
        return;
    TRecordingEngine engine(*this);
    TRecordingDevice device(engine, size, m_dpi);
    QPainter painter(&device);
    draw(painter);
    painter.end();
}

namespace {

// Glyphs go to devices as positioned glyphs, except to pictures and SVG drawings: those store glyphs only
// as outlines, so they get the text itself, laid out again when the picture is played or the SVG shown.
void DrawGlyphs(QPainter& painter, const TRecordedDrawing::Item& item, int recordedDpi)
{
    const QPaintEngine* engine = painter.paintEngine();
    const bool svg = engine && engine->type() == QPaintEngine::SVG;
    if (!engine || (engine->type() != QPaintEngine::Picture && !svg)) {
        PdfOutput::DrawGlyphRun(painter, item.Glyphs);
        return;
    }
    if (item.Text.isEmpty())
        return;
    QFont font = item.Font;
    // The SVG device sizes points at its own resolution; the playing transform already scales recorded pixels.
    if (svg) {
        if (font.pointSizeF() > 0 && painter.device()->logicalDpiY() > 0)
            font.setPointSizeF(font.pointSizeF() * recordedDpi / painter.device()->logicalDpiY());
        // An SVG names its fonts: name the one really drawn where a replacement stands in (symbol fonts).
        font.setFamily(Fonts::Resolve(font.family()));
    }
    painter.setFont(font);
    painter.setLayoutDirection(item.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(item.Offset, item.Text);
}

void DrawItem(QPainter& painter, const TRecordedDrawing::Item& item, int recordedDpi)
{
    using Kind = TRecordedDrawing::Kind;
    switch (item.What) {
    case Kind::Path: painter.drawPath(item.Path); break;
    case Kind::Polygon: painter.drawPolygon(item.Points, item.Fill); break;
    case Kind::Polyline: painter.drawPolyline(item.Points); break;
    case Kind::Rects: painter.drawRects(item.Rects.data(), int(item.Rects.size())); break;
    case Kind::Ellipse: painter.drawEllipse(item.Target); break;
    case Kind::Lines: painter.drawLines(item.Points.constData(), int(item.Points.size() / 2)); break;
    case Kind::Points: painter.drawPoints(item.Points); break;
    case Kind::Glyphs: DrawGlyphs(painter, item, recordedDpi); break;
    case Kind::Pixmap: PdfOutput::DrawPixmap(painter, item.Target, item.Pixmap, item.Source); break;
    case Kind::Image: PdfOutput::DrawImage(painter, item.Target, item.Image, item.Source, item.ImageFlags); break;
    case Kind::TiledPixmap: painter.drawTiledPixmap(item.Target, item.Pixmap, item.Offset); break;
    }
}

// Sets on the painter only what differs from the state last set. QPainter passes most changes on lazily, at the
// next primitive; clips and restores reach the device at once, so a clip is set only when a primitive needs
// it and kept while the following primitives share it.
class StateSetter {
public:
    StateSetter(QPainter& painter, const QTransform& outer) : m_painter(painter), m_outer(outer) {}

    void Apply(const TRecordedDrawing& drawing, const TRecordedDrawing::State& state, int clip)
    {
        if (clip != m_clip)
            SetClip(drawing, state, clip);
        if (m_transform != state.Transform) {
            m_painter.setWorldTransform(state.Transform * m_outer);
            m_transform = state.Transform;
        }
        ApplyState(m_painter, m_last, state);
        m_last = &state;
    }

    void Finish()
    {
        if (m_clip >= 0)
            m_painter.restore();
        m_clip = -1;
    }

private:
    // Clips live between save() and restore(); a restore brings back the state before the clip, so
    // everything is set again afterwards.
    void SetClip(const TRecordedDrawing& drawing, const TRecordedDrawing::State& state, int clip)
    {
        if (m_clip >= 0)
            m_painter.restore();
        m_last = nullptr;
        m_transform.reset();
        m_clip = clip;
        if (clip < 0)
            return;
        m_painter.save();
        if (!state.LocalClipValid) {
            m_painter.setWorldTransform(m_outer);
            m_painter.setClipPath(drawing.ClipPath(clip), Qt::IntersectClip);
        }
        m_painter.setWorldTransform(state.Transform * m_outer);
        m_transform = state.Transform;
        if (state.LocalClipValid)
            m_painter.setClipPath(state.LocalClip, Qt::IntersectClip);
    }

    QPainter& m_painter;
    QTransform m_outer;
    int m_clip = -1;
    std::optional<QTransform> m_transform;   // the state transform set last; none: set it again
    const TRecordedDrawing::State* m_last = nullptr;
};

// The painter state a playing changes, put back when it ends (without touching the device).
struct PainterSnapshot {
    explicit PainterSnapshot(const QPainter& p)
        : State(CaptureState(p)), Font(p.font()), Direction(p.layoutDirection())
    {
    }
    void Restore(QPainter& p) const
    {
        ApplyState(p, nullptr, State);
        p.setWorldTransform(State.Transform);
        p.setFont(Font);
        p.setLayoutDirection(Direction);
    }
    TRecordedDrawing::State State;
    QFont Font;
    Qt::LayoutDirection Direction;
};

} // namespace

const QPainterPath& TRecordedDrawing::ClipPath(int index) const { return m_clips[size_t(index)]; }

int TRecordedDrawing::ClippedItemCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [this](const Item& item) {
        return item.Clipped && m_states[size_t(item.StateIndex)].ClipIndex >= 0;
    }));
}

void TRecordedDrawing::Play(QPainter& painter, const QTransform& placement) const
{
    if (m_items.empty() || !painter.isActive())
        return;
    const PainterSnapshot snapshot(painter);
    StateSetter setter(painter, placement * snapshot.State.Transform);
    for (const Item& item : m_items) {
        const State& state = m_states[size_t(item.StateIndex)];
        setter.Apply(*this, state, item.Clipped ? state.ClipIndex : -1);
        DrawItem(painter, item, m_dpi);
    }
    setter.Finish();
    snapshot.Restore(painter);
}
