// The batch mode --from-template: a card document (with its back when the template describes one) made from a template as "New - Select From Templates" makes it.
#include "app/BatchTemplate.h"
#include "app/BatchChecks.h"
#include "app/CommandLine.h"
#include "document/CardDocument.h"
#include "document/Companion.h"
#include "window/MainWindow.h"
#include "window/TemplateChooser.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/CardDescription.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }

} // namespace

namespace BatchTemplate {

// Steps run in a fixed order: the .QLF name (exit 2), the template and output-folder checks, the
// default layout, a temporary folder, building both sides, the emptiness check, then the save.
// Each failure after the name check returns 1 before anything is written.
int RunFromTemplate(const CommandLine& cl)
{
    if (!IsDocumentPath(cl.output)) {
        PrintError(QStringLiteral("%1: the card document must end in .QLF").arg(cl.output));
        return kExitBadArguments;
    }
    try {
        BatchChecks::CardDescription(cl.templateFile);
        BatchChecks::OutputFolder(cl.output);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    // The default layout comes from the preferences; its orientation is replaced below by the one
    // the built card reports.
    TCardLayout layout = ReadCardLayout(Profile(ProgramFolder::PreferencesFile()), QStringLiteral("Layout"),
                                        QStringLiteral("Portrait"), false);
    // The panels' clipboard and scratch files stay out of the program folder a running designer uses.
    const QTemporaryDir temporaries;
    // Without a temporary folder the panel has nowhere to put its scratch files, so the run stops
    // with exit 1.
    if (!temporaries.isValid()) {
        PrintError(QStringLiteral("cannot create a temporary folder: %1").arg(temporaries.errorString()));
        return kExitFailed;
    }
    TGBusinessCardPanel32 panel;
    panel.UseTemporaryFolder(temporaries.path());
    // The same personal values go to the front panel and to the back's build, so both sides fill
    // their fields from one set.
    const QStringList personal = TMainScreen::ReadPersonalValues();
    panel.SetPersonalInformation(personal);
    QString background;
    std::optional<TCardSide> back;
    try {
        background = Templates::Build(panel, cl.templateFile, cl.font);
        back = Templates::BuildBack(cl.templateFile, cl.font, personal, temporaries.path());
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    // A template that yields no objects, no background and no back is refused, and no document is
    // written for it.
    if (panel.Objects().isEmpty() && background.isEmpty() && !back) {
        PrintError(QStringLiteral("%1: not a card description file (it describes nothing)").arg(cl.templateFile));
        return kExitFailed;
    }
    // The panel is sized for the chosen orientation at the screen's pixels per inch before the
    // background picture is loaded and before the side's bytes are taken for saving.
    layout.UsePortrait = panel.VerticalCard();
    panel.resize(CardPanelSize(layout, layout.UsePortrait, Screen::PixelsPerInch()));
    if (!background.isEmpty())
        panel.LoadColorPicture(background);
    try {
        // The saved document holds the front's bytes, the background's file name, the layout and
        // the back, which may be absent.
        CardDocument::Save(cl.output, TCardFiles{CardDocument::SideBytes(panel), background, layout, back});
    } catch (const std::exception& e) {
        PrintError(QStringLiteral("cannot write %1: %2").arg(cl.output, QString::fromStdString(e.what())));
        return kExitFailed;
    }
    return 0;
}

} // namespace BatchTemplate
