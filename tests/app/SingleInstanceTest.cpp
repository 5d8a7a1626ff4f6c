// Single instance: a later start hands over to the running one and ends without a window.
#include "app/SingleInstance.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Socket names differ per test process and per test.
QString UniqueName()
{
    static int n = 0;
    return QStringLiteral("kestrion-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QProcessEnvironment ProcessEnvironment(const QString& instance, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRION_INSTANCE_NAME"), instance);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRION_HOME"), home);
    return env;
}

bool Listening(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool up = probe.waitForConnected(200);
    probe.abort();
    return up;
}

} // namespace

TEST(SingleInstance, FirstClaimsLaterHandsOverWithItsFile)
{
    const QString name = UniqueName();
    TJustOne first(name);
    QStringList received;
    first.SetActivationHandler([&](const QString& file) { received << file; });
    ASSERT_TRUE(first.Claim());

    TJustOne second(name);
    EXPECT_FALSE(second.Claim(QStringLiteral("/cards/a b.QLF")));
    ASSERT_TRUE(WaitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first(), QStringLiteral("/cards/a b.QLF"));

    TJustOne third(name);
    EXPECT_FALSE(third.Claim());
    ASSERT_TRUE(WaitFor([&] { return received.size() == 2; }));
    EXPECT_TRUE(received.last().isEmpty());
}

TEST(SingleInstance, RealSecondProcessEndsAndWakesTheFirst)
{
    QTemporaryDir home;
    const QString name = UniqueName();
    QProcess first;
    first.setProcessEnvironment(ProcessEnvironment(name, home.path()));
    first.start(QStringLiteral(KESTRION_EXE), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return Listening(name); })) << "first instance never listened";

    QProcess second;
    second.setProcessEnvironment(ProcessEnvironment(name, home.path()));
    second.start(QStringLiteral(KESTRION_EXE), {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

TEST(SingleInstance, SocketLeftByACrashDoesNotBlockTheNextStart)
{
    QTemporaryDir home;
    const QString name = UniqueName();
    QProcess crashed;
    crashed.setProcessEnvironment(ProcessEnvironment(name, home.path()));
    crashed.start(QStringLiteral(KESTRION_EXE), {});
    ASSERT_TRUE(crashed.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return Listening(name); }));
    crashed.kill();   // SIGKILL: the socket file stays behind
    crashed.waitForFinished();

    TJustOne next(name);
    EXPECT_TRUE(next.Claim());
    EXPECT_TRUE(Listening(name));
}

// The guard is scoped to the login session, the display and the program folder.
TEST(SingleInstance, NameDependsOnSessionDisplayAndProgramFolder)
{
    const QString base = TJustOne::NameFor(QStringLiteral("3"), QStringLiteral(":0"), QStringLiteral("/home/a/kestrion/"));
    EXPECT_EQ(base, TJustOne::NameFor(QStringLiteral("3"), QStringLiteral(":0"), QStringLiteral("/home/a/kestrion/")));
    EXPECT_NE(base, TJustOne::NameFor(QStringLiteral("4"), QStringLiteral(":0"), QStringLiteral("/home/a/kestrion/")));
    EXPECT_NE(base, TJustOne::NameFor(QStringLiteral("3"), QStringLiteral(":1"), QStringLiteral("/home/a/kestrion/")));
    EXPECT_NE(base, TJustOne::NameFor(QStringLiteral("3"), QStringLiteral(":0"), QStringLiteral("/tmp/other/")));
    EXPECT_FALSE(base.contains(QLatin1Char('/')));
}

// Two starts on two displays each open a window; a third on the first display hands over and ends.
TEST(SingleInstance, EachDisplayGetsItsOwnWindow)
{
    QTemporaryDir home;
    const auto environment = [&](const char* display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KESTRION_INSTANCE_NAME"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KESTRION_HOME"), home.path());
        return env;
    };
    const auto nameOn = [&](const char* display) {
        return TJustOne::NameFor(QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()), QString::fromLatin1(display),
                                 home.path() + QLatin1Char('/'));
    };
    QProcess first;
    first.setProcessEnvironment(environment(":71"));
    first.start(QStringLiteral(KESTRION_EXE), {});
    QProcess second;
    second.setProcessEnvironment(environment(":72"));
    second.start(QStringLiteral(KESTRION_EXE), {});
    ASSERT_TRUE(first.waitForStarted() && second.waitForStarted());
    const bool both = WaitFor([&] { return Listening(nameOn(":71")) && Listening(nameOn(":72")); });
    EXPECT_TRUE(both) << "each display's instance listens under its own name";
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(second.state(), QProcess::Running);

    QProcess third;
    third.setProcessEnvironment(environment(":71"));
    third.start(QStringLiteral(KESTRION_EXE), {});
    EXPECT_TRUE(third.waitForFinished(15000));
    EXPECT_EQ(third.exitCode(), 0);
    for (QProcess* p : {&first, &second}) {
        p->kill();
        p->waitForFinished();
    }
}
