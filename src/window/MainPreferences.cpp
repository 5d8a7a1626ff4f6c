// TMainScreen: preferences in "QLF.INI" (printer nudges, default font, default layout, personal information).
#include "window/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "document/RecentFiles.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include <QAction>
#include <exception>

namespace {

// Section names in the preferences file.
const QString kPrinter = QStringLiteral("Printer");
const QString kDefaultFont = QStringLiteral("Default Font");
const QString kLayoutSection = QStringLiteral("Layout");
const QString kPersonal = QStringLiteral("Personal");
const QString kTwoSided = QStringLiteral("Two-Sided Printing");
// Font names are cut to this length when they are loaded or chosen.
constexpr int kMaxFontName = 255;

// Keys of the "Personal" section, in the order of the personal information.
const char* const kPersonalKeys[] = {"Name", "Company", "Title", "Address1", "Address2",
                                     "Address3", "Phone1", "Phone2", "Email", "Fax"};

// Opens a new Profile on the preferences file at each call; the Load and Save methods share
// nothing but the file.
Profile Preferences() { return Profile(ProgramFolder::PreferencesFile()); }

} // namespace

void TMainScreen::LoadPreferences()
{
    const Profile ini = Preferences();
    Nudges = PrinterNudges::Read(ini);
    ShowBottomMarginWarning = ini.ReadBool(kPrinter, QStringLiteral("ShowBottomMarginWarning"), true);
    // Defaults apply when a key is missing: Arial, 10 pt, no styles, and the margin warning shown.
    DefaultFontName = ini.ReadString(kDefaultFont, QStringLiteral("Name"), QStringLiteral("Arial"));
    DefaultFontSize = ini.ReadInteger(kDefaultFont, QStringLiteral("Size"), 10);
    DefaultFontBold = ini.ReadBool(kDefaultFont, QStringLiteral("Bold"), false);
    DefaultFontItalic = ini.ReadBool(kDefaultFont, QStringLiteral("Italic"), false);
    DefaultFontUnderline = ini.ReadBool(kDefaultFont, QStringLiteral("Underline"), false);

    TFont& font = BusinessCardPanel->PanelFont();
    font.SetName(DefaultFontName.left(kMaxFontName));
    font.SetSize(DefaultFontSize);
    TFontStyles style = font.Style();
    // Every style is set or cleared explicitly, so a style the panel font already had is removed
    // when the file says false.
    auto apply = [&style](TFontStyle s, bool on) { on ? style.Include(s) : style.Exclude(s); };
    apply(fsBold, DefaultFontBold);
    apply(fsItalic, DefaultFontItalic);
    apply(fsUnderline, DefaultFontUnderline);
    font.SetStyle(style);
}

void TMainScreen::SavePreferences()
{
    Profile ini = Preferences();
    ini.BeginUpdate();
    ini.WriteBool(kPrinter, QStringLiteral("ShowBottomMarginWarning"), ShowBottomMarginWarning);
    const TFont& font = BusinessCardPanel->PanelFont();
    // The Default* fields are copied back from the panel font before writing, so after a save they
    // match the font.
    DefaultFontName = font.Name();
    DefaultFontSize = font.Size();
    DefaultFontBold = font.Style().Contains(fsBold);
    DefaultFontItalic = font.Style().Contains(fsItalic);
    DefaultFontUnderline = font.Style().Contains(fsUnderline);
    ini.WriteString(kDefaultFont, QStringLiteral("Name"), DefaultFontName);
    ini.WriteInteger(kDefaultFont, QStringLiteral("Size"), DefaultFontSize);
    ini.WriteBool(kDefaultFont, QStringLiteral("Bold"), DefaultFontBold);
    ini.WriteBool(kDefaultFont, QStringLiteral("Italic"), DefaultFontItalic);
    ini.WriteBool(kDefaultFont, QStringLiteral("Underline"), DefaultFontUnderline);
    // Only the margin warning, the default font and the nudges are written here. Layout and
    // personal information have their own save methods.
    Nudges.Write(ini);
    ini.EndUpdate();
}

QString TMainScreen::JobPrinter()
{
    // Empty when the job goes to a file or no printer is available. The back offset is then read
    // and written under an empty printer name.
    return ReportPrinter().OutputFileName.isEmpty() && PrinterAvailable ? ReportPrinter().PrinterName() : QString();
}

// How the sheet turns (the last choice) and the back offset of the printer the job goes to.
void TMainScreen::LoadDuplexPreferences()
{
    const Profile ini = Preferences();
    // The flip is stored as an integer. Any value other than ShortEdge or Manual, such as 7, reads
    // as LongEdge.
    const int flip = ini.ReadInteger(kTwoSided, QStringLiteral("Flip"), int(DuplexFlip::LongEdge));
    Duplex.Flip = flip == int(DuplexFlip::ShortEdge) ? DuplexFlip::ShortEdge
                  : flip == int(DuplexFlip::Manual)  ? DuplexFlip::Manual
                                                     : DuplexFlip::LongEdge;
    Duplex.Offset = BackOffset::Read(ini, JobPrinter());
}

void TMainScreen::SaveDuplexPreferences()
{
    Profile ini = Preferences();
    ini.BeginUpdate();
    ini.WriteInteger(kTwoSided, QStringLiteral("Flip"), int(Duplex.Flip));
    Duplex.Offset.Write(ini, JobPrinter());
    ini.EndUpdate();
}

void TMainScreen::LoadLayoutPreferences()
{
    Layout = ReadCardLayout(Preferences(), kLayoutSection, QStringLiteral("Portrait"), Layout.UsePortrait);
}

void TMainScreen::SaveLayoutPreferences()
{
    Profile ini = Preferences();
    ini.BeginUpdate();
    WriteCardLayout(ini, kLayoutSection, QStringLiteral("Portrait"), Layout);
    ini.EndUpdate();
}

void TMainScreen::LoadPersonalInformation() { PersonalValues = ReadPersonalValues(); }

QStringList TMainScreen::ReadPersonalValues()
{
    const Profile ini = Preferences();
    QStringList values;
    // Values are kept in the order of kPersonalKeys, so index i of PersonalValues is the field
    // named by key i.
    for (const char* key : kPersonalKeys)
        values << ini.ReadString(kPersonal, QString::fromLatin1(key));
    return values;
}

void TMainScreen::SavePersonalInformation()
{
    Profile ini = Preferences();
    ini.BeginUpdate();
    for (int i = 0; i < int(std::size(kPersonalKeys)); ++i)
        ini.WriteString(kPersonal, QString::fromLatin1(kPersonalKeys[i]), PersonalValues.value(i));
    ini.EndUpdate();
}

void TMainScreen::SetDefaultFontCaption()
{
    const TFont& font = BusinessCardPanel->PanelFont();
    // For example, Arial 10 pt in bold gives "Default Font: Arial, 10 pt , bold".
    QString caption = QStringLiteral("Default Font: %1, %2 pt ").arg(font.Name()).arg(font.Size());
    if (font.Style().Contains(fsBold))
        caption += QStringLiteral(", bold");
    if (font.Style().Contains(fsItalic))
        caption += QStringLiteral(", italic");
    if (font.Style().Contains(fsUnderline))
        caption += QStringLiteral(", underline");
    Action(QStringLiteral("mnuDefaultFont"))->setText(caption);
}

void TMainScreen::mnuDefaultFontClick()
{
    TFont& font = BusinessCardPanel->PanelFont();
    // When the dialog is cancelled the font stays as it was, but the caption is still refreshed,
    // the preferences written and the note shown.
    if (const auto chosen = Dialogs::Get().ChooseFont(this, ToFontChoice(font))) {
        ApplyFontChoice(font, *chosen);
        font.SetName(font.Name().left(kMaxFontName));
    }
    SetDefaultFontCaption();
    WritePreferences([this] { SavePreferences(); });
    Dialogs::Information(QStringLiteral("Note: the default font is used for NEW objects only.\n"
                                        "To change the font of an existing object, click it\n"
                                        "with the RIGHT MOUSE BUTTON and select FONT"),
                         this);
}

void TMainScreen::SaveCurrentLayoutasDefault1Click()
{
    if (!Dialogs::Question(QStringLiteral("Save the current card layout as your default layout?"),
                           QStringLiteral("Card Layout"), this))
        return;
    WritePreferences([this] { SaveLayoutPreferences(); });
}

// Turns a failure to write into an error box with the exception's message, and returns false. The
// callers here ignore the result.
bool TMainScreen::WritePreferences(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), QStringLiteral("Preferences"), this);
        return false;
    }
}

void TMainScreen::RememberRecentFile(const QString& path)
{
    // The list is updated in memory first, so the entry stays in the list even when saving it
    // fails.
    RecentFiles->AddItem(path);
    WritePreferences([this] { RecentFiles->Save(); });
}
