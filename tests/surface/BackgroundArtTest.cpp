// Tests of the background art on the design panel: drawn once per change of art or size, and loaded only from a regular file.
#include "SurfaceFixture.h"
#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"
#include <QDir>
#include <QFile>
#include <QPainter>
#include <sys/stat.h>

namespace {

// A graphic that fills its target red and counts how often it is drawn (as a metafile would be played).
class CountingGraphic : public TGraphic {
public:
    explicit CountingGraphic(int* draws) : m_draws(draws) {}
    QString ClassName() const override { return QStringLiteral("TMetafile"); }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<CountingGraphic>(m_draws); }
    int Width() const override { return 350; }
    int Height() const override { return 200; }
    bool Empty() const override { return false; }
    void Draw(QPainter& painter, const QRectF& target) const override
    {
        ++*m_draws;
        painter.fillRect(target, Qt::red);
    }
    QImage ToImage() const override { return {}; }
    QByteArray SaveData() const override { return {}; }
    bool LoadData(const QByteArray&, QString*) override { return false; }

private:
    int* m_draws;
};

TEST_F(SurfaceTest, BackgroundArtIsDrawnOncePerChangeOfArtOrSize)
{
    int draws = 0;
    panel->ColorPicture().SetGraphic(std::make_unique<CountingGraphic>(&draws));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PixelAt(Render(), 168, 96), clRed);
    EXPECT_EQ(draws, 1);

    panel->SetZoom(1.2f);   // a new size
    EXPECT_EQ(PixelAt(Render(), 168, 96), clRed);
    Render();
    EXPECT_EQ(draws, 2);

    int newDraws = 0;
    panel->ColorPicture().SetGraphic(std::make_unique<CountingGraphic>(&newDraws));
    Render();
    Render();
    EXPECT_EQ(newDraws, 1);

    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    panel->ColorPicture().SetGraphic(std::make_unique<TBitmap>(blue));
    EXPECT_EQ(PixelAt(Render(), 168, 96), clBlue);
    panel->ClearColorPicture();
    EXPECT_EQ(PixelAt(Render(), 168, 96), clWhite);
    EXPECT_EQ(draws + newDraws, 3);
}

TEST_F(SurfaceTest, BackgroundArtIsOnlyReadFromARegularFile)
{
    // A companion file may name anything: a pipe would wait for a writer for ever, a device never ends.
    QImage art(8, 8, QImage::Format_RGB32);
    art.fill(Qt::green);
    const QString good = folder.filePath("art.bmp");
    ASSERT_TRUE(art.save(good, "BMP"));
    panel->LoadColorPicture(good);
    const QString pipe = folder.filePath("pipe.wmf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = folder.filePath("zero.bmp");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString directory = folder.filePath("art.wmf");
    ASSERT_TRUE(QDir().mkpath(directory));
    for (const QString& path : {pipe, device, directory}) {
        SCOPED_TRACE(path.toStdString());
        panel->LoadColorPicture(path);
        ASSERT_NE(panel->ColorPicture().Bitmap(), nullptr);
        EXPECT_EQ(panel->ColorPicture().Bitmap()->Image().pixel(0, 0), qRgb(0, 255, 0));
    }
}

} // namespace
