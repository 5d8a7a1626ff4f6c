// The batch modes' errors: a wrong file or argument gives one line on standard error and its exit code, and writes nothing.
#include "BatchExportTestProcess.h"
#include "objects/CardObjects.h"
#include "objects/text/CardTextLabel.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

class BatchErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The card object types are registered before any object is created or saved.
        RegisterCardObjects();
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        // The label's caption "<Name>" gives the card the field that the --map cases refer to.
        auto* label = new TGBusinessCardLabel(panel.ObjectOwner());
        label->Loaded();
        panel.PlaceObject(label, TRect{10, 10, 200, 40});
        label->SetCaption(QStringLiteral("<Name>"));
        // card.QLF is the one valid document. The cases about arguments and output folders use it,
        // so only the point under test fails.
        batchtest::SaveDocument(panel, dir.filePath(QStringLiteral("card.QLF")));
        // The explicit length of 33 keeps the embedded NUL bytes, which a QByteArray built from a
        // bare char pointer would stop at.
        const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 33);
        // The same bytes under four extensions, so each mode is shown to reject a file by its
        // content, not its name.
        for (const char* name : {"picture.png", "picture.QLF", "picture.qlft", "picture.csv"})
            Write(name, png);
        for (const char* name : {"empty.QLF", "empty.qlft", "empty.csv"})
            Write(name, QByteArray());
        // A header followed by 1100 KiB of semicolons is expected to trip the size check.
        Write("huge.qlft", "[Label1]\r\n" + QByteArray(1100 * 1024, ';'));
        // Plain prose with no object sections is expected to yield "describes nothing".
        Write("words.qlft", "Dear friends,\r\nthese are no card objects.\r\n");
        // A valid CSV whose columns, Name and Company, appear in the --map error message.
        Write("team.csv", "Name,Company\r\nAda,Engines\r\n");
    }

    // A failed write fails the test at setup rather than surfacing later as a wrong message.
    void Write(const char* name, const QByteArray& bytes) { ASSERT_TRUE(testsupport::writeFile(dir.filePath(QLatin1String(name)), bytes)); }

    // Runs the program in the test folder, without a runtime folder (Qt would warn about it).
    batchtest::ProcessResult Run(const QString& line)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        // The line is split on spaces, so no argument in the table may contain one. --home keeps
        // the program's home folder inside the temporary folder.
        p.start(QStringLiteral(KESTRION_EXE), QStringList{QStringLiteral("--home"), dir.filePath(QStringLiteral("home"))}
                                                 + line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        batchtest::ProcessResult run;
        // After a timeout of 120 s or a crash, run is returned default-constructed, so the
        // expectations fail with the arguments printed.
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit) {
            run.exitCode = p.exitCode();
            run.stdErr = QString::fromLocal8Bit(p.readAllStandardError());
        }
        return run;
    }

    // Each test gets a fresh folder, which is removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(BatchErrorsTest, EachErrorIsOneLineWithItsExitCode)
{
    // The table expects exit code 1 for a bad input file or an output that cannot be written, and
    // 2 for wrong arguments.
    const struct {
        const char* args;
        const char* message;
        int exitCode;
    } cases[] = {
        {"--print-pdf out.pdf picture.png", "kestrion: picture.png: not a card document", 1},
        {"--print-pdf out.pdf empty.QLF", "kestrion: empty.QLF: the file is empty", 1},
        {"--export out.png picture.QLF", "kestrion: picture.QLF: not a card document", 1},
        {"--resave empty.QLF out.QLF", "kestrion: empty.QLF: the file is empty", 1},
        {"--from-template picture.qlft out.QLF", "kestrion: picture.qlft: not a card description file", 1},
        {"--from-template empty.qlft out.QLF", "kestrion: empty.qlft: the file is empty", 1},
        {"--from-template huge.qlft out.QLF", "kestrion: huge.qlft: too large for a card description", 1},
        {"--from-template words.qlft out.QLF", "kestrion: words.qlft: not a card description file (it describes nothing)", 1},
        {"--merge picture.csv --print-pdf out.pdf card.QLF", "kestrion: picture.csv: not a CSV or vCard file", 1},
        {"--merge empty.csv --print-pdf out.pdf card.QLF", "kestrion: empty.csv: the file is empty", 1},
        {"--print-pdf missing/out.pdf card.QLF", "kestrion: cannot write missing/out.pdf: the folder ", 1},
        {"--merge team.csv --print-pdf missing/out.pdf card.QLF", "kestrion: cannot write missing/out.pdf: the folder ", 1},
        {"--frobnicate", "kestrion: unknown option --frobnicate (see kestrion --help)", 2},
        {"--print-pdf out.pdf", "kestrion: name one card document (FILE.QLF) (see kestrion --help)", 2},
        {"--map Name=Who --print-pdf out.pdf card.QLF", "kestrion: --copies and --map need --merge (see kestrion --help)", 2},
        {"--merge team.csv --print-pdf out.pdf --map Nmae=Name card.QLF", "kestrion: --map Nmae=Name: no field is named Nmae", 2},
        {"--merge team.csv --print-pdf out.pdf --map Name=Who card.QLF",
         "kestrion: --map Name=Who: no column is named Who (columns: Name, Company)", 2},
    };
    for (const auto& c : cases) {
        const batchtest::ProcessResult run = Run(QLatin1String(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.stdErr.toStdString();
        // The messages are matched by prefix because the write failures end with a reason the
        // table leaves open after "the folder ".
        EXPECT_TRUE(run.stdErr.startsWith(QLatin1String(c.message))) << c.args << "\n" << run.stdErr.toStdString();
        // Exactly one newline means the error is one line and nothing else was written to standard
        // error.
        EXPECT_EQ(run.stdErr.count(QLatin1Char('\n')), 1) << c.args << "\n" << run.stdErr.toStdString();
        // All cases share one folder, so an output left by any case also fails every later case's
        // check.
        for (const char* output : {"out.pdf", "out.png", "out.QLF"})
            EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(output)))) << c.args << ": " << output;
    }
}

} // namespace
