// Screen facts: logical pixels per inch, colour depth and the millisecond tick, all overridable for tests.
#pragma once
#include <QtGlobal>
#include <functional>

namespace Screen {

// Logical pixels per inch of the screen. Taken from KESTRION_PPI when set, else from the primary
// screen (96 without one), unless a test has overridden it.
int PixelsPerInch();
void SetPixelsPerInch(int ppi);   // 0 restores the automatic value

// Colour depth in bits per pixel of the primary screen (24 without one).
int ColorDepth();
void SetColorDepth(int bits);     // 0 restores the automatic value

// Millisecond tick; a monotonic clock unless a test installs its own source.
quint32 TickCount();
void SetTickSource(std::function<quint32()> source);   // empty restores the clock

// Screen size in pixels (primary screen's available geometry; 1024 x 768 without one).
int Width();
int Height();

} // namespace Screen
