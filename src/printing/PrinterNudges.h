// The four printer nudges in 1/32 inch that printing adds to the layout, and their preference keys.
#pragma once
#include <QString>

class Profile;

struct PrinterNudges {
    static constexpr double Step = 0.03125;   // inches per nudge unit
    static constexpr int Min = -8;            // the fine-tuning dialog's range
    static constexpr int Max = 8;

    int TopMarginNudge = 0;      // added to `TopMargin`
    int LeftMarginNudge = 0;     // added to `LeftMargin`
    int VerticalSpacing = 0;     // added to `VPitch`
    int HorizontalSpacing = 0;   // added to `HPitch`

    bool operator==(const PrinterNudges&) const = default;

    static double Inches(int nudge) { return nudge * Step; }

    // Section "Printer" of the preferences; missing keys read as 0.
    static PrinterNudges Read(const Profile& profile);
    // Writes "TopMarginNudge", "LeftMarginNudge", "VerticalSpacing", "HorizontalSpacing" in that order.
    void Write(Profile& profile) const;
};
