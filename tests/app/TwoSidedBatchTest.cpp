// Two-sided cards in the batch modes, as real processes: --resave carries the back, --export --side back, --from-template with a back.
#include "BatchExportTestProcess.h"
#include "document/CardDocument.h"
#include "objects/CardObjects.h"
#include "objects/text/TextLabelBase.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include "printing/SheetGeometry.h"

using namespace batchtest;

namespace {

// With the byte layout noted beside it, 0x000000FF fills only the RR byte, so a box drawn in kRed
// renders as qRgb(255, 0, 0), the colour the export checks compare against.
constexpr TColor kRed = 0x000000FF;    // 0x00BBGGRR
// 0x00FF0000 fills only the BB byte, so the back's box renders as qRgb(0, 0, 255).
constexpr TColor kBlue = 0x00FF0000;

// Before each test the fixture writes two documents into a fresh temporary folder: Card.QLF,
// two-sided, whose back carries its own background art, and Front.QLF, front only. Each test runs
// the program as a separate process whose home folder lies in that same temporary folder.
class TwoSidedBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Object classes must be registered before panels create boxes or documents are saved; the
        // ASSERT stops the test when the temporary folder could not be made.
        RegisterCardObjects();
        ASSERT_TRUE(dir.isValid());
        // The front's box on the left half, the back's on the right half.
        TGBusinessCardPanel32 front;
        // 336 by 192 is the image size the export test expects for either side.
        front.resize(336, 192);
        AddBox(front, {40, 30, 100, 70}, kRed);
        TGBusinessCardPanel32 back;
        back.resize(336, 192);
        AddBox(back, {236, 30, 296, 70}, kBlue);
        // The fourth field is the back, its object stream plus a background path; the front's
        // background is left empty, so white shows around the red box.
        CardDocument::Save(Path("Card.QLF"), TCardFiles{CardDocument::SideBytes(front), QString(), TCardLayout{},
                                                        TCardSide{CardDocument::SideBytes(back), Art()}});
        // std::nullopt for the back makes a one-sided card, used to check that back-only requests
        // fail.
        CardDocument::Save(Path("Front.QLF"), TCardFiles{CardDocument::SideBytes(front), QString(), TCardLayout{}, std::nullopt});
    }

    // Every path is built inside the temporary folder, so each file a test writes goes away with
    // it.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The same home folder is passed to every run; the from-template test puts the profile there
    // before it runs the program.
    QString Home() const { return dir.filePath(QStringLiteral("home")); }
    // A real image from the test data gives the back art that renders, and that the companion
    // records by path.
    static QString Art() { return testsupport::dataPath(QStringLiteral("BG/Linen.bmp")); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(TwoSidedBatchTest, ResaveCarriesTheBack)
{
    // The first resave turns the fixture's directly saved document into the form the program
    // writes; only the output of the second resave is compared byte for byte.
    ProcessResult run = RunProgram(Home(), {QStringLiteral("--resave"), Path("Card.QLF"), Path("Read.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // Once read, a two-sided document resaves byte for byte, its back file and companion included.
    run = RunProgram(Home(), {QStringLiteral("--resave"), Path("Read.QLF"), Path("Out.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // The companions are not compared as bytes, because each names its own back file (Out.back.QLF
    // against Read.back.QLF); it is checked field by field instead.
    for (const char* suffix : {".QLF", ".back.QLF"})
        EXPECT_EQ(testsupport::readFile(Path("Out") + QLatin1String(suffix)), testsupport::readFile(Path("Read") + QLatin1String(suffix))) << suffix;
    // The companion names the back by a plain file name beside the card and keeps the back's art
    // path as it was given.
    const TCompanion companion = ReadCompanion(Path("Out.QLE"));
    ASSERT_TRUE(companion.Back);
    EXPECT_EQ(companion.Back->File, QStringLiteral("Out.back.QLF"));
    EXPECT_EQ(companion.Back->Background, Art());
    const CardDocument::LoadedCard card = CardDocument::Load(Path("Out.QLF"));
    ASSERT_TRUE(card.back);
    ASSERT_EQ(card.back->ObjectCount(), 1);
    // The back's box was placed as left 236, top 30, right 296, bottom 70; read back it has width
    // 296 − 236 = 60 and height 70 − 30 = 40.
    EXPECT_EQ(card.back->Objects()[0]->BoundsRect(), QRect(236, 30, 60, 40));

    // A back that cannot be read fails the resave, naming the back file, and writes nothing.
    testsupport::writeFile(Path("Card.back.QLF"), "\x01TPF0");
    // Card.back.QLF has just been overwritten with a few bytes that do not form a readable side,
    // so this resave must stop with exit code 1.
    run = RunProgram(Home(), {QStringLiteral("--resave"), Path("Card.QLF"), Path("New.QLF")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stdErr.contains(Path("Card.back.QLF"))) << run.stdErr.toStdString();
    // A single newline in stderr means the failure is reported on exactly one line.
    EXPECT_EQ(run.stdErr.count(QLatin1Char('\n')), 1) << run.stdErr.toStdString();
    // Even the front is not written when the back fails.
    EXPECT_FALSE(QFileInfo::exists(Path("New.QLF")));
}

TEST_F(TwoSidedBatchTest, ExportWritesTheChosenSide)
{
    // Each case gives the --side argument and whether the back is expected; a null side leaves out
    // --side, which shows that the default is the front.
    const struct {
        const char* side;
        bool back;
    } cases[] = {{nullptr, false}, {"front", false}, {"back", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side ? c.side : "default");
        QStringList args = {QStringLiteral("--export"), Path("Side.png")};
        if (c.side)
            args << QStringLiteral("--side") << QString::fromLatin1(c.side);
        // The card path goes last, after every option.
        const ProcessResult run = RunProgram(Home(), args << Path("Card.QLF"));
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        const QImage written(Path("Side.png"));
        ASSERT_EQ(written.size(), QSize(336, 192));
        if (c.back) {
            // (266, 50) lies inside the back's box, which spans x 236 to 295 and y 30 to 69.
            EXPECT_EQ(written.pixel(266, 50), qRgb(0, 0, 255));
            // The back's own art lies under its objects; the front's box is not there.
            EXPECT_NE(written.pixel(70, 50), qRgb(255, 0, 0));
            EXPECT_NE(written.pixel(70, 50), qRgb(255, 255, 255));
        } else {
            // (70, 50) lies inside the front's box, x 40 to 99 and y 30 to 69; the front has no
            // art, so (266, 50), outside any front object, stays white.
            EXPECT_EQ(written.pixel(70, 50), qRgb(255, 0, 0));
            EXPECT_EQ(written.pixel(266, 50), qRgb(255, 255, 255));
        }
    }

    // The loop above left Side.png behind; removing it lets the final check show that a failed
    // export writes no image.
    QFile::remove(Path("Side.png"));
    const ProcessResult none = RunProgram(Home(), {QStringLiteral("--export"), Path("Side.png"), QStringLiteral("--side"),
                                                   QStringLiteral("back"), Path("Front.QLF")});
    EXPECT_EQ(none.exitCode, 1);
    // The whole of stderr is compared, so the error is one line in exactly this form, naming the
    // card file.
    EXPECT_EQ(none.stdErr, QStringLiteral("kestrion: %1: the card has no back\n").arg(Path("Front.QLF")));
    EXPECT_FALSE(QFileInfo::exists(Path("Side.png")));
}

TEST_F(TwoSidedBatchTest, FromTemplateWritesTheBackTheTemplateDescribes)
{
    // The profile is read from the home folder the program runs with, so that folder must exist
    // before the INI file is written into it.
    ASSERT_TRUE(QDir().mkpath(Home()));
    Profile prefs(QDir(Home()).filePath(QStringLiteral("QLF.INI")));
    // This profile value is the caption the template's Name label should show on the back.
    prefs.WriteString(QStringLiteral("Personal"), QStringLiteral("Name"), QStringLiteral("Ann Lee"));
    // The front template has a Name field, sets portrait mode and names no background file; it has
    // no sections starting with "Back".
    const QByteArray front = "[Name]\nLeft=20\nTop=16\nWidth=250\nHeight=29\n[Card Data]\nPortrait Mode=1\nBackground File=\n";
    testsupport::writeFile(Path("front.qlft"), front);
    // The sections prefixed "Back" describe the back: a name label, a shape, and card data naming
    // Linen.bmp by its bare file name, but no orientation of its own.
    testsupport::writeFile(Path("both.qlft"), front + "[Back Name]\nLeft=10\nTop=100\nWidth=150\nHeight=17\n"
                                                      "[Back Shape1]\nLeft=0\nTop=0\nWidth=40\nHeight=40\n"
                                                      "[Back Card Data]\nBackground File=Linen.bmp\n");
    ProcessResult run = RunProgram(Home(), {QStringLiteral("--from-template"), Path("both.qlft"), Path("Both.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const CardDocument::LoadedCard card = CardDocument::Load(Path("Both.QLF"));
    ASSERT_TRUE(card.back);
    ASSERT_EQ(card.back->ObjectCount(), 2);
    // The shape comes first in the back's object order and the label second, even though the
    // template lists the label first.
    EXPECT_EQ(card.back->Objects()[0]->ClassName(), QStringLiteral("TBCShapes"));
    EXPECT_EQ(qobject_cast<TGBaseLabel*>(card.back->Objects()[1])->Caption(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(card.back->VerticalCard());   // the front's orientation
    // The bare "Linen.bmp" in the template resolves to an existing file with that name.
    EXPECT_EQ(QFileInfo(card.backBackgroundFileName).fileName(), QStringLiteral("Linen.bmp"));
    EXPECT_TRUE(QFileInfo(card.backBackgroundFileName).isFile());

    // A template without back sections gives a one-sided card: loading yields no back panel, and
    // no One.back.QLF is written.
    run = RunProgram(Home(), {QStringLiteral("--from-template"), Path("front.qlft"), Path("One.QLF")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_FALSE(CardDocument::Load(Path("One.QLF")).back);
    EXPECT_FALSE(QFileInfo::exists(Path("One.back.QLF")));
}

namespace {

// Page `page` (from 1) of a PDF rendered at `dpi` by pdftoppm; the number of pages in `pages`.
QImage RenderPage(const QString& pdf, int page, int dpi, int* pages = nullptr)
{
    // pdfinfo prints a "Pages: N" line; when it cannot run or prints no such line, the count
    // reported is 0.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(info.readAllStandardOutput()));
    if (pages)
        *pages = count.hasMatch() ? count.captured(1).toInt() : 0;
    // With -singlefile, pdftoppm writes exactly prefix + ".png" with no page suffix, and equal -f
    // and -l values render only that page, so each call overwrites the same image beside the PDF.
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    // If rendering fails or times out after 60 seconds, the image loaded from prefix + ".png" is
    // null, or is the page an earlier call rendered.
    render.waitForFinished(60000);
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

// --print-pdf prints a back sheet after every front sheet, each back behind its front; --duplex turns it.
TEST_F(TwoSidedBatchTest, PrintPdfInterleavesBacksBehindTheirFronts)
{
    // Positions in inches times 48 give pixel coordinates on the rendered pages.
    constexpr int kDpi = 48;
    // The default layout gives the grid of cards on a sheet (Across by Down) and each card's
    // rectangle in inches, measured with the paper height passed in.
    const SheetGeometry geometry{TCardLayout{}};
    const struct {
        const char* duplex;
        bool shortEdge;
    } cases[] = {{nullptr, false}, {"long", false}, {"short", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duplex ? c.duplex : "default");
        // Three sheets of a two-sided card give six pages, a front sheet on each odd page and its
        // back on the following even page.
        QStringList args = {QStringLiteral("--print-pdf"), Path("Sheets.pdf"), QStringLiteral("--sheets"), QStringLiteral("3")};
        if (c.duplex)
            args << QStringLiteral("--duplex") << QString::fromLatin1(c.duplex);
        const ProcessResult run = RunProgram(Home(), args << Path("Card.QLF"));
        ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        int pages = 0;
        const QImage front = RenderPage(Path("Sheets.pdf"), 1, kDpi, &pages);
        const QImage back = RenderPage(Path("Sheets.pdf"), 2, kDpi);
        EXPECT_EQ(pages, 6);
        // The paper size in inches is recovered from the rendered front, pixels divided by dpi.
        const QSizeF paper(front.width() / double(kDpi), front.height() / double(kDpi));
        for (int row = 0; row < geometry.Down; ++row) {
            for (int column = 0; column < geometry.Across; ++column) {
                const QRectF card = geometry.CardRect(row, column, paper.height());
                QRectF behind = card;
                // Turning on the short edge mirrors a card top to bottom, otherwise left to right;
                // for example, on 8.5 in paper a card spanning 0.75 to 4.25 in across lands at 8.5
                // − 4.25 = 4.25 in behind.
                if (c.shortEdge)
                    behind.moveTop(paper.height() - card.bottom());
                else
                    behind.moveLeft(paper.width() - card.right());
                // Maps a point given in the card's 96-dpi pixels onto the page: the card's offset
                // in inches plus x / 96 inches, times 48; x = 70 adds about 0.73 in.
                const auto at = [&](const QImage& page, const QRectF& r, int x, int y) {
                    return QColor(page.pixel(int((r.left() + x / 96.0) * kDpi), int((r.top() + y / 96.0) * kDpi)));
                };
                // The checks use thresholds rather than exact colours: strongly red on the front,
                // strongly blue with little red at the matching spot on the back.
                EXPECT_GT(at(front, card, 70, 50).red(), 200) << row << "," << column;
                EXPECT_GT(at(back, behind, 266, 50).blue(), 200) << row << "," << column;
                EXPECT_LT(at(back, behind, 266, 50).red(), 60) << row << "," << column;
            }
        }
    }

    // A one-sided card prints front sheets only, so three sheets give three pages; 12 dpi suffices
    // because only the count is checked.
    int pages = 0;
    ASSERT_EQ(RunProgram(Home(), {QStringLiteral("--print-pdf"), Path("One.pdf"), QStringLiteral("--sheets"),
                                  QStringLiteral("3"), Path("Front.QLF")}).exitCode, 0);
    RenderPage(Path("One.pdf"), 1, 12, &pages);
    EXPECT_EQ(pages, 3);
}
