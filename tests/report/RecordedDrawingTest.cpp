// Recorded drawings: playing one gives the pixels of drawing directly; clips are kept only where they cut.
#include "report/RecordedDrawing.h"
#include <QFont>
#include <QPainterPath>
#include <QPicture>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The logical surface in pixels; Blank multiplies it by the scale.
constexpr QSize kSize(120, 70);

using Scene = std::function<void(QPainter&)>;

QFont TestFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size, not points, keeps glyphs the same size whatever the device resolution.
    font.setPixelSize(pixels);
    return font;
}

QImage Blank(int scale)
{
    QImage image(kSize * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage DrawDirectly(const Scene& scene, int scale)
{
    QImage image = Blank(scale);
    QPainter painter(&image);
    // Scaling the painter, not the image content, makes the direct drawing the reference the
    // recording must match.
    painter.scale(scale, scale);
    scene(painter);
    return image;
}

QImage DrawRecorded(const Scene& scene, int scale)
{
    TRecordedDrawing drawing;
    // Recorded at 96 dpi on the unscaled surface, then played through the same scale transform as
    // DrawDirectly.
    drawing.Record(kSize, 96, scene);
    QImage image = Blank(scale);
    QPainter painter(&image);
    drawing.Play(painter, QTransform::fromScale(scale, scale));
    return image;
}

// Both images must be the same size; the test asserts that before calling this.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

struct SceneCase {
    const char* name;
    Scene scene;
    // Scaled up, a text's background box, underline and strike-out keep the recorded font's metrics rather
    // than those of the larger font the device would pick: a share of pixels may differ there, nowhere else.
    double scaledShare = 0.0;
};

const SceneCase kScenes[] = {
    {"shapes",
     [](QPainter& p) {
         p.setPen(QPen(Qt::darkBlue, 3));
         p.setBrush(Qt::yellow);
         p.drawRect(5, 5, 40, 20);
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(50, 5, 30, 25));
         QPainterPath rounded;
         rounded.addRoundedRect(QRectF(85, 5, 30, 20), 6, 6);
         p.fillPath(rounded, Qt::red);
     }},
    {"polygons lines points",
     [](QPainter& p) {
         p.setPen(Qt::black);
         p.setBrush(Qt::green);
         const QPolygon star({QPoint(10, 60), QPoint(30, 30), QPoint(50, 60), QPoint(5, 40), QPoint(55, 40)});
         p.drawPolygon(star, Qt::WindingFill);
         p.drawPolyline(QPolygon({QPoint(60, 60), QPoint(80, 35), QPoint(100, 60)}));
         p.drawLine(60, 65, 115, 65);
         p.drawPoint(110, 30);
     }},
    {"text on an opaque background",
     [](QPainter& p) {
         p.setFont(TestFont(16));
         p.setPen(Qt::darkRed);
         p.setBackgroundMode(Qt::OpaqueMode);
         p.setBackground(Qt::cyan);
         p.drawText(QPoint(4, 20), QStringLiteral("Opaque"));
     },
     0.02},
    {"underline and strike-out",
     [](QPainter& p) {
         QFont font = TestFont(16);
         font.setUnderline(true);
         p.setFont(font);
         p.drawText(QPoint(4, 20), QStringLiteral("Under"));
         font.setUnderline(false);
         font.setStrikeOut(true);
         p.setFont(font);
         p.drawText(QPoint(4, 45), QStringLiteral("Struck"));
     },
     0.02},
    {"rotated text",
     [](QPainter& p) {
         p.setFont(TestFont(14));
         p.translate(20, 60);
         p.rotate(-30);
         p.drawText(QPoint(0, 0), QStringLiteral("Turned text"));
     }},
    {"clip cuts text and shapes",
     [](QPainter& p) {
         p.setClipRect(QRect(10, 10, 50, 30));
         p.setFont(TestFont(22));
         p.drawText(QPoint(0, 32), QStringLiteral("Clipped"));
         p.setClipRegion(QRegion(QRect(60, 10, 50, 50), QRegion::Ellipse));
         p.fillRect(QRect(55, 5, 60, 60), Qt::blue);
     }},
    {"image and opacity",
     [](QPainter& p) {
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::magenta);
         picture.setPixel(1, 1, qRgb(0, 0, 0));
         p.drawImage(QRect(10, 10, 40, 40), picture);
         p.setOpacity(0.5);
         p.fillRect(QRect(30, 30, 60, 30), Qt::darkGreen);
     }},
};

} // namespace

TEST(RecordedDrawingTest, PlayingGivesThePixelsOfDrawingDirectly)
{
    for (const SceneCase& c : kScenes) {
        for (int scale : {1, 3}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at scale " << scale);
            const QImage direct = DrawDirectly(c.scene, scale);
            const QImage played = DrawRecorded(c.scene, scale);
            ASSERT_EQ(direct.size(), played.size());
            // At scale 1 playback must be pixel-identical; at scale 3 a share of 0.02 allows 0.02
            // * 360 * 210 = 1512 differing pixels.
            const double share = scale == 1 ? 0.0 : c.scaledShare;
            EXPECT_LE(DifferingPixels(direct, played), share * direct.width() * direct.height());
        }
    }
}

TEST(RecordedDrawingTest, ClipsAreKeptOnlyWhereTheyCut)
{
    TRecordedDrawing drawing;
    drawing.Record(kSize, 96, [](QPainter& p) {
        // The clip covers x 0..99 and y 0..49.
        p.setClipRect(QRect(0, 0, 100, 50));
        p.setFont(TestFont(12));
        p.drawText(QPoint(2, 20), QStringLiteral("inside"));
        p.fillRect(QRect(0, 0, 100, 50), Qt::gray);     // touches every edge: still inside
        p.fillRect(QRect(90, 40, 20, 20), Qt::black);   // crosses the corner
        p.setPen(QPen(Qt::black, 8));
        p.drawLine(10, 48, 60, 48);                     // the pen reaches past the bottom edge
    });
    // Only the four drawing calls become items; setting clip, font and pen adds none.
    EXPECT_EQ(drawing.ItemCount(), 4);
    // The crossing fill and the line, whose 8-pixel pen at y = 48 reaches y = 52, keep the clip;
    // the text and the gray fill lie inside it and drop it.
    EXPECT_EQ(drawing.ClippedItemCount(), 2);
}

TEST(RecordedDrawingTest, PlayingLeavesThePainterAsItWas)
{
    TRecordedDrawing drawing;
    drawing.Record(kSize, 96, [](QPainter& p) {
        p.setClipRect(QRect(10, 10, 20, 20));
        p.setPen(QPen(Qt::red, 4));
        p.setBrush(Qt::blue);
        p.rotate(10);
        p.drawRect(0, 0, 50, 50);
    });
    QImage image = Blank(1);
    QPainter painter(&image);
    painter.setPen(Qt::green);
    painter.setBrush(Qt::NoBrush);
    painter.translate(3, 4);
    // The recording's clip, pen, brush and rotation must not leak into the painter it is played
    // on.
    drawing.Play(painter, QTransform::fromScale(0.5, 0.5));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    // The painter's own translation survives unchanged, without the playback scale.
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(3, 4));
    EXPECT_FALSE(painter.hasClipping());
}

TEST(RecordedDrawingTest, RecordingAgainReplacesAndAnEmptySurfaceRecordsNothing)
{
    TRecordedDrawing drawing;
    drawing.Record(kSize, 96, [](QPainter& p) { p.fillRect(QRect(0, 0, 5, 5), Qt::black); p.drawLine(0, 0, 9, 9); });
    // Record replaces what was recorded before: two items, then one.
    EXPECT_EQ(drawing.ItemCount(), 2);
    drawing.Record(kSize, 96, [](QPainter& p) { p.fillRect(QRect(0, 0, 5, 5), Qt::black); });
    EXPECT_EQ(drawing.ItemCount(), 1);
    bool called = false;
    // A surface with zero width never calls the scene and leaves the drawing empty.
    drawing.Record(QSize(0, 10), 96, [&](QPainter&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(drawing.IsEmpty());
}

TEST(RecordedDrawingTest, PlayingIntoAPictureKeepsTheText)
{
    // Pictures hold glyphs only as outlines; they receive the text, so a preview shows real text.
    const Scene scene = [](QPainter& p) {
        p.setFont(TestFont(15));
        p.setPen(Qt::darkBlue);
        p.drawText(QPoint(6, 30), QStringLiteral("Preview text"));
    };
    TRecordedDrawing drawing;
    drawing.Record(kSize, 96, scene);
    QPicture picture;
    {
        QPainter painter(&picture);
        drawing.Play(painter);
    }
    QImage played = Blank(1);
    {
        QPainter painter(&played);
        painter.drawPicture(0, 0, picture);
    }
    // The picture holds the text itself, so playing it back matches direct drawing exactly.
    EXPECT_EQ(DifferingPixels(DrawDirectly(scene, 1), played), 0);
}
