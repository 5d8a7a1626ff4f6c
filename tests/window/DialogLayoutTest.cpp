// Every dialog the main window and its objects open: no control lies over a sibling, and no title is cut.
#include "MainWindowFixture.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSizeGrip>

namespace {

QString NameOf(const QWidget& w)
{
    // Unnamed widgets are marked explicitly so an overlap report always names both sides, for
    // example "QLabel (unnamed)".
    const QString name = w.objectName().isEmpty() ? QStringLiteral("(unnamed)") : w.objectName();
    return QString::fromLatin1(w.metaObject()->className()) + QLatin1Char(' ') + name;
}

// Qt's composite controls arrange their own parts; we look inside plain containers and our own widgets.
bool IsContainer(const QWidget& w)
{
    const QString cls = QString::fromLatin1(w.metaObject()->className());
    // Any class whose name does not start with Q counts as the program's own, so it is searched; a
    // QComboBox is not searched, but a QGroupBox is.
    return !cls.startsWith(QLatin1Char('Q')) || cls == QLatin1String("QWidget") || cls == QLatin1String("QGroupBox")
           || cls == QLatin1String("QFrame") || cls == QLatin1String("QDialog");
}

// A size grip lies over the corner of a resizable window by design.
void CollectOverlaps(const QWidget& parent, QStringList& found)
{
    QList<const QWidget*> shown;
    // Only visible, non-window children with a non-empty geometry are compared, and only with
    // their direct siblings, because geometries are in the parent's coordinates.
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow() && !child->geometry().isEmpty() && !qobject_cast<const QSizeGrip*>(child))
            shown << child;
    // Starting j at i + 1 checks each pair once, so one overlap is reported once.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                found << NameOf(*shown[i]) + QStringLiteral(" overlaps ") + NameOf(*shown[j]) + QStringLiteral(" in ")
                             + NameOf(parent);
    for (const QWidget* child : shown)
        if (IsContainer(*child))
            CollectOverlaps(*child, found);
}

// Shows the dialog as it would be shown, then reads its layout.
QStringList Problems(QDialog& dialog)
{
    // Showing the dialog and processing events lets its layout assign real sizes before they are
    // read; hiding it afterwards returns it to the command that opened it.
    dialog.show();
    QApplication::processEvents();
    QStringList found;
    CollectOverlaps(dialog, found);
    // The title counts as cut when the dialog is narrower than the width its title bar needs.
    if (dialog.width() < TitleBarWidth(dialog.windowTitle()))
        found << QStringLiteral("title \"%1\" is cut: %2 pixels wide").arg(dialog.windowTitle()).arg(dialog.width());
    dialog.hide();
    return found;
}

// Commands that leave the program, open a browser or need a printer are not walked.
const QStringList kNotWalked{QStringLiteral("Exit1"), QStringLiteral("mnuBonusArtwork"), QStringLiteral("mnuWebsite"),
                             QStringLiteral("mnuPrinterSetup"), QStringLiteral("mnuContents"),
                             QStringLiteral("mnuTechnicalSupport"), QStringLiteral("mnuFAQ")};

} // namespace

TEST_F(MainScreenTest, EveryMenuCommandsDialogIsLaidOutWithoutOverlapsOrCutTitles)
{
    Start();
    AddRectangle(*window);
    QStringList problems;
    QStringList walked;
    // Each dialog is recorded, checked and rejected, so no command goes on to apply changes.
    dialogRunner = [&](QDialog& dialog) {
        walked << dialog.windowTitle();
        for (const QString& p : Problems(dialog))
            problems << dialog.windowTitle() + QStringLiteral(": ") + p;
        return int(QDialog::Rejected);
    };
    for (QAction* menu : window->menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            // Separators, submenus, the excluded commands and disabled items are skipped.
            if (item->isSeparator() || item->menu() || kNotWalked.contains(item->objectName()) || !item->isEnabled())
                continue;
            item->trigger();
            QApplication::processEvents();
        }
    }
    // Requiring at least 8 dialogs keeps the test from passing when the runner was never called.
    EXPECT_GE(walked.size(), 8) << walked.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainScreenTest, EveryObjectsEditorIsLaidOutWithoutOverlapsOrCutTitles)
{
    Start();
    QStringList problems;
    TextObjectsUi::SetDialogRunner([&](QDialog& dialog) {
        for (const QString& p : Problems(dialog))
            problems << dialog.windowTitle() + QStringLiteral(": ") + p;
        return int(QDialog::Rejected);
    });
    for (const QString& className : TGClassRegistry::Instance().ClassNames()) {
        // Every registered class is created, placed and edited; a class that Create cannot build
        // is skipped.
        TGGraphicControl* object = TGClassRegistry::Instance().Create(className, window->BusinessCardPanel->ObjectOwner());
        if (!object)
            continue;
        object->Loaded();
        window->BusinessCardPanel->PlaceObject(object, TRect{10, 10, 120, 60});
        object->RunEditCommand();
    }
    // The runner is cleared so later tests open the editors in the normal way.
    TextObjectsUi::SetDialogRunner({});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(MessageBoxTitles, AreNeverCut)
{
    for (const QString& title : {QStringLiteral("Information"), QStringLiteral("CONFIRM"),
                                 QStringLiteral("Configuration Information"), QStringLiteral("Error")}) {
        QMessageBox box(QMessageBox::Information, title, QStringLiteral("Ok."), QMessageBox::Ok);
        // The title is fitted before showing, and the shown width must then be at least what the
        // title bar needs.
        FitTitle(box);
        box.show();
        QApplication::processEvents();
        EXPECT_GE(box.width(), TitleBarWidth(title)) << title.toStdString();
        box.hide();
    }
}
