// TMainScreen: recovery copies of unsaved changes: kept while the card changes, offered back at start, opened as they were.
#include "window/MainWindow.h"
#include "document/CardDocument.h"
#include "window/RecoveryKeeper.h"
#include "window/UndoController.h"
#include "document/Companion.h"
#include "document/RecoveryCopy.h"
#include "document/RecoveryFolder.h"
#include "platform/Dialogs.h"
#include "surface/CardPanel.h"
#include "surface/SelectionFrame.h"
#include <QApplication>
#include <QFile>
#include <QLocale>

namespace {

const QString kCaption = QStringLiteral("Recovery");
enum RecoveryAnswer { kRecover, kDiscard, kLater };

// Restores the window's repainting and its loading flag however the write ends.
struct QuietWrite {
    QWidget& window;
    bool& loading;
    bool updates = window.updatesEnabled();
    bool wasLoading = loading;
    QuietWrite(QWidget& w, bool& l) : window(w), loading(l)
    {
        window.setUpdatesEnabled(false);
        loading = true;
    }
    ~QuietWrite()
    {
        loading = wasLoading;
        window.setUpdatesEnabled(updates);
    }
};

// The front's stream as held while the back is shown.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw ERecoveryError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace

QString TMainScreen::RecoveryQuestion(const TRecoveryInfo& info)
{
    const QString time = QLocale().toString(info.time.toLocalTime(), QLocale::ShortFormat);
    return QStringLiteral("Recover unsaved changes to %1 from %2?").arg(RecoveryCopy::DisplayName(info), time);
}

void TMainScreen::EnableRecovery(const QString& scope)
{
    if (m_recovery)
        return;
    auto folder = std::make_unique<TRecoveryFolder>(TRecoveryFolder::DefaultPath(), scope);
    folder->Lock();   // a folder that cannot be written is reported at the first copy
    TRecoveryKeeper::Hooks hooks;
    hooks.card = [this] { return RecoveryCard(); };
    hooks.busy = [this] { return RecoveryBusy(); };
    hooks.report = [this](const QString& failure) {
        Dialogs::Error(QStringLiteral("Unsaved changes cannot be kept for recovery: %1.\nSave the card to keep them.")
                           .arg(failure),
                       kCaption, this);
    };
    m_recovery = new TRecoveryKeeper(std::move(folder), std::move(hooks), this);
}

void TMainScreen::NoteChangeForRecovery(bool changed)
{
    if (!m_recovery)
        return;
    if (changed)
        m_recovery->CardChanged();
    else
        m_recovery->CardClean();
}

// The copy waits while the window rebuilds the card, prints, or a drag, menu or dialog is under way.
bool TMainScreen::RecoveryBusy() const
{
    return Loading || m_printJobRunning || QGuiApplication::mouseButtons() != Qt::NoButton
           || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

TRecoveryCard TMainScreen::RecoveryCard()
{
    TRecoveryCard card;
    card.info.document = CurrentFileName;
    card.info.verticalCard = BusinessCardPanel->VerticalCard();
    card.layout = Layout;
    if (HasBack())
        card.back = BackSide();
    if (m_showingBack) {
        card.backgroundFile = m_hiddenSide.backgroundFile;
        card.writeObjects = [front = m_hiddenSide.objects](const QString& path) { WriteBytes(path, front); };
        return card;
    }
    card.backgroundFile = BackgroundFileName;
    // The panel writes its stored bounds, as a save does; the window is not repainted meanwhile.
    card.writeObjects = [this](const QString& path) {
        const QuietWrite quiet(*this, Loading);
        BusinessCardPanel->SaveToFile(path);
    };
    return card;
}

void TMainScreen::OfferRecovery()
{
    if (!m_recovery)
        return;
    for (const auto& leftover : m_recovery->Folder().Leftovers()) {
        try {
            const TRecoveryCopy copy = RecoveryCopy::Read(leftover->Folder());
            const int answer = Dialogs::AskChoice(RecoveryQuestion(copy.info), kCaption,
                                                  {QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")},
                                                  kRecover, kLater, this);
            // A recovered card is this designer's now: the old copy goes once the new one is written.
            if (answer == kRecover && RecoverCard(copy) && m_recovery->WriteNow())
                leftover->Discard();
            else if (answer == kDiscard)
                leftover->Discard();
        } catch (const std::exception& e) {
            const QString kept = leftover->SetAside();
            Dialogs::Error(QStringLiteral("A recovery copy could not be read: %1.\nIt has been kept as %2.")
                               .arg(QString::fromStdString(e.what()), kept),
                           kCaption, this);
        }
    }
}

// Read as Open reads a document, from the copy's files; the card keeps its document's name and is marked
// changed. The card shown before is one undo step back ("Undo Recover").
bool TMainScreen::RecoverCard(const TRecoveryCopy& copy)
{
    if (!CheckSaveNeeded())
        return false;
    ClearCardForLoading();
    ResetUndo();
    try {
        BusinessCardPanel->LoadFromFile(copy.objectsFile);
        const TCompanion companion = ReadCompanion(copy.companionFile);
        BackgroundFileName = companion.BackgroundFile;
        if (companion.Layout)
            Layout = *companion.Layout;
        SetCardOrientation(copy.info.verticalCard);
        if (copy.back)
            m_hiddenSide = *copy.back;
        CurrentFileName = copy.info.document;
    } catch (const std::exception& e) {
        BusinessCardPanel->ClearAll();
        BackgroundFileName.clear();
        BusinessCardPanel->ClearColorPicture();
        Loading = false;
        SetChangesMade(false);
        Setbuttons();
        throw ERecoveryError(e.what());
    }
    QApplication::processEvents();
    Loading = false;
    if (m_undo)
        m_undo->CommitNow(QStringLiteral("Recover"));
    SetChangesMade(true);
    Setbuttons();
    return true;
}
