// TMainScreen: card documents (new, open, delete, save, save as, recent files) and the card's size on the panel.
#include "document/CardDocument.h"
#include "document/Companion.h"
#include "document/DocumentPair.h"
#include "document/RecentFiles.h"
#include "window/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/SelectionFrame.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

const QString kOpenFilter = QStringLiteral("QLF File (*.qlf *.QLF)");
const QString kSaveFilter = QStringLiteral("QLF File (*.QLF *.qlf)");
const QString kWrongExtension = QStringLiteral("Must be a QLF (Kestrion) file");

} // namespace

QString TMainScreen::SavedFolder() const
{
    return ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("Saved")) + QLatin1Char('/');
}

QString TMainScreen::ProposedFileName(const QString& savedFolder)
{
    for (int n = 10001; n <= 99999; ++n) {
        const QString name = QStringLiteral("BC%1.QLF").arg(n % 10000, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(ProgramFolder::FindNoCase(savedFolder, name)))
            return name;
    }
    return QString();
}

// ---- Save -----------------------------------------------------------------------------------------------

void TMainScreen::mnuSaveClick()
{
    BusinessCardPanel->RemoveOutsideObjects();
    if (CurrentFileName.isEmpty()) {
        mnuSaveAsClick();   // Ctrl+S on a card never saved asks for its name
        return;
    }
    try {
        SaveBCFile(CurrentFileName);
        SetChangesMade(false);
        ShowStatusMessage(QStringLiteral("Saved ") + QFileInfo(CurrentFileName).fileName());
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Save"), this);
    }
}

void TMainScreen::mnuSaveAsClick()
{
    BusinessCardPanel->RemoveOutsideObjects();
    m_saveFailed = false;
    FileDialogOptions options;
    options.filter = kSaveFilter;
    options.defaultSuffix = QStringLiteral("QLF");
    options.initialDir = SavedFolder();
    options.fileName = CurrentFileName.isEmpty() ? ProposedFileName(options.initialDir)
                                                 : QFileInfo(CurrentFileName).fileName();
    if (options.fileName.isEmpty())
        options.fileName = QStringLiteral("BC1.QLF");
    if (const auto chosen = Dialogs::Get().SaveFile(this, options)) {
        try {
            SaveBCFile(*chosen);
            CurrentFileName = *chosen;
            SetChangesMade(false);
            ShowStatusMessage(QStringLiteral("Saved ") + QFileInfo(*chosen).fileName());
        } catch (const std::exception& e) {
            m_saveFailed = true;
            Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Save As"), this);
        }
        // The document is saved whatever becomes of the recent-files list.
        if (!m_saveFailed)
            RememberRecentFile(*chosen);
    }
    Setbuttons();
}

// Both files are written beside the old ones and then renamed over them as a pair, so a failure leaves the
// previous document (objects and companion) whole.
void TMainScreen::SaveBCFile(const QString& path)
{
    const TCardSide front = FrontSide();
    TCardFiles files;
    files.front = front.objects;
    files.frontBackground = front.backgroundFile;
    files.layout = Layout;
    if (HasBack())
        files.back = BackSide();
    CardDocument::Save(path, files);
}

// ---- Open -------------------------------------------------------------------------------------------------

// The open dialog of Open and Delete, starting in "Saved"; a chosen file that is no card document is refused.
std::optional<QString> TMainScreen::ChooseDocument(const QString& title, const QString& acceptLabel)
{
    FileDialogOptions options;
    options.title = title;
    options.acceptLabel = acceptLabel;
    options.filter = kOpenFilter;
    options.initialDir = SavedFolder();
    const auto chosen = Dialogs::Get().OpenFile(this, options);
    if (chosen && !IsDocumentPath(*chosen)) {
        Dialogs::Information(kWrongExtension, this);
        return std::nullopt;
    }
    return chosen;
}

void TMainScreen::Open1Click()
{
    if (!CheckSaveNeeded())
        return;
    if (const auto chosen = ChooseDocument(QStringLiteral("Open Business Card")))
        OpenBCFile(*chosen);
}

// Empties the card before a document is read onto it. Until it has been read the card is nobody's: a failed
// read can never be saved over the previous document nor over this one.
void TMainScreen::ClearCardForLoading()
{
    Loading = true;
    ForgetBack();
    BusinessCardPanel->ClearAll();
    BusinessCardPanel->Handle()->ClearSelection();
    BackgroundFileName.clear();
    BusinessCardPanel->ClearColorPicture();
    BusinessCardPanel->SetVerticalCard(false);
    CurrentFileName.clear();
}

void TMainScreen::OpenBCFile(const QString& requestedPath)
{
    // A copy: the caller may pass CurrentFileName itself (Revert), which is cleared below.
    const QString path = requestedPath;
    ClearCardForLoading();
    bool opened = false;
    QString backProblem;
    try {
        BusinessCardPanel->hide();
        if (QFileInfo::exists(path))
            BusinessCardPanel->LoadFromFile(path);
        BusinessCardPanel->show();
        BusinessCardPanel->SetVerticalCard(false);

        const TCompanion companion = CardDocument::ApplyCompanion(*BusinessCardPanel, path);
        BackgroundFileName = companion.BackgroundFile;
        if (companion.Layout)
            Layout = *companion.Layout;
        SetCardOrientation(BusinessCardPanel->VerticalCard());
        // A back that cannot be read leaves the card one-sided; the front opens all the same.
        try {
            if (std::optional<TCardSide> back = CardDocument::ReadBack(path, companion))
                m_hiddenSide = std::move(*back);
        } catch (const std::exception& e) {
            backProblem = QString::fromStdString(e.what());
        }
        CurrentFileName = path;
        opened = true;
    } catch (const std::exception&) {
        BusinessCardPanel->show();
        BusinessCardPanel->ClearAll();
        BackgroundFileName.clear();
        BusinessCardPanel->ClearColorPicture();
        Dialogs::Information(QStringLiteral("Unable to open ") + path
                                 + QStringLiteral(". Possibly corrupted, possibly not a QLF file"),
                             this);
    }
    if (!backProblem.isEmpty())
        Dialogs::Error(QStringLiteral("The back of this card cannot be read, so it opens with its front only.\n")
                           + backProblem,
                       QStringLiteral("Open"), this);
    // The recent-files list is a preference: its failure is reported as such and never undoes the open.
    if (opened)
        RememberRecentFile(path);
    SetChangesMade(false);
    QApplication::processEvents();
    Loading = false;
    Setbuttons();
    SetChangesMade(false);
    ResetUndo();
}

void TMainScreen::OpenRecent(const QString& path)
{
    if (!CheckSaveNeeded())
        return;
    if (QFileInfo::exists(path))
        OpenBCFile(path);
    else
        Dialogs::Information(path + QStringLiteral(" no longer exists"), this);
}

// ---- New and delete ----------------------------------------------------------------------------------

void TMainScreen::New1Click()
{
    if (!CheckSaveNeeded())
        return;
    Loading = true;
    ForgetBack();
    BusinessCardPanel->ClearAll();
    BackgroundFileName.clear();
    BusinessCardPanel->ClearColorPicture();
    BusinessCardPanel->update();
    LoadLayoutPreferences();
    SetCardSizeFromInches();
    BusinessCardPanel->SetVerticalCard(Layout.UsePortrait);
    SetCardOrientation(Layout.UsePortrait);
    CurrentFileName.clear();
    SetChangesMade(false);
    Loading = false;
    Setbuttons();
    ResetUndo();
}

void TMainScreen::Delete1Click()
{
    const auto chosen = ChooseDocument(QStringLiteral("Delete Business Card"), QStringLiteral("Delete"));
    if (!chosen)
        return;
    if (!Dialogs::Question(QStringLiteral("Delete ") + *chosen + QStringLiteral("?"), QStringLiteral("CONFIRM"), this))
        return;
    QStringList failed;
    // The document's own two files are always tried (something that is no file there is reported), then its back.
    QStringList files = {*chosen, CompanionPath(*chosen)};
    for (const QString& file : CardDocument::DocumentFiles(*chosen))
        if (!files.contains(file))
            files << file;
    for (const QString& file : std::as_const(files)) {
        QFile target(file);
        if (QFileInfo::exists(file) && !target.remove())
            failed << file + QStringLiteral(": ") + target.errorString();
    }
    if (!failed.isEmpty())
        Dialogs::Error(QStringLiteral("Cannot delete ") + failed.join(QStringLiteral("\n")), QStringLiteral("Delete"),
                       this);
}

// ---- Save changes? --------------------------------------------------------------------------------------

// Save / Don't Save / Cancel. Cancel (also Escape and closing the box) and a save that failed or whose
// Save As dialog was cancelled keep the card as it is and stop the command.
bool TMainScreen::CheckSaveNeeded()
{
    if (!ChangesMade)
        return true;
    switch (Dialogs::AskSave(QStringLiteral("Save changes?"), QStringLiteral("Save"), this)) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::DontSave:
        SetChangesMade(false);
        return true;
    case SaveAnswer::Save:
        break;
    }
    if (!CurrentFileName.isEmpty()) {
        try {
            SaveBCFile(CurrentFileName);
            SetChangesMade(false);
            ShowStatusMessage(QStringLiteral("Saved ") + QFileInfo(CurrentFileName).fileName());
            return true;
        } catch (const std::exception& e) {
            Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Save"), this);
            return false;
        }
    }
    mnuSaveAsClick();
    return !ChangesMade;
}

// ---- Card size on the panel -----------------------------------------------------------------------------

void TMainScreen::SetCardSizeFromInches()
{
    // Only the card's size: the objects keep their place and size at the zoom they are shown at.
    BusinessCardPanel->SetUnzoomedSize(CardPanelSize(Layout, BusinessCardPanel->VerticalCard(), Screen::PixelsPerInch()));
    ResizeCardHost();
    BusinessCardPanel->update();
}

void TMainScreen::SetCardOrientation(bool rotated)
{
    BusinessCardPanel->SetVerticalCard(rotated);
    SetCardSizeFromInches();
    BusinessCardPanel->LoadColorPicture(BackgroundFileName);
    BusinessCardPanel->update();
}
