// The configuration report's pieces: the Linux files it reads, number and colour formats, printer sections.
#include "printing/ConfigurationReport.h"
#include <QLocale>
#include <gtest/gtest.h>

using namespace ConfigurationReport;

TEST(ConfigurationReport, ReadsMemInfoInBytes)
{
    const auto mem = ParseMemInfo("MemTotal:       24576000 kB\nMemAvailable:   12000 kB\nHugePages_Total:       0\n"
                                  "garbage line\nSwapFree: x kB\n");
    EXPECT_EQ(mem.value(QStringLiteral("MemTotal")), 24576000LL * 1024);
    EXPECT_EQ(mem.value(QStringLiteral("MemAvailable")), 12000LL * 1024);
    EXPECT_EQ(mem.value(QStringLiteral("HugePages_Total")), 0);
    EXPECT_FALSE(mem.contains(QStringLiteral("SwapFree")));
}

TEST(ConfigurationReport, ReadsTheDistributionAndProcessor)
{
    EXPECT_EQ(ParseOsRelease("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(ParseOsRelease("NAME=Alpine\nVERSION='3.19'\n"), QStringLiteral("Alpine 3.19"));
    EXPECT_EQ(ParseOsRelease(""), QString());
    EXPECT_EQ(ParseCpuModel("processor\t: 0\nmodel name\t: AMD EPYC  7B13\nprocessor\t: 1\nmodel name\t: other\n"),
              QStringLiteral("AMD EPYC 7B13"));
    EXPECT_EQ(ParseCpuModel("Hardware\t: BCM2835\n"), QStringLiteral("BCM2835"));
}

TEST(ConfigurationReport, ColoursFontsAndNumbers)
{
    const struct {
        int depth;
        qint64 colours;
    } depths[] = {{1, 2}, {4, 16}, {8, 256}, {15, 32768}, {16, 65536}, {24, 16777216}, {32, 16777216}, {30, 30}};
    for (const auto& d : depths)
        EXPECT_EQ(ColoursForDepth(d.depth), d.colours) << d.depth;
    EXPECT_EQ(FontLine(96), QStringLiteral("Small Fonts in use"));
    EXPECT_EQ(FontLine(120), QStringLiteral("Large Fonts in use"));
    EXPECT_EQ(FontLine(144), QStringLiteral("Custom font size in use"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Grouped(16777216), QStringLiteral("16,777,216"));
    QLocale::setDefault(QLocale::system());
}

TEST(ConfigurationReport, PrintQueuesAndTheDefault)
{
    const Printers::PrinterList printers{{QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Office")};
    EXPECT_EQ(PrinterLines(printers, {{QStringLiteral("Office"), QStringLiteral("Generic PDF")}}),
              QStringList({"", "[Print Queues]", "Office=Generic PDF", "Lab=", "", "[Default Queue]", "Default=Office"}));
    EXPECT_EQ(PrinterLines({}), QStringList({"", "[Print Queues]", "", "[Default Queue]", "Default="}));
}
