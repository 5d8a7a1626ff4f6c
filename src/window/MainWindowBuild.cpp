// TMainScreen: building the window: the menus, the tool bar with the tool palette, the card area and the bottom bar.
#include "window/MainWindow.h"
#include "document/Companion.h"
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
#include <QActionGroup>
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
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kWebSite = QStringLiteral("https://www.kestrion.org/");
const QString kBonusArtwork = QStringLiteral("https://www.kestrion.org/bonus-artwork/");
// Help topic number opened by the Technical Support item in the Help menu; kFaqTopic below is used
// the same way by the FAQ item.
constexpr int kTechnicalSupportTopic = 1041;
constexpr int kFaqTopic = 911;

// The tool buttons in tool-bar order: name, hint, panel state, glyph.
struct ToolDef {
    const char* name;
    const char* hint;
    TLPanelState state;
    ToolGlyph glyph;
};
// The psPointing row must stay in this table, because BuildToolButtons checks
// m_toolButtons[psPointing] after the loop and its click handlers reach that entry too.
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
    {"DrawQRCodeButton", "QR Code tool \nA code that puts your contact into a phone", psQRCode, ToolGlyph::QRCode},
};

} // namespace

// One row of a menu table. BuildMenu and AddAction turn it into a QAction whose object name is the
// key used by Action(). A row with no handler is connected to NotAvailableYet, and an empty
// shortcut leaves the action without one.
struct TMainScreen::MenuItem {
    using Handler = std::function<void(TMainScreen&)>;
    // Pointers to member functions such as &M::New1Click can be passed as the handler, because
    // std::function invokes them on the TMainScreen& it is given.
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

// ---- Window building ---------------------------------------------------------------------------------

void TMainScreen::BuildMenus()
{
    using M = TMainScreen;
    // The File menu in display order. The rows marked true (Delete, Export for Print Shop, Print
    // Merge, Write Ini) each put a separator after themselves.
    const std::vector<MenuItem> file = {
        {"mnuNew", "&New - Blank", &M::New1Click},
        {"mnuNewFromTemplate", "New - Select From Templates", &M::NewFromTemplate1Click},
        {"mnuOpen", "&Open", &M::Open1Click},
        {"mnuDelete", "&Delete", &M::Delete1Click, {}, true},
        {"mnuSave", "Save", &M::mnuSaveClick, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuSaveAs", "Save &As...", &M::mnuSaveAsClick},
        {"mnuSaveAsBitmap", "Save As Bitmap", &M::mnuSaveAsBitmapClick},
        {"mnuSaveAsJPG", "Save As JPG", &M::mnuSaveAsJPGClick},
        {"mnuSaveAsPNG", "Save As PNG", &M::mnuSaveAsPNGClick},
        {"mnuSaveAsPDF", "Save As PDF...", &M::mnuSaveAsPDFClick},
        {"mnuSaveAsSVG", "Save As SVG...", &M::mnuSaveAsSVGClick},
        {"mnuExportForPrintShop", "Export for Print Shop...", &M::mnuExportForPrintShopClick, {}, true},
        {"mnuPrint", "&Print", &M::mnuPrintClick},
        {"mnuPrintToPdf", "Print to PDF...", &M::mnuPrintToPdfClick},
        {"mnuPreview", "Pre&view", &M::mnuPreviewClick},
        {"mnuPrintMerge", "Print Merge...", &M::mnuPrintMergeClick, {}, true},
        {"mnuPrinterSetup", "Printer S&etup", &M::mnuPrinterSetupClick},
        {"mnuPrinterFineTuning", "Printer Fine &Tuning", &M::mnuPrinterFineTuningClick},
        {"mnuPrintOutline", "Print O&utline Test Page", &M::mnuPrintOutlineClick},
        {"mnuPrintAlignmentTest", "Print Alignment Test", &M::mnuPrintAlignmentTestClick},
        {"mnuWriteIni", "--------Write Ini------", &M::WriteIniClick, {}, true},
        {"Exit1", "E&xit", &M::Exit1Click},
    };
    // The QR Code row has no click method of its own: it picks the QR code tool exactly as its
    // tool button would.
    const std::vector<MenuItem> edit = {
        {"mnuDefaultFont", "&Default Font - ", &M::mnuDefaultFontClick},
        {"mnuChangeAllFonts", "Change all fonts to...", &M::Changeallfontsto1Click},
        {"mnuPersonalInformation", "&Personal Information", &M::PersonalInformationClick},
        {"mnuBackgroundArt", "&Set or Change Background Art", &M::BackgroundArtClick},
        {"mnuQRCode", "QR Code", [](M& w) { w.SelectTool(psQRCode); }, {}, true},
        {"mnuSaveLayoutDefault", "Save Current Layout as Default", &M::SaveCurrentLayoutasDefault1Click},
        {"ChangeCardLayout1", "Change Business Card Layout", &M::ChangeCardLayout1Click},
    };
    const std::vector<MenuItem> help = {
        {"mnuContents", "&Contents", &M::HelpContents},
        {"mnuAbout", "&About", &M::AboutClick},
        {"mnuConfigurationInformation", "Configuration Information", &M::ConfigurationInformationClick},
        {"mnuTechnicalSupport", "Technical Support", [](M& w) { w.HelpTopic(kTechnicalSupportTopic); }},
        {"mnuFAQ", "Frequently Asked Questions", [](M& w) { w.HelpTopic(kFaqTopic); }, {}, true},
        {"mnuBonusArtwork", "Visit the Bonus Artwork Web Page", [](M& w) { w.OpenWebPage(kBonusArtwork); }},
        {"mnuWebsite", "Visit Our Internet Website", [](M& w) { w.OpenWebPage(kWebSite); }},
    };
    // Only the File menu is kept in a member. The other menus are reached later through their
    // actions, by name.
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    BuildMenu(m_fileMenu, file);
    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    // BuildEditCommands runs before the table so that its commands come first in the Edit menu.
    BuildEditCommands(editMenu);
    BuildMenu(editMenu, edit);
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    // The handler is a do-nothing lambda rather than empty, so that AddAction does not wire the
    // item to NotAvailableYet. The real work happens through the toggled connection below, which
    // passes the checked state.
    QAction* safeArea = AddAction(viewMenu, {"mnuShowSafeArea", "Show Safe Area", [](M&) {}});
    safeArea->setCheckable(true);
    connect(safeArea, &QAction::toggled, this, &TMainScreen::ShowSafeAreaClick);
    viewMenu->addSeparator();
    // A QActionGroup is exclusive by default, so checking Front unchecks Back and the reverse.
    auto* sides = new QActionGroup(this);
    const std::vector<MenuItem> sideItems = {
        {"mnuShowFront", "&Front", [](M& w) { w.ShowSide(false); }, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {"mnuShowBack", "&Back", [](M& w) { w.ShowSide(true); }, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
    };
    // AddAction is called directly rather than through BuildMenu, so separatorAfter is not
    // consulted for these two items.
    for (const MenuItem& item : sideItems) {
        QAction* side = AddAction(viewMenu, item);
        side->setCheckable(true);
        sides->addAction(side);
    }
    // setChecked emits toggled but not triggered, so this marks Front as the starting side without
    // calling ShowSide.
    Action(QStringLiteral("mnuShowFront"))->setChecked(true);
    BuildMenu(menuBar()->addMenu(QStringLiteral("&Help")), help);
}

// Adds the rows in order, placing a separator after each row whose separatorAfter is set.
void TMainScreen::BuildMenu(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        AddAction(menu, item);
        if (item.separatorAfter)
            menu->addSeparator();
    }
}

// Creates the action, stores it in m_actions under its object name and connects it. Action() and
// the background art button look actions up by these names later.
QAction* TMainScreen::AddAction(QMenu* menu, const MenuItem& item)
{
    QAction* action = menu->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    if (!item.shortcut.isEmpty())
        action->setShortcut(item.shortcut);
    m_actions.insert(action->objectName(), action);
    if (item.handler)
        connect(action, &QAction::triggered, this, [this, handler = item.handler] { handler(*this); });
    else
        connect(action, &QAction::triggered, this, &TMainScreen::NotAvailableYet);
    return action;
}

// Lookup by the object name that AddAction gave the action. The callers here dereference the
// result straight away, so the name must already have been registered.
QAction* TMainScreen::Action(const QString& name) const { return m_actions.value(name); }

// Builds the top bar and makes a column widget the central widget. BuildCardArea and
// BuildBottomBar later append to that column's QVBoxLayout through centralWidget()->layout(), so
// this must run before them.
void TMainScreen::BuildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    // The layout has to exist before BuildToolButtons, because that method casts bar->layout() to
    // QHBoxLayout and adds the tool buttons first.
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    BuildToolButtons(bar);

    // Shared setup for the small icon buttons. Only the grid and snap buttons are made checkable
    // afterwards; the background art and zoom buttons stay plain push buttons.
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
    m_showGrid = makeToggle("ShowGrid", "Show grid", ToolGlyph::Grid);
    m_snapToGrid = makeToggle("SnapToGrid", "Snap to Grid", ToolGlyph::Snap);
    m_backgroundArt = makeToggle("SetBackgroundArtButton", "Change background art", ToolGlyph::BackgroundArt);
    m_showGrid->setCheckable(true);
    m_snapToGrid->setCheckable(true);
    connect(m_showGrid, &QToolButton::clicked, this, &TMainScreen::ShowGridClick);
    connect(m_snapToGrid, &QToolButton::clicked, this, &TMainScreen::SnapToGridClick);
    // The button triggers the Edit menu action, so both routes go through the same handler. The
    // lookup happens at click time, when BuildMenus has already registered the name.
    connect(m_backgroundArt, &QToolButton::clicked, this,
            [this] { Action(QStringLiteral("mnuBackgroundArt"))->trigger(); });

    auto* zoomIn = m_zoomIn = makeToggle("FontSizeUp", "Zoom in", ToolGlyph::ZoomIn);
    auto* zoomOut = m_zoomOut = makeToggle("FontSizeDown", "Zoom out", ToolGlyph::ZoomOut);
    connect(zoomIn, &QToolButton::clicked, this, &TMainScreen::ZoomSpinnerUpClick);
    connect(zoomOut, &QToolButton::clicked, this, &TMainScreen::ZoomSpinnerDownClick);
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom:"), bar);
    m_zoomCaption = new QLabel(QStringLiteral("100%"), bar);
    m_zoomCaption->setObjectName(QStringLiteral("ZoomCaption"));
    // Sizing the caption for four digits plus a percent sign keeps the bar from shifting as the
    // zoom text changes length.
    m_zoomCaption->setMinimumWidth(m_zoomCaption->fontMetrics().horizontalAdvance(QStringLiteral("8888%")));

    // Draws a sunken vertical line with 4 pixels of space on each side.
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
    // Zoom out, the caption, then zoom in, so the value sits between its two buttons.
    layout->addWidget(zoomOut);
    layout->addWidget(m_zoomCaption);
    layout->addWidget(zoomIn);
    auto* fit = new QToolButton(bar);
    fit->setObjectName(QStringLiteral("ZoomFit"));
    fit->setText(QStringLiteral("Fit"));
    fit->setToolTip(QStringLiteral("Zoom to fit the window"));
    fit->setAutoRaise(true);
    fit->setFocusPolicy(Qt::NoFocus);
    connect(fit, &QToolButton::clicked, this, &TMainScreen::ZoomFitClick);
    layout->addWidget(fit);
    // The stretch keeps every item packed to the left when the window widens.
    layout->addStretch(1);
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    // Zero margins and spacing let the bar, side tabs, card area and bottom bar sit flush in the
    // column.
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(bar);
    setCentralWidget(top);
}

// Adds one checkable button per kTools row. Pressing a button down selects its tool. Clicking the
// already checked button releases it, and the tool falls back to psPointing.
void TMainScreen::BuildToolButtons(QWidget* bar)
{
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
        // The state is copied into the lambda as an int, so each button remembers its own tool.
        const int state = def.state;
        connect(b, &QToolButton::clicked, this, [this, state](bool down) {
            SelectTool(down ? state : int(psPointing));
            if (!down)
                m_toolButtons[psPointing]->setChecked(false);
        });
        m_toolButtons[def.state] = b;
        layout->addWidget(b);
    }
    // The Selection tool starts checked, in step with SetPanelState(psPointing) in BuildCardArea.
    m_toolButtons[psPointing]->setChecked(true);
}

// The card panel lives inside a host widget that the scroll area shows. With widgetResizable off,
// the host keeps its own size: it is centred when smaller than the view and scrolls when larger.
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
    // The card panel's starting size in pixels.
    BusinessCardPanel->resize(343, 191);
    BusinessCardPanel->SetGridSize(gs4x4);
    BusinessCardPanel->SetShowGrid(false);
    BusinessCardPanel->SetSnapToGrid(false);
    BusinessCardPanel->SetPanelState(psPointing);
    // The dropped rectangle is ignored; every drop just runs OnDroppedObject.
    BusinessCardPanel->DroppedObjectEvent = [this](const TRect&) { OnDroppedObject(); };
    m_scrollBox->setWidget(m_cardHost);
    m_scrollBox->setWidgetResizable(false);
    // Filters are installed on the viewport, the host, the panel and the panel's Handle(), so that
    // this window's event filter sees their events before they do.
    m_scrollBox->viewport()->installEventFilter(this);
    m_cardHost->installEventFilter(this);
    BusinessCardPanel->installEventFilter(this);
    BusinessCardPanel->Handle()->installEventFilter(this);
    BuildSideTabs();
    auto* column = static_cast<QVBoxLayout*>(centralWidget()->layout());
    // The side tabs go under the tool bar, aligned left. The scroll area gets stretch 1, so it
    // takes all the remaining height.
    column->addWidget(m_sideTabs, 0, Qt::AlignLeft);
    column->addWidget(m_scrollBox, 1);
}

// Adds a bottom bar holding Save as and Cancel. The bar and both buttons start hidden, and since
// the bar is added last it sits below the card area.
void TMainScreen::BuildBottomBar()
{
    m_bottomBar = new QWidget(centralWidget());
    m_bottomBar->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QHBoxLayout(m_bottomBar);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addStretch(1);
    m_saveButton = new QPushButton(QStringLiteral("Save as"), m_bottomBar);
    m_saveButton->setObjectName(QStringLiteral("Savebutton"));
    // As the default button, Save as responds to Enter while the bar is shown.
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_bottomBar);
    m_cancelButton->setObjectName(QStringLiteral("Cancelbutton"));
    m_saveButton->hide();
    m_cancelButton->hide();
    layout->addWidget(m_saveButton);
    layout->addWidget(m_cancelButton);
    // The extra 8 pixels match the 4 pixel top and bottom margins, so the bar fits a button: for a
    // 30 pixel button it is at least 38 pixels tall.
    m_bottomBar->setMinimumHeight(m_saveButton->sizeHint().height() + 8);
    m_bottomBar->hide();
    connect(m_saveButton, &QPushButton::clicked, this, &TMainScreen::SavebuttonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &TMainScreen::CancelbuttonClick);
    static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(m_bottomBar);
}

