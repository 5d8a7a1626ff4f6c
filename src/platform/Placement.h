// Window placement: saving and restoring a window's rectangle in the preferences, and centring of windows.
#pragma once
#include <QPoint>
#include <QSize>
#include <QString>

class Profile;
class QWidget;

namespace Placement {

// A window rectangle as stored: Right and Bottom lie one past the last pixel.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const Rect&) const = default;
};

// Section of a window's placement: class name + "_Placement", plus the pixels per inch when above 96.
QString SectionName(const QString& className, int pixelsPerInch);

// ---- Arithmetic (screen size in pixels, origin at 0, 0)

// Moves a rectangle back onto the screen: when Right exceeds the screen width it is shifted left so that
// Right equals the width; then when Left is negative it is shifted right so that Left is 1; the same
// vertically with the height and Top.
Rect KeepOnScreen(Rect rect, QSize screen);

// What a restore does: maximise, or apply `rect`.
struct Restored {
    bool maximize = false;
    Rect rect;
};
// `saved` as read (all 0 when missing); `centred` is the window's bounds after centring, used when
// nothing was saved (Bottom 0).
Restored Restore(const Rect& saved, bool savedMaximized, const Rect& centred, QSize screen);

// Top-left corner of a window of `size` centred on the screen (divisions truncate toward zero).
QPoint CentreOnScreen(QSize size, QSize screen);
// Top-left corner of a dialog centred over the main window, or on the screen when the main window is
// maximised.
QPoint CentreOver(QSize size, const Rect& mainWindow, bool mainMaximized, QSize screen);
// Top-left corner of a dialog as it opens: centred over the main window (on the screen when that is
// maximised); centred on the screen instead when the result is not wholly on the screen or the dialog is
// less than 100 pixels wide or high.
QPoint PlaceDialog(QSize size, const Rect& mainWindow, bool mainMaximized, QSize screen);

// ---- Windows

// The main window every dialog is centred over (nullptr: none yet).
void SetMainWindow(QWidget* mainWindow);
QWidget* MainWindow();

// Screen size used by the functions below: Screen::Width() x Screen::Height().
QSize ScreenSize();

// Writes Left, Top, Right, Bottom (the normal-state rectangle) and Maximized. An empty class name means
// the window's own class name. Throws EProfileError when the file cannot be written.
void Save(const QWidget& window, Profile& profile, const QString& className = QString());
// Reads them back and applies them, kept on the screen; centres the window when nothing was saved.
void Restore(QWidget& window, const Profile& profile, const QString& className = QString());

// Centres a window: the main window on the screen, any other over the main window (on the screen when
// the main window is maximised or there is none). A window with a maximise button also gets the system menu.
void Centre(QWidget& window);
// Places a dialog as it opens (PlaceDialog) and gives it the system menu when it has a maximise button.
void PlaceDialog(QWidget& dialog);

} // namespace Placement
