// The 26 predefined layouts of commercial card stocks, in table order and in display order.
#pragma once
#include "printing/CardLayout.h"
#include <QString>
#include <QStringList>

namespace PredefinedLayouts {

constexpr int Count = 26;

// Geometry of one predefined layout; `Across` is always 2.
struct Entry {
    const char* Name;
    int TableIndex;   // the value stored in `PredefLayout`
    float Height;
    float Width;
    int Down;
    float TopMargin;
    float LeftMargin;
    float HPitch;
    float VPitch;
    int Papersize;
};

// The entry at a display row (0 .. Count - 1) of the drop-down list.
const Entry& AtDisplayRow(int row);

// Names in table order and in display order.
QStringList TableNames();
QStringList DisplayNames();

// The display row showing table entry `index`; row 1 when there is none.
int LayoutToDisplay(int index);
// The table index of display row `row`; 0 when there is none.
int DisplayToLayout(int row);

// Sets the geometry and paper of `layout` from table entry `index`; false (nothing changed) when
// `index` is outside 0 .. Count - 1. `PredefLayout` itself is left as it is.
bool Apply(TCardLayout& layout, int index);

} // namespace PredefinedLayouts
