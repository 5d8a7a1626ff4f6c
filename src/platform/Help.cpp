// Help: opens the HTML help pages by context number or at the contents, in one reused help window.
#include "platform/Help.h"
#include "platform/HelpWindow.h"
#include "platform/ProgramFolder.h"
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace Help {
namespace {

const QString ContentsPage = QStringLiteral("index.html");

QString& ExplicitFolder()
{
    static QString folder;
    return folder;
}

QPointer<HelpWindow>& TheWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

void Show(const QString& page)
{
    if (page.isEmpty())
        return;
    auto& window = TheWindow();
    if (!window) {
        window = new HelpWindow(Folder());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->ShowPage(page);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void SetFolder(const QString& folder)
{
    ExplicitFolder() = folder;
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
    const QDir folder(Folder());
    const QString topic = QString::number(context) + QStringLiteral(".html");
    if (QFileInfo(folder.filePath(topic)).isFile())
        return topic;
    if (QFileInfo(folder.filePath(ContentsPage)).isFile())
        return ContentsPage;
    return QString();
}

void ShowTopic(int context) { Show(PageFor(context)); }

void ShowContents() { Show(PageFor(-1)); }

HelpWindow* Window() { return TheWindow(); }

} // namespace Help
