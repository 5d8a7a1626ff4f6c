// Tests of the clip-art image: defaults, AutoSize and Stretch, the browser's result, menu, mirroring, painting,
// printing and the stored picture.
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/PictureFiles.h"
#include "objects/CardObjects.h"
#include "objects/pictures/ImageBrowser.h"
#include "objects/pictures/ImageObject.h"
#include "objects/text/TextObjectsUi.h"
#include "report/ImageReport.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bitmap of w x h: left half red, right half blue, top row green (so mirroring shows both ways).
QImage Quadrants(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    p.fillRect(0, 0, w, 1, Qt::green);
    return image;
}

TPicture BitmapPicture(const QImage& image)
{
    TPicture picture;
    picture.SetGraphic(std::make_unique<TBitmap>(image));
    return picture;
}

TPicture MetafilePicture(int w, int h, quint32 fill)
{
    TPicture picture;
    auto metafile = std::make_unique<TMetafile>();
    QString error;
    EXPECT_TRUE(metafile->LoadFromBytes(picturefiles::PlaceableWmf(w, h, fill), &error)) << error.toStdString();
    picture.SetGraphic(std::move(metafile));
    return picture;
}

class ImageObjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void TearDown() override { TextObjectsUi::SetDialogRunner({}); }

    TGImage* Make()
    {
        auto* image = new TGImage(panel.ObjectOwner());
        image->Loaded();
        panel.PlaceObject(image, TRect{10, 10, 10 + TGImage::kInitialSize, 10 + TGImage::kInitialSize});
        return image;
    }

    static QImage Painted(TGImage& image)
    {
        QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
        out.fill(Qt::gray);
        TCanvas canvas(&out);
        TGGraphicControl::PaintToCanvas(image, canvas, 0, 0);
        return out;
    }

    // The browser answers by choosing a file of `folder` with the two boxes as given.
    void ScriptBrowser(const QString& folder, const QString& file, bool stretch, bool autoSize, bool ok = true)
    {
        TextObjectsUi::SetDialogRunner([=](QDialog& dialog) {
            auto& browser = static_cast<TGImageBrowser&>(dialog);
            browser.SetDirectory(folder);
            browser.SelectFile(file);
            browser.CBStretch()->setChecked(stretch);
            browser.CBAutoSize()->setChecked(autoSize);
            return ok ? QDialog::Accepted : QDialog::Rejected;
        });
    }

    TGBusinessCardPanel32 panel;
    ScopedDialogs dialogs;
};

} // namespace

TEST_F(ImageObjectTest, NewImageDefaults)
{
    TGImage image(nullptr);
    EXPECT_EQ(image.Width(), 105);
    EXPECT_EQ(image.Height(), 105);
    EXPECT_TRUE(image.Stretch());
    EXPECT_FALSE(image.AutoSize());
    EXPECT_EQ(image.BorderStyle(), bsNone);
    EXPECT_FALSE(image.Flip());
    EXPECT_FALSE(image.Reverse());
    EXPECT_TRUE(image.Picture().Empty());
}

TEST_F(ImageObjectTest, AutoSizeTakesThePictureSizeTimesTheZoom)
{
    struct Case {
        float zoom;
        QSize box;
    };
    for (const Case& c : {Case{1.0f, {200, 80}}, Case{1.5f, {300, 120}}}) {
        TGImage* image = Make();
        image->StoreZoomFactor(c.zoom);
        image->SetPicture(BitmapPicture(Quadrants(200, 80)));
        EXPECT_EQ(image->Width(), 105);   // Stretch: the box keeps its size
        image->SetAutoSize(true);
        EXPECT_FALSE(image->Stretch());
        EXPECT_EQ(QSize(image->Width(), image->Height()), c.box) << c.zoom;
        EXPECT_EQ(image->Left(), 10);
        image->SetStretch(true);
        EXPECT_FALSE(image->AutoSize());
    }
    // Ties go to the even neighbour: 3 x 1.5 = 4.5 -> 4, 5 x 1.5 = 7.5 -> 8.
    TGImage* odd = Make();
    odd->StoreZoomFactor(1.5f);
    odd->SetPicture(BitmapPicture(Quadrants(3, 5)));
    odd->SetAutoSize(true);
    EXPECT_EQ(QSize(odd->Width(), odd->Height()), QSize(4, 8));
}

TEST_F(ImageObjectTest, BrowserResultWritesBothBoxesAndTheToolDropsAnEmptyImage)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QImage(Quadrants(20, 10)).save(folder + "/logo.bmp");
    ASSERT_TRUE(testsupport::writeFile(folder + "/broken.bmp", "BMnot a bitmap"));
    ASSERT_TRUE(testsupport::writeFile(
        folder + "/icon.ico", bmpbuilder::IconFile({bmpbuilder::IconImage(16, 4, 0, 0)}, {16}, {4})));
    const QString before = QDir::currentPath();

    TGImage* image = Make();
    ScriptBrowser(folder, "logo.bmp", false, false);
    EXPECT_TRUE(image->LoadImageFromDisk());
    EXPECT_FALSE(image->Stretch());
    EXPECT_FALSE(image->AutoSize());
    EXPECT_EQ(QDir::currentPath(), before);
    // The picture still fills the box.
    const QImage shown = Painted(*image);
    EXPECT_EQ(shown.pixel(2, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(100, 50), qRgb(0, 0, 255));

    // An icon becomes a bitmap of the icon's size.
    ScriptBrowser(folder, "icon.ico", false, true);
    EXPECT_TRUE(image->LoadImageFromDisk());
    ASSERT_NE(image->Picture().Bitmap(), nullptr);
    EXPECT_EQ(QSize(image->Picture().Width(), image->Picture().Height()), QSize(16, 16));
    EXPECT_TRUE(image->AutoSize());

    // A broken bitmap: the preview reports it; Ok then leaves the object without a picture.
    ScriptBrowser(folder, "broken.bmp", true, false);
    EXPECT_FALSE(image->LoadImageFromDisk());
    EXPECT_TRUE(image->Picture().Empty());
    EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Error),
              QStringList({"Error loading file!", "Error loading file!"}));

    // The image tool: Cancel in the browser takes the new object off the card again; Ok keeps it.
    panel.SetPanelState(psImage);
    ScriptBrowser(folder, "logo.bmp", true, false, false);
    const int count = panel.ObjectCount();
    panel.CreateObject(TRect{0, 0, 80, 80});
    EXPECT_EQ(panel.ObjectCount(), count);
    ScriptBrowser(folder, "logo.bmp", true, false);
    panel.CreateObject(TRect{0, 0, 80, 80});
    ASSERT_EQ(panel.ObjectCount(), count + 1);
    EXPECT_EQ(panel.Objects().last()->ClassName(), "TGImage");
}

TEST_F(ImageObjectTest, BrowserListsTheMaskAndKeepsTheBoxesOpposite)
{
    QTemporaryDir dir;
    for (const char* name : {"a.BMP", "b.jpeg", "c.Wmf", "d.emf", "e.png", "f.txt", "g.svg", "h.jif"})
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(name), "x"));
    const QString before = QDir::currentPath();
    {
        TGImageBrowser browser;
        browser.SetDirectory(dir.path());
        QStringList listed;
        for (int i = 0; i < browser.FileListBox1()->count(); ++i)
            listed << browser.FileListBox1()->item(i)->text();
        EXPECT_EQ(listed, QStringList({"a.BMP", "b.jpeg", "c.Wmf", "d.emf", "e.png", "g.svg", "h.jif"}));
        for (const char* pattern : {"*.BMP", "*.JPG", "*.JIF", "*.JPEG", "*.WMF", "*.ICO", "*.EMF", "*.PNG", "*.GIF",
                                    "*.TIFF", "*.SVG"})
            EXPECT_TRUE(TGImageBrowser::FileMask().contains(pattern)) << pattern;
        browser.CBStretch()->setChecked(true);
        browser.CBAutoSize()->setChecked(true);
        browser.CBAutoSizeClick();
        EXPECT_FALSE(browser.CBStretch()->isChecked());
        browser.CBStretch()->setChecked(true);
        browser.CBStretchClick();
        EXPECT_FALSE(browser.CBAutoSize()->isChecked());
        // A JPEG that cannot be read leaves the preview empty without a message.
        browser.SelectFile("b.jpeg");
        EXPECT_TRUE(browser.Preview().Empty());
        EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 0);
        browser.SelectFile("c.Wmf");
        EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Error), 1);
        // A photo becomes a 256-colour bitmap of its size.
        QImage photo(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
        ASSERT_TRUE(testsupport::writeFile(dir.filePath("photo.jpg"), Jpeg::Encode(photo, 90, nullptr)));
        browser.SetDirectory(dir.path());
        browser.SelectFile("photo.jpg");
        ASSERT_NE(browser.Preview().Bitmap(), nullptr);
        const QImage held = browser.Preview().Bitmap()->Image();
        EXPECT_EQ(held.size(), QSize(64, 48));
        EXPECT_EQ(held.format(), QImage::Format_Indexed8);
        EXPECT_LE(held.colorCount(), 256);
    }
    QDir::setCurrent(before);
}

TEST_F(ImageObjectTest, MenuOrderAndFlipReverseOnlyForBitmaps)
{
    TGImage* image = Make();
    QStringList captions;
    for (QAction* item : image->PopupMenu()->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    const QStringList own = captions.mid(captions.lastIndexOf("Load Image From Disk") - 1);
    EXPECT_EQ(own, QStringList({"-", "Load Image From Disk", "-", "Border", "Stretch to Fit", "AutoSize", "Flip",
                                "Reverse"}));
    image->SetPicture(MetafilePicture(100, 50, 0x0000FF));
    image->RefreshMenu();
    EXPECT_FALSE(image->FlipItem()->isEnabled());
    EXPECT_FALSE(image->ReverseItem()->isEnabled());
    EXPECT_TRUE(image->StretchItem()->isChecked());
    image->SetPicture(BitmapPicture(Quadrants(10, 10)));
    image->BorderClick();
    image->RefreshMenu();
    EXPECT_TRUE(image->FlipItem()->isEnabled());
    EXPECT_TRUE(image->BorderItem()->isChecked());
}

TEST_F(ImageObjectTest, PaintingEmptyFramedAndMirrored)
{
    TGImage* image = Make();
    QImage shown = Painted(*image);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(104, 104), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(50, 50), qRgb(255, 255, 255));

    image->SetPicture(BitmapPicture(Quadrants(20, 20)));
    struct Case {
        bool flip, reverse;
        QRgb topLeft, bottomLeft;
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    for (const Case& c : {Case{false, false, green, red}, Case{false, true, green, blue},
                          Case{true, false, red, green}, Case{true, true, blue, green}}) {
        image->SetFlip(c.flip);
        image->SetReverse(c.reverse);
        shown = Painted(*image);
        EXPECT_EQ(shown.pixel(2, 2), c.topLeft) << c.flip << c.reverse;
        EXPECT_EQ(shown.pixel(2, 102), c.bottomLeft) << c.flip << c.reverse;
    }
    // The work bitmap is kept between paints and made anew when the box changes.
    const qint64 key = image->WorkBitmap().cacheKey();
    Painted(*image);
    EXPECT_EQ(image->WorkBitmap().cacheKey(), key);
    image->SetWidth(50);
    EXPECT_EQ(image->WorkBitmap().width(), 50);
    // A box from a hostile file too large to hold as pixels gets a smaller work bitmap of the same shape.
    const QSize huge = TGImage::WorkSize(QSize(200000, 100000));
    EXPECT_LE(qint64(huge.width()) * huge.height(), TGImage::kMaxWorkPixels);
    EXPECT_NEAR(double(huge.width()) / huge.height(), 2.0, 0.01);
    EXPECT_EQ(TGImage::WorkSize(QSize(300, 200)), QSize(300, 200));
    // A very thin box: the side held at one pixel leaves the cap to the other.
    for (const QSize thin : {QSize(67108864, 1), QSize(1, 67108864), QSize(100000000, 2)}) {
        const QSize work = TGImage::WorkSize(thin);
        EXPECT_LE(qint64(work.width()) * work.height(), TGImage::kMaxWorkPixels) << thin.width();
        EXPECT_GE(std::min(work.width(), work.height()), 1);
    }
}

// A 1-bit picture of single-pixel stripes in a box half its size (as an 8192-pixel scan lands in a work
// bitmap capped at 4096) came out all black or all white; it paints grey, plain and mirrored alike.
TEST_F(ImageObjectTest, ShrunkOneBitStripesPaintGreyNotBlank)
{
    QImage stripes(210, 210, QImage::Format_Mono);
    stripes.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2);   // black, white, black, ...
    TGImage* image = Make();   // 105 x 105
    image->SetPicture(BitmapPicture(stripes));
    for (const bool reverse : {false, true}) {
        image->SetReverse(reverse);
        const QImage shown = Painted(*image);
        for (const QPoint at : {QPoint(0, 0), QPoint(51, 52), QPoint(104, 104)})
            EXPECT_EQ(shown.pixel(at), qRgb(128, 128, 128)) << reverse << " " << at.x();
    }
}

TEST_F(ImageObjectTest, PrintingBitmapMetafileAndEmpty)
{
    const auto print = [](TGImage& image) {
        TImageReport report(96);
        report.OnPrint = [&](TBaseReport& r) { image.PrintTo(r, 1.0, 1.0); };
        EXPECT_TRUE(report.Execute());
        return report.Pages().front().copy(96, 96, 200, 200);
    };
    const auto inked = [](const QImage& page) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                n += page.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    TGImage* image = Make();   // at (10, 10), 105 x 105
    image->SetBorderStyle(bsSingle);
    EXPECT_EQ(inked(print(*image)), 0);   // no picture: nothing, not even the border

    image->SetPicture(BitmapPicture(Quadrants(20, 20)));
    image->SetReverse(true);
    QImage page = print(*image);
    EXPECT_EQ(page.pixel(12, 60), qRgb(0, 0, 255));    // mirrored: blue on the left
    EXPECT_EQ(page.pixel(110, 60), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(10, 60), qRgb(0, 0, 0));      // the border

    // A metafile prints itself, not mirrored, although Reverse is set.
    image->SetPicture(MetafilePicture(100, 50, 0x0000FF));
    image->SetBorderStyle(bsNone);
    page = print(*image);
    EXPECT_EQ(page.pixel(60, 60), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(ImageObjectTest, StoredPropertiesAndRoundTrips)
{
    TGImage* image = Make();
    image->SetName("Component0");
    image->SetPicture(BitmapPicture(Quadrants(4, 2)));
    auto entries = [&] {
        const QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({image}));
        QStringList names;
        for (const QString& line : dump.split('\n'))
            if (line.startsWith("  ") && line.contains(" = "))
                names << line.trimmed().section(' ', 0, 0);
        return names.mid(names.indexOf("Unselectable") + 1);
    };
    EXPECT_EQ(entries(), QStringList({"BorderStyle", "Picture.Data", "Reverse", "Flip"}));
    image->SetStretch(false);   // from the menu: AutoSize comes on
    EXPECT_EQ(entries(), QStringList({"AutoSize", "BorderStyle", "Picture.Data", "Stretch", "Reverse", "Flip"}));
    // A binary value: its length, the class name, then the bitmap's length and BMP file.
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({image});
    const qsizetype at = bytes.indexOf(QByteArray("\x0CPicture.Data\x0A", 14));
    ASSERT_GE(at, 0);
    EXPECT_EQ(bytes.mid(at + 18, 8), QByteArray("\x07TBitmap"));
    EXPECT_EQ(bytes.mid(at + 30, 2), QByteArray("BM"));

    // Both boxes unchecked (the browser's direct write) and AutoSize alone survive a save and load.
    QTemporaryDir dir;
    QImage(Quadrants(30, 20)).save(dir.filePath("pic.bmp"));
    for (bool autoSize : {false, true}) {
        TGBusinessCardPanel32 first;
        auto* a = new TGImage(first.ObjectOwner());
        a->Loaded();
        first.PlaceObject(a, TRect{5, 5, 50, 50});
        a->SetName("Component0");
        ScriptBrowser(dir.path(), "pic.bmp", false, autoSize);
        ASSERT_TRUE(a->LoadImageFromDisk());
        const QString path = dir.filePath("card.QLF");
        first.SaveToFile(path);
        const QByteArray bytes = testsupport::readFile(path);
        TGBusinessCardPanel32 second;
        second.LoadFromFile(path);
        ASSERT_EQ(second.ObjectCount(), 1);
        const auto* b = static_cast<const TGImage*>(second.Objects().front());
        EXPECT_EQ(b->AutoSize(), autoSize);
        EXPECT_FALSE(b->Stretch());
        ASSERT_NE(b->Picture().Bitmap(), nullptr);
        second.SaveToFile(path);
        EXPECT_EQ(testsupport::readFile(path), bytes);
    }
}
