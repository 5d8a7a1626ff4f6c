// Help: opens the HTML help pages by context number or at the contents, in one reused help window.
#pragma once
#include <QRect>
#include <QString>

class HelpWindow;

namespace Help {

// Folder of the help pages; by default "help" in the program folder (any case).
void SetFolder(const QString& folder);
QString Folder();

// The page file shown for a context number: "<context>.html" when it exists, else "index.html"; empty
// when there is no help at all.
QString PageFor(int context);

// Opens the page of a context number (the contents when the topic has no page). Missing help reports nothing.
void ShowTopic(int context);
// Opens the contents page "index.html".
void ShowContents();

// Closes the help window when it is open (the main window closing takes it along).
void CloseWindow();

// Where the help window opens: beside the main window (right, else left) when it fits on the screen,
// otherwise over it. All rectangles in screen pixels.
QPoint BesidePosition(const QRect& mainWindow, QSize helpSize, const QRect& screen);

// The help window while it exists (nullptr before the first page was shown).
HelpWindow* Window();

} // namespace Help
