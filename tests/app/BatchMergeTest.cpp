// Tests of the --merge batch mode run as a real process: each record's name on its card, copies, problems with their lines, vector QR codes.
#include "BatchExportTestProcess.h"
#include "objects/CardObjects.h"
#include "objects/text/CardTextLabel.h"
#include "objects/qrcode/QrCodeObject.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Runs an external tool, waits up to a minute and returns its standard output as UTF-8. The wait
// result is not checked, so a tool that does not start gives an empty text and the caller's
// expectation fails instead.
QString Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one PDF page in reading order.
QString PageText(const QString& pdf, int page)
{
    // -layout keeps text that sits side by side on one line, -f and -l limit the output to one
    // page, and "-" sends the text to standard output.
    return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

int PdfPages(const QString& pdf)
{
    // pdfinfo prints a "Pages:" line. If no such line matches, the result is -1, so a count
    // assertion fails and shows that value.
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The fixture's card.QLF holds two labels with the merge fields <Name> and <Company>, one above
// the other.
class BatchMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCardObjects();
        document = dir.filePath(QStringLiteral("card.QLF"));
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        // The labels sit at tops 10 and 50, each 30 high, so they do not overlap.
        AddLabel(panel, QStringLiteral("<Name>"), 10);
        AddLabel(panel, QStringLiteral("<Company>"), 50);
        batchtest::SaveDocument(panel, document);
    }

    static void AddLabel(TGBusinessCardPanel32& panel, const QString& caption, int top)
    {
        // Each label is created with the panel's object owner, placed at x 10 to 200, and given
        // its caption only after it is placed.
        auto* label = new TGBusinessCardLabel(panel.ObjectOwner());
        label->Loaded();
        panel.PlaceObject(label, TRect{10, top, 200, top + 30});
        label->SetCaption(caption);
    }

    // EXPECT is used rather than ASSERT because gtest's ASSERT macros can only be used in
    // functions that return void.
    QString Source(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // The command is --merge with the source, then --print-pdf with the output, then any extra
    // options, with the document always last.
    batchtest::ProcessResult Merge(const QString& source, const QString& pdf, const QStringList& extra = {})
    {
        return batchtest::RunProgram(dir.filePath(QStringLiteral("home")),
                                     QStringList{QStringLiteral("--merge"), source, QStringLiteral("--print-pdf"), pdf}
                                         + extra + QStringList{document});
    }

    QTemporaryDir dir;
    QString document;
};

TEST_F(BatchMergeTest, EveryRecordsNameIsPrintedOnItsCardAcrossSheets)
{
    // The headings "Full Name" and "Organization" are not the field names, yet the checks below
    // find both columns on the cards.
    QByteArray csv = "Full Name,Organization\r\n";
    for (int i = 1; i <= 12; ++i)
        csv += QStringLiteral("Person %1,Firm %1\r\n").arg(i).toUtf8();
    const QString pdf = dir.filePath(QStringLiteral("merge.pdf"));
    const batchtest::ProcessResult run = Merge(Source(QStringLiteral("team.csv"), csv), pdf);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // 12 records on sheets of ten make 10 cards on page 1 and 2 cards on page 2.
    ASSERT_EQ(PdfPages(pdf), 2);   // 12 cards on sheets of ten
    const QString first = PageText(pdf, 1);
    const QString second = PageText(pdf, 2);
    for (int i = 1; i <= 10; ++i) {
        // A space or newline is required after the number so that "Person 1" is not matched by
        // "Person 10".
        EXPECT_TRUE(first.contains(QStringLiteral("Person %1 ").arg(i)) || first.contains(QStringLiteral("Person %1\n").arg(i)))
            << i;
        EXPECT_TRUE(first.contains(QStringLiteral("Firm %1").arg(i))) << i;
    }
    EXPECT_TRUE(second.contains(QStringLiteral("Person 11")));
    EXPECT_TRUE(second.contains(QStringLiteral("Person 12")));
    // No card still shows the raw placeholder.
    EXPECT_FALSE(first.contains(QStringLiteral("<Name>")));
    // Row by row: person 1 and 2 share the first row, person 3 starts the second.
    const QStringList lines = first.split(QLatin1Char('\n'));
    // Returns the first line where the text is followed by a word boundary, so "Person 1" skips a
    // line holding only "Person 10". It returns -1 if no line matches.
    const auto lineOf = [&lines](const QString& text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QRegularExpression(QRegularExpression::escape(text) + QStringLiteral("\\b"))))
                return i;
        return -1;
    };
    EXPECT_EQ(lineOf(QStringLiteral("Person 1")), lineOf(QStringLiteral("Person 2")));
    EXPECT_LT(lineOf(QStringLiteral("Person 2")), lineOf(QStringLiteral("Person 3")));
}

TEST_F(BatchMergeTest, CopiesRepeatEachRecord)
{
    const QString pdf = dir.filePath(QStringLiteral("copies.pdf"));
    // 2 records with 6 copies each make 12 cards: page 1 holds Ada's 6 and the first 4 of Grace's,
    // and page 2 holds Grace's last 2.
    const batchtest::ProcessResult run = Merge(
        Source(QStringLiteral("two.csv"), "Name\nAda\nGrace\n"), pdf, {QStringLiteral("--copies"), QStringLiteral("6")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    ASSERT_EQ(PdfPages(pdf), 2);
    EXPECT_EQ(PageText(pdf, 1).count(QStringLiteral("Ada")), 6);
    EXPECT_EQ(PageText(pdf, 1).count(QStringLiteral("Grace")), 4);
    EXPECT_EQ(PageText(pdf, 2).count(QStringLiteral("Grace")), 2);
}

TEST_F(BatchMergeTest, UnreadableRecordsAreReportedWithTheirLines)
{
    const QString pdf = dir.filePath(QStringLiteral("bad.pdf"));
    const batchtest::ProcessResult run =
        Merge(Source(QStringLiteral("bad.csv"), "Name,Company\nAda,A\n\"Bro\"ken,B\nGrace,G\n"), pdf);
    // Exit code 1 here comes with a written PDF: the problems are reported, yet the good records
    // are printed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("bad.csv: line 3: text follows a closing quote (record left out)")))
        << run.stdErr.toStdString();
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Ada")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grace")));
}

TEST_F(BatchMergeTest, BadArgumentsAndSourcesFail)
{
    const QString pdf = dir.filePath(QStringLiteral("never.pdf"));
    // Each case fails with 1 and leaves no PDF: a missing source, columns matching no field, and a
    // heading with no records. An invalid --copies value gives 2.
    EXPECT_EQ(Merge(dir.filePath(QStringLiteral("missing.csv")), pdf).exitCode, 1);
    EXPECT_EQ(Merge(Source(QStringLiteral("nofields.csv"), "Colour,Size\nred,2\n"), pdf).exitCode, 1);
    EXPECT_EQ(Merge(Source(QStringLiteral("empty.csv"), "Name\n"), pdf).exitCode, 1);
    EXPECT_EQ(Merge(Source(QStringLiteral("ok.csv"), "Name\nAda\n"), pdf, {QStringLiteral("--copies"), QStringLiteral("0")})
                  .exitCode,
              2);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(BatchMergeTest, QrCodesOfTheRecordsAreVectorsInThePdf)
{
    {
        // The document is rebuilt with a <Name> label and a 96 x 96 QR code. The panel goes out of
        // scope before the program runs.
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        AddLabel(panel, QStringLiteral("<Name>"), 10);
        auto* code = new TGQRCode(panel.ObjectOwner());
        code->Loaded();
        panel.PlaceObject(code, TRect{220, 60, 316, 156});
        batchtest::SaveDocument(panel, document);
    }
    // There are two vCards, of versions 3.0 and 4.0, one with an organisation and one with a typed
    // phone number.
    const QString vcf = Source(QStringLiteral("team.vcf"),
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nORG:Engines\r\nEND:VCARD\r\n"
                               "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Grace Hopper\r\nTEL;TYPE=work:+1 555 0100\r\nEND:VCARD\r\n");
    const QString pdf = dir.filePath(QStringLiteral("qr.pdf"));
    const batchtest::ProcessResult run = Merge(vcf, pdf);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // No picture in the file: the codes are filled paths.
    const QString images = Tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // pdfimages -list prints two heading lines, so exactly two lines means no image rows at all.
    EXPECT_EQ(images.trimmed().split(QLatin1Char('\n')).size(), 2) << images.toStdString();   // the heading only
    // The printed codes scan back to each record's contact.
    const QString prefix = dir.filePath(QStringLiteral("qrpage"));
    // The first page is rasterised at 200 dpi in grey to a single PNG named from the prefix.
    // zbarimg then prints the raw payload of each code it finds.
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    const QString scanned = Tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                            prefix + QStringLiteral(".png")});
    EXPECT_TRUE(scanned.contains(QStringLiteral("FN:Ada Lovelace\r\nORG:Engines\r\n"))) << scanned.toStdString();
    // The source's "TYPE=work" comes back as "TYPE=WORK,VOICE", so the code is built from the
    // record's fields, not copied from the source text.
    EXPECT_TRUE(scanned.contains(QStringLiteral("FN:Grace Hopper\r\nTEL;TYPE=WORK,VOICE:+1 555 0100\r\n")))
        << scanned.toStdString();
}

// The codes of a PDF's first page, scanned, as one text.
QString ScannedCodes(const QString& pdf, const QString& prefix)
{
    // -singlefile writes only the first page, as prefix.png.
    Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return Tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + QStringLiteral(".png")});
}

// The base SetUp registers classes and sets the document path. This one then overwrites the
// document with <Name> and <Phone1> labels and a QR code.
class BatchMergeQrTest : public BatchMergeTest {
protected:
    void SetUp() override
    {
        BatchMergeTest::SetUp();
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        AddLabel(panel, QStringLiteral("<Name>"), 10);
        AddLabel(panel, QStringLiteral("<Phone1>"), 50);
        auto* code = new TGQRCode(panel.ObjectOwner());
        code->Loaded();
        panel.PlaceObject(code, TRect{220, 60, 316, 156});
        batchtest::SaveDocument(panel, document);
    }
};

TEST_F(BatchMergeQrTest, TheCodesOfAMailProgramsExportScanToTheRightPeople)
{
    // The headings hold a title, first and last names, a suffix, a company, a job title, three
    // phones and an e-mail.
    const QString csv = Source(QStringLiteral("outlook.csv"),
                               "Title,First Name,Last Name,Suffix,Company,Job Title,Business Phone,Home Phone,"
                               "Mobile Phone,E-mail Address\r\n"
                               "Ms.,Margaret,Ellison,MBA,Ellison Partners,Principal,555-0101,555-0102,555-0103,"
                               "m@ellison.example\r\n"
                               "Mr.,Ada,Lovelace,,Engines,Analyst,,555-0202,,ada@engines.example\r\n");
    const QString pdf = dir.filePath(QStringLiteral("outlook.pdf"));
    const batchtest::ProcessResult run = Merge(csv, pdf);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // "Title" is the only column reported as unused, and that report is the whole of the error
    // output.
    EXPECT_EQ(run.stdErr.trimmed(), QStringLiteral("kestrion: %1: columns not used: Title").arg(csv)) << run.stdErr.toStdString();
    const QString scanned = ScannedCodes(pdf, dir.filePath(QStringLiteral("outlook")));
    // The honorific joins nothing; the suffix keeps N's parts empty; one number per field.
    EXPECT_TRUE(scanned.contains(QStringLiteral("N:;;;;\r\nFN:Margaret Ellison\\, MBA\r\nORG:Ellison Partners\r\n"
                                                "TITLE:Principal\r\nTEL;TYPE=WORK,VOICE:555-0101\r\n"
                                                "TEL;TYPE=CELL:555-0103\r\nEMAIL;TYPE=INTERNET:m@ellison.example\r\n")))
        << scanned.toStdString();
    EXPECT_TRUE(scanned.contains(QStringLiteral("N:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nORG:Engines\r\nTITLE:Analyst\r\n"
                                                "TEL;TYPE=WORK,VOICE:555-0202\r\nEMAIL;TYPE=INTERNET:ada@engines.example\r\n")))
        << scanned.toStdString();
    const QString text = PageText(pdf, 1);
    EXPECT_FALSE(text.contains(QStringLiteral("Mr.")));
    // The phone label shows a single number, not a list joined by commas.
    EXPECT_FALSE(text.contains(QStringLiteral("555-0101, ")));
}

TEST_F(BatchMergeQrTest, ARecordTooLongForItsCodeIsLeftOutAndNamed)
{
    const QByteArray longNote = QByteArray(2400, 'x');
    // The records on their lines are: heading 1, Ada 2, the blank "," record 3, Long Person with
    // 2400 characters 4, Grace 5.
    const QString csv = Source(QStringLiteral("long.csv"), "Name,Address\r\nAda,1 Sq\r\n,\r\nLong Person," + longNote
                                                               + "\r\nGrace,2 Sq\r\n");
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    const batchtest::ProcessResult run = Merge(csv, pdf);
    // Exit code 1 marks the dropped record. Ada and Grace are still printed, and the blank record
    // is only counted as skipped.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral(
        "long.csv: line 4: Long Person: the contact is too long for the QR code at level M (record left out)")))
        << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("long.csv: blank records skipped: 1"))) << run.stdErr.toStdString();
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Ada")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grace")));
    EXPECT_FALSE(text.contains(QStringLiteral("Long Person")));
    EXPECT_FALSE(text.contains(QStringLiteral("Too long")));
}

TEST_F(BatchMergeTest, MapChoosesAColumnPerField)
{
    const QString pdf = dir.filePath(QStringLiteral("mapped.pdf"));
    const QString csv = Source(QStringLiteral("mapped.csv"), "Who,Firm,Colour\r\nAda,Engines,red\r\n");
    // Each --map takes Field=Column. "company=colour" shows that field and column are matched
    // regardless of case, so Company takes the Colour column.
    const batchtest::ProcessResult run = Merge(csv, pdf, {QStringLiteral("--map"), QStringLiteral("Name=Who"),
                                                           QStringLiteral("--map"), QStringLiteral("company=colour")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // Firm is mapped to nothing and so is reported as unused.
    EXPECT_EQ(run.stdErr.trimmed(), QStringLiteral("kestrion: %1: columns not used: Firm").arg(csv));
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Ada")));
    EXPECT_TRUE(text.contains(QStringLiteral("red")));
    // A file without column names: its columns are numbered.
    const QString bare = Source(QStringLiteral("bare.csv"), "Ada Lovelace,Engines\r\nGrace Hopper,Navy\r\n");
    const batchtest::ProcessResult numbered =
        Merge(bare, pdf, {QStringLiteral("--map"), QStringLiteral("Name=Column 1"), QStringLiteral("--map"), QStringLiteral("Company=")});
    ASSERT_EQ(numbered.exitCode, 0) << numbered.stdErr.toStdString();
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Ada Lovelace")));
    EXPECT_FALSE(PageText(pdf, 1).contains(QStringLiteral("Engines")));
}

} // namespace
