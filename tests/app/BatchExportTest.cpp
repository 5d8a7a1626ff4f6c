// The --export batch mode as a real process: the card picture in each format, the border, and bad input.
#include "BatchExportTestProcess.h"
#include "app/BatchExport.h"
#include "document/CardPicture.h"
#include "document/CardDocument.h"
#include "graphics/Jpeg.h"
#include "objects/CardObjects.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QImage>

using namespace batchtest;

namespace {

// With the colour stored as 0x00BBGGRR, this value puts full intensity in the red byte only, so a
// written picture reads it back as qRgb(255, 0, 0).
constexpr TColor kRed = 0x000000FF;   // 0x00BBGGRR

// Each test starts from a fresh temporary folder holding Card.QLF, a 336 x 192 card with one red
// box. It also has a "home" path that is passed to the program as its program folder; the fixture
// itself never creates that folder.
class BatchExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration must come before AddBox, because AddBox creates its shape from the class
        // registry by class name.
        RegisterCardObjects();
        // Without a valid temporary folder every path built by Path and Home would point nowhere,
        // so the test stops here.
        ASSERT_TRUE(dir.isValid());
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        // The box spans x 40 to 100 and y 30 to 70, so the point (70, 50) checked below is inside
        // it and (0, 0) is outside on the white background.
        AddBox(panel, {40, 30, 100, 70}, kRed);
        // The companion is written with the default layout, which gives the 336 x 192 picture the
        // tests expect.
        SaveDocument(panel, Path("Card.QLF"));
    }

    // Every file a test writes or reads is built here, inside the temporary folder, so runs never
    // touch each other's files.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString Home() const { return dir.filePath(QStringLiteral("home")); }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(BatchExportTest, WritesTheCardPictureExactlyAsTheExportRendersIt)
{
    // Arguments are given in this order: the mode, the picture path, then the document last.
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--export"), Path("Card.png"), Path("Card.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // A successful run must print none of the program's prefixed messages.
    EXPECT_FALSE(run.stdErr.contains(QStringLiteral("kestrion: ")));
    const QImage written(Path("Card.png"));
    ASSERT_EQ(written.size(), QSize(336, 192));
    EXPECT_EQ(written.pixel(70, 50), qRgb(255, 0, 0));
    EXPECT_EQ(written.pixel(0, 0), qRgb(255, 255, 255));

    // The document is loaded and drawn in this process, so the written file can be compared with
    // what CardPicture::Render produces itself.
    CardDocument::LoadedCard card = CardDocument::Load(Path("Card.QLF"));
    const QImage rendered = CardPicture::Render(*card.panel, false);
    // The written file is first converted to RGB32, the format the comparison with the rendered
    // image expects.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), rendered);
}

TEST_F(BatchExportTest, BorderFramesEveryEdgeInBmpAndJpeg)
{
    // --border sits between the picture path and the document.
    const ProcessResult bmp = RunProgram(Home(), {QStringLiteral("--export"), Path("Card.bmp"), QStringLiteral("--border"), Path("Card.QLF")});
    ASSERT_EQ(bmp.exitCode, 0) << bmp.stdErr.toStdString();
    const QImage framed(Path("Card.bmp"));
    ASSERT_EQ(framed.size(), QSize(336, 192));
    // The points touch all four edges: the top row at x 0 and 200, the right column 335, the
    // bottom row 191, and the bottom-left corner.
    for (const QPoint p : {QPoint(0, 0), QPoint(335, 100), QPoint(168, 191), QPoint(0, 191), QPoint(200, 0)})
        EXPECT_EQ(framed.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    // (1, 1) is still white, so the frame is exactly one pixel wide at the top-left corner.
    EXPECT_EQ(framed.pixel(1, 1), qRgb(255, 255, 255));

    const ProcessResult jpg = RunProgram(Home(), {QStringLiteral("--export"), Path("Card.jpg"), Path("Card.QLF")});
    ASSERT_EQ(jpg.exitCode, 0) << jpg.stdErr.toStdString();
    QImage decoded;
    QString error;
    // The program's own decoder reads the JPEG back in full colour, and any decode error is
    // printed if it fails.
    ASSERT_TRUE(Jpeg::Decode(testsupport::readFile(Path("Card.jpg")), Jpeg::DecodeMode::FullColour, &decoded, &error))
        << error.toStdString();
    EXPECT_EQ(decoded.size(), QSize(336, 192));
    // The bounds allow for lossy compression: red must stay above 245 and green below 10.
    EXPECT_GT(qRed(decoded.pixel(70, 50)), 245);
    EXPECT_LT(qGreen(decoded.pixel(70, 50)), 10);
}

TEST_F(BatchExportTest, BadInputGivesOneLineNamingTheFailure)
{
    testsupport::writeFile(Path("Garbage.QLF"), QByteArray("not a card document at all"));
    struct Case {
        const char* name;
        QStringList args;
        QString mentions;
    };
    // Each case names the path that its one message must contain: a missing document, an
    // unreadable document, an unsupported picture extension, a document without the .QLF
    // extension, and a picture in a folder that does not exist.
    const Case cases[] = {
        {"missing document", {QStringLiteral("--export"), Path("o.png"), Path("Missing.QLF")}, Path("Missing.QLF")},
        {"garbage document", {QStringLiteral("--export"), Path("o.png"), Path("Garbage.QLF")}, Path("Garbage.QLF")},
        {"bad picture extension", {QStringLiteral("--export"), Path("o.gif"), Path("Card.QLF")}, Path("o.gif")},
        {"document not a QLF", {QStringLiteral("--export"), Path("o.png"), Path("Card.txt")}, Path("Card.txt")},
        {"unwritable picture", {QStringLiteral("--export"), Path("no/such/dir/o.png"), Path("Card.QLF")}, Path("no/such/dir/o.png")},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunProgram(Home(), c.args);
        EXPECT_NE(run.exitCode, 0) << c.name;
        // RunProgram leaves -1 when the process times out or does not exit normally, so this
        // separates a crash from an ordinary failure.
        EXPECT_NE(run.exitCode, -1) << c.name << ": crashed or hung";
        EXPECT_TRUE(run.stdErr.contains(c.mentions)) << c.name << ": " << run.stdErr.toStdString();
        // Exactly one prefixed line per failure; a second line would mean the error was reported
        // twice.
        EXPECT_EQ(run.stdErr.count(QStringLiteral("kestrion: ")), 1) << c.name << ": " << run.stdErr.toStdString();
    }
    // The cases that target o.png fail before leaving any file behind.
    EXPECT_FALSE(QFileInfo::exists(Path("o.png")));
}

TEST_F(BatchExportTest, CompanionLayoutSetsThePictureSize)
{
    // The panel is not resized here, so the 192 x 336 size can only come from the portrait layout
    // in the companion.
    TGBusinessCardPanel32 panel;
    TCardLayout rotated;
    rotated.UsePortrait = true;
    SaveDocument(panel, Path("Tall.QLF"), rotated);
    CardDocument::LoadedCard card = CardDocument::Load(Path("Tall.QLF"));
    // The picture is rendered in this process; the rotated layout swaps 336 x 192 into 192 x 336.
    EXPECT_EQ(CardPicture::Render(*card.panel, false).size(), QSize(192, 336));
}

// A batch run beside a running designer (same program folder) keeps the designer's cut/copy buffer and
// scratch file: the batch panel's temporaries are its own.
TEST_F(BatchExportTest, BatchModesLeaveTheDesignersTemporariesAlone)
{
    // Both batch modes are checked against the same designer files.
    const QStringList modes[] = {
        {QStringLiteral("--export"), Path("Card.png"), Path("Card.QLF")},
        {QStringLiteral("--print-pdf"), Path("Card.pdf"), Path("Card.QLF")},
    };
    // The home folder is created so that the designer's files can be placed in it before the
    // program runs.
    ASSERT_TRUE(QDir().mkpath(Home()));
    for (const QStringList& args : modes) {
        // Both files are rewritten before each mode, so each run is checked against fresh
        // contents.
        testsupport::writeFile(Home() + QStringLiteral("/Clipbrd.tmp"), "designer's clipboard");
        testsupport::writeFile(Home() + QStringLiteral("/TempFile.tmp"), "designer's scratch");
        const ProcessResult run = RunProgram(Home(), args);
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        EXPECT_EQ(testsupport::readFile(Home() + QStringLiteral("/Clipbrd.tmp")), "designer's clipboard") << args[0].toStdString();
        EXPECT_EQ(testsupport::readFile(Home() + QStringLiteral("/TempFile.tmp")), "designer's scratch") << args[0].toStdString();
    }
}

// --dpi 300 draws the sample card (text, symbols, shapes) at 1050 x 600: every object draws itself at that
// resolution, so the picture has far more distinct columns than a 336-pixel picture scaled up could have.
TEST_F(BatchExportTest, DpiExportDrawsTheCardAtThatResolution)
{
    const QString sample = testsupport::dataPath(QStringLiteral("saved/Sample.QLF"));
    const ProcessResult run = RunProgram(Home(), {QStringLiteral("--export"), Path("Sharp.png"), QStringLiteral("--dpi"),
                                                  QStringLiteral("300"), sample});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QImage sharp(Path("Sharp.png"));
    ASSERT_EQ(sharp.size(), QSize(1050, 600));
    // This counts the columns x whose pixels differ from column x - 1 in at least one row; the
    // break makes each column count only once.
    int changes = 0;
    for (int x = 1; x < sharp.width(); ++x)
        for (int y = 0; y < sharp.height(); ++y)
            if (sharp.pixel(x, y) != sharp.pixel(x - 1, y)) {
                ++changes;
                break;
            }
    // A 336-pixel picture scaled up has at most 335 column changes, so more than 436 can only come
    // from drawing at the higher resolution.
    EXPECT_GT(changes, 336 + 100);

    const ProcessResult bad = RunProgram(Home(), {QStringLiteral("--export"), Path("x.png"), QStringLiteral("--dpi"),
                                                  QStringLiteral("90000"), sample});
    // A --dpi value out of range is rejected with exit code 2, and the message names the option.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.stdErr.contains(QStringLiteral("--dpi"))) << bad.stdErr.toStdString();
}
