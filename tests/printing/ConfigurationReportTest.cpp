// The configuration report's pieces: the Linux files it reads, number and colour formats, printer sections.
#include "printing/ConfigurationReport.h"
#include <QLocale>
#include <gtest/gtest.h>

using namespace ConfigurationReport;

// Per the expectations, values followed by "kB" are multiplied by 1024 and unitless ones are kept
// as is. Lines without a colon or with a non-number are skipped.
TEST(ConfigurationReport, ReadsMemInfoInBytes)
{
    const auto mem = ParseMemInfo("MemTotal:       24576000 kB\nMemAvailable:   12000 kB\nHugePages_Total:       0\n"
                                  "garbage line\nSwapFree: x kB\n");
    EXPECT_EQ(mem.value(QStringLiteral("MemTotal")), 24576000LL * 1024);
    EXPECT_EQ(mem.value(QStringLiteral("MemAvailable")), 12000LL * 1024);
    EXPECT_EQ(mem.value(QStringLiteral("HugePages_Total")), 0);
    EXPECT_FALSE(mem.contains(QStringLiteral("SwapFree")));
}

// PRETTY_NAME wins when present; otherwise NAME and VERSION are joined, with double or single
// quotes removed. Empty input gives a null string.
TEST(ConfigurationReport, ReadsTheDistributionAndProcessor)
{
    EXPECT_EQ(ParseOsRelease("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(ParseOsRelease("NAME=Alpine\nVERSION='3.19'\n"), QStringLiteral("Alpine 3.19"));
    EXPECT_EQ(ParseOsRelease(""), QString());
    // Only the first "model name" counts, and runs of spaces inside it collapse to one.
    EXPECT_EQ(ParseCpuModel("processor\t: 0\nmodel name\t: AMD EPYC  7B13\nprocessor\t: 1\nmodel name\t: other\n"),
              QStringLiteral("AMD EPYC 7B13"));
    // Without a "model name" line, the "Hardware" field is used.
    EXPECT_EQ(ParseCpuModel("Hardware\t: BCM2835\n"), QStringLiteral("BCM2835"));
}

// A depth of 1 to 24 gives 2 to the power of depth, and 32 gives the same count as 24.
TEST(ConfigurationReport, ColoursAndNumbers)
{
    const struct {
        int depth;
        qint64 colours;
    } depths[] = {{1, 2}, {4, 16}, {8, 256}, {15, 32768}, {16, 65536}, {24, 16777216}, {32, 16777216}, {30, 30}};
    for (const auto& d : depths)
        EXPECT_EQ(ColoursForDepth(d.depth), d.colours) << d.depth;
    // Grouped follows the default locale, so this test pins US English for "16,777,216" and
    // restores the system locale so later tests are unaffected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Grouped(16777216), QStringLiteral("16,777,216"));
    QLocale::setDefault(QLocale::system());
}

// Every queue is listed in order with its driver name from the map, or an empty value if it has
// none. The default follows in its own section.
TEST(ConfigurationReport, PrintQueuesAndTheDefault)
{
    const Printers::PrinterList printers{{QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Office")};
    EXPECT_EQ(PrinterLines(printers, {{QStringLiteral("Office"), QStringLiteral("Generic PDF")}}),
              QStringList({"", "[Print Queues]", "Office=Generic PDF", "Lab=", "", "[Default Queue]", "Default=Office"}));
    // With no printers, both headers are still emitted and the default is left empty.
    EXPECT_EQ(PrinterLines({}), QStringList({"", "[Print Queues]", "", "[Default Queue]", "Default="}));
}

TEST(ConfigurationReport, ListsTheBackOffsetOfThePrinter)
{
    EXPECT_EQ(ConfigurationReport::BackOffsetLine(BackOffset{3, -2}, QStringLiteral("Office")),
              QStringLiteral("Back Offset: \tHorz:3,Vert:-2   {1/32 in; Office}"));
    // An empty printer name is shown as "no printer" rather than as a blank.
    EXPECT_EQ(ConfigurationReport::BackOffsetLine(BackOffset(), QString()),
              QStringLiteral("Back Offset: \tHorz:0,Vert:0   {1/32 in; no printer}"));
    ConfigurationFacts facts;
    facts.backOffset = BackOffset{1, 2};
    facts.backOffsetPrinter = QStringLiteral("Office");
    // Build places the back offset line directly below the "[Two-Sided Printing]" header.
    const QStringList lines = ConfigurationReport::Build(facts);
    const qsizetype section = lines.indexOf(QStringLiteral("[Two-Sided Printing]"));
    ASSERT_GT(section, 0);
    EXPECT_EQ(lines.value(section + 1), QStringLiteral("Back Offset: \tHorz:1,Vert:2   {1/32 in; Office}"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Nudges:")));   // the preferences' block still ends it
}

// The description is filled in by hand, so every line can be checked exactly, whatever the test
// machine is.
TEST(ConfigurationReport, DescribesTheDisplayFontsAndFoldersOfAGivenSystem)
{
    SystemDescription system;
    system.distribution = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    system.kernel = QStringLiteral("Linux 6.1.0");
    system.machine = QStringLiteral("x86_64");
    system.cpuModel = QStringLiteral("Test CPU");
    system.cores = 1;
    system.displayServer = QStringLiteral("Wayland");
    system.platformPlugin = QStringLiteral("wayland");
    system.desktop = QStringLiteral("GNOME");
    system.screenPixels = QSize(2880, 1800);
    system.devicePixelRatio = 2;
    system.logicalDpi = 96;
    system.fonts = {{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
                    {QStringLiteral("WingDings"), QStringLiteral("D050000L")}};
    system.programFolder = QStringLiteral("/opt/kestrion/bin");
    system.dataFolder = QStringLiteral("/home/ann/.local/share/Kestrion");
    const QStringList lines = EnvironmentLines(system);
    // Returns the text after the first tab of the first line starting with label; the "(missing)"
    // marker lets absent lines be compared like present ones.
    const auto line = [&](const QString& label) {
        for (const QString& l : lines)
            if (l.startsWith(label))
                return l.mid(l.indexOf(QLatin1Char('\t')) + 1);
        return QStringLiteral("(missing)");
    };
    EXPECT_EQ(line(QStringLiteral("System:")), QStringLiteral("Debian GNU/Linux 12 (bookworm) (kernel Linux 6.1.0, x86_64)"));
    // A single core is written in the singular, "1 core".
    EXPECT_EQ(line(QStringLiteral("CPU:")), QStringLiteral("Processor:  x86_64 Test CPU, 1 core"));
    // Only the pixel size at the start is fixed; the rest of the line is not checked.
    EXPECT_TRUE(line(QStringLiteral("Video:")).startsWith(QStringLiteral("2880 x 1800 x ")));
    EXPECT_EQ(line(QStringLiteral("Display:")), QStringLiteral("Wayland (Qt platform wayland);    Desktop: GNOME"));
    EXPECT_EQ(line(QStringLiteral("Scale:")), QStringLiteral("Device pixel ratio: 2;    Logical DPI: 96"));
    EXPECT_EQ(line(QStringLiteral("Fonts:")), QStringLiteral("Arial -> Liberation Sans;    WingDings -> D050000L"));
    EXPECT_EQ(line(QStringLiteral("Program:")), system.programFolder);
    EXPECT_EQ(line(QStringLiteral("Data:")), system.dataFolder);
    // Lines that mean nothing here are left out rather than guessed.
    for (const char* absent : {"Page File:", "Font:"})
        EXPECT_EQ(line(QString::fromLatin1(absent)), QStringLiteral("(missing)")) << absent;
}

// This runs against the real machine: each name from ReportedFontNames must resolve to a non-empty
// installed family. The test therefore depends on the fonts that are installed.
TEST(ConfigurationReport, ThisSystemsFontNamesResolveToInstalledFamilies)
{
    const SystemDescription system = DescribeThisSystem(QStringLiteral("/tmp"));
    ASSERT_EQ(system.fonts.size(), ReportedFontNames().size());
    for (const auto& [name, family] : system.fonts)
        EXPECT_FALSE(family.isEmpty()) << qPrintable(name);
    EXPECT_GT(system.logicalDpi, 0);
}
