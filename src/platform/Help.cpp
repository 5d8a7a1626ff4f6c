// Help: opens the HTML help pages by context number or at the contents, in one reused help window.
#include "platform/Help.h"
#include "platform/HelpWindow.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace Help {
namespace {

const QString ContentsPage = QStringLiteral("index.html");

// An empty string here means Folder() uses the default help folder.
QString& ExplicitFolder()
{
    static QString folder;
    return folder;
}

// The QPointer goes null when the window deletes itself on close, so the next Show creates a new
// window.
QPointer<HelpWindow>& TheWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

void Show(const QString& page)
{
    // PageFor and ShowContents return an empty page when there is no help, so nothing opens.
    if (page.isEmpty())
        return;
    auto& window = TheWindow();
    if (!window) {
        window = new HelpWindow(Folder());
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The window is placed only when it is created, so a reused window keeps its position.
        // Without a screen, a rectangle of ScreenSize at the origin stands in for the screen.
        if (const QWidget* main = Placement::MainWindow(); main && main->isVisible()) {
            const QScreen* screen = main->screen();
            const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), Placement::ScreenSize());
            window->move(BesidePosition(main->frameGeometry(), window->frameGeometry().size(), area));
        }
    }
    window->ShowPage(page);
    window->show();
    window->raise();
    window->activateWindow();
}

bool PageExists(const QString& page) { return QFileInfo(QDir(Folder()).filePath(page)).isFile(); }

} // namespace

void SetFolder(const QString& folder)
{
    ExplicitFolder() = folder;
    // Deleting a null QPointer does nothing, so this is harmless before the first page is shown.
    delete TheWindow();   // a window over the old folder would show stale pages
}

QString Folder()
{
    if (!ExplicitFolder().isEmpty())
        return ExplicitFolder();
    return ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("help"));
}

QString PageFor(int context)
{
    // Example: context 42 looks for "42.html", then "index.html", and otherwise gives an empty
    // string.
    const QString topic = QString::number(context) + QStringLiteral(".html");
    if (PageExists(topic))
        return topic;
    return PageExists(ContentsPage) ? ContentsPage : QString();
}

void ShowTopic(int context) { Show(PageFor(context)); }

void ShowContents() { Show(PageExists(ContentsPage) ? ContentsPage : QString()); }

HelpWindow* Window() { return TheWindow(); }

void CloseWindow()
{
    if (HelpWindow* window = TheWindow())
        window->close();
}

QPoint BesidePosition(const QRect& mainWindow, QSize helpSize, const QRect& screen)
{
    constexpr int kGap = 8;
    // The top is clamped so the help window's bottom stays on the screen. The max keeps a window
    // taller than the screen at the screen's top.
    const int top = std::clamp(mainWindow.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - helpSize.height()));
    // QRect::right() is left + width - 1, hence the +1 terms.
    if (mainWindow.right() + kGap + helpSize.width() <= screen.right() + 1)
        return {mainWindow.right() + 1 + kGap, top};
    if (mainWindow.left() - kGap - helpSize.width() >= screen.left())
        return {mainWindow.left() - kGap - helpSize.width(), top};
    // Neither side fits, so the help window is centred horizontally over the main window.
    return {mainWindow.left() + (mainWindow.width() - helpSize.width()) / 2, top};
}

} // namespace Help
