// Card documents: the companion file, proposed names, recent files, save-changes flows, delete and failed saves.
#include "MainWindowFixture.h"
#include "document/Companion.h"
#include "document/RecentFiles.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"
#include "surface/ClassRegistry.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <sys/stat.h>

using Kind = ScriptedDialogs::Kind;


TEST_F(MainScreenTest, CompanionFileHoldsTheSectionsAndKeysInOrder)
{
    // Start builds the window with the scripted dialog runner at zoom 1 and completes its first
    // activation, so the card holds the default layout.
    Start();
    // This name is written unchanged as the File key of the [Background] section.
    window->BackgroundFileName = QStringLiteral("/art/Sky.bmp");
    const QString path = Saved(QStringLiteral("Card.QLF"));
    window->SaveBCFile(path);
    // The default 3.5 by 2 card appears as Width=3500 and Height=2000, so lengths are written as
    // thousandths of the layout's units; every key must match in this order.
    const QString expected = QStringLiteral(
        "[Ini Data]\nISINI=1\nVersion=2\n\n[Background]\nFile=/art/Sky.bmp\n\n[Layout]\nHeight=2000\nWidth=3500\n"
        "TopMargin=500\nLeftMargin=750\nHPitch=3500\nVPitch=2000\nPredefLayout=0\nPapersize=1\nAcross=2\nDown=5\n"
        "UseMM=0\nUsePortrait=0\n");
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(Saved(QStringLiteral("Card.QLE")))), expected);
    // With no object placed, the card file holds only these two bytes; later tests compare against
    // the same pair to tell an untouched file from a rewritten one.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("\x01\x00", 2));
}

TEST_F(MainScreenTest, CardAndCompanionGetTheSamePermissionsAsANewFile)
{
    Start();
    // With mask 0022 a newly created file gets 0666 & ~0022 = 0644; the old mask is kept so it can
    // be restored at the end of the test.
    const mode_t mask = ::umask(0022);
    const QString path = Saved(QStringLiteral("Perm.QLF"));
    window->SaveBCFile(path);
    // Only the permission bits are kept, so file type bits do not spoil the comparison.
    const auto mode = [](const QString& file) {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode(path), 0644u);
    EXPECT_EQ(mode(Saved(QStringLiteral("Perm.QLE"))), 0644u);
    // Saving again keeps what the user gave the files.
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ::chmod(QFile::encodeName(Saved(QStringLiteral("Perm.QLE"))).constData(), 0640);
    // The second save writes over files that already exist, so it must not come out as the 0644 a
    // new file would get.
    window->SaveBCFile(path);
    EXPECT_EQ(mode(path), 0640u);
    EXPECT_EQ(mode(Saved(QStringLiteral("Perm.QLE"))), 0640u);
    ::umask(mask);
}

TEST_F(MainScreenTest, ProposedNamesSkipExistingFiles)
{
    // The data folder is found whatever the case of its name, the same way the fixture's Saved()
    // finds it.
    const QString saved = ProgramFolder::FindNoCase(home.path(), QStringLiteral("saved")) + QLatin1Char('/');
    // In an empty folder the first proposal is number 0001, padded to four digits.
    EXPECT_EQ(TMainScreen::ProposedFileName(saved), QStringLiteral("BC0001.QLF"));
    testsupport::writeFile(saved + QStringLiteral("BC0001.QLF"), "x");
    testsupport::writeFile(saved + QStringLiteral("bc0002.qlf"), "x");   // any case counts as taken
    // Numbers 0001 and 0002 are both taken, so the search goes on to 0003.
    EXPECT_EQ(TMainScreen::ProposedFileName(saved), QStringLiteral("BC0003.QLF"));
}

TEST_F(MainScreenTest, SaveAsProposesTheOpenFilesNameAndRecordsIt)
{
    Start();
    AddRectangle(*window);
    window->SetChangesMade(true);
    // The next save dialog is scripted to return this path.
    dialogs->SaveWith(Saved(QStringLiteral("First.QLF")));
    window->mnuSaveAsClick();
    // An untitled card gets a proposed name from the numbered sequence, here the first, because
    // the folder is empty.
    EXPECT_EQ(dialogs->Last(Kind::SaveFile)->options.fileName, QStringLiteral("BC0001.QLF"));
    EXPECT_EQ(window->CurrentFileName, Saved(QStringLiteral("First.QLF")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion - First.QLF"));
    EXPECT_FALSE(window->ChangesMade);
    // The recent-files list is stored in the preferences file, with the newest entry under key F0
    // of section MRU.
    EXPECT_EQ(Profile(ProgramFolder::PreferencesFile()).ReadString(QStringLiteral("MRU"), QStringLiteral("F0")),
              Saved(QStringLiteral("First.QLF")));

    // A card with a name in another folder gets only that file name proposed, without its folder.
    window->CurrentFileName = QStringLiteral("/elsewhere/Price.QLF");
    // Answering with no path cancels the dialog; only the proposal is checked here.
    dialogs->SaveWith(std::nullopt);
    window->mnuSaveAsClick();
    EXPECT_EQ(dialogs->Last(Kind::SaveFile)->options.fileName, QStringLiteral("Price.QLF"));
}

TEST_F(MainScreenTest, OpenReadsObjectsLayoutAndBackground)
{
    Start();
    AddRectangle(*window);
    window->Layout.Width = 3.0f;
    window->Layout.Papersize = PaperA4;
    const QString path = Saved(QStringLiteral("Card.QLF"));
    window->SaveBCFile(path);

    // New resets the card: objects go and the layout width returns to the default 3.5.
    window->New1Click();
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 0);
    EXPECT_FLOAT_EQ(window->Layout.Width, 3.5f);
    // The path is put together from the home folder instead of Saved(), but it ends at the same
    // Card.QLF that was just saved.
    window->OpenBCFile(QDir(home.path()).filePath(QStringLiteral("saved/card.QLF")).replace(QStringLiteral("card.QLF"), QStringLiteral("Card.QLF")));
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
    EXPECT_FLOAT_EQ(window->Layout.Width, 3.0f);
    EXPECT_EQ(window->Layout.Papersize, PaperA4);
    // Start sets zoom 1, so the 3.0 width read back gives 3.0 × 96 = 288 pixels.
    EXPECT_EQ(window->BusinessCardPanel->width(), 288);
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion - Card.QLF"));
}

TEST_F(MainScreenTest, OldCompanionFormatGivesOnlyTheBackground)
{
    Start();
    window->Layout.Across = 3;
    const QString path = Saved(QStringLiteral("Old.QLF"));
    // The card file is the empty two-byte card; only the companion is in the old form.
    testsupport::writeFile(path, QByteArray("\x01\x00", 2));
    const QString art = Home(QStringLiteral("art.bmp"));
    QImage(8, 8, QImage::Format_RGB32).save(art);
    // The old companion is plain text: its first line is the background path, and any later lines
    // are skipped.
    testsupport::writeFile(Saved(QStringLiteral("Old.qle")), (art + QStringLiteral("\r\nignored\r\n")).toUtf8());
    window->OpenBCFile(path);
    EXPECT_EQ(window->BackgroundFileName, art);
    // The old format carries no layout, so the value set before opening stays.
    EXPECT_EQ(window->Layout.Across, 3);   // kept
    EXPECT_FALSE(window->BusinessCardPanel->ColorPicture().Empty());
}

TEST_F(MainScreenTest, OpeningAnUnreadableFileReportsAndLeavesItAlone)
{
    Start();
    const QString path = Saved(QStringLiteral("Bad.QLF"));
    // These twelve bytes do not form a readable card.
    const QByteArray garbage("\x01TPF0\x05Broken", 12);
    testsupport::writeFile(path, garbage);
    window->OpenBCFile(path);
    EXPECT_EQ(dialogs->Texts(Kind::Information).last(),
              QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly corrupted, possibly not a QLF file"));
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 0);
    // A failed open must not rewrite the file or create a companion beside it.
    EXPECT_EQ(testsupport::readFile(path), garbage);
    EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("Bad.QLE"))));
}

TEST_F(MainScreenTest, OpenAndDeleteRefuseOtherExtensions)
{
    Start();
    // Each command gets its own scripted answer; both refuse the extension, so the same message is
    // shown twice.
    dialogs->OpenWith(Home(QStringLiteral("picture.bmp")));
    window->Open1Click();
    dialogs->OpenWith(Home(QStringLiteral("picture.bmp")));
    window->Delete1Click();
    EXPECT_EQ(dialogs->Texts(Kind::Information),
              QStringList({"Must be a QLF (Kestrion) file", "Must be a QLF (Kestrion) file"}));
}

TEST_F(MainScreenTest, DeleteRemovesBothFilesButNotTheOpenCard)
{
    Start();
    AddRectangle(*window);
    const QString path = Saved(QStringLiteral("Gone.QLF"));
    window->SaveBCFile(path);
    window->CurrentFileName = path;
    // The open dialog returns the path and the following yes/no question is answered yes.
    dialogs->OpenWith(path).Answer(true);
    window->Delete1Click();
    EXPECT_EQ(dialogs->Last(Kind::Question)->text, QStringLiteral("Delete ") + path + QStringLiteral("?"));
    EXPECT_EQ(dialogs->Last(Kind::Question)->caption, QStringLiteral("CONFIRM"));
    EXPECT_EQ(dialogs->Last(Kind::OpenFile)->options.acceptLabel, QStringLiteral("Delete"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("Gone.QLE"))));
    // Only the files go; the card in memory keeps its name and its one object.
    EXPECT_EQ(window->CurrentFileName, path);
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
}

// A file that cannot be removed is reported, not passed over in silence.
TEST_F(MainScreenTest, DeleteReportsAFileItCannotRemove)
{
    Start();
    const QString path = Saved(QStringLiteral("Stuck.QLF"));
    // A folder with content stands at the card's path, so it cannot be removed as a file.
    QDir().mkpath(path + QStringLiteral("/inside"));
    dialogs->OpenWith(path).Answer(true);
    window->Delete1Click();
    ASSERT_EQ(dialogs->Count(Kind::Error), 1);
    // Only the start of the message is fixed; the reason that follows it may vary.
    EXPECT_TRUE(dialogs->Last(Kind::Error)->text.startsWith(QStringLiteral("Cannot delete ") + path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(MainScreenTest, SaveChangesQuestionFlows)
{
    Start();
    const QString path = Saved(QStringLiteral("Flow.QLF"));
    window->SaveBCFile(path);
    // CheckSaveNeeded returns true when the command that asked may go on.
    window->CurrentFileName = path;

    // Don't Save: discarded, the command goes on.
    AddRectangle(*window);
    window->SetChangesMade(true);
    dialogs->AnswerSave(SaveAnswer::DontSave);
    EXPECT_TRUE(window->CheckSaveNeeded());
    EXPECT_FALSE(window->ChangesMade);
    // The file still holds the empty card: Don't Save wrote nothing.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("\x01\x00", 2));

    // Save with a file name: saved in place.
    window->SetChangesMade(true);
    dialogs->AnswerSave(SaveAnswer::Save);
    EXPECT_TRUE(window->CheckSaveNeeded());
    // The rectangle added above now makes the written file differ from the empty card.
    EXPECT_NE(testsupport::readFile(path), QByteArray("\x01\x00", 2));
    EXPECT_EQ(dialogs->Last(Kind::AskSave)->caption, QStringLiteral("Save"));

    // Save without a file name: Save As; cancelling its dialog keeps the changes and stops the command.
    window->CurrentFileName.clear();
    window->SetChangesMade(true);
    dialogs->AnswerSave(SaveAnswer::Save).SaveWith(std::nullopt);
    // The card is untitled, so Save runs Save As; the cancelled dialog makes the check return
    // false.
    EXPECT_FALSE(window->CheckSaveNeeded());
    // This is the only save dialog so far, since the earlier steps had a file name and saved in
    // place.
    EXPECT_EQ(dialogs->Count(Kind::SaveFile), 1);
    EXPECT_TRUE(window->ChangesMade);

    // Cancel (Escape or closing the box): nothing changes and the command stops.
    const int objects = window->BusinessCardPanel->ObjectCount();
    // No file dialog is scripted here; Cancel stops before any save is tried.
    dialogs->AnswerSave(SaveAnswer::Cancel);
    EXPECT_FALSE(window->CheckSaveNeeded());
    EXPECT_TRUE(window->ChangesMade);
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), objects);
}

TEST_F(MainScreenTest, FailedSaveKeepsThePreviousDocumentAndTheChanges)
{
    Start();
    AddRectangle(*window);
    const QString path = Saved(QStringLiteral("Keep.QLF"));
    window->SaveBCFile(path);
    const QByteArray before = testsupport::readFile(path);
    window->CurrentFileName = path;

    // The companion can no longer be replaced: a folder with a file in it stands where it was.
    QFile::remove(Saved(QStringLiteral("Keep.QLE")));
    QDir().mkpath(Saved(QStringLiteral("Keep.QLE")));
    testsupport::writeFile(Saved(QStringLiteral("Keep.QLE/blocker")), "x");
    AddRectangle(*window);
    window->SetChangesMade(true);
    window->mnuSaveClick();
    // mnuSaveClick reports the failure in one error box instead of throwing it.
    EXPECT_EQ(dialogs->Count(Kind::Error), 1);
    EXPECT_TRUE(window->ChangesMade);
    // The pair did not change: the objects are the previous document's, beside no new companion.
    EXPECT_EQ(testsupport::readFile(path), before);
    EXPECT_TRUE(QFileInfo(Saved(QStringLiteral("Keep.QLE"))).isDir());
    // Only regular files are listed, so the blocking folder is ignored and any file left over by
    // the save would show.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList({QStringLiteral("Keep.QLF")}));   // no temporaries left behind

    dialogs->AnswerSave(SaveAnswer::Save);
    // A save that fails counts like a cancel: the asking command must not go on.
    EXPECT_FALSE(window->CheckSaveNeeded());   // the command that asked must stop
    EXPECT_TRUE(window->ChangesMade);
}

// A new document whose companion cannot be written leaves no objects file behind either.
TEST_F(MainScreenTest, FailedFirstSaveWritesNeitherFile)
{
    Start();
    AddRectangle(*window);
    // Creating New.QLE/blocker makes New.QLE a folder, so the companion cannot be written.
    QDir().mkpath(Saved(QStringLiteral("New.QLE/blocker")));
    // Called directly, SaveBCFile lets the failure out as an exception rather than showing a box.
    EXPECT_ANY_THROW(window->SaveBCFile(Saved(QStringLiteral("New.QLF"))));
    // The card file must not have been created either.
    EXPECT_FALSE(QFileInfo::exists(Saved(QStringLiteral("New.QLF"))));
}

// A read that fails leaves a card with no name: Save has nothing to write over, neither the previous
// document nor the one that could not be read.
TEST_F(MainScreenTest, FailedOpenLeavesACardWithoutAName)
{
    Start();
    AddRectangle(*window);
    const QString previous = Saved(QStringLiteral("Previous.QLF"));
    window->SaveBCFile(previous);
    window->OpenBCFile(previous);
    // Opening the saved card gives it a name, which the failed open below must clear.
    ASSERT_EQ(window->CurrentFileName, previous);
    const QByteArray previousBytes = testsupport::readFile(previous);

    const QString bad = Saved(QStringLiteral("Bad.QLF"));
    QByteArray damaged = previousBytes;
    damaged.chop(3);   // the objects read, then the stream ends early
    testsupport::writeFile(bad, damaged);
    window->OpenBCFile(bad);
    // After the failed read the card has no name, so no later save can write over either file.
    EXPECT_TRUE(window->CurrentFileName.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion"));
    window->mnuSaveClick();   // an untitled card goes to Save As, which the script cancels
    // Both files keep their bytes after the untitled Save.
    EXPECT_EQ(testsupport::readFile(previous), previousBytes);
    EXPECT_EQ(testsupport::readFile(bad), damaged);
}

// The recent-files list lives in the preferences file: when that cannot be written, the document
// operation that succeeded stays done and the failure is reported as the preferences'.
TEST_F(MainScreenTest, UnwritablePreferencesNeverUndoAnOpenOrASave)
{
    Start();
    AddRectangle(*window);
    const QString path = Saved(QStringLiteral("Good.QLF"));
    window->SaveBCFile(path);
    // From here on, every write to the preferences file fails.
    BlockPreferences();
    const int informations = dialogs->Count(Kind::Information);

    window->OpenBCFile(path);
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
    EXPECT_EQ(window->CurrentFileName, path);
    // Open reports no read failure, because the card itself was read.
    EXPECT_EQ(dialogs->Count(Kind::Information), informations);   // no "Unable to open"

    // The only error is the recent-files write, shown under the Preferences caption.
    ASSERT_EQ(dialogs->Count(Kind::Error), 1);
    EXPECT_EQ(dialogs->Last(Kind::Error)->caption, QStringLiteral("Preferences"));

    const QString other = Saved(QStringLiteral("Other.QLF"));
    window->SetChangesMade(true);
    dialogs->SaveWith(other);
    window->mnuSaveAsClick();
    EXPECT_EQ(window->CurrentFileName, other);
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_TRUE(QFileInfo::exists(other));
    // Save As also records the file in the recent list, and that write fails the same way without
    // undoing the save.
    EXPECT_EQ(dialogs->Last(Kind::Error)->caption, QStringLiteral("Preferences"));

    // Save As did not fail, so a command asking to save changes goes on.
    window->CurrentFileName.clear();
    window->SetChangesMade(true);
    // The save question is answered yes and Save As gets a path, so the save succeeds despite the
    // preferences.
    dialogs->Answer(true).SaveWith(Saved(QStringLiteral("Third.QLF")));
    EXPECT_TRUE(window->CheckSaveNeeded());
}

TEST_F(MainScreenTest, RecentFilesKeepFiveMostRecentFirstIgnoringCase)
{
    Start();
    TMRUFileList& mru = *window->RecentFiles;
    // Six additions into a list of five: C1, the oldest, falls off and the newest comes first.
    for (int i = 1; i <= 6; ++i)
        mru.AddItem(QStringLiteral("/cards/C%1.QLF").arg(i));
    EXPECT_EQ(mru.Items(), QStringList({"/cards/C6.QLF", "/cards/C5.QLF", "/cards/C4.QLF", "/cards/C3.QLF", "/cards/C2.QLF"}));
    // The same path in another case counts as the existing entry: it moves to the front with no
    // duplicate and keeps its first spelling.
    mru.AddItem(QStringLiteral("/CARDS/c3.qlf"));
    EXPECT_EQ(mru.Items().size(), 5);
    EXPECT_EQ(mru.Items().first(), QStringLiteral("/cards/C3.QLF"));

    QStringList captions;
    // The recent entries go into the File menu, found as the parent of the Exit action, and are
    // its last actions.
    for (QAction* a : qobject_cast<QMenu*>(window->Action(QStringLiteral("Exit1"))->parent())->actions())
        captions << a->text();
    // Captions are numbered from &1 for the newest to &5 for the oldest, so the five entries are
    // the menu's last five actions.
    EXPECT_EQ(captions.last(), QStringLiteral("&5 /cards/C2.QLF"));
    EXPECT_EQ(captions.at(captions.size() - 5), QStringLiteral("&1 /cards/C3.QLF"));

    mru.Save();
    // A fresh list pointed at the same file and key must read back the same order.
    TMRUFileList reread;
    reread.AutoSaveName = ProgramFolder::PreferencesFile();
    reread.AutoSaveKey = QStringLiteral("MRU");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Items(), mru.Items());
}

TEST_F(MainScreenTest, ClickedRecentFileThatIsGoneIsReportedAndDropped)
{
    Start();
    window->RecentFiles->AddItem(QStringLiteral("/nowhere/Lost.QLF"));
    // The list holds one entry, and 1 selects it.
    window->RecentFiles->ClickItem(1);
    EXPECT_EQ(dialogs->Texts(Kind::Information).last(), QStringLiteral("/nowhere/Lost.QLF no longer exists"));
    // A missing file is removed from the list after it is reported.
    EXPECT_TRUE(window->RecentFiles->Items().isEmpty());
}

TEST_F(MainScreenTest, StartReopensTheMostRecentExistingDocument)
{
    {
        Start();
        AddRectangle(*window);
        window->SaveBCFile(Saved(QStringLiteral("Last.QLF")));
        window->RecentFiles->AddItem(Saved(QStringLiteral("Last.QLF")));
        window->RecentFiles->Save();
        // The first window is destroyed before a second start in the same program folder.
        window.reset();
    }
    Start();
    // At start the newest recent file that exists is opened, with nothing marked changed.
    EXPECT_EQ(window->CurrentFileName, Saved(QStringLiteral("Last.QLF")));
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
    EXPECT_FALSE(window->ChangesMade);
}

TEST_F(MainScreenTest, CompanionIsFoundWhateverTheCaseOfItsExtension)
{
    const QString path = Saved(QStringLiteral("Mixed.qlf"));
    // Only the lowercase companion exists; the card file itself need not exist for the lookup.
    testsupport::writeFile(Saved(QStringLiteral("Mixed.qle")), "x");
    EXPECT_EQ(CompanionPath(path), Saved(QStringLiteral("Mixed.qle")));
    // With no companion on disk, the name is the card's with the QLE extension.
    EXPECT_EQ(CompanionPath(Saved(QStringLiteral("Other.QLF"))), Saved(QStringLiteral("Other.QLE")));
}

TEST_F(MainScreenTest, ALaterStartHandsItsDocumentToTheRunningWindow)
{
    Start();
    AddRectangle(*window);
    const QString path = Saved(QStringLiteral("Handed.qlf"));
    window->SaveBCFile(path);
    window->New1Click();
    window->SetChangesMade(true);
    dialogs->AnswerSave(SaveAnswer::DontSave);
    // The card has changes, so the handover first asks to save; Don't Save lets the opening go on.
    window->ActivateFromOtherInstance(path);
    EXPECT_EQ(dialogs->Last(Kind::AskSave)->text, QStringLiteral("Save changes?"));
    EXPECT_EQ(window->CurrentFileName, path);
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);

    // A file of another type is refused and the open card keeps its name.
    window->ActivateFromOtherInstance(Home(QStringLiteral("picture.png")));
    EXPECT_EQ(dialogs->Texts(Kind::Information).last(), QStringLiteral("Must be a QLF (Kestrion) file"));
    EXPECT_EQ(window->CurrentFileName, path);
}

// A card edited elsewhere or damaged can hold a symbol without a character: it opens.
TEST_F(MainScreenTest, CardWithAnEmptySymbolCaptionOpens)
{
    Start();
    // The symbol is made through the class registry by class name, like objects read from a file.
    TGGraphicControl* symbol =
        TGClassRegistry::Instance().Create(QStringLiteral("TGSymbolLabel"), window->BusinessCardPanel->ObjectOwner());
    ASSERT_NE(symbol, nullptr);
    symbol->Loaded();
    window->BusinessCardPanel->PlaceObject(symbol, TRect{10, 10, 40, 40});
    const QString path = Saved(QStringLiteral("Symbol.QLF"));
    window->SaveBCFile(path);
    QByteArray bytes = testsupport::readFile(path);
    // The saved bytes for the Caption property are looked for first, so the replacement below
    // cannot miss without failing the test.
    const QByteArray caption("\x07" "Caption" "\x06\x01[", 11);
    ASSERT_TRUE(bytes.contains(caption));
    // The caption is replaced by one that is one byte shorter, and the file is written back.
    testsupport::writeFile(path, bytes.replace(caption, QByteArray("\x07" "Caption" "\x06\x00", 10)));
    const int informations = dialogs->Count(Kind::Information);

    window->OpenBCFile(path);
    // No new information box: the open did not fail.
    EXPECT_EQ(dialogs->Count(Kind::Information), informations);
    ASSERT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
    EXPECT_EQ(window->CurrentFileName, path);
    // The opened symbol must still have a usable width of at least one pixel.
    EXPECT_GE(window->BusinessCardPanel->Objects().first()->Width(), 1);
}

// "Cancel all changes" on a saved card brings back the saved card under its name, not an empty untitled one.
TEST_F(MainScreenTest, CancelAllChangesRevertsToTheSavedCard)
{
    // Start returns the window, so the test can use it through a reference.
    TMainScreen& w = Start();
    AddRectangle(w);
    const QString path = Saved(QStringLiteral("Kept.QLF"));
    w.SaveBCFile(path);
    w.OpenBCFile(path);
    // Saving the opened card under another name gives the bytes a correct revert must reproduce.
    w.SaveBCFile(Home(QStringLiteral("Opened.QLF")));
    const QByteArray saved = testsupport::readFile(Home(QStringLiteral("Opened.QLF")));
    // Moving the object marks the card changed once pending events are handled.
    w.BusinessCardPanel->Objects().at(0)->SetLeft(90);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.ChangesMade);
    dialogs->Answer(true);
    // The question is answered yes, so the card is read again from its file.
    w.CancelbuttonClick();
    EXPECT_EQ(w.CurrentFileName, path);
    EXPECT_FALSE(w.ChangesMade);
    // Reverting goes through an open, so the card is at the front of the recent list again.
    EXPECT_EQ(w.RecentFiles->Items().value(0), path);
    w.SaveBCFile(Home(QStringLiteral("Again.QLF")));
    // The reverted card saves to exactly the bytes of the card as opened.
    EXPECT_EQ(testsupport::readFile(Home(QStringLiteral("Again.QLF"))), saved);
    EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Information), 0);
}

// A card handed over by a later start that does not exist is reported; the open card stays.
TEST_F(MainScreenTest, HandOverOfAMissingCardSaysSoAndKeepsTheCard)
{
    TMainScreen& w = Start();
    AddRectangle(w);
    // The handed-over card does not exist; the message reports its path.
    w.ActivateFromOtherInstance(Saved(QStringLiteral("Gone.QLF")));
    EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Information),
              QStringList{Saved(QStringLiteral("Gone.QLF")) + QStringLiteral(" no longer exists")});
    // The rectangle on the open card stays.
    EXPECT_EQ(w.BusinessCardPanel->Objects().size(), 1);
}
