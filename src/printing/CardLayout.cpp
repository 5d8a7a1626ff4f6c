// The card layout record: paper sizes, stored units and reading and writing the record's ini keys.
#include "printing/CardLayout.h"
#include "platform/Profile.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// The key names of a layout section, shared by ReadCardLayout and WriteCardLayout so that the two
// functions always use the same names. The portrait key is not among them because each caller
// passes its own.
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kTopMargin = QStringLiteral("TopMargin");
const QString kLeftMargin = QStringLiteral("LeftMargin");
const QString kHPitch = QStringLiteral("HPitch");
const QString kVPitch = QStringLiteral("VPitch");
const QString kPredefLayout = QStringLiteral("PredefLayout");
const QString kPapersize = QStringLiteral("Papersize");
const QString kAcross = QStringLiteral("Across");
const QString kDown = QStringLiteral("Down");
const QString kUseMM = QStringLiteral("UseMM");

// The default goes through InchesToThousandths first, so a missing key gives the same value as a
// stored one. For example, a default of 0.75 becomes 750, which reads back as 0.75.
float ReadLength(const Profile& profile, const QString& section, const QString& key, float defaultInches)
{
    return ThousandthsToInches(profile.ReadInteger(section, key, InchesToThousandths(defaultInches)));
}
} // namespace

// Only PaperLetter gives 8.5 x 11 inches. PaperA4 and any unknown code give 8.268 x 11.69 inches.
float PaperWidthInches(int papersize) { return papersize == PaperLetter ? 8.5f : 8.268f; }

float PaperHeightInches(int papersize) { return papersize == PaperLetter ? 11.0f : 11.69f; }

QSizeF PaperSizeInches(int papersize)
{
    return QSizeF(PaperWidthInches(papersize), PaperHeightInches(papersize));
}

QSize CardPanelSize(const TCardLayout& layout, bool rotated, int pixelsPerInch)
{
    // Each length is rounded to the nearest pixel on its own. At 96 ppi the default card gives 3.5
    // -> 336 and 2.0 -> 192, so the result is 336 x 192, or 192 x 336 when rotated.
    const auto pixels = [pixelsPerInch](float inches) {
        return int(std::nearbyint(double(pixelsPerInch) * double(inches)));
    };
    return rotated ? QSize(pixels(layout.Height), pixels(layout.Width)) : QSize(pixels(layout.Width), pixels(layout.Height));
}

int InchesToThousandths(float inches)
{
    // A float times 1000 is exact in double; nearbyint rounds ties to even.
    const double scaled = std::nearbyint(double(inches) * 1000.0);
    // The value is clamped before it is converted to int, because converting an out-of-range
    // double to int is undefined. For example, 1e10 inches gives 1e13, which is stored as INT_MAX.
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

// The product is formed in double and then narrowed to float, so 750 gives 0.75f.
float ThousandthsToInches(int thousandths) { return float(thousandths * 0.001); }

QString FormatFixed(double value, int digits)
{
    constexpr int kPrecision = 7;
    if (!std::isfinite(value))
        return QString::number(value);
    const double magnitude = std::fabs(value);
    // Counts the digits before the point, with at least 1 for magnitudes below 1. For 123.456 with
    // 6 digits: log10 is about 2.09, so there are 3 integer digits. That leaves 7 - 3 = 4
    // decimals, which is within 0..6, giving "123.4560".
    const int integerDigits = magnitude < 1.0 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    return QString::number(value, 'f', std::clamp(kPrecision - integerDigits, 0, digits));
}

TCardLayout ReadCardLayout(const Profile& profile, const QString& section, const QString& portraitKey,
                           bool portraitDefault)
{
    // A default-constructed record supplies every fallback, so the struct's initialisers are the
    // only place the defaults are kept.
    const TCardLayout d;
    TCardLayout l;
    l.Height = ReadLength(profile, section, kHeight, d.Height);
    l.Width = ReadLength(profile, section, kWidth, d.Width);
    // Only the grid counts are clamped. A stored 0 reads as 1 and a stored 50 reads as MaxAcross.
    // Lengths, the paper code and the predefined index are taken as stored.
    l.Across = std::clamp(profile.ReadInteger(section, kAcross, d.Across), 1, MaxAcross);
    l.Down = std::clamp(profile.ReadInteger(section, kDown, d.Down), 1, MaxDown);
    l.TopMargin = ReadLength(profile, section, kTopMargin, d.TopMargin);
    l.LeftMargin = ReadLength(profile, section, kLeftMargin, d.LeftMargin);
    l.HPitch = ReadLength(profile, section, kHPitch, d.HPitch);
    l.VPitch = ReadLength(profile, section, kVPitch, d.VPitch);
    l.PredefLayout = profile.ReadInteger(section, kPredefLayout, d.PredefLayout);
    l.Papersize = profile.ReadInteger(section, kPapersize, d.Papersize);
    l.UseMM = profile.ReadBool(section, kUseMM, d.UseMM);
    l.UsePortrait = profile.ReadBool(section, portraitKey, portraitDefault);
    return l;
}

void WriteCardLayout(Profile& profile, const QString& section, const QString& portraitKey,
                     const TCardLayout& layout)
{
    // All twelve writes sit between BeginUpdate and EndUpdate, so any key added to the record must
    // be written inside this pair.
    profile.BeginUpdate();
    // Lengths are written as whole thousandths, so 3.5 inches is stored as 3500 and 0.0004 inches
    // is stored as 0.
    profile.WriteInteger(section, kHeight, InchesToThousandths(layout.Height));
    profile.WriteInteger(section, kWidth, InchesToThousandths(layout.Width));
    profile.WriteInteger(section, kTopMargin, InchesToThousandths(layout.TopMargin));
    profile.WriteInteger(section, kLeftMargin, InchesToThousandths(layout.LeftMargin));
    profile.WriteInteger(section, kHPitch, InchesToThousandths(layout.HPitch));
    profile.WriteInteger(section, kVPitch, InchesToThousandths(layout.VPitch));
    profile.WriteInteger(section, kPredefLayout, layout.PredefLayout);
    profile.WriteInteger(section, kPapersize, layout.Papersize);
    profile.WriteInteger(section, kAcross, layout.Across);
    profile.WriteInteger(section, kDown, layout.Down);
    profile.WriteBool(section, kUseMM, layout.UseMM);
    profile.WriteBool(section, portraitKey, layout.UsePortrait);
    profile.EndUpdate();
}
