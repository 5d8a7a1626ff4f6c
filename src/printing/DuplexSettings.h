// Two-sided printing settings: how the printer turns the sheet, which sides a run prints, and the back offset per printer.
#pragma once
#include <QPointF>
#include <QString>

class Profile;

// How the sheet is turned between its front and its back.
enum class DuplexFlip {
    LongEdge,    // the printer turns the sheet over its long edge (the usual duplex setting)
    ShortEdge,   // over its short edge
    Manual       // the user reinserts the printed stack, turned over its long edge, top edge first
};

// Which pages a run of a two-sided job produces.
enum class SheetSides {
    Both,         // every front sheet followed by its back sheet
    FrontsOnly,   // the first run of a manual job
    BacksOnly     // the second run, after the sheets were reinserted
};

// Correction of a duplexer's misregistration, in 1/32 inch like the printer nudges: moves every card on
// the back sheet. Measured on the back of the sheet held upright as a portrait page: Horizontal to the
// right, Vertical down.
struct BackOffset {
    static constexpr double Step = 0.03125;   // inches per unit
    static constexpr int Min = -32;           // an inch either way is more than any duplexer needs
    static constexpr int Max = 32;

    int Horizontal = 0;
    int Vertical = 0;

    bool operator==(const BackOffset&) const = default;

    // The offset in inches on a page as printed. A landscape page lies on the portrait sheet turned a quarter
    // clockwise (its left edge along the sheet's top, its bottom along the sheet's left edge), the frame the
    // layout's turned positions assume.
    QPointF OnPage(bool landscape) const;

    // Section "Back Offset" of the preferences, two keys per printer; missing keys read as 0.
    static BackOffset Read(const Profile& profile, const QString& printer);
    void Write(Profile& profile, const QString& printer) const;
    // The key of one value for a printer: the name with every character that could end a key or start a
    // section percent-encoded ("HP LaserJet [2]" -> "HP%20LaserJet%20%5B2%5D.Horizontal"); printing without
    // a printer (a PDF file) uses the bare "Horizontal" and "Vertical". Names compare without case, as
    // print queue names do.
    static QString Key(const QString& printer, const QString& value);
};
