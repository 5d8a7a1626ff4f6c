// Tests of the --print-pdf batch mode run as a real process: exit codes, sheets, and where a card's outline lands.
#include "objects/CardObjects.h"
#include "platform/Profile.h"
#include "printing/PrinterNudges.h"
#include "support/TestSupport.h"
#include "surface/CardPanel.h"
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the process does not exit normally.
struct ProcessResult {
    int exitCode = -1;
    QString errors;
};

// card.QLF is an empty panel saved without a companion, so the outline and the sheet count come
// only from the options and the profile.
class BatchPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCardObjects();
        document = dir.filePath(QStringLiteral("card.QLF"));
        TGBusinessCardPanel32 panel;
        panel.SaveToFile(document);
    }

    ProcessResult Kestrion(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KESTRION_EXE), QStringList{QStringLiteral("--home"), home()} + args);
        EXPECT_TRUE(process.waitForFinished(60000));
        // A crash or abnormal exit gives -1 instead of an exit code.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }

    // Page `page` (from 1) of a PDF rasterised at 300 dots per inch, as grey levels.
    QImage Rasterise(const QString& pdf, int page)
    {
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QProcess p;
        // With -gray and no image format option, pdftoppm writes a greyscale PGM, named here from
        // the prefix.
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QImage(prefix + QStringLiteral(".pgm"));
    }

    int PdfPages(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        // Looks for the "Pages:" line and returns -1 if there is none.
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        return -1;
    }

    // The first dark pixel along a row or column, searched from `from` towards `to`.
    static int FirstDark(const QImage& image, bool alongRow, int fixed, int from, int to)
    {
        // The range includes both ends. A pixel counts as dark when its grey level is below 128;
        // the result is -1 if no pixel is dark.
        for (int i = from; i <= to; ++i) {
            const int x = alongRow ? i : fixed;
            const int y = alongRow ? fixed : i;
            if (qGray(image.pixel(x, y)) < 128)
                return i;
        }
        return -1;
    }

    QTemporaryDir dir;
    QString document;
};

TEST_F(BatchPrintTest, OutlinePageLandsWhereTheLayoutAndNudgesSay)
{
    // The home folder must exist so that QLF.INI can be written into it before the run.
    QDir().mkpath(home());
    {
        // The inner scope ends prefs' life before the program starts and reads the file.
        Profile prefs(home() + QStringLiteral("/QLF.INI"));
        PrinterNudges nudges;
        nudges.LeftMarginNudge = 2;   // 1/16 inch to the right
        nudges.Write(prefs);
    }
    const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
    const ProcessResult run = Kestrion({QStringLiteral("--print-pdf"), pdf, QStringLiteral("--outline"), document});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(PdfPages(pdf), 1);
    const QImage page = Rasterise(pdf, 1);
    ASSERT_EQ(page.size(), QSize(2550, 3300));   // letter at 300 dpi
    // Card 0: left edge at (0.75 + 0.0625) x 300 = 243.75, top edge at 0.5 x 300 = 150.
    const int left = FirstDark(page, true, 300, 200, 300);
    EXPECT_NEAR(left, 244, 1);
    // Column 500 is searched from y 100 to 200 for the top edge at 150.
    const int top = FirstDark(page, false, 500, 100, 200);
    EXPECT_NEAR(top, 150, 1);
    // Card 3 (row 1, column 1): left edge at (4.25 + 0.0625) x 300.
    EXPECT_NEAR(FirstDark(page, true, 900, 1250, 1350), 1294, 1);
}

TEST_F(BatchPrintTest, SheetsBecomePages)
{
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    // --sheets 3 turns into exactly 3 pages.
    const ProcessResult run = Kestrion({QStringLiteral("--print-pdf"), pdf, QStringLiteral("--sheets"), QStringLiteral("3"), document});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(PdfPages(pdf), 3);
}

TEST_F(BatchPrintTest, BadInputFailsWithOneLineAndNoFile)
{
    const QString garbage = dir.filePath(QStringLiteral("garbage.QLF"));
    ASSERT_TRUE(testsupport::writeFile(garbage, QByteArray(100, 'x')));
    const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
    // The cases are a missing document, a document of 100 'x' bytes, a .txt output, --sheets 0,
    // and an output in a folder that does not exist.
    const QList<QStringList> cases = {
        {QStringLiteral("--print-pdf"), pdf, dir.filePath(QStringLiteral("missing.QLF"))},
        {QStringLiteral("--print-pdf"), pdf, garbage},
        {QStringLiteral("--print-pdf"), dir.filePath(QStringLiteral("out.txt")), document},
        {QStringLiteral("--print-pdf"), pdf, QStringLiteral("--sheets"), QStringLiteral("0"), document},
        {QStringLiteral("--print-pdf"), dir.filePath(QStringLiteral("no/such/folder/x.pdf")), document},
    };
    for (const QStringList& args : cases) {
        const ProcessResult run = Kestrion(args);
        EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
        // Qt may say something of its own first; the program's own message is one "kestrion: " line.
        const QStringList lines = run.errors.split(QLatin1Char('\n'));
        // Only lines that begin with the program's prefix are counted, so Qt's own output does not
        // affect the count.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^kestrion: "))).size(), 1) << run.errors.toStdString();
    }
    // No case leaves never.pdf behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
