// TMainScreen's two sides of a card: the Front and Back tabs, turning the card over, and the side held aside.
#include "window/MainWindow.h"
#include "document/CardDocument.h"
#include "window/UndoController.h"
#include "platform/Dialogs.h"
#include "surface/CardPanel.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QSignalBlocker>
#include <QTabBar>
#include <exception>
#include <utility>

namespace {
const QString kFront = QStringLiteral("Front");
const QString kBack = QStringLiteral("Back");
} // namespace

void TMainScreen::BuildSideTabs()
{
    m_sideTabs = new QTabBar(centralWidget());
    m_sideTabs->setObjectName(QStringLiteral("SideTabs"));
    m_sideTabs->addTab(kFront);
    m_sideTabs->addTab(kBack);
    m_sideTabs->setTabToolTip(0, QStringLiteral("The front of the card (Ctrl+Page Up)"));
    m_sideTabs->setTabToolTip(1, QStringLiteral("The back of the card (Ctrl+Page Down)"));
    m_sideTabs->setDrawBase(false);
    m_sideTabs->setFocusPolicy(Qt::NoFocus);
    connect(m_sideTabs, &QTabBar::currentChanged, this, [this](int index) { ShowSide(index == 1); });
}

TCardSide TMainScreen::ShownSide() const
{
    return TCardSide{CardDocument::SideBytes(*BusinessCardPanel), BackgroundFileName};
}

TCardSide TMainScreen::FrontSide() const { return m_showingBack ? m_hiddenSide : ShownSide(); }

TCardSide TMainScreen::BackSide() const { return m_showingBack ? ShownSide() : m_hiddenSide; }

bool TMainScreen::HasBack() const
{
    if (m_showingBack)
        return !BusinessCardPanel->Objects().isEmpty() || !BackgroundFileName.isEmpty();
    return !SideIsEmpty(m_hiddenSide);
}

void TMainScreen::ForgetBack()
{
    m_hiddenSide = TCardSide();
    m_showingBack = false;
    ShowSideState(false);
}

void TMainScreen::EditHeldSide(const std::function<void(TGBusinessCardPanel32&)>& edit)
{
    if (SideIsEmpty(m_hiddenSide))
        return;
    const CardDocument::SidePanel side = CardDocument::MakeSidePanel(m_hiddenSide, Layout, BusinessCardPanel->VerticalCard());
    side.panel->SetPersonalInformation(BusinessCardPanel->PersonalInformation());
    edit(*side.panel);
    m_hiddenSide.objects = CardDocument::SideBytes(*side.panel);
}

// The tabs and the View menu show the side on the panel, without turning the card.
void TMainScreen::ShowSideState(bool back)
{
    if (m_sideTabs) {
        const QSignalBlocker quiet(m_sideTabs);
        m_sideTabs->setCurrentIndex(back ? 1 : 0);
    }
    if (QAction* front = Action(QStringLiteral("mnuShowFront")))
        front->setChecked(!back);
    if (QAction* rear = Action(QStringLiteral("mnuShowBack")))
        rear->setChecked(back);
}

void TMainScreen::ShowSide(bool back)
{
    if (back == m_showingBack || Loading) {
        ShowSideState(m_showingBack);
        return;
    }
    // A change still waiting for its undo step belongs to the side it was made on.
    if (m_undo)
        m_undo->CommitNow();
    TCardSide shown = ShownSide();
    const bool wasLoading = Loading;
    Loading = true;
    BusinessCardPanel->Handle()->ClearSelection();
    BusinessCardPanel->ClearAll();
    try {
        if (!m_hiddenSide.objects.isEmpty())   // a side never shown holds nothing yet
            CardDocument::ReadSideOnto(*BusinessCardPanel, m_hiddenSide.objects);
    } catch (const std::exception& e) {
        // The side read before cannot be read again: the shown side goes back on the panel, nothing is lost.
        BusinessCardPanel->ClearAll();
        CardDocument::ReadSideOnto(*BusinessCardPanel, shown.objects);
        Loading = wasLoading;
        ShowSideState(m_showingBack);
        Dialogs::Error(QString::fromStdString(e.what()), back ? kBack : kFront, this);
        return;
    }
    BackgroundFileName = std::exchange(m_hiddenSide, std::move(shown)).backgroundFile;
    // Art that cannot be read leaves the panel as it was: the other side's art goes first.
    BusinessCardPanel->ClearColorPicture();
    if (!BackgroundFileName.isEmpty())
        BusinessCardPanel->LoadColorPicture(BackgroundFileName);
    m_showingBack = back;
    Loading = wasLoading;
    ShowSideState(back);
    // Turning the card is no change: the history takes the card as it now shows, without a step.
    if (m_undo)
        m_undo->Rebase();
    BusinessCardPanel->update();
    Setbuttons();
    ShowStatusMessage(back ? QStringLiteral("Showing the back of the card") : QStringLiteral("Showing the front of the card"));
}
