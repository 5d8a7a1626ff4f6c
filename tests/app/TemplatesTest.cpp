// Templates: the chooser's preview and font, New from template, Write Ini, the --from-template batch mode, the shipped set.
#include "BatchExportTestProcess.h"
#include "window/MainWindowFixture.h"
#include "document/CardDocument.h"
#include "app/CommandLine.h"
#include "window/TemplateChooser.h"
#include "objects/text/CardTextLabel.h"
#include "objects/text/TextLabel.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "surface/CardDescription.h"
#include "support/TestSupport.h"
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QTest>

using Kind = ScriptedDialogs::Kind;

namespace {

// The first description is landscape with no background, a navy band, a Name line and an Email
// line whose empty caption shows "<Email>"; the second is portrait with Slate.bmp as its
// background, a fixed "Tall" caption and a Name line.
const QByteArray kTwoTemplates[] = {
    "[Shape1]\nLeft=0\nTop=0\nWidth=40\nHeight=192\nTransparent=0\nBrush Style=0\nBrush Color=clNavy\n"
    "[Name]\nLeft=60\nTop=20\nWidth=200\nHeight=29\nFont Name=Arial\nFont Size=16\n"
    "[Email]\nCaption=\nLeft=60\nTop=100\nWidth=200\nHeight=17\nFont Name=Arial\n"
    "[Card Data]\nPortrait Mode=0\nBackground File=\n",
    "[Label1]\nCaption=Tall\nLeft=10\nTop=10\nWidth=100\nHeight=17\n"
    "[Name]\nLeft=10\nTop=40\nWidth=150\nHeight=17\n"
    "[Card Data]\nPortrait Mode=1\nBackground File=Slate.bmp\n",
};

// Ten long personal lines, given to each panel so that shipped templates are checked with
// realistic text widths.
const QStringList kPersonal = {"Margaret Ellison", "Harbor Light Design Co.", "Senior Architect",
                               "1420 Juniper Avenue, Suite 300", "Portland, OR 97205", "United States",
                               "(503) 555-0148", "(503) 555-0199", "m.ellison@harborlight.com", "(503) 555-0177"};

// Collects only label captions, in the panel's object order; shapes and lines are skipped.
QStringList Captions(const TGBasePanel& panel)
{
    QStringList captions;
    for (TGGraphicControl* o : panel.Objects())
        if (auto* label = qobject_cast<TGBaseLabel*>(o))
            captions << label->Caption();
    return captions;
}

// Collects the label font names, with repeats removed so the first of each stays in place; a
// single name means every line shares one font.
QStringList FontNames(const TGBasePanel& panel)
{
    QStringList names;
    for (TGGraphicControl* o : panel.Objects())
        if (qobject_cast<TGBaseLabel*>(o))
            names << o->Font().Name();
    names.removeDuplicates();
    return names;
}

// The two templates are written with extensions in different case, plus a .txt file, so that the
// chooser must list both templates, whatever the case of .qlft, and must leave out the other file.
class TemplatesTest : public MainScreenTest {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        testsupport::writeFile(Templates::Folder() + QStringLiteral("/A Band.qlft"), kTwoTemplates[0]);
        testsupport::writeFile(Templates::Folder() + QStringLiteral("/B Tall.QLFT"), kTwoTemplates[1]);
        testsupport::writeFile(Templates::Folder() + QStringLiteral("/notes.txt"), "not a template");
    }
};

} // namespace

TEST_F(TemplatesTest, ChooserPreviewsTheFirstTemplateInTimesNewRomanThenTheChosenFont)
{
    TSelectPreviewTemplate chooser;
    chooser.SetPersonalInformation({QStringLiteral("Ann Lee")});
    ASSERT_EQ(chooser.FileListBox1()->count(), 2);
    EXPECT_EQ(chooser.FileListBox1()->item(1)->text(), QStringLiteral("B Tall"));   // names without the extension
    // Nothing is built until the chooser is activated.
    EXPECT_EQ(chooser.PreviewBuilds(), 0);
    chooser.FormActivate();
    EXPECT_TRUE(chooser.PreviewedFile().endsWith(QStringLiteral("A Band.qlft")));
    // The shape is no label, so only two captions show: the given name and the Email line's
    // placeholder.
    EXPECT_EQ(Captions(*chooser.BusinessCardPanel()), (QStringList{"Ann Lee", "<Email>"}));
    // The template's Arial gives way to the chooser's default font, Times New Roman.
    EXPECT_EQ(FontNames(*chooser.BusinessCardPanel()), QStringList{"Times New Roman"});
    EXPECT_EQ(chooser.BusinessCardPanel()->size(), QSize(336, 192));

    // Liberation Mono must be installed, or the assertion ends the test here.
    const QList<QListWidgetItem*> courier = chooser.FontListBox1()->findItems(QStringLiteral("Liberation Mono"), Qt::MatchExactly);
    ASSERT_FALSE(courier.isEmpty());
    chooser.FontListBox1()->setCurrentItem(courier.first());
    EXPECT_EQ(chooser.FontName(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(FontNames(*chooser.BusinessCardPanel()), QStringList{"Liberation Mono"});
    // Two builds so far: one on activation and one for the font change.
    EXPECT_EQ(chooser.PreviewBuilds(), 2);

    chooser.FileListBox1()->setCurrentRow(1);   // a vertical template: the preview turns
    EXPECT_EQ(chooser.BusinessCardPanel()->size(), QSize(192, 336));
    EXPECT_EQ(Captions(*chooser.BusinessCardPanel()), (QStringList{"Ann Lee", "Tall"}));
}

// While a key is held in the file list, moving the current row builds nothing; releasing the key
// builds once, for the row it has reached.
TEST_F(TemplatesTest, AKeyHeldInTheListRebuildsThePreviewOnlyWhenReleased)
{
    testsupport::writeFile(Templates::Folder() + QStringLiteral("/C Third.qlft"), kTwoTemplates[0]);
    TSelectPreviewTemplate chooser;
    chooser.FormActivate();
    const int builds = chooser.PreviewBuilds();
    QTest::keyPress(chooser.FileListBox1(), Qt::Key_Down);
    QTest::keyPress(chooser.FileListBox1(), Qt::Key_Down);
    // The three templates are listed as A, B, C, so two presses of Down reach row 2.
    EXPECT_EQ(chooser.FileListBox1()->currentRow(), 2);
    EXPECT_EQ(chooser.PreviewBuilds(), builds);
    EXPECT_TRUE(chooser.PreviewedFile().endsWith(QStringLiteral("A Band.qlft")));
    QTest::keyRelease(chooser.FileListBox1(), Qt::Key_Down);
    EXPECT_EQ(chooser.PreviewBuilds(), builds + 1);
    EXPECT_TRUE(chooser.PreviewedFile().endsWith(QStringLiteral("C Third.qlft")));
}

TEST_F(TemplatesTest, AKeyWhoseReleaseGoesElsewhereHoldsNothingAndModifiersNeverHold)
{
    testsupport::writeFile(Templates::Folder() + QStringLiteral("/C Third.qlft"), kTwoTemplates[0]);
    TSelectPreviewTemplate chooser;
    chooser.FormActivate();
    int builds = chooser.PreviewBuilds();
    // Alt+Tab: the modifier press holds nothing.
    QTest::keyPress(chooser.FileListBox1(), Qt::Key_Alt);
    // Pressing Alt does not count as a held key, so a row change still rebuilds at once.
    chooser.FileListBox1()->setCurrentRow(1);
    EXPECT_EQ(chooser.PreviewBuilds(), builds + 1);
    EXPECT_TRUE(chooser.PreviewedFile().endsWith(QStringLiteral("B Tall.QLFT")));
    // A key pressed in the list whose release goes to another control (Tab): leaving the list releases it.
    builds = chooser.PreviewBuilds();
    QTest::keyPress(chooser.FileListBox1(), Qt::Key_Down);
    EXPECT_EQ(chooser.PreviewBuilds(), builds);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    // When focus leaves the list during a press, that counts as the release and builds the row
    // reached.
    QApplication::sendEvent(chooser.FileListBox1(), &focusOut);
    EXPECT_EQ(chooser.PreviewBuilds(), builds + 1);
    EXPECT_TRUE(chooser.PreviewedFile().endsWith(QStringLiteral("C Third.qlft")));
    chooser.FileListBox1()->setCurrentRow(0);
    // After that release, a row change again rebuilds at once.
    EXPECT_TRUE(chooser.PreviewedFile().endsWith(QStringLiteral("A Band.qlft")));
    // The window left while a key is held in the font list: the same.
    QTest::keyPress(chooser.FontListBox1(), Qt::Key_Down);
    builds = chooser.PreviewBuilds();
    QEvent deactivate(QEvent::ActivationChange);
    // A change of window activation likewise releases a key held in the font list and builds once.
    QApplication::sendEvent(&chooser, &deactivate);
    EXPECT_EQ(chooser.PreviewBuilds(), builds + 1);
}

TEST_F(TemplatesTest, ABackgroundFileIsTakenByItsNameOnlyFromTheBackgroundFolder)
{
    // The BG folder is looked up in the program folder without regard to case.
    const QString bg = ProgramFolder::FindNoCase(ProgramFolder::Path(), QStringLiteral("BG"));
    // Only the last path component is kept, after splitting at both '/' and '\' and trimming
    // spaces, and it is joined to the BG folder; ".." or a name ending in a separator leaves
    // nothing and gives an empty string.
    EXPECT_EQ(Templates::BackgroundPath(QStringLiteral("../../x.bmp")), bg + QStringLiteral("/x.bmp"));
    EXPECT_EQ(Templates::BackgroundPath(QStringLiteral("..\\..\\Windows\\x.bmp")), bg + QStringLiteral("/x.bmp"));
    EXPECT_EQ(Templates::BackgroundPath(QStringLiteral("/etc/passwd")), bg + QStringLiteral("/passwd"));
    EXPECT_EQ(Templates::BackgroundPath(QStringLiteral(" Slate.bmp ")), bg + QStringLiteral("/Slate.bmp"));
    EXPECT_EQ(Templates::BackgroundPath(QStringLiteral("..")), QString());
    EXPECT_EQ(Templates::BackgroundPath(QStringLiteral("dir/")), QString());
}

TEST_F(TemplatesTest, OkMakesANewCardFromTheTemplate)
{
    // The preferences are written before Start so that the window reads them; Across = 3 is the
    // default layout the new card should get.
    Profile prefs(ProgramFolder::PreferencesFile());
    prefs.WriteString(QStringLiteral("Personal"), QStringLiteral("Name"), QStringLiteral("Ann Lee"));
    prefs.WriteInteger(QStringLiteral("Layout"), QStringLiteral("Across"), 3);
    Start();
    // The file name and Across are set to other values so that the test can show New from template
    // resets both.
    window->CurrentFileName = QStringLiteral("/cards/Old.QLF");
    window->Layout.Across = 1;
    // Acts as the user: picks the portrait template and Liberation Serif, then presses OK.
    dialogRunner = [](QDialog& d) {
        auto& chooser = dynamic_cast<TSelectPreviewTemplate&>(d);
        chooser.FormActivate();
        chooser.FileListBox1()->setCurrentRow(1);
        chooser.FontListBox1()->setCurrentItem(
            chooser.FontListBox1()->findItems(QStringLiteral("Liberation Serif"), Qt::MatchExactly).value(0));
        return int(QDialog::Accepted);
    };
    window->NewFromTemplate1Click();
    EXPECT_EQ(Captions(*window->BusinessCardPanel), (QStringList{"Ann Lee", "Tall"}));
    EXPECT_EQ(FontNames(*window->BusinessCardPanel), QStringList{"Liberation Serif"});
    // Across is back to 3 from the preferences, not the 1 set above.
    EXPECT_EQ(window->Layout.Across, 3);   // the default layout
    EXPECT_TRUE(window->Layout.UsePortrait);
    EXPECT_TRUE(window->BusinessCardPanel->VerticalCard());
    EXPECT_EQ(window->BusinessCardPanel->size(), QSize(192, 336));
    // The template's bare "Slate.bmp" resolves into the BG folder.
    EXPECT_TRUE(window->BackgroundFileName.endsWith(QStringLiteral("/Slate.bmp"))) << window->BackgroundFileName.toStdString();
    EXPECT_TRUE(window->CurrentFileName.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrion*"));   // untitled, with unsaved changes
    EXPECT_TRUE(window->ChangesMade);
    EXPECT_FALSE(window->Loading);
}

TEST_F(TemplatesTest, CancelLeavesTheCardAsItWas)
{
    Start();
    batchtest::AddBox(*window->BusinessCardPanel, TRect{10, 10, 60, 40}, clRed);
    // The added box is flagged as saved, so any change flag after the cancel would have to come
    // from the cancel itself.
    window->SetChangesMade(false);
    dialogRunner = [](QDialog&) { return int(QDialog::Rejected); };
    window->NewFromTemplate1Click();
    EXPECT_EQ(window->BusinessCardPanel->ObjectCount(), 1);
    EXPECT_FALSE(window->ChangesMade);
    EXPECT_FALSE(window->Loading);
}

TEST_F(TemplatesTest, WriteIniProposesANameInTheTemplateFolderAndWrites)
{
    Start();
    // With SaveWith(nullopt) the save dialog is cancelled, so nothing is written and no "Saved as"
    // message appears.
    dialogs->SaveWith(std::nullopt);
    window->WriteIniClick();
    const auto* call = dialogs->Last(Kind::SaveFile);
    ASSERT_NE(call, nullptr);
    // With no current file the proposed name is Template.QLFT, in the template folder, with no
    // overwrite prompt.
    EXPECT_EQ(call->options.fileName, QStringLiteral("Template.QLFT"));
    EXPECT_EQ(call->options.initialDir, Templates::Folder());
    EXPECT_EQ(call->options.defaultSuffix, QStringLiteral("QLFT"));
    EXPECT_FALSE(call->options.overwritePrompt);
    EXPECT_TRUE(dialogs->Texts(Kind::Information).filter(QStringLiteral("Saved as")).isEmpty());

    window->CurrentFileName = QStringLiteral("/cards/Price.QLF");
    const QString target = Templates::Folder() + QStringLiteral("/Price.QLFT");
    dialogs->SaveWith(target);
    batchtest::AddBox(*window->BusinessCardPanel, TRect{10, 10, 60, 40}, clRed);
    window->WriteIniClick();
    // With a current file, its base name with the QLFT extension is proposed.
    EXPECT_EQ(dialogs->Last(Kind::SaveFile)->options.fileName, QStringLiteral("Price.QLFT"));
    EXPECT_EQ(dialogs->Texts(Kind::Information).filter(QStringLiteral("Saved as")),
              QStringList{QStringLiteral("Saved as ") + target});
    // The box is written as Shape1, followed by the card's own Card Data section.
    EXPECT_EQ(Profile(target).ReadSections(), (QStringList{"Shape1", "Card Data"}));
}

TEST_F(TemplatesTest, WriteIniIsShownOnlyForDevelopers)
{
    Start();
    EXPECT_FALSE(window->Action(QStringLiteral("mnuWriteIni"))->isVisible());
    window.reset();
    // The WriteIni item appears only when IAmDeveloping.dat exists in the program folder at window
    // creation, which is why the window is built again.
    testsupport::writeFile(Home(QStringLiteral("IAmDeveloping.dat")), "");
    Start();
    EXPECT_TRUE(window->Action(QStringLiteral("mnuWriteIni"))->isVisible());
}

// A description written by hand from the format's rules becomes, through the batch mode, a card document with
// the described objects, the owner's details in the personal lines and placeholders where they are empty.
TEST(FromTemplateBatch, MakesTheDescribedCardDocument)
{
    QTemporaryDir home;
    Profile prefs(QDir(home.path()).filePath(QStringLiteral("QLF.INI")));
    prefs.WriteString(QStringLiteral("Personal"), QStringLiteral("Name"), QStringLiteral("Ann Lee"));
    prefs.WriteString(QStringLiteral("Personal"), QStringLiteral("Phone1"), QStringLiteral("555 0100"));
    const QString description = home.filePath(QStringLiteral("hand.qlft"));
    // The description uses CRLF line ends and a ';' comment line, and lists its sections in an
    // order that differs from the object order of the loaded card.
    testsupport::writeFile(description,
                           "; written by hand\r\n"
                           "[Card Data]\r\nPortrait Mode=0\r\nBackground File=\r\n"
                           "[Label1]\r\nCaption=Quality since 1990\r\nLeft=20\r\nTop=150\r\nWidth=200\r\nHeight=17\r\n"
                           "Font Name=Courier New\r\nFont Size=9\r\nFont Style=[fsItalic]\r\n"
                           "[Phone1]\r\nLeft=20\r\nTop=110\r\nWidth=150\r\nHeight=17\r\n"
                           "[Email]\r\nCaption=\r\nLeft=20\r\nTop=130\r\nWidth=150\r\nHeight=17\r\n"
                           "[Name]\r\nLeft=20\r\nTop=16\r\nWidth=250\r\nHeight=29\r\nFont Name=Times New Roman\r\n"
                           "Font Size=16\r\nFont Color=clNavy\r\nFont Style=[fsBold]\r\n"
                           "[Line1]\r\nLeft=20\r\nTop=52\r\nWidth=296\r\nHeight=10\r\nPen Color=clNavy\r\n"
                           "[Shape1]\r\nLeft=0\r\nTop=176\r\nWidth=336\r\nHeight=16\r\nShape=0\r\nTransparent=0\r\n"
                           "Brush Style=0\r\nBrush Color=$00336699\r\n");
    const QString card = home.filePath(QStringLiteral("card.QLF"));
    const batchtest::ProcessResult run =
        batchtest::RunProgram(home.path(), {QStringLiteral("--from-template"), description, card});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();

    CardDocument::LoadedCard loaded = CardDocument::Load(card);
    const QList<TGGraphicControl*>& objects = loaded.panel->Objects();
    // Each section other than Card Data gives one object, six in all.
    ASSERT_EQ(objects.size(), 6);
    const struct {
        const char* className;
        QRect box;
        const char* caption;
        const char* font;
    } expected[] = {
        {"TBCShapes", {0, 176, 336, 16}, nullptr, nullptr},
        {"TGLineShape", {20, 52, 296, 15}, nullptr, nullptr},
        {"TGBusinessCardLabel", {20, 16, 250, 29}, "Ann Lee", "Times New Roman"},
        {"TGBusinessCardLabel", {20, 110, 150, 17}, "555 0100", "Arial"},
        {"TGBusinessCardLabel", {20, 130, 150, 17}, "<Email>", "Arial"},
        {"TGBusinessCardLabel", {20, 150, 200, 17}, "Quality since 1990", "Courier New"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(objects[i]->ClassName(), QLatin1String(expected[i].className)) << i;
        EXPECT_EQ(objects[i]->BoundsRect(), expected[i].box) << i;
        if (auto* label = qobject_cast<TGBaseLabel*>(objects[i])) {
            EXPECT_EQ(label->Caption(), QLatin1String(expected[i].caption)) << i;
            EXPECT_EQ(label->Font().Name(), QLatin1String(expected[i].font)) << i;
        }
    }
    // Font size, the colour name clNavy and the "[fsBold]" style syntax are all read.
    EXPECT_EQ(objects[2]->Font().Size(), 16);
    EXPECT_EQ(objects[2]->Font().Color(), clNavy);
    EXPECT_EQ(objects[2]->Font().Style(), TFontStyles{fsBold});
    EXPECT_EQ(objects[5]->Font().Style(), TFontStyles{fsItalic});
    // Portrait Mode=0 gives a landscape layout.
    EXPECT_FALSE(loaded.layout.UsePortrait);

    // --font sets every text line; bad arguments and missing templates fail as the other batch modes do.
    const batchtest::ProcessResult font = batchtest::RunProgram(
        home.path(), {QStringLiteral("--from-template"), description, QStringLiteral("--font"), QStringLiteral("Liberation Mono"), card});
    ASSERT_EQ(font.exitCode, 0) << font.stdErr.toStdString();
    EXPECT_EQ(FontNames(*CardDocument::Load(card).panel), QStringList{"Liberation Mono"});
    // A PNG output is an argument error, exit code 2; a template that is missing gives exit code 1
    // and is named on stderr.
    EXPECT_EQ(batchtest::RunProgram(home.path(), {QStringLiteral("--from-template"), description, home.filePath(QStringLiteral("card.png"))}).exitCode, 2);
    const batchtest::ProcessResult missing = batchtest::RunProgram(
        home.path(), {QStringLiteral("--from-template"), home.filePath(QStringLiteral("none.qlft")), card});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.stdErr.contains(QStringLiteral("none.qlft")));
}

// Every shipped template builds; with the owner's details filled in, in its own font and in the chooser's first
// font, every text line lies inside the card, holds its text and overlaps no other.
TEST(ShippedTemplates, BuildAndKeepTheirTextOnTheCard)
{
    RegisterCardObjects();
    const QStringList files = Templates::Files(testsupport::dataPath(QStringLiteral("qlft")));
    // At least 24 shipped templates, each built twice: in its own fonts (empty string) and in
    // Times New Roman.
    ASSERT_GE(files.size(), 24);
    int vertical = 0;
    for (const QString& file : files) {
        for (const QString& font : {QString(), QStringLiteral("Times New Roman")}) {
            QWidget owner;
            // The panel belongs to owner and is freed with it at the end of each pass.
            auto* panel = new TGBusinessCardPanel32(&owner);
            panel->SetPersonalInformation(kPersonal);
            ASSERT_NO_THROW(Templates::Build(*panel, file, font)) << file.toStdString();
            const QSize card = panel->VerticalCard() ? QSize(192, 336) : QSize(336, 192);
            // Vertical templates are counted in the own-font pass only, so each file counts once.
            vertical += panel->VerticalCard() && font.isEmpty();
            panel->resize(card);
            // Rendering runs the layout pass that fills LastLayout, so the text origin below is
            // current.
            panel->RenderToBitmap();   // runs every label's layout pass
            QList<TGBaseLabel*> labels;
            for (TGGraphicControl* o : panel->Objects()) {
                EXPECT_TRUE(QRect(QPoint(0, 0), card).contains(o->BoundsRect())) << file.toStdString();
                if (auto* label = qobject_cast<TGBaseLabel*>(o))
                    labels << label;
            }
            for (int i = 0; i < labels.size(); ++i) {
                const std::string where = (file + QStringLiteral(": ") + labels[i]->Caption() + u' ' + font).toStdString();
                // The caption's text must start at or right of the label's left edge and end
                // within its width.
                const int x = labels[i]->LastLayout().textOrigin.x();
                const int w = QFontMetrics(labels[i]->Font().ToQFont()).horizontalAdvance(labels[i]->Caption());
                EXPECT_GE(x, 0) << where;
                EXPECT_LE(x + w, labels[i]->Width()) << where;
                // Each pair of labels is compared once, and no two boxes may intersect.
                for (int j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i]->BoundsRect().intersects(labels[j]->BoundsRect()))
                        << where << " overlaps " << labels[j]->Caption().toStdString();
            }
        }
    }
    EXPECT_GE(vertical, 4);
}

TEST(FromTemplateBatch, CommandLine)
{
    // --home placed before the mode is accepted, and --font belongs to --from-template.
    const CommandLine cl = ParseCommandLine(
        {QStringLiteral("--home"), QStringLiteral("H"), QStringLiteral("--from-template"), QStringLiteral("t.qlft"),
         QStringLiteral("--font"), QStringLiteral("Liberation Serif"), QStringLiteral("out.QLF")});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    EXPECT_EQ(cl.mode, CommandLine::Mode::FromTemplate);
    EXPECT_EQ(cl.templateFile, QStringLiteral("t.qlft"));
    EXPECT_EQ(cl.font, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(cl.output, QStringLiteral("out.QLF"));
    EXPECT_TRUE(cl.IsBatch());
    // Refused: --font without --from-template, a template with no output, --from-template alone,
    // and two outputs.
    const QStringList bad[] = {{QStringLiteral("--font"), QStringLiteral("Arial"), QStringLiteral("card.QLF")},
                               {QStringLiteral("--from-template"), QStringLiteral("t.qlft")},
                               {QStringLiteral("--from-template")},
                               {QStringLiteral("--from-template"), QStringLiteral("t.qlft"), QStringLiteral("a.QLF"),
                                QStringLiteral("b.QLF")}};
    for (const QStringList& args : bad)
        EXPECT_FALSE(ParseCommandLine(args).error.isEmpty()) << args.join(u' ').toStdString();
}

// A two-sided card's description holds the back behind "Back " and builds it again at the panel's zoom; its
// front part is the one-sided description byte for byte, which reads no back.
TEST(TwoSidedTemplates, BackIsDescribedAndBuiltBesideTheFront)
{
    RegisterCardObjects();
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("one.qlft"));
    const QString two = dir.filePath(QStringLiteral("two.qlft"));
    // The whole round trip runs at zoom 1 and at zoom 1.5, and rectangles are compared at the same
    // zoom.
    for (const float zoom : {1.0f, 1.5f}) {
        SCOPED_TRACE(zoom);
        QWidget owner;
        auto* front = new TGBusinessCardPanel32(&owner);
        batchtest::AddBox(*front, TRect{10, 10, 60, 40}, clRed);
        auto* back = new TGBusinessCardPanel32(&owner);
        batchtest::AddBox(*back, TRect{100, 20, 180, 90}, clBlue);
        // The label is created with owner as its parent and is then placed on the back panel.
        auto* label = static_cast<TGBaseLabel*>(TGClassRegistry::Instance().Create(QStringLiteral("TGBusinessCardLabel"), &owner));
        label->Loaded();
        back->PlaceObject(label, TRect{20, 120, 200, 140});
        label->SetCaption(QStringLiteral("your own name"));
        front->SetVerticalCard(true);
        front->SetZoom(zoom);
        back->SetZoom(zoom);

        front->WriteDescription(one, QStringLiteral("/art/BG/Front.bmp"));
        CardDescription::WriteDescriptionWithBack(two, *front, QStringLiteral("/art/BG/Front.bmp"), back, QStringLiteral("/art/Back.bmp"));
        EXPECT_TRUE(testsupport::readFile(two).startsWith(testsupport::readFile(one)));
        // The back's sections follow the front's, each prefixed "Back "; the back's label is
        // written as "Back Name".
        EXPECT_EQ(Profile(two).ReadSections(), (QStringList{"Shape1", "Card Data", "Back Name", "Back Shape1", "Back Card Data"}));
        // Only the file name of the back's background is stored.
        EXPECT_EQ(Profile(two).ReadString(QStringLiteral("Back Card Data"), QStringLiteral("Background File")), QStringLiteral("Back.bmp"));
        EXPECT_FALSE(CardDescription::DescriptionHasBack(one));
        EXPECT_TRUE(CardDescription::DescriptionHasBack(two));

        auto* builtFront = new TGBusinessCardPanel32(&owner);
        builtFront->SetZoom(zoom);
        builtFront->BuildFromDescription(two);
        // Building a front from a two-sided description ignores the "Back " sections.
        ASSERT_EQ(builtFront->ObjectCount(), 1);   // the back's sections are not the front's
        EXPECT_EQ(builtFront->Objects()[0]->BoundsRect(), front->Objects()[0]->BoundsRect());
        auto* builtBack = new TGBusinessCardPanel32(&owner);
        builtBack->SetZoom(zoom);
        EXPECT_EQ(CardDescription::BuildBackFromDescription(*builtBack, two), QStringLiteral("Back.bmp"));
        ASSERT_EQ(builtBack->ObjectCount(), 2);
        EXPECT_EQ(builtBack->Objects()[0]->BoundsRect(), back->Objects()[0]->BoundsRect());
        EXPECT_EQ(static_cast<TGBaseLabel*>(builtBack->Objects()[1])->Caption(), QStringLiteral("your own name"));
        // The built back takes the front's vertical orientation from the description.
        EXPECT_TRUE(builtBack->VerticalCard());   // the front's orientation

        auto* none = new TGBusinessCardPanel32(&owner);
        EXPECT_EQ(CardDescription::BuildBackFromDescription(*none, one), QString());
        EXPECT_EQ(none->ObjectCount(), 0);
        const QString empty = dir.filePath(QStringLiteral("empty.qlft"));
        // An empty back panel with a blank background name writes exactly the one-sided
        // description.
        CardDescription::WriteDescriptionWithBack(empty, *front, QStringLiteral("/art/BG/Front.bmp"), none, QStringLiteral(" "));
        EXPECT_EQ(testsupport::readFile(empty), testsupport::readFile(one));   // an empty back is no back
    }
    // A bad value of the back names its section.
    testsupport::writeFile(two, "[Back Shape1]\nLeft=0\nTop=0\nWidth=10\nHeight=10\nShape=9\n");
    TGBusinessCardPanel32 panel;
    // If no EDescriptionError is thrown, the test fails through ADD_FAILURE.
    try {
        CardDescription::BuildBackFromDescription(panel, two);
        ADD_FAILURE() << "built";
    } catch (const EDescriptionError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("[Back Shape1] \"Shape\""))) << e.what();
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(two)) << e.what();
    }
}
