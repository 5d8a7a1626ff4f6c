// The card layout record: one sheet of card stock, the predefined layouts and the record's ini form.
#pragma once
#include <QSize>
#include <QSizeF>
#include <QString>

class Profile;

// Paper size codes of the record.
constexpr int PaperLetter = 1;
constexpr int PaperA4 = 9;

// Grid limits of the layout dialog (and of what is read back from files).
constexpr int MaxAcross = 10;
constexpr int MaxDown = 30;

// Millimetres per inch and its inverse as the layout dialog uses them.
constexpr double MillimetresPerInch = 25.4;
constexpr double InchesPerMillimetre = 0.039370078740157480314;

// One sheet layout; all lengths in inches.
struct TCardLayout {
    float Height = 2.0f;
    float Width = 3.5f;
    int Across = 2;
    int Down = 5;
    float TopMargin = 0.5f;
    float LeftMargin = 0.75f;
    float HPitch = 3.5f;
    float VPitch = 2.0f;
    int PredefLayout = 0;     // table index of the predefined layout last chosen
    int Papersize = PaperLetter;
    bool UseMM = false;       // the layout dialog shows millimetres
    bool UsePortrait = false; // the card is rotated a quarter turn

    bool operator==(const TCardLayout&) const = default;
};

// Paper size in inches for a paper code: letter for 1, A4 for anything else.
QSizeF PaperSizeInches(int papersize);
float PaperWidthInches(int papersize);
float PaperHeightInches(int papersize);

// Size in screen pixels of the card panel at zoom 1: a rotated card exchanges width and height.
QSize CardPanelSize(const TCardLayout& layout, bool rotated, int pixelsPerInch);

// Lengths in the ini files are thousandths of an inch.
int InchesToThousandths(float inches);
float ThousandthsToInches(int thousandths);

// Fixed-point text of `value` with `digits` decimals, fewer when the number would exceed seven
// significant digits (how lengths are shown in messages and rounded by the layout dialog).
QString FormatFixed(double value, int digits);

// Reads the layout keys of `section`; missing keys keep the documented defaults. `portraitKey` is
// "Portrait" in the preferences and "UsePortrait" in a document's companion file; when missing,
// `UsePortrait` becomes `portraitDefault`. Grid counts are kept within 1..MaxAcross and 1..MaxDown.
TCardLayout ReadCardLayout(const Profile& profile, const QString& section, const QString& portraitKey,
                           bool portraitDefault);

// Writes the layout keys into `section` in the stored order.
void WriteCardLayout(Profile& profile, const QString& section, const QString& portraitKey,
                     const TCardLayout& layout);
