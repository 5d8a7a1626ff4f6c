// Recovery copies in the main window: kept while the card changes, removed with its changes, offered back and opened as they were.
#include "MainWindowFixture.h"
#include "window/RecoveryKeeper.h"
#include "window/UndoController.h"
#include "document/Companion.h"
#include "document/RecoveryCopy.h"
#include "document/RecoveryFolder.h"
#include "platform/Screen.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using Kind = ScriptedDialogs::Kind;

namespace {

// The three answers in the order the recovery question offers them (Recover, Discard, Later);
// kRecover is also the index checked as its default answer.
enum Answer { kRecover, kDiscard, kLater };

} // namespace

class RecoveryTest : public MainScreenTest {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        // The recovery keeper reads time from tick, so the tests move time forward by hand;
        // TearDown clears the source only after every window that reads it is gone.
        Screen::SetTickSource([this] { return tick; });
    }

    void TearDown() override
    {
        // The second designer is destroyed before the fixture's own teardown runs.
        other.reset();
        MainScreenTest::TearDown();
        Screen::SetTickSource({});
    }

    // A designer of a scope as the program starts one: recovery on before the first activation.
    std::unique_ptr<TMainScreen> Designer(const QString& scope = QStringLiteral("session 1, display :0"))
    {
        // Dialogs the window runs itself are rejected; recovery is enabled before FormActivate so
        // the question about left-over copies can come at the first activation.
        auto w = std::make_unique<TMainScreen>();
        w->DialogRunner = [](QDialog&) { return int(QDialog::Rejected); };
        w->StartZoom = startZoom;
        w->EnableRecovery(scope);
        w->FormActivate();
        return w;
    }

    TMainScreen& StartDesigner()
    {
        window = Designer();
        return *window;
    }

    // The card changed, and the tick moved on past the quiet time before the keeper looked.
    static void ChangeAndWait(TMainScreen& w, quint32& tick)
    {
        w.SetChangesMade(true);
        // Moving on by exactly kQuietMs reaches the quiet time, so this Poll writes a copy.
        tick += TRecoveryKeeper::kQuietMs;
        w.Recovery()->Poll();
    }

    QString RecoveryPath() const { return Home(QStringLiteral("Recovery")); }
    QStringList CopyFolders() const
    {
        // Each recovery copy is a subfolder; files directly in the Recovery folder, such as the
        // lock, are not counted.
        return QDir(RecoveryPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // A saved card with two rectangles, A4 paper, a background picture and a rotated card.
    QString SavedCard(TMainScreen& w)
    {
        w.New1Click();
        AddRectangle(w);
        AddRectangle(w);
        w.Layout.Papersize = PaperA4;
        w.Layout.Width = 3.25f;
        w.BackgroundFileName = testsupport::dataPath(QStringLiteral("BG/Fading Dots.bmp"));
        w.Layout.UsePortrait = true;
        w.SetCardOrientation(true);
        const QString path = Saved(QStringLiteral("Card.QLF"));
        w.SaveBCFile(path);
        // Reopening leaves the window holding the card as read back from the file, with no changes
        // pending.
        w.OpenBCFile(path);
        return path;
    }

    // Starting value of the hand-driven clock; only the steps added to it matter.
    quint32 tick = 1000;
    std::unique_ptr<TMainScreen> other;
};

TEST_F(RecoveryTest, CopyIsWrittenAfterAChangeAndRemovedBySave)
{
    TMainScreen& w = StartDesigner();
    AddRectangle(w);
    ChangeAndWait(w, tick);
    ASSERT_EQ(CopyFolders().size(), 1);
    const QString folder = QDir(RecoveryPath()).filePath(CopyFolders().first());
    const TRecoveryCopy copy = RecoveryCopy::Read(folder);
    // A card never saved records no document path and is named "untitled".
    EXPECT_TRUE(copy.info.document.isEmpty());
    EXPECT_EQ(RecoveryCopy::DisplayName(copy.info), QStringLiteral("untitled"));

    dialogs->SaveWith(Saved(QStringLiteral("Mine.QLF")));
    w.mnuSaveClick();
    EXPECT_FALSE(w.ChangesMade);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Copies are written beside the program's files, never on the user's document.
    EXPECT_TRUE(QFileInfo(Saved(QStringLiteral("Mine.QLF"))).isFile());
    // Only the save's own two files are in the saved folder, so no copy landed there.
    EXPECT_EQ(QDir(Home(QStringLiteral("saved"))).entryList(QDir::Files).size(), 2);
}

// Every way the changes end, other than a crash, takes the copy with them.
TEST_F(RecoveryTest, RevertNewOpenAndExitRemoveTheCopy)
{
    // Each ending first scripts the answer to the question it raises, then runs the command.
    const std::vector<std::pair<const char*, std::function<void(TMainScreen&)>>> endings = {
        {"revert", [this](TMainScreen& w) { dialogs->Answer(true); w.CancelbuttonClick(); }},
        {"new", [this](TMainScreen& w) { dialogs->AnswerSave(SaveAnswer::DontSave); w.New1Click(); }},
        {"open", [this](TMainScreen& w) {
             dialogs->AnswerSave(SaveAnswer::DontSave);
             dialogs->OpenWith(Saved(QStringLiteral("Other.QLF")));
             w.Open1Click();
         }},
        {"exit", [this](TMainScreen& w) { dialogs->AnswerSave(SaveAnswer::DontSave); w.Exit1Click(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        TMainScreen& w = StartDesigner();
        // Saving first gives the "open" ending a file to open and "revert" a file to go back to.
        w.SaveBCFile(Saved(QStringLiteral("Other.QLF")));
        AddRectangle(w);
        ChangeAndWait(w, tick);
        ASSERT_EQ(CopyFolders().size(), 1);
        end(w);
        EXPECT_FALSE(w.ChangesMade);
        EXPECT_TRUE(CopyFolders().isEmpty());
        // Destroying the designer must also remove the lock file it kept in the Recovery folder.
        window.reset();
        EXPECT_TRUE(QDir(RecoveryPath()).entryList(QDir::Files).isEmpty()) << "the lock goes with the designer";
    }
}

TEST_F(RecoveryTest, ManyChangesMakeFewWrites)
{
    TMainScreen& w = StartDesigner();
    TRecoveryKeeper& keeper = *w.Recovery();
    AddRectangle(w);
    // Fifty changes a tenth of a second apart: nothing is written while they go on.
    for (int i = 0; i < 50; ++i) {
        w.SetChangesMade(true);
        tick += 100;
        keeper.Poll();
    }
    EXPECT_EQ(keeper.WriteCount(), 0);
    // Each change restarts the quiet wait; the last change came 100 ms before the last poll, so
    // kQuietMs - 100 remain.
    EXPECT_EQ(keeper.NextPollMs(), int(TRecoveryKeeper::kQuietMs) - 100);
    tick += TRecoveryKeeper::kQuietMs;
    keeper.Poll();
    EXPECT_EQ(keeper.WriteCount(), 1);
    EXPECT_FALSE(keeper.Pending());
    // -1 means no poll is needed while nothing is pending, and a further Poll writes nothing.
    EXPECT_EQ(keeper.NextPollMs(), -1);
    keeper.Poll();
    EXPECT_EQ(keeper.WriteCount(), 1);

    // Changes that never stop are still kept: one copy per longest wait.
    for (int second = 0; second < 65; ++second) {
        w.SetChangesMade(true);
        tick += 1000;
        keeper.Poll();
    }
    // Sixty-five one-second steps of constant change bring two more writes, one each time the
    // longest wait ran out.
    EXPECT_EQ(keeper.WriteCount(), 3);
}

TEST_F(RecoveryTest, CopyWaitsWhileTheWindowIsBusy)
{
    TMainScreen& w = StartDesigner();
    AddRectangle(w);
    w.SetChangesMade(true);
    tick += TRecoveryKeeper::kQuietMs;
    // While Loading is set the keeper writes nothing and asks to be polled again after
    // kBusyRetryMs; the next Poll after clearing it writes.
    w.Loading = true;
    w.Recovery()->Poll();
    EXPECT_EQ(w.Recovery()->WriteCount(), 0);
    EXPECT_EQ(w.Recovery()->NextPollMs(), int(TRecoveryKeeper::kBusyRetryMs));
    w.Loading = false;
    w.Recovery()->Poll();
    EXPECT_EQ(w.Recovery()->WriteCount(), 1);
}

// A designer that ended without a word (its copy and a free lock are what a killed process leaves) is
// offered back at the next start; Recover then Save writes what a save would have written then.
TEST_F(RecoveryTest, KilledDesignersCardIsRecoveredAsItWas)
{
    // Runs at zoom 1 and at the window's start zoom, so the copy must not depend on the zoom it
    // was written at.
    for (const float zoom : {1.0f, TMainScreen::kStartZoom}) {
        SCOPED_TRACE(zoom);
        startZoom = zoom;
        auto crashed = Designer();
        const QString path = SavedCard(*crashed);
        // Deleting the first object makes the card differ from its saved file, so only the copy
        // holds this state.
        crashed->BusinessCardPanel->DeleteObject(*crashed->BusinessCardPanel->Objects().first());
        ChangeAndWait(*crashed, tick);
        ASSERT_EQ(crashed->Recovery()->WriteCount(), 1);
        const QString reference = Home(QStringLiteral("Reference.QLF"));
        // The reference is saved from the same window in the same state, giving the bytes the copy
        // must match.
        crashed->SaveBCFile(reference);
        // Destroying the window without any ending command leaves what a killed process leaves:
        // the copy stays and the lock is freed.
        crashed.reset();
        // The copy holds what a save would have written.
        ASSERT_EQ(CopyFolders().size(), 1);
        const TRecoveryCopy copy = RecoveryCopy::Read(QDir(RecoveryPath()).filePath(CopyFolders().first()));
        EXPECT_EQ(testsupport::readFile(copy.objectsFile), testsupport::readFile(reference));
        EXPECT_EQ(testsupport::readFile(copy.companionFile), testsupport::readFile(CompanionPath(reference)));

        // Choose scripts the answer to the next choice question.
        dialogs->Choose(kRecover);
        TMainScreen& w = StartDesigner();
        ASSERT_EQ(dialogs->Count(Kind::Choice), 1);
        const ScriptedDialogs::Call& question = *dialogs->Last(Kind::Choice);
        EXPECT_EQ(question.text, TMainScreen::RecoveryQuestion(copy.info));
        EXPECT_TRUE(question.text.startsWith(QStringLiteral("Recover unsaved changes to Card.QLF from "))) << question.text.toStdString();
        EXPECT_EQ(question.answers, (QStringList{"Recover", "Discard", "Later"}));
        EXPECT_EQ(question.defaultAnswer, kRecover);
        // One object: the two rectangles of the saved card less the deleted one.
        EXPECT_EQ(w.BusinessCardPanel->ObjectCount(), 1);
        EXPECT_TRUE(w.ChangesMade);
        EXPECT_EQ(w.CurrentFileName, path);
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Kestrion - Card.QLF")));
        EXPECT_TRUE(w.BusinessCardPanel->VerticalCard());
        EXPECT_FLOAT_EQ(w.BusinessCardPanel->ZoomFactor(), zoom);
        EXPECT_EQ(CopyFolders().size(), 1) << "the old copy gave way to this designer's own";

        // Save writes the card as saving the reference after opening it does (reading names objects anew).
        w.mnuSaveClick();
        EXPECT_TRUE(CopyFolders().isEmpty());
        EXPECT_EQ(testsupport::readFile(CompanionPath(path)), testsupport::readFile(CompanionPath(reference)));
        const QByteArray recovered = testsupport::readFile(path);
        // Reading the reference and saving it again names its objects as reading does, so both
        // files compare as cards that were read.
        w.OpenBCFile(reference);
        w.SaveBCFile(reference);
        EXPECT_EQ(recovered, testsupport::readFile(reference));
        window.reset();
        // Recorded dialog calls are cleared so counts for the next zoom start at zero.
        dialogs->calls.clear();
    }
}

TEST_F(RecoveryTest, RecoverCanBeUndoneToTheCardShownBefore)
{
    auto crashed = Designer();
    AddRectangle(*crashed);
    ChangeAndWait(*crashed, tick);
    crashed.reset();
    dialogs->Choose(kRecover);
    TMainScreen& w = StartDesigner();
    ASSERT_EQ(w.BusinessCardPanel->ObjectCount(), 1);
    // Recovering is one undo step, back to the empty card shown before it.
    w.UndoHistory()->Undo();
    EXPECT_EQ(w.BusinessCardPanel->ObjectCount(), 0);
    w.UndoHistory()->Redo();
    EXPECT_EQ(w.BusinessCardPanel->ObjectCount(), 1);
    EXPECT_TRUE(w.ChangesMade);
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndLaterKeepsItForTheNextStart)
{
    auto crashed = Designer();
    AddRectangle(*crashed);
    ChangeAndWait(*crashed, tick);
    crashed.reset();

    // Later leaves the empty card shown, unchanged, and keeps the copy on disk.
    dialogs->Choose(kLater);
    StartDesigner();
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 0);
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_EQ(CopyFolders().size(), 1);
    window.reset();

    dialogs->defaultChoice.reset();   // Escape is Later too
    StartDesigner();
    // With no scripted choice the question is asked a second time and the copy still stays.
    EXPECT_EQ(dialogs->Count(Kind::Choice), 2);
    EXPECT_EQ(CopyFolders().size(), 1);
    window.reset();

    dialogs->Choose(kDiscard);
    StartDesigner();
    EXPECT_EQ(dialogs->Count(Kind::Choice), 3);
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 0);
    EXPECT_TRUE(CopyFolders().isEmpty());
    window.reset();
    StartDesigner();
    // After Discard there is nothing to offer, so no fourth question comes.
    EXPECT_EQ(dialogs->Count(Kind::Choice), 3);
}

TEST_F(RecoveryTest, UnreadableCopyIsKeptAsideAndReported)
{
    auto crashed = Designer();
    AddRectangle(*crashed);
    ChangeAndWait(*crashed, tick);
    const QString folder = crashed->Recovery()->Folder().CopyFolder();
    crashed.reset();
    const TRecoveryCopy copy = RecoveryCopy::Read(folder);
    // The objects file is overwritten with eight bytes that cannot be read as a card.
    ASSERT_TRUE(testsupport::writeFile(copy.objectsFile, QByteArray("\x07garbage", 8)));

    StartDesigner();
    EXPECT_EQ(dialogs->Count(Kind::Choice), 0);
    ASSERT_EQ(dialogs->Count(Kind::Error), 1);
    const QString report = dialogs->Last(Kind::Error)->text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("A recovery copy could not be read: "))) << report.toStdString();
    const QStringList folders = CopyFolders();
    ASSERT_EQ(folders.size(), 1);
    // The unreadable copy's folder is renamed with this prefix, and its file is kept inside with
    // its bytes as they were.
    EXPECT_TRUE(folders.first().startsWith(QStringLiteral("Unreadable copy "))) << folders.first().toStdString();
    EXPECT_TRUE(report.contains(folders.first()));
    EXPECT_EQ(testsupport::readFile(QDir(RecoveryPath()).filePath(folders.first() + QStringLiteral("/")
                                                                  + QFileInfo(copy.objectsFile).fileName())),
              QByteArray("\x07garbage", 8));
    window.reset();
    StartDesigner();
    EXPECT_EQ(dialogs->Count(Kind::Error), 1) << "reported once, then left alone";
}

TEST_F(RecoveryTest, UnwritableFolderIsReportedOnce)
{
    // A plain file at the Recovery path keeps the folder from being made, so every write fails.
    ASSERT_TRUE(testsupport::writeFile(RecoveryPath(), "not a folder"));
    TMainScreen& w = StartDesigner();
    AddRectangle(w);
    for (int i = 0; i < 5; ++i)
        ChangeAndWait(w, tick);
    // Five failed writes give a single error report.
    EXPECT_EQ(dialogs->Count(Kind::Error), 1);
    EXPECT_TRUE(dialogs->Last(Kind::Error)->text.startsWith(QStringLiteral("Unsaved changes cannot be kept for recovery")));
    EXPECT_EQ(w.Recovery()->WriteCount(), 0);
    EXPECT_TRUE(w.ChangesMade);

    // Once copies can be written again a later failure is reported again.
    QFile::remove(RecoveryPath());
    ChangeAndWait(w, tick);
    EXPECT_EQ(w.Recovery()->WriteCount(), 1);
    // The count stays at one: the successful write reports nothing.
    EXPECT_EQ(dialogs->Count(Kind::Error), 1);
}

TEST_F(RecoveryTest, RunningDesignersKeepTheirCopies)
{
    // A designer of another scope, still running, writes its own copy.
    other = Designer(QStringLiteral("session 1, display :1"));
    AddRectangle(*other);
    ChangeAndWait(*other, tick);
    ASSERT_EQ(CopyFolders().size(), 1);

    TMainScreen& w = *(window = Designer(QStringLiteral("session 1, display :0")));
    // A running designer's copy is not offered to a designer of another scope.
    EXPECT_EQ(dialogs->Count(Kind::Choice), 0);
    AddRectangle(w);
    ChangeAndWait(w, tick);
    EXPECT_EQ(CopyFolders().size(), 2);
    // A third start in either scope offers neither.
    auto third = Designer(QStringLiteral("session 2, display :0"));
    EXPECT_EQ(dialogs->Count(Kind::Choice), 0);
    third.reset();
    // Saving one card removes its copy only.
    dialogs->SaveWith(Saved(QStringLiteral("Mine.QLF")));
    w.mnuSaveClick();
    EXPECT_EQ(CopyFolders().size(), 1);
    // The copy left is the other designer's, named after its copy folder.
    EXPECT_EQ(CopyFolders().first(), QFileInfo(other->Recovery()->Folder().CopyFolder()).fileName());
}

// A two-sided card left with its back shown comes back with both sides where they were.
TEST_F(RecoveryTest, BothSidesOfACardAreRecovered)
{
    for (const float zoom : {1.0f, TMainScreen::kStartZoom}) {
        SCOPED_TRACE(zoom);
        startZoom = zoom;
        auto crashed = Designer();
        AddRectangle(*crashed);
        // One rectangle goes on the front; after switching, two go on the back.
        crashed->ShowSide(true);
        AddRectangle(*crashed);
        AddRectangle(*crashed);
        // The background is set while the back is shown, so it belongs to the back side.
        crashed->BackgroundFileName = testsupport::dataPath(QStringLiteral("BG/Fading Dots.bmp"));
        ChangeAndWait(*crashed, tick);
        ASSERT_EQ(crashed->Recovery()->WriteCount(), 1);
        const TCardSide front = crashed->FrontSide();
        const TCardSide back = crashed->BackSide();
        crashed.reset();

        dialogs->Choose(kRecover);
        TMainScreen& w = StartDesigner();
        EXPECT_TRUE(w.ChangesMade);
        // The recovered window opens showing the front.
        EXPECT_FALSE(w.ShowingBack());
        EXPECT_EQ(w.BusinessCardPanel->ObjectCount(), 1);
        EXPECT_EQ(w.BackSide().backgroundFile, back.backgroundFile);
        w.ShowSide(true);
        EXPECT_EQ(w.BusinessCardPanel->ObjectCount(), 2);
        EXPECT_TRUE(w.FrontSide().backgroundFile.isEmpty());
        // The front had no background before the crash either.
        EXPECT_EQ(front.backgroundFile, QString());
        window.reset();
        dialogs->calls.clear();
        // Any copies left are removed so the next zoom starts with an empty Recovery folder.
        QDir(RecoveryPath()).removeRecursively();
    }
}
