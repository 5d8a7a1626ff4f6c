// TMainScreen: the undo history of the open card, its Edit menu items and tool buttons, and the window's part of a snapshot.
#include "window/MainWindow.h"
#include "window/UndoController.h"
#include "surface/CardPanel.h"
#include <QBoxLayout>
#include <QDataStream>
#include <QIODevice>
#include <QMenuBar>
#include <QToolButton>

namespace {

// Bumped when the packed card state changes shape; a snapshot is never stored, so this only guards reading.
constexpr qint32 kCardStateVersion = 2;

} // namespace

void TMainScreen::SetUpUndo()
{
    TUndoController::Hooks hooks;
    hooks.cardState = [this] { return PackCardState(); };
    hooks.restoreCardState = [this](const QByteArray& state) { RestoreCardState(state); };
    hooks.setChanged = [this](bool changed) { ShowChangesMade(changed); };
    hooks.busy = [this] { return Loading; };
    hooks.place = [this] { return m_showingBack ? 1 : 0; };
    hooks.showPlace = [this](int place) { ShowSide(place == 1); };
    m_undo = new TUndoController(*BusinessCardPanel, std::move(hooks), this);
    AddUndoToEditMenu();
    AddUndoToToolBar();
    for (QAction* top : menuBar()->actions())
        m_undo->WatchMenu(top->menu());
    m_undo->WatchMenu(BusinessCardPanel->ContextMenu());
}

// New, Open and Revert start a new history; a card from a template starts one that was never saved.
void TMainScreen::ResetUndo(bool saved)
{
    if (m_undo)
        m_undo->Reset(saved);
}

void TMainScreen::AddUndoToEditMenu()
{
    for (QAction* top : menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu || top->text() != QStringLiteral("&Edit"))
            continue;
        QAction* first = menu->actions().value(0);
        menu->insertAction(first, m_undo->UndoAction());
        menu->insertAction(first, m_undo->RedoAction());
        menu->insertSeparator(first);
        return;
    }
}

void TMainScreen::AddUndoToToolBar()
{
    QWidget* bar = findChild<QWidget*>(QStringLiteral("Panel2"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (!layout)
        return;
    for (QAction* action : {m_undo->UndoAction(), m_undo->RedoAction()}) {
        auto* button = new QToolButton(bar);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setDefaultAction(action);
        button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        layout->insertWidget(layout->count() - 1, button);
    }
}

QByteArray TMainScreen::PackCardState() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kCardStateVersion << BackgroundFileName << BusinessCardPanel->VerticalCard() << Layout.Height
        << Layout.Width << Layout.Across << Layout.Down << Layout.TopMargin << Layout.LeftMargin << Layout.HPitch
        << Layout.VPitch << Layout.PredefLayout << Layout.Papersize << Layout.UseMM << Layout.UsePortrait
        << m_showingBack << m_hiddenSide.backgroundFile << m_hiddenSide.objects;
    return bytes;
}

void TMainScreen::RestoreCardState(const QByteArray& state)
{
    if (state == PackCardState())
        return;
    QDataStream in(state);
    qint32 version = 0;
    QString background;
    bool vertical = false;
    TCardLayout layout;
    bool back = false;
    TCardSide hidden;
    in >> version >> background >> vertical >> layout.Height >> layout.Width >> layout.Across >> layout.Down
        >> layout.TopMargin >> layout.LeftMargin >> layout.HPitch >> layout.VPitch >> layout.PredefLayout
        >> layout.Papersize >> layout.UseMM >> layout.UsePortrait >> back >> hidden.backgroundFile
        >> hidden.objects;
    if (version != kCardStateVersion || in.status() != QDataStream::Ok)
        return;
    const bool wasLoading = Loading;
    Loading = true;
    Layout = layout;
    BackgroundFileName = background;
    // The step may have been taken on the other side: the card turns with it (the history puts the
    // panel's objects back after this).
    m_showingBack = back;
    m_hiddenSide = std::move(hidden);
    ShowSideState(back);
    BusinessCardPanel->ClearColorPicture();
    SetCardOrientation(vertical);
    Loading = wasLoading;
}
