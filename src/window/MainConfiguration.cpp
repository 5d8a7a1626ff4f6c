// TMainScreen: the "Configuration Information" command, which fills the report with the program's facts.
#include "window/AboutBox.h"
#include "window/MainWindow.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"
#include "printing/ConfigurationReport.h"

void TMainScreen::ConfigurationInformationClick()
{
    ConfigurationFacts facts;
    facts.program = QStringLiteral("Kestrion");
    facts.version = TSplashform::VersionString();
    facts.buildDate = TSplashform::BuildDate();
    facts.preferencesFile = ProgramFolder::PreferencesFile();
    facts.fontName = DefaultFontName;
    facts.fontSize = DefaultFontSize;
    facts.bold = DefaultFontBold;
    facts.italic = DefaultFontItalic;
    facts.underline = DefaultFontUnderline;
    facts.nudges = Nudges;
    LoadDuplexPreferences();
    facts.backOffset = Duplex.Offset;
    facts.backOffsetPrinter = JobPrinter();
    facts.dataFolder = ProgramFolder::Path();
    TConfigurationInfo dialog(this);
    dialog.SetFolder(ProgramFolder::Path());
    dialog.SetLines(ConfigurationReport::Build(facts));
    dialog.adjustSize();   // its final size, so it is centred as it will be shown
    Placement::PlaceDialog(dialog);
    RunDialog(dialog);
}
