// Start-up of the program: command line, single instance, main window or batch modes.
#include "app/Application.h"
#include "app/BatchChecks.h"
#include "app/BatchDialogs.h"
#include "app/BatchExport.h"
#include "app/BatchMerge.h"
#include "app/BatchPrint.h"
#include "app/BatchTemplate.h"
#include "app/CommandLine.h"
#include "app/GuardedApplication.h"
#include "app/SingleInstance.h"
#include "window/MainWindow.h"
#include "objects/CardObjects.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitFailed = 1;

void PrintError(const QString& message)
{
    std::fprintf(stderr, "kestrion: %s\n", qPrintable(message));
}

// Arguments after the program name, decoded before the application object exists.
QStringList Arguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The shipped data folder: beside an installed program, or the source tree's for a build.
QString ShippedDataFolder()
{
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kestrion");
    if (QFileInfo(installed).isDir())
        return QDir(installed).absolutePath();
    return QStringLiteral(KESTRION_SOURCE_DATA);
}

void PrepareProgramFolder(const QString& home)
{
    ProgramFolder::Initialize(home);
    // The source tree's data folder also holds the desktop integration files, which are no user data.
    ProgramFolder::Seed(ShippedDataFolder(), ProgramFolder::Path(), {QStringLiteral("desktop")});
}

// Writes a picture of the main window, rendered offscreen, for machines without a display.
int RunDemo(const CommandLine& cl)
{
    TMainScreen window;
    Placement::SetMainWindow(&window);
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    if (!shot.save(cl.output)) {
        PrintError(QStringLiteral("cannot write %1").arg(cl.output));
        return kExitFailed;
    }
    return 0;
}

int RunDesigner(const CommandLine& cl)
{
    TJustOne guard;
    if (!guard.Claim(cl.document.isEmpty() ? QString() : QFileInfo(cl.document).absoluteFilePath()))
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setApplicationDisplayName(QString());
    QApplication::restoreOverrideCursor();
    TMainScreen window;
    window.SetStartupDocument(cl.document);
    window.EnableRecovery(TJustOne::DefaultName());
    Placement::SetMainWindow(&window);
    guard.SetActivationHandler([&window](const QString& file) { window.ActivateFromOtherInstance(file); });
    // Closing the main window ends the program, whatever other windows (help, preview) are still open.
    QObject::connect(&window, &TMainScreen::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}

} // namespace

int RunKestrion(int argc, char** argv)
{
    const CommandLine cl = ParseCommandLine(Arguments(argc, argv));
    if (!cl.error.isEmpty()) {
        PrintError(cl.error + QStringLiteral(" (see kestrion --help)"));
        return kExitBadArguments;
    }
    if (cl.mode == CommandLine::Mode::Help) {
        std::fputs(qPrintable(CommandLineUsage()), stdout);
        return 0;
    }
    if (cl.IsBatch() && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (cl.IsBatch() && cl.mode != CommandLine::Mode::Demo)
        BatchChecks::QuietQtMessages();

    TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrion"));
    PrepareProgramFolder(cl.home);
    Fonts::Initialize();
    RegisterCardObjects();
    if (cl.IsBatch())
        Dialogs::Install(std::make_unique<TBatchDialogs>());

    switch (cl.mode) {
    case CommandLine::Mode::Demo:
        return RunDemo(cl);
    case CommandLine::Mode::Export:
        return BatchExport::RunExport(cl);
    case CommandLine::Mode::Resave:
        return BatchExport::RunResave(cl);
    case CommandLine::Mode::PrintPdf:
        return cl.merge.isEmpty() ? BatchPrint::RunPrintPdf(cl) : BatchMerge::RunMergePdf(cl);
    case CommandLine::Mode::FromTemplate:
        return BatchTemplate::RunFromTemplate(cl);
    case CommandLine::Mode::Designer:
    case CommandLine::Mode::Help:
        break;
    }
    return RunDesigner(cl);
}
