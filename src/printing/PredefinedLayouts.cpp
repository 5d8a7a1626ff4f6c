// The 26 predefined layouts of commercial card stocks and the look-ups between their two orders.
#include "printing/PredefinedLayouts.h"
#include <array>

namespace PredefinedLayouts {
namespace {

// In display order: name, table index, height, width, down, top margin, left margin, horizontal
// pitch, vertical pitch, paper.
const std::array<Entry, Count> kEntries = {{
    {"Avery Business Card 3612 (Letter Size Paper)", 15, 2.0f, 3.5f, 4, 0.75f, 0.55f, 4.0f, 2.496f, PaperLetter},
    {"Avery Business Card 5371 (Letter Size Paper)", 0, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 5372 (Letter Size Paper)", 1, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 5376 (Letter Size Paper)", 2, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 5377 (Letter Size Paper)", 3, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 5881 Color Laser (Letter Size Paper)", 21, 2.0f, 3.5f, 4, 0.75f, 0.55f, 4.0f, 2.496f, PaperLetter},
    {"Avery Business Card 5911 (Letter Size Paper)", 4, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8371 Ink Jet (Letter Size Paper)", 5, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8372 Ink Jet (Letter Size Paper)", 6, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8373 Glossy Photo Quality (Letter Size Paper)", 14, 2.0f, 3.5f, 4, 0.75f, 0.55f, 4.0f, 2.496f, PaperLetter},
    {"Avery Business Card 8376 Ink Jet (Letter Size Paper)", 7, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8377 Ink Jet (Letter Size Paper)", 8, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8471 Ink Jet (Letter Size Paper)", 22, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8571 Ink Jet (Letter Size Paper)", 23, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8476 Ink Jet (Letter Size Paper)", 24, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card 8871 Clean Edge Ink Jet (Letter Size Paper)", 25, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"Avery Business Card L7413 (A4 Size Paper)", 9, 2.0f, 3.543f, 5, 0.846f, 0.591f, 3.543f, 2.0f, PaperA4},
    {"Avery Business Card L7414 (A4 Size Paper)", 10, 2.047f, 3.543f, 5, 0.728f, 0.591f, 3.543f, 2.047f, PaperA4},
    {"Avery Business Card L7415 (A4 Size Paper)", 11, 2.047f, 3.543f, 5, 0.728f, 0.591f, 3.543f, 2.047f, PaperA4},
    {"Avery Business Card L7417 (A4 Size Paper)", 12, 2.126f, 3.543f, 5, 0.531f, 0.591f, 3.543f, 2.126f, PaperA4},
    {"Avery Business Card L7419 (A4)", 13, 2.126f, 3.543f, 5, 0.531f, 0.591f, 3.543f, 2.126f, PaperA4},
    {"MAACO ML-8550 (Letter Size Paper)", 16, 2.0f, 3.5f, 5, 0.5f, 0.75f, 3.5f, 2.0f, PaperLetter},
    {"APLI 1612 (A4 Size Paper)", 17, 2.0f, 3.54f, 5, 0.85f, 0.59f, 3.54f, 2.0f, PaperA4},
    {"APLI 1620 (A4 Size Paper)", 18, 2.01f, 3.5f, 5, 0.85f, 0.63f, 3.5f, 2.01f, PaperA4},
    {"Formtec LS-3510 (A4 Size Paper)", 19, 1.77f, 3.48f, 5, 0.83f, 0.49f, 3.88f, 2.04f, PaperA4},
    {"Herma 8840 (A4 Size Paper)", 20, 2.0f, 3.3f, 5, 0.85f, 0.73f, 3.5f, 2.0f, PaperA4},
}};

// Holds 26 fixed entries in drop-down display order, each carrying the table index under which a
// layout stores it. The two orders differ, so look-ups translate between them. DisplayToLayout
// reads an entry's table index directly, while LayoutToDisplay searches for it. TableNames and
// Apply reach entries by table index through LayoutToDisplay. ValidIndex bounds both display rows
// and table indices to 0 .. Count - 1, since both orders cover the same range.
bool ValidIndex(int i) { return i >= 0 && i < Count; }

} // namespace

// at() throws std::out_of_range for a row outside 0 .. 25, unlike the look-ups below, which fall
// back to a default.
const Entry& AtDisplayRow(int row) { return kEntries.at(size_t(row)); }

QStringList DisplayNames()
{
    QStringList names;
    for (const Entry& e : kEntries)
        names << QString::fromLatin1(e.Name);
    return names;
}

QStringList TableNames()
{
    QStringList names;
    // Example: table index 0 sits in display row 1, so TableNames()[0] is the second display name.
    for (int index = 0; index < Count; ++index)
        names << QString::fromLatin1(kEntries[size_t(LayoutToDisplay(index))].Name);
    return names;
}

// Linear search over the 26 entries; example: index 15 gives row 0, and index 26 finds no entry.
int LayoutToDisplay(int index)
{
    for (int row = 0; row < Count; ++row)
        if (kEntries[size_t(row)].TableIndex == index)
            return row;
    // Row 1 holds table index 0, so an unknown index shows the same row as index 0, and
    // DisplayToLayout's fallback also gives 0.
    return 1;
}

// Example: row 0 gives table index 15; row -1 or 26 gives 0.
int DisplayToLayout(int row) { return ValidIndex(row) ? kEntries[size_t(row)].TableIndex : 0; }

bool Apply(TCardLayout& layout, int index)
{
    // Checked first so that LayoutToDisplay's fallback row is never applied for an invalid index.
    if (!ValidIndex(index))
        return false;
    const Entry& e = kEntries[size_t(LayoutToDisplay(index))];
    layout.Height = e.Height;
    layout.Width = e.Width;
    // The entries store no column count; every predefined stock is two cards across.
    layout.Across = 2;
    layout.Down = e.Down;
    layout.TopMargin = e.TopMargin;
    layout.LeftMargin = e.LeftMargin;
    layout.HPitch = e.HPitch;
    layout.VPitch = e.VPitch;
    layout.Papersize = e.Papersize;
    return true;
}

} // namespace PredefinedLayouts
