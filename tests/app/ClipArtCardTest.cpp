// A card holding two clip-art images (a mirrored bitmap, a metafile) and a circle text, written byte by byte from
// the stream format's rules: opened, resaved unchanged, exported and printed to PDF as real processes.
#include "BatchExportTestProcess.h"
#include "graphics/PictureFiles.h"
#include "objects/CardObjects.h"
#include "support/TestSupport.h"
#include <QImage>
#include <QSet>

using namespace batchtest;

namespace {

// An independent writer of the stream format: tags and little-endian numbers.
struct StreamBytes {
    QByteArray b;
    StreamBytes& Short(const QByteArray& text) { b += char(text.size()) + text; return *this; }
    StreamBytes& Name(const char* name) { return Short(name); }
    StreamBytes& Int(const char* name, int v)
    {
        Name(name);
        if (v >= -128 && v <= 127) {
            b += char(0x02);
            b += char(v);
        } else {
            b += char(0x03);
            b += char(v & 0xFF);
            b += char((v >> 8) & 0xFF);
        }
        return *this;
    }
    StreamBytes& Bool(const char* name, bool v) { Name(name); b += char(v ? 0x09 : 0x08); return *this; }
    StreamBytes& Ident(const char* name, const char* ident) { Name(name); b += char(0x07); return Short(ident); }
    StreamBytes& String(const char* name, const char* text) { Name(name); b += char(0x06); return Short(text); }
    StreamBytes& Set(const char* name, const QList<QByteArray>& members)
    {
        Name(name);
        b += char(0x0B);
        for (const QByteArray& m : members)
            Short(m);
        b += char(0);
        return *this;
    }
    StreamBytes& Binary(const char* name, const QByteArray& data)
    {
        Name(name);
        b += char(0x0A);
        U32(quint32(data.size()));
        b += data;
        return *this;
    }
    void U32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    }
    StreamBytes& Begin(const char* className, const char* objectName, int l, int t, int w, int h)
    {
        b += "TPF0";
        Short(className).Short(objectName);
        return Int("Left", l).Int("Top", t).Int("Width", w).Int("Height", h).Bool("Locked", false).Bool("Unselectable", false);
    }
    StreamBytes& End() { b += char(0); b += char(0); return *this; }
};

// A 24-bit BMP file of w x h: the left half red, the right half blue.
QByteArray HalvesBmp(int w, int h)
{
    const int stride = (w * 3 + 3) / 4 * 4;
    StreamBytes f;
    f.b += "BM";
    f.U32(quint32(54 + stride * h));
    f.U32(0);
    f.U32(54);
    f.U32(40);
    f.U32(quint32(w));
    f.U32(quint32(h));
    f.b += char(1); f.b += char(0); f.b += char(24); f.b += char(0);
    f.U32(0);
    f.U32(quint32(stride * h));
    f.U32(3780); f.U32(3780); f.U32(0); f.U32(0);
    for (int y = 0; y < h; ++y) {
        QByteArray row;
        for (int x = 0; x < w; ++x)
            row += x < w / 2 ? QByteArray("\x00\x00\xFF", 3) : QByteArray("\xFF\x00\x00", 3);
        row.resize(stride, '\0');
        f.b += row;
    }
    return f.b;
}

QByteArray BitmapData(const QByteArray& bmp)
{
    StreamBytes d;
    d.Short("TBitmap");
    d.U32(quint32(bmp.size()));
    d.b += bmp;
    return d.b;
}

QByteArray MetafileData(const QByteArray& wmf)
{
    StreamBytes d;
    d.Short("TMetafile");
    d.U32(quint32(wmf.size() + 4));
    d.b += wmf;
    return d.b;
}

QByteArray ClipArtCard()
{
    StreamBytes s;
    s.b += char(0x01);
    s.Begin("TGImage", "Component0", 10, 10, 160, 80)
        .Ident("BorderStyle", "bsNone")
        .Binary("Picture.Data", BitmapData(HalvesBmp(40, 20)))
        .Bool("Reverse", true)
        .Bool("Flip", false)
        .End();
    s.Begin("TGImage", "Component1", 200, 10, 100, 50)
        .Ident("BorderStyle", "bsSingle")
        .Binary("Picture.Data", MetafileData(picturefiles::PlaceableWmf(100, 50, 0x00FF00)))
        .Bool("Reverse", true)
        .Bool("Flip", false)
        .End();
    s.Begin("TGPCircleText", "Component2", 190, 96, 140, 90)
        .Ident("StartingVector", "dg180")
        .Ident("Degrees", "dg360")
        .Ident("Font.Color", "clBlack")
        .Int("Font.Height", -13)
        .String("Font.Name", "Arial")
        .Set("Font.Style", {"fsBold"})
        .Bool("Mirror", false)
        .Bool("DrawLettersAngled", true)
        .Ident("BorderStyle", "bsNone")
        .Bool("ControlTransparent", true)
        .Ident("BGColor", "clWhite")
        .String("Caption", "ROUND AND ROUND")
        .End();
    s.b += char(0x00);
    return s.b;
}

bool Near(QRgb c, QRgb want) { return qAbs(qRed(c) - qRed(want)) + qAbs(qGreen(c) - qGreen(want)) + qAbs(qBlue(c) - qBlue(want)) < 60; }

// Leftmost x of a colour on row y, or -1.
int FirstOf(const QImage& image, int y, QRgb colour)
{
    for (int x = 0; x < image.width(); ++x)
        if (Near(image.pixel(x, y), colour))
            return x;
    return -1;
}

class ClipArtCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCardObjects();
        ASSERT_TRUE(testsupport::writeFile(Path("Clip.QLF"), ClipArtCard()));
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString Home() const { return dir.filePath(QStringLiteral("home")); }
    QByteArray Tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.readAllStandardOutput();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ClipArtCardTest, OpensAndResavesByteForByte)
{
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--resave"), Path("Clip.QLF"), Path("Out.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_EQ(testsupport::readFile(Path("Out.QLF")), ClipArtCard());
}

TEST_F(ClipArtCardTest, ExportsThePicturesWhereTheyBelong)
{
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--export"), Path("Card.png"), Path("Clip.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QImage card(Path("Card.png"));
    ASSERT_FALSE(card.isNull());
    // The bitmap (10, 10, 160 x 80) is mirrored: blue on the left half, red on the right.
    EXPECT_TRUE(Near(card.pixel(12, 50), qRgb(0, 0, 255)));
    EXPECT_TRUE(Near(card.pixel(167, 50), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(card.pixel(9, 50), qRgb(255, 255, 255)));
    // The metafile (200, 10, 100 x 50) fills its box with green inside a black border.
    EXPECT_TRUE(Near(card.pixel(250, 35), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(card.pixel(200, 35), qRgb(0, 0, 0)));
    // The circle text leaves ink on its ring and none at its centre.
    int ink = 0;
    for (int y = 96; y < 186; ++y)
        for (int x = 190; x < 330 && x < card.width(); ++x)
            ink += qGray(card.pixel(x, y)) < 100;
    EXPECT_GT(ink, 100);
    EXPECT_TRUE(Near(card.pixel(260, 141), qRgb(255, 255, 255)));
}

TEST_F(ClipArtCardTest, PrintsToPdfWithTheBitmapAsTheOnlyImage)
{
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--print-pdf"), Path("Card.pdf"), Path("Clip.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // One image: the bitmap, once for all the cards of the sheet; the metafile and the circle text are vectors.
    const QStringList rows = QString::fromLatin1(Tool("pdfimages", {"-list", Path("Card.pdf")}))
                                 .split('\n', Qt::SkipEmptyParts)
                                 .mid(2);
    QSet<QString> objects;
    for (const QString& row : rows)
        objects.insert(row.simplified().section(' ', 10, 11));   // the image's object number
    EXPECT_GT(rows.size(), 1);   // drawn on every card of the sheet ...
    EXPECT_EQ(objects.size(), 1) << rows.join('\n').toStdString();   // ... from one image object

    Tool("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-singlefile", "-png", Path("Card.pdf"), Path("page")});
    const QImage page(Path("page.png"));
    ASSERT_FALSE(page.isNull());
    // On the first card's bitmap row the mirrored halves read blue, then red; the metafile's green follows.
    int row = -1;
    for (int y = 0; y < page.height() && row < 0; ++y)
        if (FirstOf(page, y, qRgb(0, 0, 255)) >= 0)
            row = y + 20;
    ASSERT_GE(row, 0);
    const int blue = FirstOf(page, row, qRgb(0, 0, 255));
    const int red = FirstOf(page, row, qRgb(255, 0, 0));
    const int green = FirstOf(page, row, qRgb(0, 255, 0));
    EXPECT_GE(blue, 0);
    EXPECT_NEAR(red - blue, 80, 3);
    EXPECT_NEAR(green - blue, 190, 3);
}
