// Screen facts: logical pixels per inch, colour depth and the millisecond tick, all overridable for tests.
#include "platform/Screen.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

namespace Screen {
namespace {
// A zero in g_ppi or g_depth means no override, so the getters fall through to the environment or
// the screen.
int g_ppi = 0;
int g_depth = 0;
std::function<quint32()> g_tick;

QScreen* primary()
{
    // qobject_cast returns null under a plain QCoreApplication or with no application at all. The
    // getters then use their fixed defaults instead of asking for a screen.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}
} // namespace

int PixelsPerInch()
{
    if (g_ppi > 0)
        return g_ppi;
    if (const char* env = std::getenv("KESTRION_PPI")) {
        const int v = std::atoi(env);
        // atoi gives 0 for text that is not a number, and 0 fails the 24..1200 range. So "abc" or
        // "2000" both fall through to the screen's value.
        if (v >= 24 && v <= 1200)
            return v;
    }
    if (QScreen* s = primary())
        return qRound(s->logicalDotsPerInch());
    return 96;
}

void SetPixelsPerInch(int ppi) { g_ppi = ppi; }

int ColorDepth()
{
    if (g_depth > 0)
        return g_depth;
    if (QScreen* s = primary())
        return s->depth();
    return 24;
}

void SetColorDepth(int bits) { g_depth = bits; }

quint32 TickCount()
{
    if (g_tick)
        return g_tick();
    // The timer starts on the first call made without a tick source, and ticks count from then.
    // quint32 milliseconds wrap after about 49.7 days.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return quint32(timer.elapsed());
}

void SetTickSource(std::function<quint32()> source) { g_tick = std::move(source); }

int Width()
{
    if (QScreen* s = primary())
        return s->availableGeometry().width();
    return 1024;
}

int Height()
{
    if (QScreen* s = primary())
        return s->availableGeometry().height();
    return 768;
}

} // namespace Screen
