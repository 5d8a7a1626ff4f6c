// Command line: the designer, the batch modes and the errors for bad arguments.
#include "app/CommandLine.h"
#include <gtest/gtest.h>

namespace {

QStringList Split(const char* line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Each row gives an argument line and the fields ParseCommandLine must fill from it, so the rows
// also fix the defaults when an option is absent: empty home and output, one sheet, and outline
// and border false.
TEST(CommandLine, GoodArguments)
{
    using M = CommandLine::Mode;
    const struct {
        const char* args;
        M mode;
        const char* home;
        const char* document;
        const char* output;
        int sheets;
        bool outline;
        bool border;
    } cases[] = {
        {"", M::Designer, "", "", "", 1, false, false},
        {"card.QLF", M::Designer, "", "card.QLF", "", 1, false, false},
        {"--home /tmp/h card.qlf", M::Designer, "/tmp/h", "card.qlf", "", 1, false, false},
        {"--print-pdf out.pdf --sheets 3 --outline c.QLF", M::PrintPdf, "", "c.QLF", "out.pdf", 3, true, false},
        {"--home H --export a.png --border c.QLF", M::Export, "H", "c.QLF", "a.png", 1, false, true},
        {"--resave in.QLF out.QLF", M::Resave, "", "in.QLF", "out.QLF", 1, false, false},
        {"--demo shot.png", M::Demo, "", "", "shot.png", 1, false, false},
    };
    // Every expectation streams c.args, so a failure names the row that caused it.
    for (const auto& c : cases) {
        const CommandLine cl = ParseCommandLine(Split(c.args));
        // An empty error is how a parse reports success; the message is printed only to explain a
        // failure.
        EXPECT_TRUE(cl.error.isEmpty()) << c.args << ": " << cl.error.toStdString();
        EXPECT_EQ(cl.mode, c.mode) << c.args;
        EXPECT_EQ(cl.home, QLatin1String(c.home)) << c.args;
        EXPECT_EQ(cl.document, QLatin1String(c.document)) << c.args;
        EXPECT_EQ(cl.output, QLatin1String(c.output)) << c.args;
        EXPECT_EQ(cl.sheets, c.sheets) << c.args;
        EXPECT_EQ(cl.outline, c.outline) << c.args;
        EXPECT_EQ(cl.border, c.border) << c.args;
    }
}

// --merge is accepted only with --print-pdf, and --copies and --map are accepted only with
// --merge.
TEST(CommandLine, MergeTakesASourceAndCopies)
{
    // --map appears twice, and the second value has nothing after its "=", which still counts as a
    // valid mapping.
    const CommandLine cl =
        ParseCommandLine(Split("--home H --merge team.vcf --print-pdf o.pdf --copies 3 --map Name=Who --map Fax= c.QLF"));
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    // The maps are kept verbatim and in the order given, not split into name and value.
    EXPECT_EQ(cl.maps, QStringList({"Name=Who", "Fax="}));
    EXPECT_EQ(cl.mode, CommandLine::Mode::PrintPdf);
    EXPECT_EQ(cl.merge, QStringLiteral("team.vcf"));
    EXPECT_EQ(cl.copies, 3);
    EXPECT_EQ(cl.document, QStringLiteral("c.QLF"));
}

// When no --side or --duplex is given, the result is Front and None; --side is only accepted with
// --export and --duplex only with --print-pdf, with or without a merge source.
TEST(CommandLine, SideForExportAndDuplexForPrinting)
{
    using S = CommandLine::Side;
    using D = CommandLine::Duplex;
    const struct {
        const char* args;
        S side;
        D duplex;
    } cases[] = {
        {"--export a.png c.QLF", S::Front, D::None},
        {"--export a.png --side front c.QLF", S::Front, D::None},
        {"--export a.svg --side back c.QLF", S::Back, D::None},
        {"--print-pdf o.pdf c.QLF", S::Front, D::None},
        {"--print-pdf o.pdf --duplex long c.QLF", S::Front, D::LongEdge},
        {"--merge t.csv --print-pdf o.pdf --duplex short c.QLF", S::Front, D::ShortEdge},
    };
    for (const auto& c : cases) {
        const CommandLine cl = ParseCommandLine(Split(c.args));
        EXPECT_TRUE(cl.error.isEmpty()) << c.args << ": " << cl.error.toStdString();
        EXPECT_EQ(cl.side, c.side) << c.args;
        EXPECT_EQ(cl.duplex, c.duplex) << c.args;
        EXPECT_EQ(cl.document, QStringLiteral("c.QLF")) << c.args;
    }
    // An unknown duplex word is not just rejected: it gives this exact message.
    EXPECT_EQ(ParseCommandLine(Split("--print-pdf o.pdf --duplex sideways c.QLF")).error,
              QStringLiteral("--duplex needs long or short"));
}

// Each line must fail, and the trailing comments name the rule it breaks. "--duplex Long" shows
// that option values are case-sensitive, and "a.QLF b.QLF" shows that only one document is
// accepted.
TEST(CommandLine, BadArgumentsGiveOneMessage)
{
    const char* cases[] = {
        "--home",                                  // value missing
        "--print-pdf out.pdf",                     // no document
        "--print-pdf out.pdf --sheets 0 c.QLF",    // sheets out of range
        "--print-pdf out.pdf --sheets x c.QLF",
        "--export a.png --resave b c",             // two modes
        "--resave only.QLF",
        "--sheets 2 c.QLF",                        // option of another mode
        "--border c.QLF",
        "--frobnicate",
        "a.QLF b.QLF",
        "--merge team.csv c.QLF",                  // merge belongs to --print-pdf
        "--merge team.csv --print-pdf o.pdf --copies 0 c.QLF",
        "--merge team.csv --print-pdf o.pdf --copies 1000 c.QLF",
        "--print-pdf o.pdf --copies 2 c.QLF",      // copies without a source
        "--merge team.csv --print-pdf o.pdf --sheets 2 c.QLF",
        "--merge team.csv --print-pdf o.pdf --map Name c.QLF",   // no "="
        "--print-pdf o.pdf --map Name=Who c.QLF",                 // --map without a source
        "--export a.png --side inside c.QLF",      // no such side
        "--export a.png --side c.QLF",
        "--print-pdf o.pdf --side back c.QLF",     // --side belongs to --export
        "--print-pdf o.pdf --duplex both c.QLF",   // no such flip
        "--print-pdf o.pdf --duplex Long c.QLF",
        "--export a.png --duplex long c.QLF",      // --duplex belongs to --print-pdf
        "--resave a.QLF b.QLF --side back",
    };
    // Only two things are checked: that an error exists and that it is a single line. The wording
    // of a message can change without breaking this test.
    for (const char* c : cases) {
        const CommandLine cl = ParseCommandLine(Split(c));
        EXPECT_FALSE(cl.error.isEmpty()) << c;
        EXPECT_FALSE(cl.error.contains(QLatin1Char('\n'))) << c;
    }
}
