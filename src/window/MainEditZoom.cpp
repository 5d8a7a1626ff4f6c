// TMainScreen: the Edit menu's clipboard commands, the standard shortcuts, zoom levels with Fit, and the
// window's size and place on a first start.
#include "window/MainWindow.h"
#include "window/UndoController.h"
#include "platform/Placement.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// Shortcuts of the menu items, by item name.
struct ShortcutDef {
    // Object name of the action to give shortcuts to; BuildZoomShortcuts looks it up with Action()
    // and skips the entry when no such action exists.
    const char* name;
    QKeySequence::StandardKey standard;
    // Always ends up in the action's shortcut list, and goes first when the platform's standard
    // binding lacks it, so Ctrl+S still saves on a platform that binds nothing to Save.
    QKeyCombination fallback;
};
const ShortcutDef kShortcuts[] = {
    {"mnuNew", QKeySequence::New, Qt::CTRL | Qt::Key_N},
    {"mnuOpen", QKeySequence::Open, Qt::CTRL | Qt::Key_O},
    {"mnuSave", QKeySequence::Save, Qt::CTRL | Qt::Key_S},
    {"mnuSaveAs", QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
    {"mnuPrint", QKeySequence::Print, Qt::CTRL | Qt::Key_P},
    {"Exit1", QKeySequence::Quit, Qt::CTRL | Qt::Key_Q},
    {"mnuContents", QKeySequence::HelpContents, QKeyCombination(Qt::Key_F1)},
    {"mnuCut", QKeySequence::Cut, Qt::CTRL | Qt::Key_X},
    {"mnuCopy", QKeySequence::Copy, Qt::CTRL | Qt::Key_C},
    {"mnuPaste", QKeySequence::Paste, Qt::CTRL | Qt::Key_V},
    {"mnuDeleteSelection", QKeySequence::Delete, QKeyCombination(Qt::Key_Delete)},
    {"mnuSelectAll", QKeySequence::SelectAll, Qt::CTRL | Qt::Key_A},
};

// Menu items that open a dialog; their captions end in "...".
const char* const kDialogItems[] = {
    "mnuNewFromTemplate", "mnuOpen", "mnuDelete", "mnuSaveAsBitmap", "mnuSaveAsJPG", "mnuSaveAsPNG", "mnuPrint",
    "mnuPrinterSetup", "mnuPrinterFineTuning", "mnuPrintOutline", "mnuPrintAlignmentTest", "mnuChangeAllFonts", "mnuPersonalInformation",
    "mnuBackgroundArt", "ChangeCardLayout1", "mnuAbout", "mnuConfigurationInformation",
};

// Must stay ascending: the step up and step down searches rely on the order. The front and back
// entries are the limits for SetZoomLevel and for enabling the zoom buttons.
const std::vector<float> kZoomLevels = {0.5f, 0.67f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};
// Lets a float zoom count as equal to a level. For example, a factor of 1.0005 counts as 1.0, so
// zooming in goes to 1.25 rather than back to 1.0.
constexpr float kZoomTolerance = 0.001f;
constexpr int kCardMargin = 20;   // the grey border around the card, as the card area keeps it

} // namespace

// ---- Edit menu -----------------------------------------------------------------------------------------------

void TMainScreen::BuildEditCommands(QMenu* edit)
{
    // One Edit menu command: its object name, its caption with the & accelerator, and the slot
    // that runs it.
    struct Item {
        const char* name;
        const char* caption;
        void (TMainScreen::*handler)();
    };
    const Item items[] = {
        {"mnuCut", "Cu&t", &TMainScreen::CutClick},
        {"mnuCopy", "&Copy", &TMainScreen::CopyClick},
        {"mnuPaste", "Paste", &TMainScreen::PasteClick},
        {"mnuDeleteSelection", "Delete", &TMainScreen::DeleteClick},
        {"mnuSelectAll", "Select &All", &TMainScreen::SelectAllClick},
    };
    // Each action is registered in m_actions under its object name. BuildZoomShortcuts looks the
    // actions up by that name, so these items get their shortcuts only if it runs after this.
    for (const Item& item : items) {
        QAction* action = edit->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        m_actions.insert(action->objectName(), action);
        connect(action, &QAction::triggered, this, item.handler);
    }
    edit->addSeparator();
    // The enabled state is recomputed only when the menu opens. Cut, Copy and Delete need at least
    // one selected object; Paste and Select All stay enabled.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        const bool selected = BusinessCardPanel->Handle()->SelectedCount() > 0;
        for (const char* name : {"mnuCut", "mnuCopy", "mnuDeleteSelection"})
            Action(QString::fromLatin1(name))->setEnabled(selected);
    });
}

// The standard shortcuts, the "..." of items that open a dialog, and the zoom keys.
void TMainScreen::BuildZoomShortcuts()
{
    for (const ShortcutDef& def : kShortcuts) {
        QAction* action = Action(QString::fromLatin1(def.name));
        if (!action)
            continue;
        // The platform may bind several sequences to a standard key, or none. The fallback is
        // added only when absent, so Delete is not listed twice where the platform already binds
        // Key_Delete.
        QList<QKeySequence> keys = QKeySequence::keyBindings(def.standard);
        if (!keys.contains(QKeySequence(def.fallback)))
            keys.prepend(QKeySequence(def.fallback));
        action->setShortcuts(keys);
    }
    // Appends "..." only when the caption does not already end with it, so a second call does not
    // produce "Open......".
    for (const char* name : kDialogItems)
        if (QAction* action = Action(QString::fromLatin1(name)); action && !action->text().endsWith(QLatin1String("...")))
            action->setText(action->text() + QStringLiteral("..."));

    // The zoom actions belong to no menu. They are added to the window itself with WindowShortcut
    // so that their keys work wherever the focus is inside the window.
    const auto addZoomAction = [this](const char* name, QList<QKeySequence> keys, void (TMainScreen::*handler)()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_actions.insert(action->objectName(), action);
        connect(action, &QAction::triggered, this, handler);
    };
    // Ctrl+Equal is listed as well because on many keyboards "+" needs Shift on the "=" key.
    addZoomAction("mnuZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                  &TMainScreen::ZoomSpinnerUpClick);
    addZoomAction("mnuZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &TMainScreen::ZoomSpinnerDownClick);
    addZoomAction("mnuZoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TMainScreen::ZoomResetClick);
}

void TMainScreen::CutClick()
{
    // Cut, Paste, Delete and Select All change the selection, so the status is refreshed after
    // each of them. Copy leaves the selection as it is.
    BusinessCardPanel->CutSelection();
    UpdateSelectionStatus();
}

void TMainScreen::CopyClick() { BusinessCardPanel->CopySelection(); }

void TMainScreen::PasteClick()
{
    BusinessCardPanel->PasteSelection();
    UpdateSelectionStatus();
}

void TMainScreen::DeleteClick()
{
    BusinessCardPanel->DeleteSelection();
    UpdateSelectionStatus();
}

void TMainScreen::SelectAllClick()
{
    BusinessCardPanel->SelectAllClick();
    UpdateSelectionStatus();
}

// ---- Zoom ------------------------------------------------------------------------------------------------------

const std::vector<float>& TMainScreen::ZoomLevels() { return kZoomLevels; }

void TMainScreen::ZoomSpinnerUpClick()
{
    const float factor = BusinessCardPanel->ZoomFactor();
    // Takes the first level above the current factor. After Fit has set 0.8 this gives 1.0. At 4.0
    // nothing is found and the zoom stays unchanged.
    const auto next = std::find_if(kZoomLevels.begin(), kZoomLevels.end(),
                                   [factor](float level) { return level > factor + kZoomTolerance; });
    if (next != kZoomLevels.end())
        ApplyZoom(*next);
}

void TMainScreen::ZoomSpinnerDownClick()
{
    const float factor = BusinessCardPanel->ZoomFactor();
    // Searches from the top down for the first level below the current factor. 0.8 gives 0.75; at
    // 0.5 nothing is found and the zoom stays unchanged.
    const auto previous = std::find_if(kZoomLevels.rbegin(), kZoomLevels.rend(),
                                       [factor](float level) { return level < factor - kZoomTolerance; });
    if (previous != kZoomLevels.rend())
        ApplyZoom(*previous);
}

void TMainScreen::ZoomResetClick() { ApplyZoom(1.0f); }

// Pins any factor to 0.5..4.0. For example, a Fit result of 5.3 becomes 4.0 and 0.3 becomes 0.5.
void TMainScreen::SetZoomLevel(float factor) { ApplyZoom(std::clamp(factor, kZoomLevels.front(), kZoomLevels.back())); }

// The largest zoom at which the whole card with its border fits the visible card area.
void TMainScreen::ZoomFitClick()
{
    // The card's size at zoom 1, from the layout and orientation at the screen's pixel density.
    const QSize card = CardPanelSize(Layout, BusinessCardPanel->VerticalCard(), Screen::PixelsPerInch());
    // Removes the border on both sides of the card from the visible area.
    const QSize room = m_scrollBox->viewport()->size() - QSize(2 * kCardMargin, 2 * kCardMargin);
    // Stops here when the viewport is no larger than the two borders, which avoids a zero or
    // negative zoom and a division by zero.
    if (card.isEmpty() || room.isEmpty())
        return;
    const float fit = std::min(float(room.width()) / float(card.width()), float(room.height()) / float(card.height()));
    // Rounds down to hundredths so that rounding never makes the card overflow. For example, room
    // 800x500 and card 350x200 give min(2.285, 2.5) = 2.285, which becomes 2.28.
    SetZoomLevel(std::floor(fit * 100.0f) / 100.0f);
}

void TMainScreen::ApplyZoom(float factor)
{
    BusinessCardPanel->Handle()->ClearSelection();
    // Raises the flag while the panel is zoomed and resized, then restores its earlier value, so a
    // zoom applied during a load does not end the loading state.
    const bool wasLoading = Loading;
    Loading = true;
    BusinessCardPanel->SetZoom(factor);
    if (m_undo)
        m_undo->Rebase();
    // The panel's size follows from the card's size at zoom 1, so steps up and down never drift.
    const QSize card = CardPanelSize(Layout, BusinessCardPanel->VerticalCard(), Screen::PixelsPerInch());
    BusinessCardPanel->SetUnzoomedSize(card);
    ResizeCardHost();
    Loading = wasLoading;
    m_zoomCaption->setText(ZoomCaptionText());
    // Each button is disabled at its end of the range. At 0.5 Zoom Out is off; at 4.0 Zoom In is
    // off.
    if (m_zoomOut)
        m_zoomOut->setEnabled(factor > kZoomLevels.front() + kZoomTolerance);
    if (m_zoomIn)
        m_zoomIn->setEnabled(factor < kZoomLevels.back() - kZoomTolerance);
    UpdateSelectionStatus();
    // Lets pending layout and paint events run before returning, so the resized card is shown at
    // once.
    QApplication::processEvents();
}

// ---- First start -----------------------------------------------------------------------------------------------

// With no saved placement the window shows the card at the start zoom with room around it, centred on the
// screen (by the placement's restore) and never larger than the screen's free area.
void TMainScreen::PlaceOnFirstStart()
{
    const Profile prefs(ProgramFolder::PreferencesFile());
    // A nonzero saved "Bottom" means a placement exists, and its restore decides the size. The
    // section name includes the pixel density, so a new density counts as a first start.
    if (prefs.ReadInteger(Placement::SectionName(QStringLiteral("TMainScreen"), Screen::PixelsPerInch()),
                          QStringLiteral("Bottom"), 0) != 0)
        return;
    // The card in landscape (not vertical), scaled to the start zoom.
    const QSize card = CardPanelSize(Layout, false, Screen::PixelsPerInch()) * double(kStartZoom);
    constexpr int kRoom = 160;
    // For example, a card of 400x230 wants 400+40+160 = 600 by 230+40+160 = 430 for the viewport.
    QSize wanted(card.width() + 2 * kCardMargin + kRoom, card.height() + 2 * kCardMargin + kRoom);
    // Adds what the window needs outside the viewport.
    wanted += size() - m_scrollBox->viewport()->size();   // menus, tool bar, status bar and frames
    // Without a primary screen the size stays unbounded.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableSize());
    resize(wanted);   // the placement's restore then centres it on the screen
}
