// The main window as a desktop program: save questions with Cancel, Exit, the Edit menu, the status bar,
// the title's mark, the configuration report and the About box's word size.
#include "window/MainWindowFixture.h"
#include "window/AboutBox.h"
#include "platform/Help.h"
#include "platform/HelpWindow.h"
#include "printing/ConfigurationReport.h"
#include "support/TestSupport.h"
#include "objects/shapes/LineShape.h"
#include "surface/BackgroundArtDialog.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDesktopServices>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using Kind = ScriptedDialogs::Kind;

// Escape (Cancel) at "Save changes?" keeps the card as it was, whichever command asked.
TEST_F(MainScreenTest, CancelAtTheSaveQuestionKeepsTheCard)
{
    Start();
    AddRectangle(*window);
    // With unsaved changes marked, every command below must ask "Save changes?" before it acts.
    window->SetChangesMade(true);
    QSignalSpy closed(window.get(), &TMainScreen::Closed);
    // Five different ways to leave the current card; OpenRecent is given a file name in the home
    // folder.
    const std::function<void()> commands[] = {
        [this] { window->New1Click(); },
        [this] { window->Open1Click(); },
        [this] { window->Exit1Click(); },
        [this] { window->close(); },
        [this] { window->OpenRecent(Home(QStringLiteral("gone.QLF"))); },
    };
    for (const auto& command : commands) {
        // The Cancel answer is scripted again before each command, so every command meets Cancel
        // whether or not a scripted answer outlasts one question.
        dialogs->AnswerSave(SaveAnswer::Cancel);
        command();
        // One object and the changes flag still set show that no command cleared, replaced or
        // saved the card.
        EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
        EXPECT_TRUE(window->ChangesMade);
    }
    // Five questions means each command asked exactly once.
    EXPECT_EQ(dialogs->Count(Kind::AskSave), 5);
    EXPECT_EQ(dialogs->Count(Kind::OpenFile), 0);   // Open stopped before its dialog
    // Neither Exit1Click nor close() emitted Closed, so the program would keep running.
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(dialogs->Last(Kind::AskSave)->text, QStringLiteral("Save changes?"));
}

// Exit closes the help window too and tells the program to end (the event loop quits on Closed).
TEST_F(MainScreenTest, ExitWithTheHelpWindowOpenEndsTheProgram)
{
    Start();
    // The help folder points at the test data so the contents can open; it is reset at the end so
    // later tests do not inherit it.
    Help::SetFolder(testsupport::dataPath(QStringLiteral("help")));
    Help::ShowContents();
    ASSERT_NE(Help::Window(), nullptr);
    ASSERT_TRUE(Help::Window()->isVisible());
    QSignalSpy closed(window.get(), &TMainScreen::Closed);
    window->Exit1Click();
    EXPECT_EQ(closed.count(), 1);
    // The check passes whether the help window was destroyed or only hidden.
    EXPECT_TRUE(!Help::Window() || !Help::Window()->isVisible());
    Help::SetFolder(QString());
}

TEST_F(MainScreenTest, PasteThroughTheEditMenuSelectsTheCopies)
{
    Start();
    AddRectangle(*window);
    TGGraphicControl* original = window->BusinessCardPanel->Objects().first();
    // Select All, Copy and Paste run through the menu actions, the same path a user takes.
    window->Action(QStringLiteral("mnuSelectAll"))->trigger();
    EXPECT_EQ(window->BusinessCardPanel->Handle()->SelectedCount(), 1);
    window->Action(QStringLiteral("mnuCopy"))->trigger();
    window->Action(QStringLiteral("mnuPaste"))->trigger();
    // After the paste, the selection holds only the copy: it replaced the original rather than
    // adding to it.
    ASSERT_EQ(window->BusinessCardPanel->ObjectCount(), 2);
    const QList<TGGraphicControl*> selection = window->BusinessCardPanel->Handle()->Selection();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_NE(selection.first(), original);
    // Deleting the selection therefore removes only the copy, and the original stays first in the
    // list.
    window->Action(QStringLiteral("mnuDeleteSelection"))->trigger();
    ASSERT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
    EXPECT_EQ(window->BusinessCardPanel->Objects().first(), original);

    // A clone becomes the selection as well, whether or not the original was selected.
    window->BusinessCardPanel->Handle()->ClearSelection();
    // The selection is cleared first, so if the clone ends up selected it cannot be left over from
    // the original.
    original->CloneClick();
    ASSERT_EQ(window->BusinessCardPanel->ObjectCount(), 2);
    // The clone is appended as the last object and becomes the only selected one.
    EXPECT_EQ(window->BusinessCardPanel->Handle()->Selection(), QList<TGGraphicControl*>{window->BusinessCardPanel->Objects().last()});
}

TEST_F(MainScreenTest, StatusBarShowsToolPointerSelectionAndTheTitleMarksChanges)
{
    Start();
    EXPECT_EQ(window->StatusText(QStringLiteral("hint")), QStringLiteral("Selection tool"));
    window->SelectTool(psSuperText);
    EXPECT_EQ(window->StatusText(QStringLiteral("hint")), QStringLiteral("SuperText tool"));
    window->SelectTool(psPointing);

    // 50 x 30 pixels at 96 pixels per inch is 0.5208 x 0.3125 in. That shows as "0.52 x 0.31 in",
    // two decimals for inches.
    AddRectangle(*window);   // 50 x 30 pixels at zoom 1
    window->BusinessCardPanel->Handle()->SelectObject(window->BusinessCardPanel->Objects().first());
    window->UpdateSelectionStatus();
    EXPECT_EQ(window->StatusText(QStringLiteral("selection")), QStringLiteral("0.52 x 0.31 in"));
    // 96, 48 pixels divide to exactly 1.00, 0.50 in.
    window->UpdatePointerStatus(QPoint(96, 48));
    EXPECT_EQ(window->StatusText(QStringLiteral("position")), QStringLiteral("1.00, 0.50 in"));
    // In millimetres the same box is 50/96*25.4 = 13.2 by 30/96*25.4 = 7.9, one decimal.
    window->Layout.UseMM = true;
    window->UpdateSelectionStatus();
    EXPECT_EQ(window->StatusText(QStringLiteral("selection")), QStringLiteral("13.2 x 7.9 mm"));
    window->SetZoomLevel(2.0f);   // zooming clears the selection; lengths stay in card units
    // At zoom 2, the pointer at 192, 96 is divided back to 96, 48 card pixels, which is 25.4, 12.7
    // mm.
    window->UpdatePointerStatus(QPoint(192, 96));
    EXPECT_EQ(window->StatusText(QStringLiteral("position")), QStringLiteral("25.4, 12.7 mm"));

    window->SetChangesMade(true);
    // An unsaved, untitled card shows the bare program name with an asterisk.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion*"));
    const QString path = Saved(QStringLiteral("Card.QLF"));
    dialogs->SaveWith(path);
    // The card has no file name, so Save goes through Save As and takes the scripted path.
    // Afterwards the title carries the file name without the mark, and the status bar confirms the
    // save.
    window->Action(QStringLiteral("mnuSave"))->trigger();   // untitled: Save As
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion - Card.QLF"));
    EXPECT_EQ(window->StatusText(QStringLiteral("message")), QStringLiteral("Saved Card.QLF"));
    // A new change puts the asterisk back, after the file name.
    window->SetChangesMade(true);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion - Card.QLF*"));
}

TEST_F(MainScreenTest, ConfigurationReportDescribesThisMachine)
{
    Start();
    // Two nudges are set to values other than zero, so the report's last line can be checked
    // against known numbers.
    window->Nudges.TopMarginNudge = 2;
    window->Nudges.HorizontalSpacing = -1;
    QStringList lines;
    // The runner takes the place of running the modal dialog: it copies the report lines out of
    // TConfigurationInfo and accepts.
    dialogRunner = [&lines](QDialog& d) {
        auto* info = qobject_cast<TConfigurationInfo*>(&d);
        if (info)
            lines = info->Lines();
        return int(QDialog::Accepted);
    };
    window->Action(QStringLiteral("mnuConfigurationInformation"))->trigger();
    // More than 20 lines makes the indexes used below and the last two lines valid.
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[2], QStringLiteral("[Product]"));
    EXPECT_EQ(lines[3], QStringLiteral("Program:     \tKestrion"));
    EXPECT_EQ(lines[4], QStringLiteral("Version:     \t3.3h"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Build Date:  \t")));
    EXPECT_EQ(lines[7], QStringLiteral("[Environment]"));
    // The helper returns the text after the first line that starts with the label. If no line
    // matches it returns "<missing>", so the checks below fail instead of testing an empty string.
    const auto line = [&lines](const QString& label) {
        for (const QString& l : lines)
            if (l.startsWith(label))
                return l.mid(label.size());
        return QStringLiteral("<missing>");
    };
    // Environment values depend on the machine, so only their fixed prefixes, suffixes or
    // fragments are compared.
    EXPECT_TRUE(line(QStringLiteral("System:      \t")).contains(QStringLiteral("kernel")));
    EXPECT_TRUE(line(QStringLiteral("CPU:         \t")).startsWith(QStringLiteral("Processor:  ")));
    EXPECT_TRUE(line(QStringLiteral("Video:       \t")).endsWith(QStringLiteral(" colors")));
    EXPECT_TRUE(line(QStringLiteral("Display:     \t")).contains(QStringLiteral("Qt platform ")));
    EXPECT_TRUE(line(QStringLiteral("Scale:       \t")).startsWith(QStringLiteral("Device pixel ratio: ")));
    EXPECT_TRUE(line(QStringLiteral("Fonts:       \t")).contains(QStringLiteral("Arial -> ")));
    EXPECT_TRUE(line(QStringLiteral("Phys Memory: \t")).startsWith(QStringLiteral("Total: ")));
    // Totals of zero would mean the memory figures were never read.
    EXPECT_NE(line(QStringLiteral("Phys Memory: \t")), QStringLiteral("Total: 0;    Available: 0"));
    EXPECT_EQ(line(QStringLiteral("Path:        \t")), qEnvironmentVariable("PATH"));
    EXPECT_TRUE(line(QStringLiteral("Qt:          \t")).startsWith(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Print Queues]")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[") + ProgramFolder::PreferencesFile() + QStringLiteral("]")));
    // The report ends with the default font line and then the nudges; the unset nudges appear as
    // 0.
    EXPECT_EQ(lines.last(), QStringLiteral("Nudges:      \tTop:2,Left:0,Vert:0,Horz:-1   {1/1000ths}"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("DeFFont      \tArial,10,0,0,0"));
}

TEST(ConfigurationInfoDialog, CopyAndSaveAsGiveTheReportsLines)
{
    ScopedDialogs dialogs;
    QTemporaryDir dir;
    TConfigurationInfo dialog;
    // The last line is empty on purpose: the file written below must still end it with its own
    // newline, which gives the closing "\n\n".
    const QStringList lines = {QStringLiteral("[Product]"), QStringLiteral("Program:     \tKestrion"), QString()};
    dialog.SetLines(lines);
    dialog.SetFolder(dir.path());
    // Copying confirms itself with an information box, and that box is counted below.
    dialog.CopyToClipboardClick();
    EXPECT_EQ(dialogs->Last(Kind::Information)->text, QStringLiteral("Information copied to clipboard"));

    // A null answer scripts a cancelled save dialog; the information count staying at 1 proves
    // nothing was reported.
    dialogs->SaveWith(std::nullopt);
    dialog.SaveAsClick();   // cancelled: nothing written, nothing said
    EXPECT_EQ(dialogs->Count(Kind::Information), 1);
    const QString path = dir.filePath(QStringLiteral("ConfigInfo.txt"));
    dialogs->SaveWith(path);
    dialog.SaveAsClick();
    // The save dialog proposes ConfigInfo.txt with suffix TXT and starts in the folder given to
    // SetFolder.
    const FileDialogOptions& options = dialogs->Last(Kind::SaveFile)->options;
    EXPECT_EQ(options.fileName, QStringLiteral("ConfigInfo.txt"));
    EXPECT_EQ(options.defaultSuffix, QStringLiteral("TXT"));
    EXPECT_EQ(options.initialDir, dir.path());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("[Product]\nProgram:     \tKestrion\n\n"));
    EXPECT_EQ(dialogs->Last(Kind::Information)->text, QStringLiteral("Information was saved as: ") + path);
}

TEST(AboutBox, StatesTheBuildsRealWordSize)
{
    // The text is built from sizeof(void*) * 8, for example "64-bit version" when pointers are 8
    // bytes.
    EXPECT_EQ(TSplashform::WordSizeText(), QStringLiteral("%1-bit version").arg(sizeof(void*) * 8));
    TSplashform about;
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("WordSizeLabel"))->text(), TSplashform::WordSizeText());
}

// Without a browser (as in the offscreen tests) the web items say so instead of doing nothing.
TEST_F(MainScreenTest, WebItemsSaySoWhenNoBrowserOpens)
{
    Start();
    // Removing any handler for https leaves the URL to QDesktopServices' default, which may open
    // nothing in an offscreen run.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), nullptr, nullptr);
    window->Action(QStringLiteral("mnuWebsite"))->trigger();
    // If a browser did open, no message appears and this check cannot be made, so the test is
    // skipped.
    if (dialogs->Count(Kind::Information) == 0)
        GTEST_SKIP() << "a browser answered";
    EXPECT_TRUE(dialogs->Last(Kind::Information)->text.startsWith(QStringLiteral("No web browser could be opened.")));
}

// The background art preview follows a mouse click in the list, not only the arrow keys.
TEST_F(MainScreenTest, BackgroundPreviewFollowsMouseClicks)
{
    Start();
    // FindNoCase finds the BG folder under the home folder whatever the case of its name.
    const QString bg = ProgramFolder::FindNoCase(home.path(), QStringLiteral("BG"));
    for (const char* name : {"A.bmp", "B.bmp"}) {
        QImage art(40, 20, QImage::Format_RGB32);
        // A is red and B is green, so the preview's colour shows which file it holds.
        art.fill(name[0] == 'A' ? Qt::red : Qt::green);
        ASSERT_TRUE(art.save(bg + QLatin1Char('/') + QString::fromLatin1(name)));
    }
    TLoadBackGround dialog;
    dialog.SetDirectory(bg);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* list = dialog.FileListBox1();
    // Row 1 is clicked first, so the test does not rely on a default selection of row 0; the
    // preview must change in both directions.
    for (int row : {1, 0}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        EXPECT_EQ(QFileInfo(dialog.FileName()).fileName(), list->item(row)->text());
        EXPECT_FALSE(dialog.PreviewEmpty());
        const QImage preview = dialog.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage();
        // The centre pixel of the preview label must be red for row 0 (A) and green for row 1 (B).
        EXPECT_EQ(preview.pixel(preview.width() / 2, preview.height() / 2), row == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    }
}

// A line drawn with the line tool follows the drag.
TEST_F(MainScreenTest, LineToolFollowsTheDrag)
{
    Start();
    // Each drag has an expected line style. The last one runs right to left but still slopes up,
    // so the style depends on the line's shape and not on the direction of the drag.
    const struct {
        QPoint from, to;
        TLineStyle style;
    } drags[] = {
        {{20, 50}, {200, 60}, stHorizontal},       {{100, 10}, {110, 150}, stVertical},
        {{20, 20}, {120, 100}, stAngleSlopingDown}, {{20, 120}, {120, 30}, stAngleSlopingUp},
        {{120, 20}, {20, 100}, stAngleSlopingUp},
    };
    for (const auto& d : drags) {
        // The line tool is selected before every drag, so each drag draws a line whatever tool is
        // active after the previous one.
        window->SelectTool(psLine);
        QWidget* panel = window->BusinessCardPanel;
        QTest::mousePress(panel, Qt::LeftButton, {}, d.from);
        // The move is sent as a hand-built event with the left button held, so the panel sees a
        // drag between the press and the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(d.to), panel->mapToGlobal(QPointF(d.to)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(panel, &move);
        QTest::mouseRelease(panel, Qt::LeftButton, {}, d.to);
        // qobject_cast gives null if the newest object is not a line, and the assertion stops that
        // row.
        auto* line = qobject_cast<TGLineShape*>(window->BusinessCardPanel->Objects().last());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->LineStyle(), d.style) << d.from.x() << "," << d.from.y();
    }
}
