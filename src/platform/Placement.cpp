// Window placement: saving and restoring a window's rectangle in the preferences, and centring of windows.
#include "platform/Placement.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include <QPointer>
#include <QWidget>

namespace Placement {
namespace {

// Key names within a window's section, written by Save and read by Restore.
const QString KeyLeft = QStringLiteral("Left");
const QString KeyTop = QStringLiteral("Top");
const QString KeyRight = QStringLiteral("Right");
const QString KeyBottom = QStringLiteral("Bottom");
const QString KeyMaximized = QStringLiteral("Maximized");

// A function-local QPointer clears itself when the registered window is destroyed, so MainWindow
// returns nullptr rather than a deleted widget.
QPointer<QWidget>& Main()
{
    static QPointer<QWidget> main;
    return main;
}

// Converts to the stored form with exclusive Right and Bottom: x 10 and width 300 give Left 10 and
// Right 310.
Rect FromGeometry(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

Rect Moved(const Rect& r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

QString ClassNameOf(const QWidget& window, const QString& className)
{
    // An empty name falls back to the widget's Qt class name.
    return className.isEmpty() ? QString::fromLatin1(window.metaObject()->className()) : className;
}

void AddSystemMenu(QWidget& window)
{
    // Only windows that have a maximise button get the system menu hint.
    if (window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint))
        window.setWindowFlag(Qt::WindowSystemMenuHint, true);
}

} // namespace

QString SectionName(const QString& className, int pixelsPerInch)
{
    // Example: "HelpWindow" at 120 pixels per inch gives "HelpWindow_Placement120"; at 96 or less
    // the number is left off, so each higher density keeps its own placement.
    QString section = className + QStringLiteral("_Placement");
    if (pixelsPerInch > 96)
        section += QString::number(pixelsPerInch);
    return section;
}

Rect KeepOnScreen(Rect rect, QSize screen)
{
    // Example on a 1920-wide screen: Left 1800, Right 2100 is shifted by -180 to Left 1620, Right
    // 1920. When a rectangle is wider than the screen, the following Left check moves Left to 1,
    // so the left edge takes priority.
    if (rect.Right > screen.width())
        rect = Moved(rect, screen.width() - rect.Right, 0);
    if (rect.Left < 0)
        rect = Moved(rect, 1 - rect.Left, 0);
    if (rect.Bottom > screen.height())
        rect = Moved(rect, 0, screen.height() - rect.Bottom);
    if (rect.Top < 0)
        rect = Moved(rect, 0, 1 - rect.Top);
    return rect;
}

Restored Restore(const Rect& saved, bool savedMaximized, const Rect& centred, QSize screen)
{
    // A maximised window keeps its saved rectangle unclamped; Bottom 0 means nothing was saved,
    // and then the centred bounds are used instead.
    if (savedMaximized)
        return {true, saved};
    return {false, KeepOnScreen(saved.Bottom == 0 ? centred : saved, screen)};
}

QPoint CentreOnScreen(QSize size, QSize screen)
{
    // Example: 800x600 on 1920x1080 gives (560, 240); a window larger than the screen gives a
    // negative corner.
    return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2};
}

QPoint CentreOver(QSize size, const Rect& mainWindow, bool mainMaximized, QSize screen)
{
    if (mainMaximized)
        return CentreOnScreen(size, screen);
    return {mainWindow.Left + (mainWindow.Width() - size.width()) / 2,
            mainWindow.Top + (mainWindow.Height() - size.height()) / 2};
}

QPoint PlaceDialog(QSize size, const Rect& mainWindow, bool mainMaximized, QSize screen)
{
    const QPoint corner = CentreOver(size, mainWindow, mainMaximized, screen);
    // Example: main window 0,0,400,300 and a 600x400 dialog give the corner (-100, -50), which is
    // off screen, so the dialog is centred on the screen instead.
    const bool onScreen = corner.x() >= 0 && corner.y() >= 0 && corner.x() + size.width() <= screen.width()
        && corner.y() + size.height() <= screen.height();
    if (!onScreen || size.width() < 100 || size.height() < 100)
        return CentreOnScreen(size, screen);
    return corner;
}

void SetMainWindow(QWidget* mainWindow) { Main() = mainWindow; }

QWidget* MainWindow() { return Main(); }

QSize ScreenSize() { return {Screen::Width(), Screen::Height()}; }

void Save(const QWidget& window, Profile& profile, const QString& className)
{
    const bool maximized = window.isMaximized();
    // For a maximised window the normal geometry is its size once unmaximised, so that size is
    // what gets saved; an empty normal geometry falls back to the current geometry.
    const QRect normal = maximized && !window.normalGeometry().isEmpty() ? window.normalGeometry() : window.geometry();
    const Rect rect = FromGeometry(normal);
    const QString section = SectionName(ClassNameOf(window, className), Screen::PixelsPerInch());
    // The five writes are grouped so that EndUpdate writes the file once.
    profile.BeginUpdate();
    try {
        profile.WriteInteger(section, KeyLeft, rect.Left);
        profile.WriteInteger(section, KeyTop, rect.Top);
        profile.WriteInteger(section, KeyRight, rect.Right);
        profile.WriteInteger(section, KeyBottom, rect.Bottom);
        profile.WriteBool(section, KeyMaximized, maximized);
    } catch (...) {
        // EndUpdate runs before rethrowing so the profile's update depth stays balanced.
        profile.EndUpdate();   // nothing was written yet; leave the profile usable, then report
        throw;
    }
    profile.EndUpdate();
}

void Restore(QWidget& window, const Profile& profile, const QString& className)
{
    const QString section = SectionName(ClassNameOf(window, className), Screen::PixelsPerInch());
    // Missing keys read as 0, so Bottom 0 marks a window with nothing saved.
    const Rect saved{profile.ReadInteger(section, KeyLeft, 0), profile.ReadInteger(section, KeyTop, 0),
                     profile.ReadInteger(section, KeyRight, 0), profile.ReadInteger(section, KeyBottom, 0)};
    // With no saved flag the window keeps its current maximised state.
    const bool maximized = profile.ReadBool(section, KeyMaximized, window.isMaximized());
    Rect centred;
    // Only then is the window centred now, and its bounds after centring become the fallback
    // rectangle.
    if (saved.Bottom == 0 && !maximized) {
        Centre(window);
        centred = FromGeometry(window.geometry());
    }
    const Restored result = Restore(saved, maximized, centred, ScreenSize());
    if (result.maximize) {
        // Adds the maximised flag while keeping the other state bits; no geometry is applied in
        // this case.
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    window.setGeometry(result.rect.Left, result.rect.Top, result.rect.Width(), result.rect.Height());
}

void Centre(QWidget& window)
{
    QWidget* main = MainWindow();
    const QSize size = window.size();
    // The main window itself, or any window while none is registered, is centred on the screen.
    const QPoint corner = !main || main == &window
        ? CentreOnScreen(size, ScreenSize())
        : CentreOver(size, FromGeometry(main->geometry()), main->isMaximized(), ScreenSize());
    window.move(corner);
    AddSystemMenu(window);
}

void PlaceDialog(QWidget& dialog)
{
    QWidget* main = MainWindow();
    const QSize size = dialog.size();
    // A dialog that is itself the main window, or one opened while there is none, is centred on
    // the screen.
    const QPoint corner = main && main != &dialog
        ? PlaceDialog(size, FromGeometry(main->geometry()), main->isMaximized(), ScreenSize())
        : CentreOnScreen(size, ScreenSize());
    dialog.move(corner);
    AddSystemMenu(dialog);
}

} // namespace Placement
