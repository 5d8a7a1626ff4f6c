// The batch mode --from-template: a card document made from a template as "New - Select From Templates" makes it.
#include "app/BatchTemplate.h"
#include "app/BatchChecks.h"
#include "app/CommandLine.h"
#include "document/Companion.h"
#include "window/MainWindow.h"
#include "window/TemplateChooser.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }

} // namespace

namespace BatchTemplate {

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
    TCardLayout layout = ReadCardLayout(Profile(ProgramFolder::PreferencesFile()), QStringLiteral("Layout"),
                                        QStringLiteral("Portrait"), false);
    TGBusinessCardPanel32 panel;
    panel.SetPersonalInformation(TMainScreen::ReadPersonalValues());
    QString background;
    try {
        background = Templates::Build(panel, cl.templateFile, cl.font);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    if (panel.Objects().isEmpty() && background.isEmpty()) {
        PrintError(QStringLiteral("%1: not a card description file (it describes nothing)").arg(cl.templateFile));
        return kExitFailed;
    }
    layout.UsePortrait = panel.VerticalCard();
    panel.resize(CardPanelSize(layout, layout.UsePortrait, Screen::PixelsPerInch()));
    if (!background.isEmpty())
        panel.LoadColorPicture(background);
    try {
        panel.SaveToFile(cl.output);
        WriteCompanion(CompanionPath(cl.output), background, layout);
    } catch (const std::exception& e) {
        PrintError(QStringLiteral("cannot write %1: %2").arg(cl.output, QString::fromStdString(e.what())));
        return kExitFailed;
    }
    return 0;
}

} // namespace BatchTemplate
