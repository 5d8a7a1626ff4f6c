// Every object kind prints and previews as it is exported: the first card of the PDF and of the preview against the picture.
#include "MainWindowFixture.h"
#include "window/ExportOptionsDialog.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "objects/circletext/CircleText.h"
#include "objects/effects/EffectShape.h"
#include "objects/effects/EffectText.h"
#include "objects/pictures/ImageObject.h"
#include "objects/qrcode/QrCodeObject.h"
#include "objects/richtext/RichTextObject.h"
#include "objects/shapes/LineShape.h"
#include "objects/shapes/Shapes.h"
#include "objects/text/MultiLineLabelBase.h"
#include "objects/text/TextLabelBase.h"
#include "printing/PositionChooser.h"
#include "printing/PreviewWindow.h"
#include "printing/PrintStatusWindow.h"
#include "report/ReportRecording.h"
#include <QProcess>
#include <QPainter>
#include <functional>

namespace {

// Describes one object kind to place on the card: a display name used in test names and messages,
// the class name looked up in the registry, its box, and an optional set-up.
struct ObjectKind {
    const char* name;
    const char* className;
    TRect box;   // at zoom 1
    // Left empty for the line and the effect shape, which are compared with their default
    // properties.
    std::function<void(TGGraphicControl&)> setUp;
    // How far (pixels) an edge may fall from the picture's. The lettering prints its letters by its own path,
    // as text at the printer's font metrics, and its baseline may land two pixels off.
    int reach = 1;
};

// Adapts a set-up written for a concrete type to the base control. The dynamic_cast to a reference
// throws std::bad_cast if the created object is not a T.
template <typename T>
std::function<void(TGGraphicControl&)> As(std::function<void(T&)> setUp)
{
    return [setUp](TGGraphicControl& o) { setUp(dynamic_cast<T&>(o)); };
}

// A blue 60 by 40 picture with a yellow rectangle inside, giving the image object two colours and
// inner edges to compare after stretching.
QImage TestBitmap()
{
    QImage image(60, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(30, 90, 200));
    painter.fillRect(QRect(10, 8, 30, 20), QColor(240, 200, 20));
    painter.end();
    return image;
}

const std::vector<ObjectKind>& Kinds()
{
    // Built once on first use. The instantiation below enumerates indices 0 to 11, so adding or
    // removing an entry here means changing that range too.
    static const std::vector<ObjectKind> kinds = {
        {"text label", "TGPLabel", {20, 20, 220, 60},
         As<TGBaseLabel>([](TGBaseLabel& o) { o.SetCaption(QStringLiteral("Printed Label")); })},
        {"card text label", "TGBusinessCardLabel", {20, 20, 220, 60},
         As<TGBaseLabel>([](TGBaseLabel& o) { o.SetCaption(QStringLiteral("Card Text")); })},
        {"multi-line", "TGMultiLineLabel", {20, 20, 200, 120},
         As<TGMultiLineBaseLabel>([](TGMultiLineBaseLabel& o) {
             // The second line is longer than the box, so wrapping and clipping must come out the
             // same in every output.
             o.SetItems({QStringLiteral("First line of text"), QStringLiteral("Second line, longer than the box")});
         })},
        {"symbol", "TGSymbolLabel", {20, 20, 80, 80},
         As<TGBaseLabel>([](TGBaseLabel& o) { o.SetCaption(QStringLiteral("(")); })},
        {"shape", "TBCShapes", {20, 20, 160, 120}, As<TGLabelShapes>([](TGLabelShapes& o) {
             o.SetShape(stEllipse);
             o.Brush().SetColor(TColor(0x0000C0));
             o.SetTransparent(false);
         })},
        {"line", "TGLineShape", {20, 20, 250, 120}, {}},
        {"image", "TGImage", {30, 30, 150, 110}, As<TGImage>([](TGImage& o) {
             TPicture picture;
             picture.SetGraphic(std::make_unique<TBitmap>(TestBitmap()));
             o.SetPicture(picture);
             // Stretching scales the 60 by 40 picture to fill the object's box.
             o.SetStretch(true);
         })},
        {"effect shape", "TRurevArara", {20, 20, 200, 150}, {}},
        {"effect lettering", "TGSuperText", {20, 20, 300, 110}, As<TGSuperText>([](TGSuperText& o) {
             o.SetCaption(QStringLiteral("Effect"));
             o.SetSurfaceType(SuperText::stGradientFill);
             o.SetGradientFromColor(TColor(0x0000FF));
             o.SetGradientToColor(TColor(0xFF0000));
         }),
         2},
        {"circle text", "TGPCircleText", {20, 20, 170, 170},
         As<TGPCircleText>([](TGPCircleText& o) { o.SetCaption(QStringLiteral("AROUND THE CIRCLE TEXT")); })},
        {"rich text", "TGPRichBaseLabel", {20, 20, 300, 120}, As<TGPRichBaseLabel>([](TGPRichBaseLabel& o) {
             // In RTF, \fs counts half-points, so the heading is 18 point bold and the red
             // paragraph 12 point. The red comes from colour table entry 1.
             o.SetRTFData("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                          "\\pard\\qc\\f0\\fs36\\b Rich Heading\\par\\pard\\fs24\\cf1 Red words in twelve points "
                          "that wrap onto a second line\\par}");
         })},
        {"QR code", "TGQRCode", {20, 20, 120, 120},
         As<TGQRCode>([](TGQRCode& o) { o.SetText(QStringLiteral("https://example.com/card")); })},
    };
    return kinds;
}

// The first page of a PDF rendered at 96 dots per inch by pdftoppm.
QImage RasterisePdf(const QString& pdf, const QString& prefix)
{
    // -f 1 -l 1 render the first page only. -singlefile writes prefix.png without a page-number
    // suffix, which is the name read back below. If pdftoppm is missing or fails, the returned
    // image is null.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QImage(prefix + QStringLiteral(".png"));
}

// Pixels of a that b does not explain: each channel of a pixel must lie within the range its neighbours in b
// span (reach pixels each way, give or take the tolerance). So an edge may fall a pixel apart and be smoothed
// differently (a PDF renderer covers fractions of pixels), nothing more.
int Unmatched(const QImage& a, const QImage& b, int reach, int tolerance = 48)
{
    // Borders reach pixels wide are skipped, and b is assumed to be at least as large as a. With
    // reach 1, each channel's range comes from the 3 by 3 block around the pixel. If b's reds
    // there span 100 to 200, a red from 52 to 248 is matched and a red of 30 is not. The test is
    // one-sided, so callers run it both ways.
    int count = 0;
    for (int y = reach; y < a.height() - reach; ++y) {
        for (int x = reach; x < a.width() - reach; ++x) {
            int low[3] = {255, 255, 255};
            int high[3] = {0, 0, 0};
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const QRgb q = b.pixel(x + dx, y + dy);
                    const int channels[3] = {qRed(q), qGreen(q), qBlue(q)};
                    for (int c = 0; c < 3; ++c) {
                        low[c] = std::min(low[c], channels[c]);
                        high[c] = std::max(high[c], channels[c]);
                    }
                }
            }
            const QRgb p = a.pixel(x, y);
            const int channels[3] = {qRed(p), qGreen(p), qBlue(p)};
            bool matched = true;
            for (int c = 0; c < 3; ++c)
                matched = matched && channels[c] >= low[c] - tolerance && channels[c] <= high[c] + tolerance;
            count += matched ? 0 : 1;
        }
    }
    return count;
}

// Counts every pixel that is not pure white, masking off alpha, as a measure of how much the
// object draws.
int Inked(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return count;
}

// The parameter is an index into Kinds() and the zoom applied before exporting, printing and
// previewing.
class PrintAgainstScreenTest : public MainScreenTest,
                               public ::testing::WithParamInterface<std::tuple<size_t, float>> {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        // Stands in for running each modal dialog. The status window runs the job through
        // FormActivate, the preview is activated and accepted, export options are accepted as they
        // are, and the position chooser confirms its default. Any other dialog is rejected.
        dialogRunner = [](QDialog& d) {
            if (auto* status = qobject_cast<TLabelPrinter*>(&d)) {
                status->FormActivate();
                return int(QDialog::Accepted);
            }
            if (auto* preview = qobject_cast<TPreviewForm*>(&d)) {
                preview->FormActivate();
                preview->accept();
                return int(QDialog::Accepted);
            }
            if (qobject_cast<TExportOptions*>(&d))
                return int(QDialog::Accepted);   // the screen's resolution, no frame
            if (auto* chooser = qobject_cast<TSelectSpecificLabels*>(&d)) {
                chooser->OKButtonClick();   // every position: the first card is the one compared
                return chooser->result();
            }
            return int(QDialog::Rejected);
        };
    }

    // The first card's place on the page: the default layout's margins, at 96 dots per inch.
    static QImage FirstCard(const QImage& page) { return page.copy(QRect(72, 48, 336, 192)).convertToFormat(QImage::Format_RGB32); }
};

TEST_P(PrintAgainstScreenTest, FirstCardOfPdfAndPreviewMatchesTheExportedPicture)
{
    const ObjectKind& kind = Kinds()[std::get<0>(GetParam())];
    const float zoom = std::get<1>(GetParam());
    TMainScreen& w = Start();
    // The object is created by class name and owned by the panel's object owner.
    TGGraphicControl* object = TGClassRegistry::Instance().Create(QString::fromLatin1(kind.className),
                                                                  w.BusinessCardPanel->ObjectOwner());
    ASSERT_NE(object, nullptr) << kind.name;
    object->Loaded();
    // The box is in zoom-1 coordinates, so the object is placed before the zoom is changed.
    w.BusinessCardPanel->PlaceObject(object, kind.box);
    if (kind.setUp)
        kind.setUp(*object);
    // The zoom is set last, so every output must come out at zoom 1 and the panel's zoom must be
    // restored afterwards (checked below).
    w.BusinessCardPanel->SetZoom(zoom);

    const QString png = Home(QStringLiteral("card.png"));
    dialogs->SaveWith(png);
    w.mnuSaveAsPNGClick();
    const QImage exported = QImage(png).convertToFormat(QImage::Format_RGB32);
    // The exported picture is card-sized at zoom 1, whatever the panel's zoom is.
    ASSERT_EQ(exported.size(), QSize(336, 192));
    const int ink = Inked(exported);
    // More than 50 inked pixels make sure the object really drew, so the comparison below means
    // something.
    ASSERT_GT(ink, 50) << kind.name << ": the exported picture shows the object";

    const QString pdf = Home(QStringLiteral("card.pdf"));
    dialogs->SaveWith(pdf);
    w.mnuPrintToPdfClick();
    // Rasterising at 96 dots per inch puts the PDF on the same pixel grid as the exported picture.
    const QImage printed = FirstCard(RasterisePdf(pdf, Home(QStringLiteral("page"))));
    w.mnuPreviewClick();
    const QImage previewed = FirstCard(TReportRecording::FromBytes(w.LastPreviewStream).Pages.at(0).Render(96.0));
    EXPECT_FLOAT_EQ(w.BusinessCardPanel->ZoomFactor(), zoom);

    // Within a small tolerance: a few per cent of the object's ink may fall differently.
    const int allowed = std::max(40, ink / 12);
    // Both directions are checked: what the output lacks and what it adds.
    for (const auto& [what, image] : {std::pair{"PDF", printed}, std::pair{"preview", previewed}}) {
        const int missing = Unmatched(exported, image, kind.reach);
        const int extra = Unmatched(image, exported, kind.reach);
        EXPECT_LE(missing, allowed) << kind.name << " at " << zoom << ": " << what << " lacks what the picture shows (ink " << ink << ")";
        EXPECT_LE(extra, allowed) << kind.name << " at " << zoom << ": " << what << " shows what the picture lacks (ink " << ink << ")";
        // On failure, both images are saved under /tmp, named by kind index and zoom, so they can
        // be compared by eye.
        if (missing > allowed || extra > allowed) {
            const QString stem = QStringLiteral("/tmp/print-against-screen-%1-%2").arg(std::get<0>(GetParam())).arg(zoom);
            exported.save(stem + QStringLiteral("-exported.png"));
            image.save(stem + QStringLiteral("-%1.png").arg(QLatin1String(what)));
        }
    }
}

// 12 kinds at two zooms give 24 cases. Each name has its non-alphanumeric characters replaced, so
// "QR code" at 1.5 becomes QR_code_150.
INSTANTIATE_TEST_SUITE_P(EveryKindAtTwoZooms, PrintAgainstScreenTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 12), ::testing::Values(1.0f, 1.5f)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, float>>& info) {
                             std::string name = Kinds()[std::get<0>(info.param)].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + (std::get<1>(info.param) == 1.0f ? "_100" : "_150");
                         });

} // namespace
