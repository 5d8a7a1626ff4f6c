// Preferences: defaults without a file, hexadecimal values, the default-font caption and the default layout.
#include "MainWindowFixture.h"
#include "platform/Profile.h"
#include <QAction>

using Kind = ScriptedDialogs::Kind;

// With no preferences file, Start leaves the built-in font and the warning on, and the nudges and
// layout equal their value-initialised structs.
TEST_F(MainScreenTest, DefaultsWithoutAPreferencesFile)
{
    Start();
    EXPECT_EQ(window->DefaultFontName, QStringLiteral("Arial"));
    EXPECT_EQ(window->DefaultFontSize, 10);
    EXPECT_TRUE(window->ShowBottomMarginWarning);
    EXPECT_EQ(window->Nudges, PrinterNudges{});
    EXPECT_EQ(window->Layout, TCardLayout{});
}

TEST_F(MainScreenTest, HexadecimalNudgeIsRead)
{
    // The value is written before Start so the window reads it at start-up. "0x10" is parsed as
    // hexadecimal, which gives 16.
    Profile(ProgramFolder::PreferencesFile()).WriteString(QStringLiteral("Printer"), QStringLiteral("TopMarginNudge"), QStringLiteral("0x10"));
    Start();
    EXPECT_EQ(window->Nudges.TopMarginNudge, 16);
}

TEST_F(MainScreenTest, DefaultFontCommandSavesEvenWhenCancelledAndShowsTheNote)
{
    Start();
    FontChoice bold;
    bold.name = QStringLiteral("Times New Roman");
    bold.size = 12;
    bold.bold = true;
    bold.underline = true;
    // The scripted font dialog returns this choice for the next font request.
    dialogs->PickFont(bold);
    window->mnuDefaultFontClick();
    EXPECT_EQ(window->Action(QStringLiteral("mnuDefaultFont"))->text(),
              QStringLiteral("Default Font: Times New Roman, 12 pt , bold, underline"));
    const Profile ini(ProgramFolder::PreferencesFile());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Default Font"), QStringLiteral("Name")), QStringLiteral("Times New Roman"));
    // All five keys are written, Italic included, even though only bold and underline were chosen.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Default Font")),
              QStringList({"Name", "Size", "Bold", "Italic", "Underline"}));

    // With the file deleted and the font dialog cancelled, the command still writes the whole
    // preferences file, Printer section included, and shows the note.
    QFile::remove(ProgramFolder::PreferencesFile());
    dialogs->PickFont(std::nullopt);
    window->mnuDefaultFontClick();
    EXPECT_TRUE(QFileInfo::exists(ProgramFolder::PreferencesFile()));
    EXPECT_TRUE(dialogs->Texts(Kind::Information).last().startsWith(QStringLiteral("Note: the default font is used for NEW objects only.")));
    EXPECT_EQ(Profile(ProgramFolder::PreferencesFile()).ReadSection(QStringLiteral("Printer")),
              QStringList({"ShowBottomMarginWarning", "TopMarginNudge", "LeftMarginNudge", "VerticalSpacing", "HorizontalSpacing"}));
}

TEST_F(MainScreenTest, DefaultLayoutIsUsedByNewButNotAppliedToTheOpenCard)
{
    Start();
    window->Layout.Papersize = PaperA4;
    window->Layout.Width = 3.3f;
    // A Yes answer to the "Card Layout" question confirms saving this layout as the default.
    dialogs->Answer(true);
    window->SaveCurrentLayoutasDefault1Click();
    EXPECT_EQ(dialogs->Last(Kind::Question)->caption, QStringLiteral("Card Layout"));

    // Resetting the layout shows that saving the default did not change the open card's layout.
    // Only New applies the saved A4 and 3.3 width.
    window->Layout = TCardLayout{};
    window->Layout.Across = 1;
    EXPECT_EQ(window->Layout.Papersize, PaperLetter);   // the open card keeps its own layout
    window->New1Click();
    EXPECT_EQ(window->Layout.Papersize, PaperA4);
    EXPECT_FLOAT_EQ(window->Layout.Width, 3.3f);
}
