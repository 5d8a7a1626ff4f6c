// Drawing on PDF devices what Qt's PDF engine cannot take as it is: text in faces without outlines, pictures too wide for JPEG.
#include "report/PdfOutput.h"
#include <QBitmap>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QRegion>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace PdfOutput {
namespace {

constexpr int kGlyphMargin = 2;              // pixels around a glyph's box when it is drawn on its own
constexpr qsizetype kMaxCachedGlyphs = 4096; // pixel outlines kept before the cache starts again
constexpr double kScreenDpi = 96.0;          // the resolution cards are laid out at

QString FaceKey(const QRawFont& font)
{
    return font.familyName() + u'\n' + font.styleName() + u'\n' + QString::number(font.pixelSize())
         + u'\n' + QString::number(int(font.weight()));
}

// One glyph drawn alone on a raster with its origin at (0, 0), its pixels as a path; remembered per face.
QPainterPath GlyphPixels(const QRawFont& font, quint32 glyph)
{
    static QHash<QString, QPainterPath> cache;
    const QString key = FaceKey(font) + u'\n' + QString::number(glyph);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPainterPath path;
    const QRect area = font.boundingRect(glyph).toAlignedRect().adjusted(-kGlyphMargin, -kGlyphMargin,
                                                                         kGlyphMargin, kGlyphMargin);
    if (!area.isEmpty()) {
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QGlyphRun one;
        one.setRawFont(font);
        one.setGlyphIndexes({glyph});
        one.setPositions({QPointF(-area.left(), -area.top())});
        QPainter painter(&image);
        painter.drawGlyphRun(QPointF(), one);
        painter.end();
        path.addRegion(QRegion(QBitmap::fromImage(image.createAlphaMask())));
        path.translate(area.topLeft());
    }
    if (cache.size() >= kMaxCachedGlyphs)
        cache.clear();
    cache.insert(key, path);
    return path;
}

// The text laid out on one line as drawText lays it out, its baseline at y = 0.
struct LaidOutLine {
    QList<QGlyphRun> runs;
    qreal width = 0;
};

LaidOutLine LayOut(const QString& text, const QFont& font, QPaintDevice* device, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font, device);   // no device: the screen's resolution
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    LaidOutLine out;
    if (!line.isValid())
        return out;
    out.width = line.naturalTextWidth();
    const QPointF shift(-line.x(), -line.y() - line.ascent());
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += shift;
        run.setPositions(positions);
        out.runs.append(run);
    }
    return out;
}

} // namespace

bool EmbedsFonts(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

bool HasOutlines(const QRawFont& font)
{
    if (!font.isValid())
        return true;
    static QHash<QString, bool> known;
    const QString key = font.familyName() + u'\n' + font.styleName();
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, QFontDatabase::isScalable(font.familyName(), font.styleName()));
    return *it;
}

QPainterPath PixelOutline(const QGlyphRun& run)
{
    QPainterPath path;
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const qsizetype count = std::min(glyphs.size(), positions.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A raster draws a bitmap glyph on whole pixels.
        const QPointF at(std::round(positions[i].x()), std::round(positions[i].y()));
        path.addPath(GlyphPixels(font, glyphs[i]).translated(at));
    }
    return path;
}

void DrawGlyphRun(QPainter& painter, const QGlyphRun& run)
{
    if (!EmbedsFonts(painter) || HasOutlines(run.rawFont())) {
        painter.drawGlyphRun(QPointF(), run);
        return;
    }
    const QPainterPath pixels = PixelOutline(run);
    if (!pixels.isEmpty())
        painter.fillPath(pixels, painter.pen().brush());
}

void DrawText(QPainter& painter, const QPointF& origin, const QString& text)
{
    if (!EmbedsFonts(painter)) {
        painter.drawText(origin, text);
        return;
    }
    const QFont font = painter.font();
    const LaidOutLine line = LayOut(text, font, painter.device(), painter.layoutDirection());
    if (std::all_of(line.runs.begin(), line.runs.end(), [](const QGlyphRun& r) { return HasOutlines(r.rawFont()); })) {
        painter.drawText(origin, text);
        return;
    }
    // A face without outlines has only a few pixel sizes: at a printer's resolution it would come out as a
    // screen-sized strike. The text is laid out at screen size, as the card shows it, and scaled up.
    const double scale = std::max(1.0, painter.device()->logicalDpiY() / kScreenDpi);
    QFont screenFont = font;
    if (font.pixelSize() > 0)
        screenFont.setPixelSize(std::max(1, int(std::lround(font.pixelSize() / scale))));
    const LaidOutLine screenLine = LayOut(text, screenFont, nullptr, painter.layoutDirection());
    const QFontMetricsF metrics(screenFont);
    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    if (painter.backgroundMode() == Qt::OpaqueMode)
        painter.fillRect(QRectF(0, -metrics.ascent(), screenLine.width, metrics.height()), painter.background());
    for (const QGlyphRun& run : screenLine.runs)
        DrawGlyphRun(painter, run);
    const qreal thickness = std::max<qreal>(metrics.lineWidth(), 1.0);
    if (font.underline())
        painter.fillRect(QRectF(0, metrics.underlinePos(), screenLine.width, thickness), painter.pen().brush());
    if (font.strikeOut())
        painter.fillRect(QRectF(0, -metrics.strikeOutPos(), screenLine.width, thickness), painter.pen().brush());
    painter.restore();
}

namespace {

// Lossless output for the draw where JPEG does not do: the picture's part drawn has a side JPEG cannot hold,
// or the picture has one bit a pixel (a scanned logo or signature): deflated it stays small and sharp, while
// JPEG makes it many times larger and blurs its edges.
class LosslessWhereJpegFails {
public:
    LosslessWhereJpegFails(QPainter& painter, const QRectF& source, int depth) : m_painter(painter)
    {
        const QSizeF side = source.size();
        const bool tooWide = std::max(std::abs(side.width()), std::abs(side.height())) > kMaxJpegSide;
        m_set = EmbedsFonts(painter) && (tooWide || depth == 1)
             && !painter.testRenderHint(QPainter::LosslessImageRendering);
        if (m_set)
            painter.setRenderHint(QPainter::LosslessImageRendering, true);
    }
    ~LosslessWhereJpegFails()
    {
        if (m_set)
            m_painter.setRenderHint(QPainter::LosslessImageRendering, false);
    }
    LosslessWhereJpegFails(const LosslessWhereJpegFails&) = delete;
    LosslessWhereJpegFails& operator=(const LosslessWhereJpegFails&) = delete;

private:
    QPainter& m_painter;
    bool m_set = false;
};

} // namespace

void DrawImage(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source,
               Qt::ImageConversionFlags flags)
{
    const LosslessWhereJpegFails lossless(painter, source, image.depth());
    painter.drawImage(target, image, source, flags);
}

void DrawPixmap(QPainter& painter, const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    const LosslessWhereJpegFails lossless(painter, source, pixmap.depth());
    painter.drawPixmap(target, pixmap, source);
}

} // namespace PdfOutput
