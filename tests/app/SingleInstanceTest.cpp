// Single instance: a later start hands over to the running one and ends without a window.
#include "app/SingleInstance.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Socket names differ per test process and per test.
QString UniqueName()
{
    // The process id and a counter that grows by one on each call keep names apart across parallel
    // test runs and across tests in one run, e.g. "kestrion-test-4242-3".
    static int n = 0;
    return QStringLiteral("kestrion-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

// Polls condition, letting the event loop run for up to 20 ms between checks so that socket
// signals and queued hand-overs get delivered; gives false once timeoutMs has passed, 15 s by
// default.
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

// The instance name fixes the child's socket name to the one the test probes, the offscreen
// platform lets it start without a display, and KESTRION_HOME points it at the temporary program
// folder.
QProcessEnvironment ProcessEnvironment(const QString& instance, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRION_INSTANCE_NAME"), instance);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTRION_HOME"), home);
    return env;
}

// Tries to connect for at most 200 ms; abort drops the probe at once, so nothing is ever sent over
// it.
bool Listening(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool up = probe.waitForConnected(200);
    probe.abort();
    return up;
}

} // namespace

// An in-process guard: the first Claim gets the name, and later claims return false after passing
// their file, or an empty string when given none, to the first guard's handler.
TEST(SingleInstance, FirstClaimsLaterHandsOverWithItsFile)
{
    const QString name = UniqueName();
    TJustOne first(name);
    QStringList received;
    first.SetActivationHandler([&](const QString& file) { received << file; });
    ASSERT_TRUE(first.Claim());

    TJustOne second(name);
    EXPECT_FALSE(second.Claim(QStringLiteral("/cards/a b.QLF")));
    // The hand-over is only delivered through the event loop, so the test waits for it rather than
    // checking straight away.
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
    // The second process starts only once the first is listening, so that it finds a running
    // instance to hand over to.
    ASSERT_TRUE(WaitFor([&] { return Listening(name); })) << "first instance never listened";

    QProcess second;
    second.setProcessEnvironment(ProcessEnvironment(name, home.path()));
    second.start(QStringLiteral(KESTRION_EXE), {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first instance has a window that never closes by itself, so it is killed.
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
    // SIGKILL gives the program no chance to tidy up, so the socket file stays behind in the
    // socket folder.
    crashed.kill();   // SIGKILL: the socket file stays behind
    crashed.waitForFinished();

    TJustOne next(name);
    // Despite the socket file left behind, the next claim succeeds and the name answers again.
    EXPECT_TRUE(next.Claim());
    EXPECT_TRUE(Listening(name));
}

// The guard is scoped to the login session, the display and the program folder.
TEST(SingleInstance, NameDependsOnSessionDisplayAndProgramFolder)
{
    // NameFor takes the session, the display and the program folder; the same inputs always yield
    // the same name, a change in any one yields another, and the result has no '/' so it can serve
    // as a file name inside SocketFolder.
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
    // Both runs share a session id and program folder; the fixed instance name and WAYLAND_DISPLAY
    // are removed, so the two differ only in DISPLAY and each derives its own name.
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
    // The socket path an instance on this display should listen on: the socket folder joined to
    // NameFor, with the program folder given a trailing '/' as in the name test above.
    const auto nameOn = [&](const char* display) {
        return TJustOne::SocketFolder() + QLatin1Char('/')
             + TJustOne::NameFor(QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()),
                                 QString::fromLatin1(display), home.path() + QLatin1Char('/'));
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
    // A third start on :71 finds that display's instance and exits with 0 instead of opening a
    // third window.
    EXPECT_TRUE(third.waitForFinished(15000));
    EXPECT_EQ(third.exitCode(), 0);
    for (QProcess* p : {&first, &second}) {
        p->kill();
        p->waitForFinished();
    }
}

// ---- The hand-over's messages ----

// Whole messages in any pieces; lines that are not a message are skipped, whatever comes after them.
TEST(HandOverReader, TakesWholeMessagesInAnyPiecesAndSkipsMalformedLines)
{
    // The path is 1 + 40000 + 4 = 40005 characters long, yet it still makes one accepted message,
    // so kMaxMessage lies above its encoded size.
    const QString hugePath = QLatin1Char('/') + QString(40000, QLatin1Char('x')) + QStringLiteral(".QLF");
    // Of the lines between the real messages only "ACTIVATE\r\n" counts, as a second "come
    // forward" with its CR dropped; the unknown word, the relative path, the control byte, the
    // invalid UTF-8 and the NUL are all skipped.
    QByteArray stream = THandOverReader::Message(QStringLiteral("/cards/Früh Card.QLF")) + THandOverReader::Message(QString())
                      + "HELLO\n" + "ACTIVATE relative/Card.QLF\n" + "ACTIVATE /bad\x01name.QLF\n" + "ACTIVATE /bad\xff\xfe.QLF\n"
                      + QByteArray("ACTIVATE /nul\0.QLF\n", 19) + "ACTIVATE\r\n" + THandOverReader::Message(hugePath);
    // The same stream is fed a byte, three bytes, 4096 bytes and all of it at a time; the results
    // must match, so the reader has to hold a partial line until its newline arrives.
    for (const int piece : {1, 3, 4096, int(stream.size())}) {
        THandOverReader reader;
        QStringList got;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            ASSERT_TRUE(reader.Append(QByteArrayView(stream).sliced(at, std::min<qsizetype>(piece, stream.size() - at))));
            // Messages are drained after each piece, as soon as they are complete.
            while (const auto path = reader.Next())
                got << *path;
        }
        EXPECT_EQ(got, QStringList({QStringLiteral("/cards/Früh Card.QLF"), QString(), QString(), hugePath})) << piece;
    }
}

TEST(HandOverReader, RefusesALineLongerThanAMessage)
{
    THandOverReader reader;
    EXPECT_TRUE(reader.Append(THandOverReader::Message(QStringLiteral("/a.QLF"))));
    // One line of kMaxMessage + 1 bytes without a newline makes Append return false; from then on
    // the reader stays refused and rejects even a well-formed message.
    EXPECT_FALSE(reader.Append(QByteArray(THandOverReader::kMaxMessage + 1, 'A')));
    EXPECT_TRUE(reader.Refused());
    EXPECT_FALSE(reader.Append(THandOverReader::Message(QStringLiteral("/b.QLF"))));
    // Even /a.QLF, which was complete before the refusal, is no longer given out.
    EXPECT_EQ(reader.Next(), std::nullopt);   // nothing is taken from a refused connection
}

// Random bytes in random pieces never give anything but an absolute path or "come forward", and never
// hold more than one message's worth of an unfinished line.
TEST(HandOverReader, GarbageNeverGivesAnythingButWellFormedMessages)
{
    // A fixed seed makes every run feed the same bytes.
    QRandomGenerator random(25);
    for (int round = 0; round < 300; ++round) {
        THandOverReader reader;
        // Each round feeds between 1 and 199999 bytes, since bounded excludes its upper limit.
        const int size = int(random.bounded(1, 200000));
        QByteArray garbage(size, '\0');
        for (char& c : garbage)
            c = random.bounded(8) == 0 ? '\n' : char(random.bounded(256));
        // Every third round starts with "ACTIVATE /", so that its first line begins like a real
        // message before the garbage follows.
        if (round % 3 == 0)
            garbage.prepend("ACTIVATE /");
        for (qsizetype at = 0; at < garbage.size();) {
            const qsizetype piece = std::min<qsizetype>(random.bounded(1, 70000), garbage.size() - at);
            // A refused reader ends the round, since it takes no more input.
            if (!reader.Append(QByteArrayView(garbage).sliced(at, piece)))
                break;
            at += piece;
            while (const auto path = reader.Next())
                EXPECT_TRUE(path->isEmpty() || path->startsWith(QLatin1Char('/')));
        }
    }
}

// The socket lives in a folder only this user may enter; a runtime folder others can enter is not used.
TEST(SingleInstance, SocketLivesInAPrivateFolder)
{
    // The caller's XDG_RUNTIME_DIR is kept so that it can be put back at the end, or unset if
    // there was none.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir open;
    ::chmod(QFile::encodeName(open.path()).constData(), 0755);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    const QString folder = TJustOne::SocketFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_NE(folder, open.path());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 077, 0u);

    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(TJustOne::SocketFolder(), runtime.path());
    qunsetenv("KESTRION_INSTANCE_NAME");
    EXPECT_TRUE(TJustOne::DefaultName().startsWith(runtime.path() + QLatin1Char('/')));
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

// Garbage and overlong lines on the socket are dropped; the guard goes on answering well-formed hand-overs.
// The handler runs outside the socket's signals: it may run the event loop (as opening a card does) while
// the connection goes away under it.
TEST(SingleInstance, SurvivesGarbageOnTheSocketAndHandlersThatRunTheEventLoop)
{
    const QString name = UniqueName();
    TJustOne first(name);
    QStringList received;
    // The handler works through deferred deletes and pending events before it records anything,
    // the way opening a card runs the event loop while the sender may already be gone.
    first.SetActivationHandler([&](const QString& file) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        received << file;
    });
    ASSERT_TRUE(first.Claim());

    // 20 rounds with a fixed seed, each writing up to 299999 random bytes on a fresh connection
    // that is then aborted.
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        QLocalSocket raw;
        raw.connectToServer(name);
        ASSERT_TRUE(raw.waitForConnected(1000));
        QByteArray garbage(int(random.bounded(1, 300000)), '\0');
        for (char& c : garbage)
            c = char(random.bounded(256));
        raw.write(garbage);
        raw.waitForBytesWritten(2000);
        // Events run before the abort so that the guard reads part of the garbage while the
        // connection still stands.
        QCoreApplication::processEvents();
        raw.abort();
    }
    TJustOne second(name);
    // A path of about 30000 characters must still get through once all that garbage has been
    // dropped.
    const QString longPath = QLatin1Char('/') + QString(30000, QLatin1Char('d')) + QStringLiteral("/Card.QLF");
    EXPECT_FALSE(second.Claim(longPath));
    ASSERT_TRUE(WaitFor([&] { return received.contains(longPath); }));
    for (const QString& file : received)
        EXPECT_TRUE(file.isEmpty() || file.startsWith(QLatin1Char('/')));
}

// A second start with a card that has background art opens it in the running window, which lives on.
TEST(SingleInstance, HandsOverACardWithBackgroundArtAndTheWindowSurvives)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("saved")) && QDir(home.path()).mkpath(QStringLiteral("BG")));
    const QString art = home.filePath(QStringLiteral("BG/Fading Dots.bmp"));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("BG/Fading Dots.bmp")), art));
    const QString card = home.filePath(QStringLiteral("saved/Art.QLF"));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("saved/Sample.QLF")), card));
    QByteArray companion = testsupport::readFile(testsupport::dataPath(QStringLiteral("saved/Sample.QLE")));
    // The sample companion's empty "File=" line gets the art's absolute path, encoded for the file
    // system, so the copied card refers to background art.
    companion.replace("File=\n", "File=" + QFile::encodeName(art) + "\n");
    ASSERT_TRUE(testsupport::writeFile(home.filePath(QStringLiteral("saved/Art.QLE")), companion));

    const QString name = UniqueName();
    QProcess first;
    first.setProcessEnvironment(ProcessEnvironment(name, home.path()));
    first.start(QStringLiteral(KESTRION_EXE), {QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return Listening(name); }));

    // The card is handed over three times in a row, and each later start must end with exit code
    // 0.
    for (int start = 0; start < 3; ++start) {
        QProcess second;
        second.setProcessEnvironment(ProcessEnvironment(name, home.path()));
        second.start(QStringLiteral(KESTRION_EXE), {QStringLiteral("--home"), home.path(), card});
        ASSERT_TRUE(second.waitForFinished(15000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    // The running window opened the card: it heads the recent files it keeps in its preferences.
    const auto opened = [&] {
        // The first instance lists opened cards under MRU/F0 in QLF.INI in its program folder, and
        // the card is expected in that first slot.
        QSettings ini(home.filePath(QStringLiteral("QLF.INI")), QSettings::IniFormat);
        return ini.value(QStringLiteral("MRU/F0")).toString() == card;
    };
    // The running window writes this only after it has opened the card, so the test waits for it.
    EXPECT_TRUE(WaitFor(opened));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}
