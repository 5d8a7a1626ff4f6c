// The main window: start-up state, captions, tools, zoom, printing items and the simple commands.
#include "MainWindowFixture.h"
#include "platform/Profile.h"
#include "printing/LayoutDialog.h"
#include "surface/SelectionFrame.h"
#include "surface/BackgroundArtDialog.h"
#include "surface/PersonalInfoDialog.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include "surface/ClassRegistry.h"

using Kind = ScriptedDialogs::Kind;

TEST_F(MainScreenTest, StartsBlankWithTheProgramCaptionAt150Percent)
{
    // The window is built directly instead of through Start, so Loading can be seen before the
    // first activation.
    window = std::make_unique<TMainScreen>();
    EXPECT_TRUE(window->Loading);
    window->FormActivate();
    // The first activation ends loading; panel changes count only after this.
    EXPECT_FALSE(window->Loading);
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion"));
    // With no changes the save bar is hidden.
    EXPECT_FALSE(window->Savebutton()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Action(QStringLiteral("mnuSave"))->isEnabled());   // runs Save As on an untitled card
    EXPECT_EQ(window->SelectedCards.size(), 22u);
    // Without Start's zoom the window opens at 150%.
    EXPECT_EQ(window->ZoomCaption()->text(), QStringLiteral("150%"));
    EXPECT_EQ(window->BusinessCardPanel->size(), QSize(504, 288));   // 3.5 x 2 inches at 96 per inch, 150 %
}

// No printer is no error: no box at start-up, the status bar says where printing goes, and everything but
// Printer Setup stays available. A queue that appears later is found when a print command runs.
TEST_F(MainScreenTest, NoPrinterGivesNoBoxAndPrintingGoesToPdf)
{
    Start();
    // A second activation with no printer still shows no box.
    window->FormActivate();
    EXPECT_EQ(dialogs->Count(Kind::Information), 0);
    EXPECT_EQ(window->StatusText(QStringLiteral("printer")), QStringLiteral("No printer installed: printing goes to PDF"));
    for (const char* name : {"mnuPrint", "mnuPreview", "mnuPrinterFineTuning", "mnuPrintOutline", "mnuPrintToPdf"})
        EXPECT_TRUE(window->Action(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(window->Action(QStringLiteral("mnuPrinterSetup"))->isEnabled());

    // Print without a printer: the positions, then a PDF file (cancelled here).
    dialogRunner = [](QDialog&) { return int(QDialog::Accepted); };
    window->Action(QStringLiteral("mnuPrint"))->trigger();
    ASSERT_EQ(dialogs->Count(Kind::SaveFile), 1);
    EXPECT_EQ(dialogs->Last(Kind::SaveFile)->options.title, QStringLiteral("Print to PDF"));

    // The printer source reads this member each time, so a queue named Office, also the default,
    // can appear after start-up.
    printers = {{QStringLiteral("Office")}, QStringLiteral("Office")};
    // RefreshPrinterState finds the new queue and returns true, and Printer Setup becomes
    // available.
    EXPECT_TRUE(window->RefreshPrinterState());
    EXPECT_TRUE(window->Action(QStringLiteral("mnuPrinterSetup"))->isEnabled());
    EXPECT_EQ(window->StatusText(QStringLiteral("printer")), QStringLiteral("Printer: Office"));
}

TEST_F(MainScreenTest, PrintingItemsEnabledWithADefaultPrinter)
{
    // The printer is set before Start, so start-up already finds it.
    printers = {{QStringLiteral("Office")}, QStringLiteral("Office")};
    Start();
    EXPECT_EQ(dialogs->Count(Kind::Information), 0);
    EXPECT_TRUE(window->PrinterAvailable);
    EXPECT_TRUE(window->Action(QStringLiteral("mnuPrint"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("mnuPrinterSetup"))->isEnabled());
}

TEST_F(MainScreenTest, MenusCarryTheirCaptionsInOrder)
{
    Start();
    QStringList captions;
    // Each top menu's caption is followed by its items, with separators written as "-".
    for (QAction* menu : window->menuBar()->actions()) {
        captions << menu->text();
        for (QAction* item : menu->menu()->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    const QStringList expected = {
        "&File", "&New - Blank", "New - Select From Templates...", "&Open...", "&Delete...", "-", "Save",
        "Save &As...", "Save As Bitmap...", "Save As JPG...", "Save As PNG...", "Save As PDF...", "Save As SVG...",
        "Export for Print Shop...", "-", "&Print...",
        "Print to PDF...", "Pre&view", "Print Merge...", "-", "Printer S&etup...", "Printer Fine &Tuning...",
        "Print O&utline Test Page...", "Print Alignment Test...", "--------Write Ini------", "-", "E&xit", "&Edit", "&Undo", "&Redo", "-",
        "Cu&t", "&Copy", "Paste", "Delete", "Select &All", "-", "Default Font: Arial, 10 pt ",
        "Change all fonts to...", "&Personal Information...", "&Set or Change Background Art...", "QR Code",
        "-", "Save Current Layout as Default", "Change Business Card Layout...", "&View", "Show Safe Area", "-", "&Front", "&Back", "&Help", "&Contents",
        "&About...", "Configuration Information...", "Technical Support", "Frequently Asked Questions", "-",
        "Visit the Bonus Artwork Web Page", "Visit Our Internet Website"};
    EXPECT_EQ(captions, expected);
    // The write-ini item is listed in the menu but is not visible.
    EXPECT_FALSE(window->Action(QStringLiteral("mnuWriteIni"))->isVisible());
}

// The standard keys reach their commands (Ctrl+S on an untitled card runs Save As).
TEST_F(MainScreenTest, StandardShortcutsReachTheirCommands)
{
    Start();
    // Each entry pairs an action name with a key its shortcut list must contain.
    const struct {
        const char* action;
        QKeySequence key;
    } keys[] = {
        {"mnuNew", QKeySequence(Qt::CTRL | Qt::Key_N)},       {"mnuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},      {"mnuSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"mnuPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},     {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnuContents", QKeySequence(Qt::Key_F1)},            {"mnuCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnuCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},      {"mnuPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"mnuDeleteSelection", QKeySequence(Qt::Key_Delete)}, {"mnuSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuZoomIn", QKeySequence(Qt::CTRL | Qt::Key_Plus)}, {"mnuZoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"mnuZoomReset", QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    for (const auto& k : keys)
        EXPECT_TRUE(window->Action(QString::fromLatin1(k.action))->shortcuts().contains(k.key)) << k.action;

    // The Save As dialog is scripted to cancel.
    dialogs->SaveWith(std::nullopt);
    window->Action(QStringLiteral("mnuSave"))->trigger();
    EXPECT_EQ(dialogs->Count(Kind::SaveFile), 1);   // untitled: Save As
    // Ctrl+S on an untitled card opens Save As instead of beeping.
    EXPECT_EQ(dialogs->Count(Kind::Beep), 0);
}

TEST_F(MainScreenTest, ZoomGoesFrom50To400PercentInSteps)
{
    Start();
    QStringList up;
    // Start sets zoom 1, so six steps go 125, 150, 200, 300, 400 and stop at 400.
    for (int i = 0; i < 6; ++i) {
        window->ZoomSpinnerUpClick();
        up << window->ZoomCaption()->text();
    }
    EXPECT_EQ(up, QStringList({"125%", "150%", "200%", "300%", "400%", "400%"}));
    // At the highest level the button for zooming in is disabled.
    EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("FontSizeUp"))->isEnabled());
    // At 400% the card is 3.5 × 96 × 4 = 1344 by 2 × 96 × 4 = 768 pixels.
    EXPECT_EQ(window->BusinessCardPanel->size(), QSize(1344, 768));
    // The reset goes back to 100% before stepping down.
    window->ZoomResetClick();
    QStringList down;
    for (int i = 0; i < 4; ++i) {
        window->ZoomSpinnerDownClick();
        down << window->ZoomCaption()->text();
    }
    // Stepping down goes 75, 67, 50 and stops at 50.
    EXPECT_EQ(down, QStringList({"75%", "67%", "50%", "50%"}));
    EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("FontSizeDown"))->isEnabled());
    // At 50% the card is 3.5 × 96 × 0.5 = 168 by 2 × 96 × 0.5 = 96 pixels.
    EXPECT_EQ(window->BusinessCardPanel->size(), QSize(168, 96));
    // Zooming is a view change and does not mark the card changed.
    EXPECT_FALSE(window->ChangesMade);
}

// Objects keep their exact place through zoom levels below 100 % (where rounding would drop a pixel).
TEST_F(MainScreenTest, ZoomingOutAndBackKeepsEveryObjectWhereItWas)
{
    Start();
    AddRectangle(*window);
    TGGraphicControl* object = window->BusinessCardPanel->Objects().first();
    // Odd values are chosen so that scaling loses pixels; at 67%, for example, 33 becomes 22.11.
    object->SetBounds(33, 17, 51, 29);
    const QRect before(object->Left(), object->Top(), object->Width(), object->Height());
    // Each level is visited and left again for 100%, and the bounds must come back the same every
    // time.
    for (float level : TMainScreen::ZoomLevels()) {
        window->SetZoomLevel(level);
        window->SetZoomLevel(1.0f);
        EXPECT_EQ(QRect(object->Left(), object->Top(), object->Width(), object->Height()), before) << level;
    }
    window->SetZoomLevel(0.5f);
    // Fitting the card to the window keeps the zoom within the 50% to 400% range.
    window->ZoomFitClick();
    EXPECT_GE(window->BusinessCardPanel->ZoomFactor(), 0.5f);
    EXPECT_LE(window->BusinessCardPanel->ZoomFactor(), 4.0f);
}

TEST_F(MainScreenTest, ToolButtonsSwitchThePanelAndDroppingReturnsToThePointer)
{
    Start();
    // A tool button puts the panel in that tool's state, and the pointer button is released.
    window->ToolButton(psRectangle)->click();
    EXPECT_EQ(window->BusinessCardPanel->PanelState(), psRectangle);
    EXPECT_FALSE(window->BusinessCardPanel->Pointing());
    EXPECT_FALSE(window->ToolButton(psPointing)->isChecked());
    window->ToolButton(psRectangle)->click();   // a second click lets the button up: pointer again
    EXPECT_EQ(window->BusinessCardPanel->PanelState(), psPointing);
    window->ToolButton(psLine)->click();
    // Dropping an object, even with an empty rectangle, returns the panel and the pointer button
    // to pointing.
    window->BusinessCardPanel->DroppedObjectEvent(TRect{});
    EXPECT_EQ(window->BusinessCardPanel->PanelState(), psPointing);
    EXPECT_TRUE(window->ToolButton(psPointing)->isChecked());
    EXPECT_TRUE(window->BusinessCardPanel->Pointing());
}

TEST_F(MainScreenTest, BottomBarFollowsChangesAndFileName)
{
    Start();
    // An untitled card with changes shows Save As on the save button.
    window->SetChangesMade(true);
    EXPECT_TRUE(window->Savebutton()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Cancelbutton()->isVisibleTo(window.get()));
    EXPECT_EQ(window->Savebutton()->text(), QStringLiteral("Save As"));
    window->CurrentFileName = Saved(QStringLiteral("Card.QLF"));
    // Changes are marked again so the bar picks up the new file name.
    window->SetChangesMade(true);
    EXPECT_EQ(window->Savebutton()->text(), QStringLiteral("Save"));
    EXPECT_TRUE(window->Action(QStringLiteral("mnuSave"))->isEnabled());
    // Clearing the changes hides the buttons.
    window->SetChangesMade(false);
    EXPECT_FALSE(window->Savebutton()->isVisibleTo(window.get()));
    // The bar goes with its buttons: no empty band is left above the status bar.
    EXPECT_FALSE(window->Savebutton()->parentWidget()->isVisibleTo(window.get()));
}

TEST_F(MainScreenTest, PanelChangesMarkTheCardOnlyWhenNotLoading)
{
    Start();
    // While Loading is set, panel label changes do not mark the card changed.
    window->Loading = true;
    emit window->BusinessCardPanel->LabelChangedEvent(window->BusinessCardPanel);
    EXPECT_FALSE(window->ChangesMade);
    window->Loading = false;
    emit window->BusinessCardPanel->LabelChangedEvent(window->BusinessCardPanel);
    EXPECT_TRUE(window->ChangesMade);
}

TEST_F(MainScreenTest, PlacementIsRestoredFromSavedValues)
{
    {
        // The profile is scoped so it is gone before the window reads the file.
        Profile ini(ProgramFolder::PreferencesFile());
        ini.WriteInteger(QStringLiteral("TMainScreen_Placement"), QStringLiteral("Left"), 40);
        ini.WriteInteger(QStringLiteral("TMainScreen_Placement"), QStringLiteral("Top"), 30);
        ini.WriteInteger(QStringLiteral("TMainScreen_Placement"), QStringLiteral("Right"), 740);
        ini.WriteInteger(QStringLiteral("TMainScreen_Placement"), QStringLiteral("Bottom"), 530);
    }
    Start();
    // The saved edges give 740 − 40 = 700 by 530 − 30 = 500.
    EXPECT_EQ(window->geometry().size(), QSize(700, 500));
}

TEST_F(MainScreenTest, PersonalInformationDialogResults)
{
    Start();
    // Fields 0 and 8 are filled before accepting; field 8 is the one stored under the Email key.
    dialogRunner = [](QDialog& d) {
        auto& info = static_cast<TPersonalInformation&>(d);
        info.Field(0)->setText(QStringLiteral("Ada Lovelace"));
        info.Field(8)->setText(QStringLiteral("ada@example.org"));
        return int(QDialog::Accepted);
    };
    window->PersonalInformationClick();
    EXPECT_EQ(window->BusinessCardPanel->PersonalInformation().value(0), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(Profile(ProgramFolder::PreferencesFile()).ReadString(QStringLiteral("Personal"), QStringLiteral("Email")),
              QStringLiteral("ada@example.org"));

    // This time the dialog is rejected after an edit, so the panel keeps the earlier value.
    dialogRunner = [](QDialog& d) {
        static_cast<TPersonalInformation&>(d).Field(0)->setText(QStringLiteral("Someone Else"));
        return int(QDialog::Rejected);
    };
    window->PersonalInformationClick();
    EXPECT_EQ(window->BusinessCardPanel->PersonalInformation().value(0), QStringLiteral("Ada Lovelace"));
}

TEST_F(MainScreenTest, BackgroundArtDialogResults)
{
    Start();
    // Background art is listed from the BG data folder.
    const QString bg = ProgramFolder::FindNoCase(home.path(), QStringLiteral("BG"));
    QImage art(70, 40, QImage::Format_RGB32);
    art.fill(Qt::blue);
    ASSERT_TRUE(art.save(bg + QStringLiteral("/Blue.bmp")));

    dialogRunner = [](QDialog& d) {
        auto& dlg = static_cast<TLoadBackGround&>(d);
        dlg.OkButtonClick();                                   // nothing selected: beep, stays open
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_TRUE(dlg.SelectFile(QStringLiteral("Blue.bmp")));
        EXPECT_FALSE(dlg.PreviewEmpty());
        return int(QDialog::Accepted);
    };
    window->BackgroundArtClick();
    EXPECT_EQ(dialogs->Count(Kind::Beep), 1);
    // The accepted selection becomes the background file, its picture is loaded and the card is
    // marked changed.
    EXPECT_EQ(QFileInfo(window->BackgroundFileName).fileName(), QStringLiteral("Blue.bmp"));
    EXPECT_FALSE(window->BusinessCardPanel->ColorPicture().Empty());
    EXPECT_TRUE(window->ChangesMade);

    // The dialog's none result clears both the file name and the picture.
    dialogRunner = [](QDialog&) { return TLoadBackGround::NoneResult; };
    window->BackgroundArtClick();
    EXPECT_TRUE(window->BackgroundFileName.isEmpty());
    EXPECT_TRUE(window->BusinessCardPanel->ColorPicture().Empty());
}

TEST_F(MainScreenTest, BackgroundArtDialogReportsAFileItCannotRead)
{
    const QString bg = ProgramFolder::FindNoCase(home.path(), QStringLiteral("BG"));
    // The file starts like a bitmap but cannot be decoded.
    QFile broken(bg + QStringLiteral("/Broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not really a bitmap");
    broken.close();
    // The dialog is used directly, without the main window.
    TLoadBackGround dlg;
    dlg.SetDirectory(bg);
    // The file is selected even though it cannot be read; the error box is shown and no preview is
    // made.
    EXPECT_TRUE(dlg.SelectFile(QStringLiteral("Broken.bmp")));
    EXPECT_EQ(dialogs->Texts(Kind::Error), QStringList({"Error loading file!"}));
    EXPECT_TRUE(dlg.PreviewEmpty());
}

TEST_F(MainScreenTest, CancelAllChangesAsksAndClears)
{
    Start();
    window->SetChangesMade(true);
    // Answering no to the question leaves the changes.
    dialogs->Answer(false);
    window->CancelbuttonClick();
    EXPECT_TRUE(window->ChangesMade);
    dialogs->Answer(true);
    window->CancelbuttonClick();
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_EQ(dialogs->Last(Kind::Question)->text, QStringLiteral("Cancel all changes?"));
    EXPECT_EQ(dialogs->Last(Kind::Question)->caption, QStringLiteral("CANCEL"));
}

TEST_F(MainScreenTest, LayoutDialogTurnsTheCardAndMarksItChanged)
{
    Start();
    dialogRunner = [](QDialog& d) {
        // Checking portrait turns the card: 2 × 96 by 3.5 × 96 = 192 by 336 at zoom 1.
        static_cast<TEditCardLayout&>(d).ePortrait->setChecked(true);
        return int(QDialog::Accepted);
    };
    window->ChangeCardLayout1Click();
    EXPECT_TRUE(window->Layout.UsePortrait);
    EXPECT_EQ(window->BusinessCardPanel->size(), QSize(192, 336));
    EXPECT_TRUE(window->ChangesMade);

    window->SetChangesMade(false);
    // A rejected layout dialog changes nothing, so nothing is marked changed.
    dialogRunner = [](QDialog&) { return int(QDialog::Rejected); };
    window->ChangeCardLayout1Click();
    EXPECT_FALSE(window->ChangesMade);
}

// Key preview: with an object selected the selection frame has the focus, yet the window's keys (scrolling
// and the keypad zoom) work; with the card panel focused Page Up/Down scroll one line.
TEST_F(MainScreenTest, WindowKeysWorkWhateverHasTheFocus)
{
    Start();
    // A small window makes sure the card is larger than the area that shows it.
    window->resize(300, 200);
    window->show();
    window->ZoomSpinnerUpClick();
    window->ZoomSpinnerUpClick();
    window->ZoomSpinnerUpClick();
    window->ZoomSpinnerUpClick();
    window->ZoomSpinnerUpClick();   // 150%: the card is taller than the card area
    QCoreApplication::processEvents();
    TGGraphicControl* shape = TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), window->BusinessCardPanel->ObjectOwner());
    shape->Loaded();
    window->BusinessCardPanel->PlaceObject(shape, TRect{10, 10, 60, 40});
    TGHandle* frame = window->BusinessCardPanel->Handle();
    QScrollBar* bar = window->ScrollBox1()->verticalScrollBar();
    // The scroll range must be more than one step, so one step, the end and the start each give a
    // different value.
    ASSERT_GT(bar->maximum(), bar->singleStep());

    // The selection frame is checked first, then the card panel.
    for (QWidget* focused : {static_cast<QWidget*>(frame), static_cast<QWidget*>(window->BusinessCardPanel)}) {
        // The object is selected again in each round, so the frame takes part in both.
        frame->SelectObject(shape);
        bar->setValue(0);
        // Page Down moves one line step, not a whole page.
        QTest::keyClick(focused, Qt::Key_PageDown);
        EXPECT_EQ(bar->value(), bar->singleStep()) << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->maximum()) << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), bar->maximum() - bar->singleStep()) << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_Home);
        EXPECT_EQ(bar->value(), 0) << focused->metaObject()->className();
        const QString zoom = window->ZoomCaption()->text();
        // Keypad minus zooms out and keypad plus brings the caption back to the same level.
        QTest::keyClick(focused, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_NE(window->ZoomCaption()->text(), zoom) << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(window->ZoomCaption()->text(), zoom) << focused->metaObject()->className();
    }
}
