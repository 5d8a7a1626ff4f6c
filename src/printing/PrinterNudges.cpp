// The four printer nudges and their keys in the "Printer" section of the preferences.
#include "printing/PrinterNudges.h"
#include "platform/Profile.h"

namespace {
// These section and key strings are the names the nudges are stored under. Renaming one makes
// saved values read back as 0.
const QString kSection = QStringLiteral("Printer");
const QString kTop = QStringLiteral("TopMarginNudge");
const QString kLeft = QStringLiteral("LeftMarginNudge");
const QString kVertical = QStringLiteral("VerticalSpacing");
const QString kHorizontal = QStringLiteral("HorizontalSpacing");
} // namespace

PrinterNudges PrinterNudges::Read(const Profile& profile)
{
    // Each of the four fields is read on its own with a default of 0, so a profile holding only
    // some keys still gives a complete set with zeros for the rest.
    PrinterNudges n;
    n.TopMarginNudge = profile.ReadInteger(kSection, kTop, 0);
    n.LeftMarginNudge = profile.ReadInteger(kSection, kLeft, 0);
    n.VerticalSpacing = profile.ReadInteger(kSection, kVertical, 0);
    n.HorizontalSpacing = profile.ReadInteger(kSection, kHorizontal, 0);
    return n;
}

void PrinterNudges::Write(Profile& profile) const
{
    // All four writes sit between BeginUpdate and EndUpdate; a key added later belongs inside the
    // same pair.
    profile.BeginUpdate();
    profile.WriteInteger(kSection, kTop, TopMarginNudge);
    profile.WriteInteger(kSection, kLeft, LeftMarginNudge);
    profile.WriteInteger(kSection, kVertical, VerticalSpacing);
    profile.WriteInteger(kSection, kHorizontal, HorizontalSpacing);
    profile.EndUpdate();
}
