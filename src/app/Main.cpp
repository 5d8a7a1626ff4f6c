// TMainScreen: the main window with its menus, tool palette, zoom, card panel and the state of the open card.
#include "app/Main.h"
#include "app/Companion.h"
#include "app/MRUList.h"
#include "app/Splash.h"
#include "app/ToolGlyphs.h"
#include "app/uChangeFontAll.h"
#include "printing/Editlo.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/GHandle.h"
#include "surface/Gbcpanel32.h"
#include "surface/Loadbg.h"
#include "surface/Persinfo.h"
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

namespace {

// The window title, and the prefix of "Kestrion - FILE" once a document has a name.
const QString kTitle = QStringLiteral("Kestrion");
const QString kWebSite = QStringLiteral("https://www.kestrion.org/");
const QString kBonusArtwork = QStringLiteral("https://www.kestrion.org/bonus-artwork/");
// The number of entries in SelectedCards, all of them selected at start-up by SelectAllLabels.
constexpr int kMaxCardPositions = 22;
// Help topic numbers passed to Help::ShowTopic by the Technical Support and FAQ entries of the
// Help menu.
constexpr int kTechnicalSupportTopic = 1041;
constexpr int kFaqTopic = 911;

// The tool buttons in tool-bar order: name, hint, panel state, glyph.
struct ToolDef {
    const char* name;
    const char* hint;
    TLPanelState state;
    ToolGlyph glyph;
};
// Array order is the tool bar's left-to-right order; each entry's state also indexes
// m_toolButtons. A "\n" in a hint splits the tooltip into two lines.
const ToolDef kTools[] = {
    {"Pointerbutton", "Selection tool", psPointing, ToolGlyph::Pointer},
    {"DrawLabelButton", "Text tool", psLabel, ToolGlyph::Text},
    {"DrawMLTextButton", "Multi-line text tool", psMultiLineLabel, ToolGlyph::MultiLineText},
    {"DrawSymbolButton", "Symbol tool", psSymbolLabel, ToolGlyph::Symbol},
    {"DrawRectanglebutton", "Rectangle tool", psRectangle, ToolGlyph::Rectangle},
    {"DrawEllipseButton", "Ellipse tool", psEllipse, ToolGlyph::Ellipse},
    {"DrawRoundrectbutton", "Round Rectangle tool", psRoundRectangle, ToolGlyph::RoundRectangle},
    {"DrawLinebutton", "Line Tool", psLine, ToolGlyph::Line},
    {"DrawImageButton", "Clip Art Tool", psImage, ToolGlyph::ClipArt},
    {"DrawRurevarara", "Rurevarara tool \nMulti-purpose shapes and surfaces", psRurevArara, ToolGlyph::RurevArara},
    {"DrawRichText", "Rich Text tool \nMixed fonts, colors and styles", psRichLabel, ToolGlyph::RichText},
    {"DrawSuperTextButton", "SuperText tool \nSpecial Effects Text - fill with gradients or bitmaps", psSuperText,
     ToolGlyph::SuperText},
    {"DrawCircleTextbutton", "CircleText Tool \nCircular or semi-circular text using any font", psCircleText,
     ToolGlyph::CircleText},
};

// Rounds to the nearest integer, ties to even.
int RoundEven(double v) { return int(std::nearbyint(v)); }

} // namespace

// One menu entry as BuildMenus describes it; an empty handler makes AddAction connect the "not
// available yet" message instead.
struct TMainScreen::MenuItem {
    using Handler = std::function<void(TMainScreen&)>;
    MenuItem(const char* n, const char* c, Handler h = {}, QKeySequence k = {}, bool sep = false)
        : name(n), caption(c), handler(std::move(h)), shortcut(std::move(k)), separatorAfter(sep)
    {
    }
    const char* name;
    const char* caption;
    Handler handler;   // empty: not built yet
    QKeySequence shortcut;
    bool separatorAfter;
};

// The order matters: BuildToolBar installs the central widget and its vertical layout, which
// BuildCardArea and BuildBottomBar add into, and FormCreate runs last because it uses the file
// menu, the actions, the panel and the save buttons.
TMainScreen::TMainScreen(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainScreen"));
    setWindowTitle(kTitle);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    BuildMenus();
    BuildToolBar();
    BuildCardArea();
    BuildBottomBar();
    // The 400-pixel client height is kept by adding the menu bar's own height.
    resize(618, 400 + menuBar()->sizeHint().height());
    FormCreate();
}

TMainScreen::~TMainScreen() = default;

// ---- Window building ---------------------------------------------------------------------------------

void TMainScreen::BuildMenus()
{
    using M = TMainScreen;
    // Entries without a handler ("New - Select From Templates" and the Write Ini entry) answer
    // with NotAvailableYet. A true fifth field puts a separator after that entry.
    const std::vector<MenuItem> file = {
        {"mnuNew", "&New - Blank", &M::New1Click},
        {"mnuNewFromTemplate", "New - Select From Templates"},
        {"mnuOpen", "&Open", &M::Open1Click},
        {"mnuDelete", "&Delete", &M::Delete1Click, {}, true},
        {"mnuSave", "Save", &M::mnuSaveClick, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuSaveAs", "Save &As...", &M::mnuSaveAsClick},
        {"mnuSaveAsBitmap", "Save As Bitmap", &M::mnuSaveAsBitmapClick},
        {"mnuSaveAsJPG", "Save As JPG", &M::mnuSaveAsJPGClick, {}, true},
        {"mnuPrint", "&Print", &M::mnuPrintClick},
        {"mnuPrintToPdf", "Print to PDF...", &M::mnuPrintToPdfClick},
        {"mnuPreview", "Pre&view", &M::mnuPreviewClick, {}, true},
        {"mnuPrinterSetup", "Printer S&etup", &M::mnuPrinterSetupClick},
        {"mnuPrinterFineTuning", "Printer Fine &Tuning", &M::mnuPrinterFineTuningClick},
        {"mnuPrintOutline", "Print O&utline Test Page", &M::mnuPrintOutlineClick},
        {"mnuWriteIni", "--------Write Ini------", nullptr, {}, true},
        {"Exit1", "E&xit", &M::Exit1Click},
    };
    const std::vector<MenuItem> edit = {
        {"mnuDefaultFont", "&Default Font - ", &M::mnuDefaultFontClick},
        {"mnuChangeAllFonts", "Change all fonts to...", &M::Changeallfontsto1Click},
        {"mnuPersonalInformation", "&Personal Information", &M::PersonalInformationClick},
        {"mnuBackgroundArt", "&Set or Change Background Art", &M::BackgroundArtClick, {}, true},
        {"mnuSaveLayoutDefault", "Save Current Layout as Default", &M::SaveCurrentLayoutasDefault1Click},
        {"ChangeCardLayout1", "Change Business Card Layout", &M::ChangeCardLayout1Click},
    };
    const std::vector<MenuItem> help = {
        {"mnuContents", "&Contents", &M::HelpContents},
        {"mnuAbout", "&About", &M::AboutClick},
        {"mnuConfigurationInformation", "Configuration Information"},
        {"mnuTechnicalSupport", "Technical Support", [](M& w) { w.HelpTopic(kTechnicalSupportTopic); }},
        {"mnuFAQ", "Frequently Asked Questions", [](M& w) { w.HelpTopic(kFaqTopic); }, {}, true},
        {"mnuBonusArtwork", "Visit the Bonus Artwork Web Page", [](M& w) { w.OpenWebPage(kBonusArtwork); }},
        {"mnuWebsite", "Visit Our Internet Website", [](M& w) { w.OpenWebPage(kWebSite); }},
    };
    // The file menu is kept because FormCreate hands it to the recent-files list.
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    BuildMenu(m_fileMenu, file);
    BuildMenu(menuBar()->addMenu(QStringLiteral("&Edit")), edit);
    BuildMenu(menuBar()->addMenu(QStringLiteral("&Help")), help);
}

void TMainScreen::BuildMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        AddAction(menu, item);
        if (item.separatorAfter)
            menu->addSeparator();
    }
}

QAction* TMainScreen::AddAction(QMenu* menu, const MenuItem& item)
{
    QAction* action = menu->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    if (!item.shortcut.isEmpty())
        action->setShortcut(item.shortcut);
    // Actions are registered by object name so that Action() can find them later, for enabling,
    // hiding or triggering.
    m_actions.insert(action->objectName(), action);
    if (item.handler)
        connect(action, &QAction::triggered, this, [this, handler = item.handler] { handler(*this); });
    else
        connect(action, &QAction::triggered, this, &TMainScreen::NotAvailableYet);
    return action;
}

// Returns null for a name BuildMenus never registered; callers in this class dereference the
// result directly, so the names they pass must match the menu tables.
QAction* TMainScreen::Action(const QString& name) const { return m_actions.value(name); }

void TMainScreen::BuildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    // The layout must exist before BuildToolButtons, which finds it through bar->layout().
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    BuildToolButtons(bar);

    auto makeToggle = [&](const char* name, const char* hint, ToolGlyph glyph) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        b->setIcon(ToolIcon(glyph));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Only grid and snap are checkable. The background-art button triggers the menu action, so
    // both reach BackgroundArtClick by one path.
    m_showGrid = makeToggle("ShowGrid", "Show grid", ToolGlyph::Grid);
    m_snapToGrid = makeToggle("SnapToGrid", "Snap to Grid", ToolGlyph::Snap);
    m_backgroundArt = makeToggle("SetBackgroundArtButton", "Change background art", ToolGlyph::BackgroundArt);
    m_showGrid->setCheckable(true);
    m_snapToGrid->setCheckable(true);
    connect(m_showGrid, &QToolButton::clicked, this, &TMainScreen::ShowGridClick);
    connect(m_snapToGrid, &QToolButton::clicked, this, &TMainScreen::SnapToGridClick);
    connect(m_backgroundArt, &QToolButton::clicked, this,
            [this] { Action(QStringLiteral("mnuBackgroundArt"))->trigger(); });

    auto* zoomIn = makeToggle("FontSizeUp", "Zoom in", ToolGlyph::ZoomIn);
    auto* zoomOut = makeToggle("FontSizeDown", "Zoom out", ToolGlyph::ZoomOut);
    connect(zoomIn, &QToolButton::clicked, this, &TMainScreen::ZoomSpinnerUpClick);
    connect(zoomOut, &QToolButton::clicked, this, &TMainScreen::ZoomSpinnerDownClick);
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom:"), bar);
    m_zoomCaption = new QLabel(QStringLiteral("100%"), bar);
    m_zoomCaption->setObjectName(QStringLiteral("ZoomCaption"));
    // Wide enough for "8888%", so a longer zoom caption does not move the buttons beside it.
    m_zoomCaption->setMinimumWidth(m_zoomCaption->fontMetrics().horizontalAdvance(QStringLiteral("8888%")));

    auto separator = [&] {
        auto* line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addSpacing(4);
        layout->addWidget(line);
        layout->addSpacing(4);
    };
    separator();
    for (QToolButton* b : {m_showGrid, m_snapToGrid, m_backgroundArt})
        layout->addWidget(b);
    separator();
    layout->addWidget(zoomLabel);
    layout->addWidget(zoomOut);
    layout->addWidget(m_zoomCaption);
    layout->addWidget(zoomIn);
    layout->addStretch(1);
    // This wrapper with its vertical layout becomes the central widget; the card area and bottom
    // bar are appended to it later.
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(bar);
    setCentralWidget(top);
}

void TMainScreen::BuildToolButtons(QWidget* bar)
{
    // The static_cast relies on BuildToolBar having given the bar a QHBoxLayout.
    auto* layout = static_cast<QHBoxLayout*>(bar->layout());
    for (const ToolDef& def : kTools) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(def.name));
        b->setToolTip(QString::fromLatin1(def.hint));
        b->setIcon(ToolIcon(def.glyph));
        b->setIconSize(QSize(24, 24));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        const int state = def.state;
        // Pressing a tool checks only its button and sets its panel state; releasing a checked
        // tool sets the panel back to psPointing.
        connect(b, &QToolButton::clicked, this, [this, state](bool down) {
            SelectTool(down ? state : int(psPointing));
            if (!down)
                m_toolButtons[psPointing]->setChecked(false);
        });
        // Buttons are stored by panel-state value, so SelectTool and ToolButton can index them
        // directly.
        m_toolButtons[def.state] = b;
        layout->addWidget(b);
    }
    // Matches the psPointing state the panel is given in BuildCardArea.
    m_toolButtons[psPointing]->setChecked(true);
}

void TMainScreen::BuildCardArea()
{
    m_scrollBox = new QScrollArea(centralWidget());
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setBackgroundRole(QPalette::Dark);
    m_scrollBox->setAlignment(Qt::AlignCenter);
    m_cardHost = new QWidget;
    m_cardHost->setObjectName(QStringLiteral("CardHost"));
    m_cardHost->setBackgroundRole(QPalette::Dark);
    BusinessCardPanel = new TGBusinessCardPanel32(m_cardHost);
    BusinessCardPanel->setObjectName(QStringLiteral("BusinessCardPanel"));
    // A provisional size; FormActivate resizes the panel from the layout.
    BusinessCardPanel->resize(343, 191);
    BusinessCardPanel->SetGridSize(gs4x4);
    BusinessCardPanel->SetShowGrid(false);
    BusinessCardPanel->SetSnapToGrid(false);
    BusinessCardPanel->SetPanelState(psPointing);
    // Dropping an object on the panel returns to the selection tool.
    BusinessCardPanel->DroppedObjectEvent = [this](const TRect&) { OnDroppedObject(); };
    m_scrollBox->setWidget(m_cardHost);
    // The host keeps the size ResizeCardHost gives it, and the scroll area scrolls when that is
    // larger than the view.
    m_scrollBox->setWidgetResizable(false);
    // Clicks on the grey viewport and host reach eventFilter; the panel is also watched, but
    // eventFilter acts only on the grey area.
    m_scrollBox->viewport()->installEventFilter(this);
    m_cardHost->installEventFilter(this);
    BusinessCardPanel->installEventFilter(this);
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(m_scrollBox, 1);
}

void TMainScreen::BuildBottomBar()
{
    m_bottomBar = new QWidget(centralWidget());
    m_bottomBar->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QHBoxLayout(m_bottomBar);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addStretch(1);
    m_saveButton = new QPushButton(QStringLiteral("Save as"), m_bottomBar);
    m_saveButton->setObjectName(QStringLiteral("Savebutton"));
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_bottomBar);
    m_cancelButton->setObjectName(QStringLiteral("Cancelbutton"));
    m_saveButton->hide();
    // Both buttons stay hidden until SetChangesMade(true) shows them.
    m_cancelButton->hide();
    layout->addWidget(m_saveButton);
    layout->addWidget(m_cancelButton);
    // The bar keeps a button's height even while both buttons are hidden.
    m_bottomBar->setMinimumHeight(m_saveButton->sizeHint().height() + 8);
    connect(m_saveButton, &QPushButton::clicked, this, &TMainScreen::SavebuttonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &TMainScreen::CancelbuttonClick);
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(m_bottomBar);
}

// ---- Start-up ----------------------------------------------------------------------------------------

void TMainScreen::FormCreate()
{
    // Loading stays true through start-up so label changes made while loading are not counted as
    // edits. Preferences and the layout are read before the card is sized, and personal values
    // before the panel receives them.
    PrinterAvailable = false;
    Loading = true;
    SelectAllLabels();
    LoadPreferences();
    LoadLayoutPreferences();
    LoadPersonalInformation();
    SetCardSizeFromInches();
    SetCardOrientation(BusinessCardPanel->VerticalCard());
    SetDefaultFontCaption();
    BusinessCardPanel->SetPersonalInformation(PersonalValues);
    SetChangesMade(false);
    RecentFiles = new TMRUFileList(this);
    RecentFiles->SetFileMenu(m_fileMenu);
    RecentFiles->RemoveOnClick = true;
    RecentFiles->SetMaximum(5);
    RecentFiles->OnMRUItemClick = [this](TMRUFileList&, const QString& path) { OpenRecent(path); };
    RecentFiles->AutoSaveName = ProgramFolder::PreferencesFile();
    RecentFiles->AutoSaveKey = QStringLiteral("MRU");
    // The list is read from the "MRU" key of the preferences file and is not saved automatically.
    RecentFiles->AutoSave = false;
    RecentFiles->Load();
    ProgramFolder::CreateDataFolders();
    // The Write Ini entry shows only when ProgramFolder::FindNoCase finds "IAmDeveloping.dat" in
    // the program folder.
    Action(QStringLiteral("mnuWriteIni"))
        ->setVisible(QFileInfo::exists(ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("IAmDeveloping.dat"))));
    // Every activation of the application calls FormActivate, which does its start-up work only
    // once.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            FormActivate();
    });
}

void TMainScreen::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The zero-delay timer runs FormActivate after the show event finishes, so the window is on
    // screen before the document opens.
    if (!m_activatedOnce)
        QTimer::singleShot(0, this, &TMainScreen::FormActivate);
}

void TMainScreen::FormActivate()
{
    if (BusinessCardPanel)
        BusinessCardPanel->update();
    // After the first run, Loading is false and m_activatedOnce is true, so later activations only
    // repaint the panel.
    if (!Loading || m_activatedOnce)
        return;
    m_activatedOnce = true;
    {
        // The block ends the Profile's life before the panel is sized and a document opened.
        Profile prefs(ProgramFolder::PreferencesFile());
        Placement::Restore(*this, prefs, QStringLiteral("TMainScreen"));
    }
    QApplication::processEvents();
    BusinessCardPanel->SetShape(lsRectangle);
    // The panel gets the layout's landscape size at the screen's pixels per inch, and the host is
    // then fitted around it.
    BusinessCardPanel->resize(CardPanelSize(Layout, false, Screen::PixelsPerInch()));
    ResizeCardHost();
    BusinessCardPanel->show();
    QApplication::processEvents();
    setCursor(Qt::ArrowCursor);
    unsetCursor();
    // Tried in this order: the document from the command line, then the newest recent file if it
    // still exists, then the sample, but only when the recent list is empty. A recent list whose
    // first file was deleted therefore opens nothing.
    if (!m_startupDocument.isEmpty())
        OpenBCFile(QFileInfo(m_startupDocument).absoluteFilePath());
    else if (!RecentFiles->Items().isEmpty() && QFileInfo::exists(RecentFiles->Items().first()))
        OpenBCFile(RecentFiles->Items().first());
    else if (const QString sample = ProgramFolder::FindNoCase(SavedFolder(), QStringLiteral("Sample.QLF"));
             RecentFiles->Items().isEmpty() && QFileInfo::exists(sample))
        OpenBCFile(sample);   // the first start shows the shipped sample card
    // Loading is set again and changes are cleared after opening; the label-changed signal is
    // connected only afterwards, so opening a file never counts as an edit.
    Loading = true;
    SetChangesMade(false);
    QApplication::processEvents();
    connect(BusinessCardPanel, &TGBasePanel::LabelChangedEvent, this, &TMainScreen::OnLabelChanged);
    SetChangesMade(false);
    Loading = false;
    // The printer check comes last; Setbuttons then enables or disables the printing entries from
    // its answer.
    CheckPrinter();
    Setbuttons();
}

void TMainScreen::CheckPrinter()
{
    PrinterAvailable = Printers::Available(true, this);
}

void TMainScreen::SelectAllLabels()
{
    SelectedCards.assign(kMaxCardPositions, true);
}

// ---- State -------------------------------------------------------------------------------------------

void TMainScreen::SetChangesMade(bool value)
{
    // The save and cancel buttons are visible only while there are changes. The caption reads
    // "Save As" for an unnamed card, and the Save entry needs a file name.
    ChangesMade = value;
    m_cancelButton->setVisible(value);
    m_saveButton->setVisible(value);
    m_saveButton->setText(CurrentFileName.isEmpty() ? QStringLiteral("Save As") : QStringLiteral("Save"));
    Action(QStringLiteral("mnuSave"))->setEnabled(!CurrentFileName.isEmpty());
}

void TMainScreen::Setbuttons()
{
    Action(QStringLiteral("mnuSave"))->setEnabled(!CurrentFileName.isEmpty());
    // For example, "Kestrion - card.QLF" for CurrentFileName ".../card.QLF".
    setWindowTitle(CurrentFileName.isEmpty() ? kTitle : kTitle + QStringLiteral(" - ") + QFileInfo(CurrentFileName).fileName());
    for (const char* name : {"mnuPrint", "mnuPreview", "mnuPrinterSetup", "mnuPrinterFineTuning", "mnuPrintOutline"})
        Action(QString::fromLatin1(name))->setEnabled(PrinterAvailable);
}

void TMainScreen::OnLabelChanged()
{
    if (!Loading)
        SetChangesMade(true);
}

void TMainScreen::OnDroppedObject()
{
    PointerButtonClick();
    m_toolButtons[psPointing]->setChecked(true);
}

// ---- Tools -------------------------------------------------------------------------------------------

void TMainScreen::SelectTool(int panelState)
{
    // Exactly the button at that index is checked; a state with no button leaves them all
    // unchecked.
    for (int i = 0; i < int(m_toolButtons.size()); ++i)
        m_toolButtons[i]->setChecked(i == panelState);
    BusinessCardPanel->SetPanelState(TLPanelState(panelState));
}

int TMainScreen::CurrentTool() const { return int(BusinessCardPanel->PanelState()); }

QToolButton* TMainScreen::ToolButton(int panelState) const
{
    // Out-of-range states give null instead of indexing past the vector.
    return panelState >= 0 && panelState < int(m_toolButtons.size()) ? m_toolButtons[panelState] : nullptr;
}

void TMainScreen::PointerButtonClick() { SelectTool(psPointing); }

void TMainScreen::ShowGridClick() { BusinessCardPanel->SetShowGrid(m_showGrid->isChecked()); }

void TMainScreen::SnapToGridClick() { BusinessCardPanel->SetSnapToGrid(m_snapToGrid->isChecked()); }

// ---- Zoom --------------------------------------------------------------------------------------------

void TMainScreen::ZoomSpinnerUpClick()
{
    const float factor = BusinessCardPanel->ZoomFactor();
    // The zoom grows while the factor is at most 1.5, so 1.5 goes to about 1.6 and then stops.
    if (!(factor > 1.5f))
        ApplyZoom(factor + 0.1f);
}

void TMainScreen::ZoomSpinnerDownClick()
{
    const float factor = BusinessCardPanel->ZoomFactor();
    // The zoom shrinks only from 1.1 or more, so it stops at about 1.0.
    if (factor >= 1.1f)
        ApplyZoom(factor - 0.1f);
}

void TMainScreen::ApplyZoom(float factor)
{
    // The selection is cleared before rescaling. Loading is raised during the zoom so label
    // changes caused by rescaling do not count as edits, and the caller's value is then restored.
    BusinessCardPanel->Handle()->ClearSelection();
    const bool wasLoading = Loading;
    Loading = true;
    BusinessCardPanel->SetZoom(factor);
    ResizeCardHost();
    Loading = wasLoading;
    m_zoomCaption->setText(ZoomCaptionText());
    QApplication::processEvents();
}

QString TMainScreen::ZoomCaptionText() const
{
    const float percent = BusinessCardPanel->ZoomFactor() * 100.0f;
    // std::nearbyint rounds ties to even in the default mode: a factor of 1.125 gives 112.5 and
    // the caption "112%"; 1.1 gives "110%".
    return QString::number(RoundEven(percent)) + QLatin1Char('%');
}

// ---- Keyboard ----------------------------------------------------------------------------------------

void TMainScreen::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyDown(event->key(), event->modifiers()))
        QMainWindow::keyPressEvent(event);
}

void TMainScreen::keyReleaseEvent(QKeyEvent* event)
{
    // Keypad plus and minus zoom on release; their presses are swallowed in FormKeyDown so the
    // panel never sees them.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (keypad && event->key() == Qt::Key_Plus)
        ZoomSpinnerUpClick();
    else if (keypad && event->key() == Qt::Key_Minus)
        ZoomSpinnerDownClick();
    else
        QMainWindow::keyReleaseEvent(event);
}

// Page Up/Down and Home/End scroll the card area; the other keys go to the panel and its selection.
bool TMainScreen::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    QScrollBar* bar = m_scrollBox->verticalScrollBar();
    switch (key) {
    // Page keys move by the scroll bar's single step, not by a page.
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    default: break;
    }
    if (modifiers & Qt::KeypadModifier && (key == Qt::Key_Plus || key == Qt::Key_Minus))
        return true;   // zoom happens on release
    // The keypad modifier is stripped, so keypad keys act like the main keys on the panel and on
    // the handles.
    if (BusinessCardPanel->PanelKeyDown(key, modifiers & ~Qt::KeypadModifier))
        return true;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Arrows the panel did not take move the selected objects through the handle, but only while
    // something is selected.
    if (arrow && BusinessCardPanel->Handle()->SelectedCount() > 0) {
        BusinessCardPanel->Handle()->FrameKeyDown(key, modifiers & ~Qt::KeypadModifier);
        return true;
    }
    // false lets keyPressEvent pass the key to QMainWindow.
    return false;
}

bool TMainScreen::eventFilter(QObject* watched, QEvent* event)
{
    const bool greyArea = watched == m_scrollBox->viewport() || watched == m_cardHost;
    // A click outside the card clears the selection; returning false still lets the click be
    // delivered.
    if (greyArea && event->type() == QEvent::MouseButtonPress) {
        BusinessCardPanel->Handle()->ClearSelection();
        return false;
    }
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
    // With no file name the button runs Save As, otherwise Save.
    Action(CurrentFileName.isEmpty() ? QStringLiteral("mnuSaveAs") : QStringLiteral("mnuSave"))->trigger();
}

void TMainScreen::CancelbuttonClick()
{
    if (!Dialogs::Question(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL"), this))
        return;
    // The panel and background are emptied, then the saved file is reopened; an unnamed card stays
    // empty.
    BusinessCardPanel->ClearAll();
    BackgroundFileName.clear();
    BusinessCardPanel->ClearColorPicture();
    if (!CurrentFileName.isEmpty())
        OpenBCFile(CurrentFileName);
    SetChangesMade(false);
    BusinessCardPanel->update();
}

void TMainScreen::Exit1Click()
{
    if (!CheckSaveNeeded())
        return;
    // Cleared before close(), which runs closeEvent and its own CheckSaveNeeded call.
    ChangesMade = false;
    close();
}

void TMainScreen::ResizeCardHost()
{
    constexpr int kMargin = 20;
    // A 20-pixel margin on each side: a 343x191 panel gives a 383x231 host.
    m_cardHost->resize(BusinessCardPanel->size() + QSize(2 * kMargin, 2 * kMargin));
    BusinessCardPanel->move(kMargin, kMargin);
}

void TMainScreen::closeEvent(QCloseEvent* event)
{
    if (!CheckSaveNeeded()) {
        // An ignored close event keeps the window open.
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
}

void TMainScreen::AboutClick()
{
    TSplashform about(this);
    Placement::PlaceDialog(about);
    about.exec();
}

void TMainScreen::HelpContents() { Help::ShowContents(); }

void TMainScreen::HelpTopic(int context) { Help::ShowTopic(context); }

void TMainScreen::OpenWebPage(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void TMainScreen::ActivateFromOtherInstance(const QString& file)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // Before FormActivate's first run, a file from another instance only brings this window
    // forward.
    if (file.isEmpty() || !m_activatedOnce)
        return;
    // Only a path IsDocumentPath accepts is opened, and only after CheckSaveNeeded allows it.
    if (!IsDocumentPath(file)) {
        Dialogs::Information(QStringLiteral("Must be a QLF (Kestrion) file"), this);
        return;
    }
    if (CheckSaveNeeded())
        OpenBCFile(file);
}

// Read once, by the first FormActivate.
void TMainScreen::SetStartupDocument(const QString& path) { m_startupDocument = path; }


// ---- Personal information and background art ------------------------------------------------------------

void TMainScreen::PersonalInformationClick()
{
    TPersonalInformation dialog(this);
    // The stored values are reloaded so the dialog shows what is saved. A failed save is reported,
    // but the panel still gets the new values.
    LoadPersonalInformation();
    dialog.SetValues(PersonalValues);
    Placement::PlaceDialog(dialog);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    PersonalValues = dialog.Values();
    try {
        SavePersonalInformation();
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Personal Information"), this);
    }
    BusinessCardPanel->SetPersonalInformation(PersonalValues);
}

void TMainScreen::BackgroundArtClick()
{
    TLoadBackGround dialog(this);
    // The dialog lists the "BG" folder under the program folder.
    const QString bgFolder = ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("BG"));
    dialog.SetDirectory(bgFolder);
    dialog.SetVertical(Layout.UsePortrait);
    constexpr int kResize = 100;
    const QSize size = dialog.sizeHint();
    // Portrait is 100 narrower and 50 taller than the hint, landscape 100 taller: a 500x400 hint
    // gives 400x450 or 500x500.
    dialog.resize(Layout.UsePortrait ? QSize(size.width() - kResize, size.height() + kResize / 2)
                                     : QSize(size.width(), size.height() + kResize));
    Placement::PlaceDialog(dialog);
    // The list shows the "BG" folder, so the current file is found there by its name.
    if (!BackgroundFileName.isEmpty())
        dialog.SelectFile(QFileInfo(BackgroundFileName).fileName());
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
    // When DialogRunner is set it runs the dialog in place of exec() and supplies the result.
    if (DialogRunner)
        return DialogRunner(dialog);
    return dialog.exec();
}

void TMainScreen::Changeallfontsto1Click()
{
    TChangeFontAll dialog(this);
    Placement::Centre(dialog);
    // A cancelled dialog or an empty font choice changes nothing.
    if (RunDialog(dialog) != QDialog::Accepted || dialog.SelectedFont().isEmpty())
        return;
    BusinessCardPanel->SetTextFontName(dialog.SelectedFont());
    BusinessCardPanel->update();
}

void TMainScreen::ChangeCardLayout1Click()
{
    TEditCardLayout dialog(this);
    Placement::PlaceDialog(dialog);
    dialog.SetLayout(Layout);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    Layout = dialog.Result();
    // The panel's orientation and size follow the new layout before the change is marked.
    BusinessCardPanel->SetVerticalCard(Layout.UsePortrait);
    SetCardSizeFromInches();
    SetCardOrientation(Layout.UsePortrait);
    SetChangesMade(true);
}
