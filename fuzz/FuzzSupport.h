// Shared parts of the fuzz targets: the leak suppression every Qt-using target needs and the one application object.
#pragma once
#include <QGuiApplication>
#include <cstdlib>

// fontconfig keeps a few bytes per fallback-font lookup for the life of the process; that is not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// A GUI application on the offscreen platform at 96 pixels per inch, made once and never destroyed (Qt's
// font caches stay reachable instead of showing up as leaks at exit).
inline void EnsureGuiApplication()
{
    static const bool made = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("KESTRION_PPI", "96", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        return true;
    }();
    (void)made;
}
