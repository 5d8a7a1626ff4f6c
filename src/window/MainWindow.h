// TMainScreen: the main window with its menus, tool palette, zoom, card panel and the state of the open card.
#pragma once
#include "document/CardSide.h"
#include "document/CardVector.h"
#include "printing/BackOptionsBox.h"
#include "printing/CardLayout.h"
#include "printing/PositionSelection.h"
#include "printing/PrinterNudges.h"
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;
class QWidget;
class TGBusinessCardPanel32;
class TMRUFileList;
class TReportPrinter;
class TBaseReport;
struct SheetJobSettings;
class SheetJob;
class TRecoveryKeeper;
class TUndoController;
struct TRecoveryCard;
struct TRecoveryCopy;
struct TRecoveryInfo;

class TMainScreen : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainScreen(QWidget* parent = nullptr);
    ~TMainScreen() override;

    // State of the open card.
    bool ChangesMade = false;
    QString CurrentFileName;
    QString BackgroundFileName;
    bool Loading = false;
    std::vector<bool> SelectedCards;
    QString DefaultFontName = QStringLiteral("Arial");
    int DefaultFontSize = 10;
    bool DefaultFontBold = false;
    bool DefaultFontItalic = false;
    bool DefaultFontUnderline = false;
    bool ShowBottomMarginWarning = true;
    bool PrintToPrinter = true;
    bool OutlineOnly = false;
    bool PrinterAvailable = false;
    TCardLayout Layout;              // the card layout record
    PrinterNudges Nudges;            // printer offsets in 1/32 inch
    QStringList PersonalValues;      // the ten personal strings
    TMRUFileList* RecentFiles = nullptr;

    TGBusinessCardPanel32* BusinessCardPanel = nullptr;
    // The open card's undo history.
    TUndoController* UndoHistory() const { return m_undo; }

    // Start-up, in the order the program runs them.
    void FormCreate();
    void FormActivate();
    bool FirstActivationDone() const { return !Loading && m_activatedOnce; }

    // The card changed (an undo step follows once the command is done) or was saved.
    void SetChangesMade(bool value);
    void Setbuttons();
    void SelectAllLabels();

    // Zoom commands (tool bar buttons and the numeric keypad).
    void ZoomSpinnerUpClick();
    void ZoomSpinnerDownClick();
    QString ZoomCaptionText() const;

    // Tool palette.
    void SelectTool(int panelState);
    int CurrentTool() const;
    void PointerButtonClick();

    // Commands.
    void CancelbuttonClick();
    void SavebuttonClick();
    void Exit1Click();
    void AboutClick();
    void ShowGridClick();
    void SnapToGridClick();

    // Card documents.
    void New1Click();
    void Open1Click();
    void Delete1Click();
    void mnuSaveClick();
    void mnuSaveAsClick();
    void OpenBCFile(const QString& path);
    void ClearCardForLoading();
    // Writes the document; throws with the failure's text.
    void SaveBCFile(const QString& path);
    // Asks to save unsaved changes; false only when a save was tried and failed (the command then stops,
    // so nothing is lost).
    bool CheckSaveNeeded();
    void OpenRecent(const QString& path);
    // Templates (MainTemplates.cpp).
    void NewFromTemplate1Click();
    void WriteIniClick();
    // The file name "--------Write Ini------" proposes: "Template.QLFT", or the document's name as ".QLFT".
    QString ProposedTemplateName() const;
    // The name Save As proposes for a card that was never saved ("BC0001.QLF" ...), empty when all are taken.
    static QString ProposedFileName(const QString& savedFolder);
    QString SavedFolder() const;

    // Two-sided cards (MainSides.cpp). The panel shows one side; the other is held as its object stream
    // and background art, and the two change places when the user turns the card. One undo history and
    // one changed flag cover both sides.
    bool ShowingBack() const { return m_showingBack; }
    // View > Front / Back, the tabs above the card, Ctrl+PageUp / Ctrl+PageDown.
    void ShowSide(bool back);
    // The sides as they would be saved.
    TCardSide FrontSide() const;
    TCardSide BackSide() const;
    // True when the back holds objects or background art.
    bool HasBack() const;
    // Makes the card one-sided again and shows its front (New, Open and templates start from here).
    void ForgetBack();
    // Applies a whole-card command (Change all fonts) to the side held aside as well.
    void EditHeldSide(const std::function<void(TGBusinessCardPanel32&)>& edit);
    QTabBar* SideTabs() const { return m_sideTabs; }

    // Card layout on the panel.
    void SetCardSizeFromInches();
    void SetCardOrientation(bool rotated);

    // Preferences.
    void LoadPreferences();
    void SavePreferences();
    void LoadLayoutPreferences();
    void SaveLayoutPreferences();
    void LoadPersonalInformation();
    // The ten personal values as the preferences file holds them.
    static QStringList ReadPersonalValues();
    void SavePersonalInformation();
    void SetDefaultFontCaption();
    void mnuDefaultFontClick();
    void SaveCurrentLayoutasDefault1Click();
    // Runs a write of the preferences file; a failure is reported as a preferences failure (never as the
    // document's) and the command goes on. False when it failed.
    bool WritePreferences(const std::function<void()>& write);
    // Adds a document to the recent files and writes the list (failures reported as above).
    void RememberRecentFile(const QString& path);

    void PersonalInformationClick();
    void Changeallfontsto1Click();
    void ChangeCardLayout1Click();
    void BackgroundArtClick();

    // Picture export
    void mnuSaveAsBitmapClick();
    void mnuSaveAsJPGClick();
    void mnuSaveAsPNGClick();
    // Writes the card as a picture (format by the index of the export commands: 0 BMP, 1 JPEG, 2 PNG) at a
    // resolution (0: the screen's), framed when asked; false (after an error box with the failure's text)
    // when it could not be written.
    bool SaveCardToPicture(const QString& path, int kind, bool border, int dpi);
    // The file name the export dialog proposes: the program folder's "BusinessCard.Bmp" ("BusinessCard.JPG",
    // "BusinessCard.png") for a card never saved, else the document's name with the picture's extension.
    QString ProposedPictureName(int kind) const;
    // The export options last chosen (kept while the program runs).
    int ExportResolution = 0;
    bool ExportBorder = false;
    // Vector export (kinds 3 PDF, 4 SVG, 5 the print-shop PDF with `shop`); false after an error box.
    void mnuSaveAsPDFClick();
    void mnuSaveAsSVGClick();
    void mnuExportForPrintShopClick();
    bool SaveCardToVector(const QString& path, int kind, const std::optional<CardVector::PrintShop>& shop);
    CardVector::PrintShop PrintShop;   // the print-shop options last chosen
    bool PrintCropMarks = false;       // the print dialog's "Crop marks", kept while the program runs
    // View > "Show Safe Area": a guide on the panel only, and a status-bar warning for text crossing it.
    void ShowSafeAreaClick(bool show);

    // Sheet printing
    void mnuPrintClick();
    void PrintButtonClick() { mnuPrintClick(); }
    void mnuPrintToPdfClick();
    void mnuPreviewClick();
    void mnuPrintOutlineClick();
    void mnuPrinterSetupClick();
    void mnuPrinterFineTuningClick();
    // "Print Merge...": one card per record of a CSV or vCard file (MainMerge.cpp).
    void mnuPrintMergeClick();
    // The position chooser; on Ok the chosen positions replace `SelectedCards` and the result is true. For a
    // card with a back (or `backOptions`) it also offers the choices for the backs.
    bool DoPageSetup(bool backOptions = false);
    // Two-sided printing: the print dialog's last choices for the backs. The flip is kept in the
    // preferences, the back offset per printer (`JobPrinter`).
    DuplexChoice Duplex;
    bool AlignmentTestOnly = false;   // the job is the alignment test
    void mnuPrintAlignmentTestClick();
    // The printer a job goes to, whose back offset applies; empty for a PDF file.
    QString JobPrinter();
    void LoadDuplexPreferences();
    void SaveDuplexPreferences();
    // Runs one job (print, preview or outline page, per `PrintToPrinter` and `OutlineOnly`).
    void DoPrint();
    // Prints the chosen sheets into a PDF file at the layout's paper size instead of the printer.
    void PrintToPdf(const QString& path);
    // The report all printer jobs go through (created on first use).
    TReportPrinter& ReportPrinter();
    // `SelectedCards` as a selection fitted to the layout's positions.
    PositionSelection CardSelection() const;
    // The print dialog of the outline test page; tests replace it.
    std::function<bool(TReportPrinter&)> PrintDialogRunner;
    // Last previewed job stream (kept for tests until the next preview).
    QByteArray LastPreviewStream;
    int LastPreviewPages = 0;
    bool LastJobFinished = false;   // the last job ran to its end (not aborted)
    // The PDF file a job without a printer goes to; nothing when the user cancels.
    std::optional<QString> ChoosePdfFile();
    TReportPrinter* m_reportPrinter = nullptr;   // a child of the window
    bool m_printJobRunning = false;

    // Runs a modal dialog; tests replace this to drive dialogs without a nested event loop.
    std::function<int(QDialog&)> DialogRunner;
    int RunDialog(QDialog& dialog);

    // Hands a file from a later start of the program to this window (single instance).
    void ActivateFromOtherInstance(const QString& file);
    // A document named on the command line: opened at the first activation instead of the most recent one.
    void SetStartupDocument(const QString& path);

    // Recovery copies of unsaved changes (MainRecovery.cpp): off until the program turns them on with the
    // name of its single-instance scope, so the batch modes and tests never touch them.
    void EnableRecovery(const QString& scope);
    TRecoveryKeeper* Recovery() const { return m_recovery; }
    // Offers the copies left by designers that are gone, one at a time (run at the first activation).
    void OfferRecovery();
    // Opens a copy as it was, marked changed, under its document's name. False when the user kept the
    // card shown (Cancel at "Save changes?"); throws ERecoveryError when the copy cannot be read.
    bool RecoverCard(const TRecoveryCopy& copy);
    // "Recover unsaved changes to NAME from TIME?"
    static QString RecoveryQuestion(const TRecoveryInfo& info);

    // Controls, by their names (tests look at them).
    QAction* Action(const QString& name) const;
    QToolButton* ToolButton(int panelState) const;
    QPushButton* Savebutton() const { return m_saveButton; }
    QPushButton* Cancelbutton() const { return m_cancelButton; }
    QLabel* ZoomCaption() const { return m_zoomCaption; }
    QScrollArea* ScrollBox1() const { return m_scrollBox; }

    // The information box shown by commands that are not built yet.
    static QString NotAvailableText();

    // Edit menu: the panel's clipboard and selection commands.
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    void SelectAllClick();

    // Zoom levels beyond the tool bar's steps: the list of levels, "Fit" and a chosen level.
    static const std::vector<float>& ZoomLevels();
    void ZoomFitClick();
    void ZoomResetClick();
    void SetZoomLevel(float factor);
    // The zoom a first start shows the card at.
    static constexpr float kStartZoom = 1.5f;
    float StartZoom = kStartZoom;   // the zoom the first activation applies

    // Status bar: the tool hint, pointer position, selection size, printer state and brief messages.
    void ShowStatusMessage(const QString& text);
    void UpdateSelectionStatus();
    void UpdatePointerStatus(const QPoint& panelPixel);
    QString StatusText(const QString& part) const;   // "hint", "position", "selection", "printer", "message"
    // The length in the layout's unit ("1.25 in" / "31.8 mm") of a length in panel pixels at the current zoom.
    QString FormatLength(double panelPixels) const;

    // Printing without a printer: the printer list is read again, the state shown and the items updated.
    bool RefreshPrinterState();
    // The Configuration Information report.
    void ConfigurationInformationClick();

signals:
    // The window closed for good (Exit or closing it): the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MenuItem;
    void BuildMenus();
    void BuildMenu(QMenu* menu, const std::vector<MenuItem>& items);
    void BuildToolBar();
    void BuildToolButtons(QWidget* bar);
    void BuildCardArea();
    void BuildBottomBar();
    QAction* AddAction(QMenu* menu, const MenuItem& item);
    void NotAvailableYet();
    void ApplyZoom(float factor);
    std::optional<QString> ChooseDocument(const QString& title, const QString& acceptLabel = {});
    void ResizeCardHost();
    void OnLabelChanged();
    void OnDroppedObject();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void HelpContents();
    void HelpTopic(int context);
    void OpenWebPage(const QString& url);
    void SetUpUndo();
    void AddUndoToEditMenu();
    void AddUndoToToolBar();
    QByteArray PackCardState() const;
    void RestoreCardState(const QByteArray& state);
    void ResetUndo(bool saved = true);
    // The changed flag and what shows it (bottom bar, caption), without touching the undo history.
    void ShowChangesMade(bool value);
    void BuildStatusBar();
    void BuildEditCommands(QMenu* edit);
    void BuildZoomShortcuts();
    void UpdateTitle();
    void PlaceOnFirstStart();
    void PrintWithoutPrinter();
    // Runs a job in the status window (`connect` hooks a merge to it); a manual two-sided job runs twice with
    // the question between. False when stopped or failed.
    using JobHook = std::function<void(SheetJob&)>;
    bool RunPrintJob(TGBusinessCardPanel32& front, TBaseReport& report, const SheetJobSettings& settings,
                     const JobHook& connect);
    bool RunPrintJobs(TGBusinessCardPanel32& front, TBaseReport& report, SheetJobSettings settings,
                      const JobHook& connect = {});
    void NoteChangeForRecovery(bool changed);
    bool RecoveryBusy() const;
    TRecoveryCard RecoveryCard();

    void BuildSideTabs();
    void ShowSideState(bool back);
    TCardSide ShownSide() const;

    bool m_activatedOnce = false;
    bool m_showingBack = false;
    TCardSide m_hiddenSide;   // the side the panel does not show
    QTabBar* m_sideTabs = nullptr;
    bool m_saveFailed = false;
    QString m_startupDocument;
    QMenu* m_fileMenu = nullptr;   // the last Save As reached the disk and failed
    QHash<QString, QAction*> m_actions;
    std::array<QToolButton*, 14> m_toolButtons{};
    QToolButton* m_showGrid = nullptr;
    QToolButton* m_snapToGrid = nullptr;
    QToolButton* m_backgroundArt = nullptr;
    QLabel* m_zoomCaption = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_cardHost = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QWidget* m_bottomBar = nullptr;
    TUndoController* m_undo = nullptr;
    TRecoveryKeeper* m_recovery = nullptr;
    QToolButton* m_zoomOut = nullptr;
    QToolButton* m_zoomIn = nullptr;
    QLabel* m_statusHint = nullptr;
    QLabel* m_statusPosition = nullptr;
    QLabel* m_statusSelection = nullptr;
    QLabel* m_statusPrinter = nullptr;
};
