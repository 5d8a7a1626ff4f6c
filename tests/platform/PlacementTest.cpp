// Window placement arithmetic (keep on screen, centring, dialog placement) and the save/restore round trip.
#include "platform/Placement.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using Placement::Rect;

namespace {
// A fixed screen size keeps the arithmetic tests independent of the real display.
const QSize Screen1024(1024, 768);
}

TEST(Placement, SectionName)
{
    EXPECT_EQ(Placement::SectionName(QStringLiteral("TMainScreen"), 96), QStringLiteral("TMainScreen_Placement"));
    // 72 and 96 pixels per inch both use the plain section name, while other densities, such as
    // 120, append the number.
    EXPECT_EQ(Placement::SectionName(QStringLiteral("TMainScreen"), 72), QStringLiteral("TMainScreen_Placement"));
    EXPECT_EQ(Placement::SectionName(QStringLiteral("TMainScreen"), 120), QStringLiteral("TMainScreen_Placement120"));
}

TEST(Placement, RestoreKeepsTheRectangleOnScreen)
{
    // Rects are left, top, right, bottom; this 624 by 468 rectangle is the fallback when nothing
    // usable was saved.
    const Rect centred{200, 150, 824, 618};
    const struct {
        const char* what;
        Rect saved;
        bool maximized;
        Placement::Restored expected;
    } cases[] = {
        {"inside stays", {10, 20, 610, 420}, false, {false, {10, 20, 610, 420}}},
        {"maximised stops", {5000, 5000, 6000, 6000}, true, {true, {5000, 5000, 6000, 6000}}},
        {"nothing saved: centred", {0, 0, 0, 0}, false, {false, centred}},
        {"beyond the right edge", {900, 10, 1200, 310}, false, {false, {724, 10, 1024, 310}}},
        {"beyond the bottom edge", {10, 700, 310, 900}, false, {false, {10, 568, 310, 768}}},
        {"negative left ends at 1", {-50, 10, 250, 310}, false, {false, {1, 10, 301, 310}}},
        {"negative top ends at 1", {10, -8, 310, 292}, false, {false, {10, 1, 310, 301}}},
        {"wider than the screen: right first, then left 1", {100, 0, 1300, 300}, false, {false, {1, 0, 1201, 300}}},
        {"Bottom 0 counts as nothing saved", {300, -100, 700, 0}, false, {false, centred}},
    };
    // Oversized rectangles move left first, then the left edge is raised to 1: 100..1300 shifts to
    // -176..1024, then to 1..1201; a maximised window keeps its saved rect with no clamping.
    for (const auto& c : cases) {
        const auto result = Placement::Restore(c.saved, c.maximized, centred, Screen1024);
        EXPECT_EQ(result.maximize, c.expected.maximize) << c.what;
        EXPECT_EQ(result.rect, c.expected.rect) << c.what;
    }
}

TEST(Placement, Centring)
{
    const Rect main{100, 50, 718, 450};   // 618 x 400
    // (1024-618)/2 = 203 and (768-400)/2 = 184; in the next line (1024-1101)/2 = -38.5 truncates
    // to -38.
    EXPECT_EQ(Placement::CentreOnScreen({618, 400}, Screen1024), QPoint(203, 184));
    EXPECT_EQ(Placement::CentreOnScreen({1101, 801}, Screen1024), QPoint(-38, -16));   // truncates toward zero
    // Centring over the 618 by 400 main window: 100+(618-300)/2 = 259 and 50+(400-201)/2 = 149.5,
    // truncated to 149; a maximised main window centres on the screen instead.
    EXPECT_EQ(Placement::CentreOver({300, 201}, main, false, Screen1024), QPoint(259, 149));
    EXPECT_EQ(Placement::CentreOver({701, 401}, main, false, Screen1024), QPoint(59, 50));   // -83 / 2 = -41, -1 / 2 = 0
    EXPECT_EQ(Placement::CentreOver({300, 200}, main, true, Screen1024), QPoint(362, 284));
}

TEST(Placement, DialogPlacement)
{
    const struct {
        const char* what;
        QSize size;
        Rect main;
        bool maximized;
        QPoint expected;
    } cases[] = {
        {"over the main window", {300, 200}, {100, 50, 718, 450}, false, {259, 150}},
        {"main maximised: on the screen", {300, 200}, {100, 50, 718, 450}, true, {362, 284}},
        {"would stick out left: on the screen", {300, 200}, {-400, 50, 218, 450}, false, {362, 284}},
        {"would stick out below: on the screen", {300, 200}, {100, 600, 718, 1000}, false, {362, 284}},
        {"narrower than 100: on the screen", {99, 200}, {100, 50, 718, 450}, false, {462, 284}},
        {"lower than 100: on the screen", {300, 99}, {100, 50, 718, 450}, false, {362, 334}},
        {"exactly 100 x 100 stays", {100, 100}, {100, 50, 718, 450}, false, {359, 200}},
        {"touching the screen edge stays", {200, 200}, {0, 0, 200, 200}, false, {0, 0}},
    };
    // The dialog goes to the screen centre when the main window is maximised, when the dialog
    // would stick out past the screen, or when it is under 100 in either dimension, so 99 wide
    // gives (1024-99)/2 = 462; an edge at exactly 0 still counts as on the screen.
    for (const auto& c : cases)
        EXPECT_EQ(Placement::PlaceDialog(c.size, c.main, c.maximized, Screen1024), c.expected) << c.what;
}

TEST(Placement, SaveAndRestoreThroughTheProfile)
{
    QTemporaryDir dir;
    Profile ini(dir.filePath(QStringLiteral("QLF.INI")));
    QWidget window;
    // Save stores the rectangle as it is, with Right = 900+300 = 1200; only Restore clamps it,
    // here to the real screen width.
    window.setGeometry(900, 40, 300, 200);   // sticks out to the right of a 1024-pixel screen
    Placement::Save(window, ini, QStringLiteral("TMainScreen"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("TMainScreen_Placement")),
              (QStringList{"Left", "Top", "Right", "Bottom", "Maximized"}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("TMainScreen_Placement"), QStringLiteral("Right")), 1200);

    QWidget restored;
    Placement::Restore(restored, ini, QStringLiteral("TMainScreen"));
    const int screenWidth = Placement::ScreenSize().width();
    EXPECT_EQ(restored.geometry(), QRect(screenWidth - 300, 40, 300, 200));

    // Save picks its section from the current pixels per inch, so at 120 it writes the suffixed
    // section that SectionName gives.
    Screen::SetPixelsPerInch(120);
    Placement::Save(window, ini, QStringLiteral("TMainScreen"));
    Screen::SetPixelsPerInch(0);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("TMainScreen_Placement120")));
}
