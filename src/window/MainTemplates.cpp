// TMainScreen: new card from a template ("New - Select From Templates") and writing the card as a template.
#include "window/MainWindow.h"
#include "window/JobSides.h"
#include "window/TemplateChooser.h"
#include "surface/CardDescription.h"
#include <QTemporaryDir>
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QFileInfo>
#include <exception>

namespace {

const QString kTemplateFilter = QStringLiteral("QLFT File (*.QLFT)");
const QString kTemplateExtension = QStringLiteral("QLFT");

} // namespace

// Asks about unsaved work first, then shows the chooser at the current card size. Only after
// Accept does New1Click clear the card. Cancel at either step returns before anything changes.
void TMainScreen::NewFromTemplate1Click()
{
    if (!CheckSaveNeeded())
        return;
    TSelectPreviewTemplate chooser(this);
    Placement::Centre(chooser);
    chooser.SetCardSize(Layout.Width, Layout.Height);
    chooser.SetPersonalInformation(BusinessCardPanel->PersonalInformation());
    // Cancel leaves the open card exactly as it was, not even marked changed.
    if (RunDialog(chooser) != QDialog::Accepted)
        return;
    const QString fontName = chooser.FontName();
    const QString templateFile = chooser.SelectedFile();
    New1Click();
    // While Loading is set, ShowSide will not turn the card and recovery copies wait, so the
    // half-built card is never shown or copied.
    Loading = true;
    if (!templateFile.isEmpty()) {
        try {
            BackgroundFileName = Templates::Build(*BusinessCardPanel, templateFile, fontName);
            // QTemporaryDir removes its folder when this block ends, so any files BuildBack writes
            // there last only for the call.
            const QTemporaryDir scratch;
            if (auto back = Templates::BuildBack(templateFile, fontName, BusinessCardPanel->PersonalInformation(),
                                                 scratch.path()))
                m_hiddenSide = std::move(*back);
        } catch (const std::exception& e) {
            // The card keeps what was built before the bad value.
            Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("New - Select From Templates"), this);
        }
        // This is reached even after an error, so a background that Build had already set is still
        // shown.
        if (!BackgroundFileName.isEmpty()) {
            BusinessCardPanel->LoadColorPicture(BackgroundFileName);
            BusinessCardPanel->update();
        }
    }
    // The orientation comes from the panel as the template left it, not from the old layout.
    Layout.UsePortrait = BusinessCardPanel->VerticalCard();
    SetCardOrientation(Layout.UsePortrait);
    Loading = false;
    // The template's card is where undo starts; it counts as changed until it is saved.
    ResetUndo(false);
    SetChangesMade(true);
    Setbuttons();
}

// A name of only spaces counts as none. With a file "/cards/shop.v2.card", completeBaseName keeps
// "shop.v2", giving "shop.v2.QLFT".
QString TMainScreen::ProposedTemplateName() const
{
    if (CurrentFileName.trimmed().isEmpty())
        return QStringLiteral("Template.QLFT");
    return QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(".QLFT");
}

void TMainScreen::WriteIniClick()
{
    FileDialogOptions options;
    options.filter = kTemplateFilter;
    options.defaultSuffix = kTemplateExtension;
    options.overwritePrompt = false;
    options.initialDir = Templates::Folder();
    options.fileName = ProposedTemplateName();
    const auto chosen = Dialogs::Get().SaveFile(this, options);
    if (!chosen)
        return;
    // A background name of only spaces becomes an empty string, so that side is written without
    // art.
    const auto artName = [](const QString& file) { return file.trimmed().isEmpty() ? QString() : file; };
    try {
        // TJobSides gathers both sides of the card. A failure is shown and returns before the
        // "Saved as" message.
        const TJobSides sides(*this);
        CardDescription::WriteDescriptionWithBack(*chosen, sides.Front(), artName(sides.FrontBackground()), sides.Back(),
                                                  artName(sides.BackBackground()));
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Write Ini"), this);
        return;
    }
    Dialogs::Information(QStringLiteral("Saved as ") + *chosen, this);
}
