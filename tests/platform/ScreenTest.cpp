// Screen facts: the overridable pixels per inch, colour depth and millisecond tick.
#include "platform/Screen.h"
#include <gtest/gtest.h>

TEST(Screen, PixelsPerInchOverride)
{
    EXPECT_EQ(Screen::PixelsPerInch(), 96);   // the test run's KESTRION_PPI
    Screen::SetPixelsPerInch(120);
    EXPECT_EQ(Screen::PixelsPerInch(), 120);
    Screen::SetPixelsPerInch(0);
    EXPECT_EQ(Screen::PixelsPerInch(), 96);
}

TEST(Screen, ColorDepthOverride)
{
    Screen::SetColorDepth(8);
    EXPECT_EQ(Screen::ColorDepth(), 8);
    Screen::SetColorDepth(0);
    EXPECT_GE(Screen::ColorDepth(), 8);
}

TEST(Screen, TickSourceCanBeInstalledAndRemoved)
{
    quint32 now = 1000;
    Screen::SetTickSource([&now] { return now; });
    EXPECT_EQ(Screen::TickCount(), 1000u);
    now = 1500;
    EXPECT_EQ(Screen::TickCount(), 1500u);
    Screen::SetTickSource({});
    const quint32 first = Screen::TickCount();
    EXPECT_GE(Screen::TickCount(), first);   // the real clock is monotonic
}

TEST(Screen, SizeIsPositive)
{
    EXPECT_GT(Screen::Width(), 0);
    EXPECT_GT(Screen::Height(), 0);
}
