// TMainScreen: the main window with its menus, tool palette, zoom, card panel and the state of the open card.
#include "window/MainWindow.h"
#include "window/UndoController.h"
#include "document/Companion.h"
#include "window/KeyPreview.h"
#include "document/RecentFiles.h"
#include "window/AboutBox.h"
#include "window/ToolGlyphs.h"
#include "window/ChangeAllFontsDialog.h"
#include "printing/LayoutDialog.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/SelectionFrame.h"
#include "surface/CardPanel.h"
#include "surface/BackgroundArtDialog.h"
#include "surface/PersonalInfoDialog.h"
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace {

const QString kTitle = QStringLiteral("Kestrion");
// SelectAllLabels sizes SelectedCards to this many positions, all of them chosen; the header says
// CardSelection later fits that list to the layout's own positions.
constexpr int kMaxCardPositions = 22;
constexpr int kHandOverRetryMs = 100;   // a handed-over card waits this long for an open dialog to close

// Rounds to the nearest integer, ties to even.
int RoundEven(double v) { return int(std::nearbyint(v)); }

} // namespace

TMainScreen::TMainScreen(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(kTitle);
    // Key preview: the window's keys work whatever control has the focus (the selection frame takes it).
    new TKeyPreview(
        this, [this](int key, Qt::KeyboardModifiers modifiers, bool) { return FormKeyDown(key, modifiers); },
        [this](int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) { return FormKeyUp(key, modifiers, autoRepeat); });
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    BuildMenus();
    BuildToolBar();
    BuildCardArea();
    BuildBottomBar();
    BuildStatusBar();
    BuildZoomShortcuts();
    // The height adds the menu bar's own height, so the area under the menu stays 400 pixels tall
    // whatever the menu bar's font and style make it.
    resize(618, 400 + menuBar()->sizeHint().height());
    // FormCreate runs while m_undo is still null, so its SetChangesMade(false) only updates the
    // buttons and caption. SetUpUndo comes last because it needs the card panel, the Edit menu,
    // the tool bar and every top-level menu to exist already.
    FormCreate();
    SetUpUndo();
}

TMainScreen::~TMainScreen() = default;

// ---- Start-up ----------------------------------------------------------------------------------------

void TMainScreen::FormCreate()
{
    PrinterAvailable = false;
    // Loading stays true until the end of the first FormActivate. Until then OnLabelChanged
    // ignores label changes, and FormActivate's start-up work only runs while the flag is set.
    Loading = true;
    SelectAllLabels();
    LoadPreferences();
    LoadLayoutPreferences();
    LoadPersonalInformation();
    SetCardSizeFromInches();
    SetCardOrientation(BusinessCardPanel->VerticalCard());
    SetDefaultFontCaption();
    BusinessCardPanel->SetPersonalInformation(PersonalValues);
    // m_undo is still null here, so this reaches only ShowChangesMade: the Save and Cancel buttons
    // and the bottom bar are hidden.
    SetChangesMade(false);
    RecentFiles = new TMRUFileList(this);
    RecentFiles->SetFileMenu(m_fileMenu);
    RecentFiles->RemoveOnClick = true;
    RecentFiles->SetMaximum(5);
    RecentFiles->OnMRUItemClick = [this](TMRUFileList&, const QString& path) { OpenRecent(path); };
    RecentFiles->AutoSaveName = ProgramFolder::PreferencesFile();
    RecentFiles->AutoSaveKey = QStringLiteral("MRU");
    // With AutoSave off, the list is not written on its own. RememberRecentFile writes it, and a
    // failure there is reported as a preferences failure.
    RecentFiles->AutoSave = false;
    RecentFiles->Load();
    ProgramFolder::CreateDataFolders();
    // The mnuWriteIni command is shown only when the program folder holds IAmDeveloping.dat.
    // Otherwise it stays hidden for the whole run.
    Action(QStringLiteral("mnuWriteIni"))
        ->setVisible(QFileInfo::exists(ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("IAmDeveloping.dat"))));
    // Each time the application becomes active, FormActivate runs. After the first start-up this
    // only repaints the card panel.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            FormActivate();
    });
}

void TMainScreen::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The zero-delay timer lets the show finish before start-up work begins. Both this path and
    // the application-state signal can reach FormActivate; m_activatedOnce makes sure the start-up
    // runs once.
    if (!m_activatedOnce)
        QTimer::singleShot(0, this, &TMainScreen::FormActivate);
}

void TMainScreen::FormActivate()
{
    if (BusinessCardPanel)
        BusinessCardPanel->update();
    // Later activations stop here once the panel is repainted.
    if (!Loading || m_activatedOnce)
        return;
    // The flag is set before the processEvents calls below. An activation delivered during them
    // therefore returns at once instead of starting a nested start-up.
    m_activatedOnce = true;
    PlaceOnFirstStart();
    {
        Profile prefs(ProgramFolder::PreferencesFile());
        Placement::Restore(*this, prefs, QStringLiteral("TMainScreen"));
    }
    QApplication::processEvents();
    BusinessCardPanel->SetShape(lsRectangle);
    // The panel is sized from the layout at the screen's pixels per inch. The host around it is
    // then grown to fit the panel.
    BusinessCardPanel->resize(CardPanelSize(Layout, false, Screen::PixelsPerInch()));
    ResizeCardHost();
    BusinessCardPanel->show();
    QApplication::processEvents();
    setCursor(Qt::ArrowCursor);
    unsetCursor();
    // The order is the command-line document, then the most recent file if it still exists, then
    // the sample. The sample opens only when the recent list is empty. For example, if the list
    // holds one file that has since been deleted, the start shows an empty card.
    if (!m_startupDocument.isEmpty())
        OpenBCFile(QFileInfo(m_startupDocument).absoluteFilePath());
    else if (!RecentFiles->Items().isEmpty() && QFileInfo::exists(RecentFiles->Items().first()))
        OpenBCFile(RecentFiles->Items().first());
    else if (const QString sample = ProgramFolder::FindNoCase(SavedFolder(), QStringLiteral("Sample.QLF"));
             RecentFiles->Items().isEmpty() && QFileInfo::exists(sample))
        OpenBCFile(sample);   // the first start shows the shipped sample card
    // Loading is forced on again whatever the open left it as. The flag reset, the connection and
    // the start zoom below then count as start-up, not as edits.
    Loading = true;
    SetChangesMade(false);
    QApplication::processEvents();
    // The connection is made only after the document has opened, so label changes made while it
    // loaded never reach OnLabelChanged.
    connect(BusinessCardPanel, &TGBasePanel::LabelChangedEvent, this, &TMainScreen::OnLabelChanged);
    SetChangesMade(false);
    ApplyZoom(StartZoom);
    // From here on, label changes mark the card changed and become undo steps.
    Loading = false;
    RefreshPrinterState();
    Setbuttons();
    UpdateSelectionStatus();
    // Recovery copies are offered last, once the window shows its card.
    OfferRecovery();
}

void TMainScreen::SelectAllLabels()
{
    // The list is replaced outright, so any earlier choice and size are lost.
    SelectedCards.assign(kMaxCardPositions, true);
}

// ---- State -------------------------------------------------------------------------------------------

void TMainScreen::SetChangesMade(bool value)
{
    // A change becomes an undo step once the command is done, and the history then says whether the card
    // differs from the saved one; an unchanged card is the saved one.
    if (m_undo && value)
        m_undo->ScheduleCommit();
    else if (m_undo)
        m_undo->MarkSaved();
    // ShowChangesMade runs whether or not a history exists, so the buttons follow the flag even
    // during start-up.
    ShowChangesMade(value);
}

void TMainScreen::ShowChangesMade(bool value)
{
    ChangesMade = value;
    m_cancelButton->setVisible(value);
    m_saveButton->setVisible(value);
    m_bottomBar->setVisible(value);   // no empty band above the status bar while there is nothing to save
    // An untitled card offers Save As, because it has no file to save into.
    m_saveButton->setText(CurrentFileName.isEmpty() ? QStringLiteral("Save As") : QStringLiteral("Save"));
    UpdateTitle();
    // The recovery keeper hears of every change of the flag, both true and false.
    NoteChangeForRecovery(value);
}

// Save stays enabled on an untitled card (it runs Save As there). Printing without a printer goes to PDF
// and a preview is a rendering, so only Printer Setup needs a printer.
void TMainScreen::Setbuttons()
{
    UpdateTitle();
    for (const char* name : {"mnuPrint", "mnuPreview", "mnuPrinterFineTuning", "mnuPrintOutline"})
        Action(QString::fromLatin1(name))->setEnabled(true);
    // Printer Setup is the one item that depends on RefreshPrinterState having found a printer.
    Action(QStringLiteral("mnuPrinterSetup"))->setEnabled(PrinterAvailable);
}

void TMainScreen::OnLabelChanged()
{
    // Objects that settle their layout while the history paints or restores the card change nothing.
    if (!Loading && !(m_undo && m_undo->Restoring()))
        SetChangesMade(true);
}

void TMainScreen::OnDroppedObject()
{
    // The palette goes back to the pointer, so the next click on the card selects objects.
    PointerButtonClick();
    m_toolButtons[psPointing]->setChecked(true);
    UpdateSelectionStatus();
}

// ---- Tools -------------------------------------------------------------------------------------------

void TMainScreen::SelectTool(int panelState)
{
    // Only the button at index panelState is checked. An out-of-range state leaves all 14 buttons
    // unchecked but still reaches the panel.
    for (int i = 0; i < int(m_toolButtons.size()); ++i)
        m_toolButtons[i]->setChecked(i == panelState);
    BusinessCardPanel->SetPanelState(TLPanelState(panelState));
    UpdateSelectionStatus();
}

int TMainScreen::CurrentTool() const { return int(BusinessCardPanel->PanelState()); }

QToolButton* TMainScreen::ToolButton(int panelState) const
{
    // The index is bounds-checked: -1 or 14 returns nullptr, never an element past the array.
    return panelState >= 0 && panelState < int(m_toolButtons.size()) ? m_toolButtons[panelState] : nullptr;
}

void TMainScreen::PointerButtonClick() { SelectTool(psPointing); }

// The panel's grid display follows the button's checked state.
void TMainScreen::ShowGridClick() { BusinessCardPanel->SetShowGrid(m_showGrid->isChecked()); }

void TMainScreen::SnapToGridClick() { BusinessCardPanel->SetSnapToGrid(m_snapToGrid->isChecked()); }

// ---- Zoom --------------------------------------------------------------------------------------------

QString TMainScreen::ZoomCaptionText() const
{
    const float percent = BusinessCardPanel->ZoomFactor() * 100.0f;
    // RoundEven is applied to the percentage. A factor of 1.125 gives 112.5, which becomes "112%";
    // 0.375 gives 37.5, which becomes "38%".
    return QString::number(RoundEven(percent)) + QLatin1Char('%');
}

// ---- Keyboard ----------------------------------------------------------------------------------------

void TMainScreen::keyPressEvent(QKeyEvent* event)
{
    // FormKeyDown returns true for keys it handled. Only the other keys go on to the base class.
    if (!FormKeyDown(event->key(), event->modifiers()))
        QMainWindow::keyPressEvent(event);
}

void TMainScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (!FormKeyUp(event->key(), event->modifiers(), event->isAutoRepeat()))
        QMainWindow::keyReleaseEvent(event);
    // The status is refreshed after every release, because arrow keys move the selection.
    UpdateSelectionStatus();
}

// The keypad's "+" and "-" zoom when released; the release of a nudging arrow ends the nudge whatever
// control has the focus.
bool TMainScreen::FormKeyUp(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (keypad && key == Qt::Key_Plus)
        ZoomSpinnerUpClick();
    else if (keypad && key == Qt::Key_Minus)
        ZoomSpinnerDownClick();
    else if (BusinessCardPanel->Handle()->Nudging() && !autoRepeat)
        BusinessCardPanel->Handle()->FrameKeyUp();
    else
        return false;
    return true;
}

// Page Up/Down and Home/End scroll the card area; the other keys go to the panel and its selection.
bool TMainScreen::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Page Up and Page Down move the bar by a single step, not a page; Home and End jump to its
    // ends. These four keys never reach the panel.
    QScrollBar* bar = m_scrollBox->verticalScrollBar();
    switch (key) {
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    default: break;
    }
    // The press is swallowed so the panel never sees it, and FormKeyUp does the zoom.
    if (modifiers & Qt::KeypadModifier && (key == Qt::Key_Plus || key == Qt::Key_Minus))
        return true;   // zoom happens on release
    // The keypad flag is stripped, so keypad keys act like their main-keyboard twins on the panel
    // and the selection frame.
    if (BusinessCardPanel->PanelKeyDown(key, modifiers & ~Qt::KeypadModifier))
        return true;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrows move the selection only when something is selected. With nothing selected they fall
    // through, and false lets the caller pass the key on.
    if (arrow && BusinessCardPanel->Handle()->SelectedCount() > 0) {
        BusinessCardPanel->Handle()->FrameKeyDown(key, modifiers & ~Qt::KeypadModifier);
        return true;
    }
    return false;
}

bool TMainScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the grey area around the card clears the selection. Returning false still lets
    // the press reach that widget.
    const bool greyArea = watched == m_scrollBox->viewport() || watched == m_cardHost;
    if (greyArea && event->type() == QEvent::MouseButtonPress) {
        BusinessCardPanel->Handle()->ClearSelection();
        UpdateSelectionStatus();
        return false;
    }
    const bool onCard = watched == BusinessCardPanel || watched == BusinessCardPanel->Handle();
    switch (event->type()) {
    case QEvent::Wheel:
        // Ctrl+wheel zooms wherever the pointer is over the card area.
        if (auto* wheel = static_cast<QWheelEvent*>(event); wheel->modifiers() & Qt::ControlModifier) {
            // Only the vertical wheel delta counts. A purely horizontal Ctrl+wheel, whose delta is
            // 0, zooms neither way but is still consumed.
            if (wheel->angleDelta().y() > 0)
                ZoomSpinnerUpClick();
            else if (wheel->angleDelta().y() < 0)
                ZoomSpinnerDownClick();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (onCard) {
            // The global position is mapped into the panel, because the watched object may be the
            // selection frame, whose local coordinates differ from the panel's.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            UpdatePointerStatus(BusinessCardPanel->mapFromGlobal(global));
        }
        break;
    case QEvent::MouseButtonPress:   // a right click selects and opens a menu, which takes the release
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        if (onCard)
            QTimer::singleShot(0, this, &TMainScreen::UpdateSelectionStatus);
        break;
    default:
        break;
    }
    // Nothing here stops an event except the Ctrl+wheel zoom.
    return QMainWindow::eventFilter(watched, event);
}

// ---- Commands ----------------------------------------------------------------------------------------

QString TMainScreen::NotAvailableText()
{
    return QStringLiteral("This command is not available yet.");
}

void TMainScreen::NotAvailableYet() { Dialogs::Information(NotAvailableText(), this); }

void TMainScreen::SavebuttonClick()
{
    // Triggering the menu action makes the button run the same path as the menu: Save As for an
    // untitled card, Save otherwise.
    Action(CurrentFileName.isEmpty() ? QStringLiteral("mnuSaveAs") : QStringLiteral("mnuSave"))->trigger();
}

void TMainScreen::CancelbuttonClick()
{
    if (!Dialogs::Question(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL"), this))
        return;
    // The card is emptied, including its back and background art. A titled card is then reread
    // from its file; an untitled one ends up empty.
    ForgetBack();
    BusinessCardPanel->ClearAll();
    BackgroundFileName.clear();
    BusinessCardPanel->ClearColorPicture();
    if (!CurrentFileName.isEmpty())
        OpenBCFile(CurrentFileName);
    // The flag is cleared after the reopen, and the history is then restarted as saved, so nothing
    // of the cancelled edits can be undone.
    SetChangesMade(false);
    ResetUndo();
    BusinessCardPanel->update();
}

// Exit ends the program whatever other windows are open (help, preview): closing emits Closed, which ends
// the event loop, and the help window goes with the main window.
void TMainScreen::Exit1Click()
{
    // When a save is tried and fails, the window stays open.
    if (!CheckSaveNeeded())
        return;
    // The flag is cleared so the closeEvent that close() sends, which calls CheckSaveNeeded again,
    // meets a card with nothing flagged.
    ChangesMade = false;
    close();
}

void TMainScreen::ResizeCardHost()
{
    constexpr int kMargin = 20;
    // The host is the panel plus 20 pixels on every side. A 700×400 panel gives a 740×440 host
    // with the panel placed at (20, 20).
    m_cardHost->resize(BusinessCardPanel->size() + QSize(2 * kMargin, 2 * kMargin));
    BusinessCardPanel->move(kMargin, kMargin);
}

void TMainScreen::closeEvent(QCloseEvent* event)
{
    if (!CheckSaveNeeded()) {
        // Ignoring the event keeps the window open with its card as it was.
        event->ignore();
        return;
    }
    try {
        Profile prefs(ProgramFolder::PreferencesFile());
        Placement::Save(*this, prefs, QStringLiteral("TMainScreen"));
    } catch (const std::exception&) {
        // A read-only program folder must not keep the window from closing.
    }
    event->accept();
    Help::CloseWindow();
    // Closed is emitted only once the close is accepted.
    emit Closed();
}

void TMainScreen::AboutClick()
{
    TSplashform about(this);
    Placement::PlaceDialog(about);
    RunDialog(about);
}

void TMainScreen::HelpContents() { Help::ShowContents(); }

void TMainScreen::HelpTopic(int context) { Help::ShowTopic(context); }

// Without a browser nothing would happen at all: the user is told where the page is instead.
void TMainScreen::OpenWebPage(const QString& url)
{
    if (!QDesktopServices::openUrl(QUrl(url)))
        Dialogs::Information(QStringLiteral("No web browser could be opened. The page is at ") + url, this);
}

void TMainScreen::ActivateFromOtherInstance(const QString& file)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A file handed over before the first activation is not opened by this call; the window is
    // only raised.
    if (file.isEmpty() || !m_activatedOnce)
        return;
    // A dialog of the running window is open: the card opens once it is closed, not under it.
    if (QApplication::activeModalWidget() || Loading) {
        // The file is captured by value, and the call retries every 100 ms for as long as a modal
        // dialog is open or the window is loading.
        QTimer::singleShot(kHandOverRetryMs, this, [this, file] { ActivateFromOtherInstance(file); });
        return;
    }
    if (!IsDocumentPath(file)) {
        Dialogs::Information(QStringLiteral("Must be a QLF (Kestrion) file"), this);
        return;
    }
    if (!QFileInfo::exists(file)) {
        Dialogs::Information(file + QStringLiteral(" no longer exists"), this);
        return;
    }
    // A cancelled or failed save of the current card leaves the handed-over file unopened.
    if (CheckSaveNeeded())
        OpenBCFile(file);
}

void TMainScreen::SetStartupDocument(const QString& path) { m_startupDocument = path; }


// ---- Personal information and background art ------------------------------------------------------------

void TMainScreen::PersonalInformationClick()
{
    TPersonalInformation dialog(this);
    // The values are reread from the preferences file before the dialog shows them.
    LoadPersonalInformation();
    dialog.SetValues(PersonalValues);
    Placement::PlaceDialog(dialog);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    PersonalValues = dialog.Values();
    WritePreferences([this] { SavePersonalInformation(); });
    // The panel takes the new values even when writing the preferences failed. The card is not
    // marked changed.
    BusinessCardPanel->SetPersonalInformation(PersonalValues);
}

void TMainScreen::BackgroundArtClick()
{
    TLoadBackGround dialog(this);
    const QString bgFolder = ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("BG"));
    dialog.SetDirectory(bgFolder);
    dialog.SetVertical(Layout.UsePortrait);
    constexpr int kResize = 100;
    const QSize size = dialog.sizeHint();
    // A portrait dialog is 100 pixels narrower and 50 taller; a landscape one is 100 taller. A
    // 600×400 hint gives 500×450 in portrait and 600×500 in landscape.
    dialog.resize(Layout.UsePortrait ? QSize(size.width() - kResize, size.height() + kResize / 2)
                                     : QSize(size.width(), size.height() + kResize));
    Placement::PlaceDialog(dialog);
    // The list shows the "BG" folder, so the current file is found there by its name.
    if (!BackgroundFileName.isEmpty())
        dialog.SelectFile(QFileInfo(BackgroundFileName).fileName());
    // There are three outcomes: Accepted loads the chosen picture, NoneResult removes the art, and
    // anything else leaves the card untouched and unmarked.
    const int result = RunDialog(dialog);
    if (result == QDialog::Accepted) {
        BackgroundFileName = dialog.FileName();
        BusinessCardPanel->LoadColorPicture(BackgroundFileName);
    } else if (result == TLoadBackGround::NoneResult) {
        BackgroundFileName.clear();
        BusinessCardPanel->ClearColorPicture();
    } else {
        return;
    }
    BusinessCardPanel->update();
    SetChangesMade(true);
}

int TMainScreen::RunDialog(QDialog& dialog)
{
    // With a DialogRunner set, the dialog never enters its own event loop.
    if (DialogRunner)
        return DialogRunner(dialog);
    return dialog.exec();
}

void TMainScreen::Changeallfontsto1Click()
{
    TChangeFontAll dialog(this);
    Placement::Centre(dialog);
    // An accepted dialog with no font chosen is treated like Cancel.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.SelectedFont().isEmpty())
        return;
    const QString font = dialog.SelectedFont();
    BusinessCardPanel->SetTextFontName(font);
    BusinessCardPanel->update();
    // The side held aside gets the same font. If that fails, the error is shown, but the panel's
    // change is already made.
    try {
        EditHeldSide([&font](TGBusinessCardPanel32& side) { side.SetTextFontName(font); });
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Change all fonts to..."), this);
    }
    // The step is committed here with its name. This happens even after a failure on the held
    // side.
    if (m_undo)
        m_undo->CommitNow(QStringLiteral("Change all fonts"));
}

void TMainScreen::ChangeCardLayout1Click()
{
    TEditCardLayout dialog(this);
    Placement::PlaceDialog(dialog);
    dialog.SetLayout(Layout);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog's result replaces the whole layout record. The panel's vertical flag, its size
    // and then its orientation are all derived from it.
    Layout = dialog.Result();
    BusinessCardPanel->SetVerticalCard(Layout.UsePortrait);
    SetCardSizeFromInches();
    SetCardOrientation(Layout.UsePortrait);
    SetChangesMade(true);
}
