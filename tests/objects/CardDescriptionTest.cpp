// Card description files with the real object kinds: building, resolution, personal lines, writing and round trips.
#include "objects/CardObjects.h"
#include "objects/shapes/CardShape.h"
#include "objects/text/CardTextLabel.h"
#include "objects/shapes/LineShape.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "support/TestSupport.h"
#include "surface/CardDescription.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture giving each test a fresh 336 by 192 panel and a temporary directory for the description
// files it writes and reads back.
class CardDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration runs in every SetUp, before the panel exists, so building can create each
        // card object kind from its section.
        RegisterCardObjects();
        // The panel's Qt parent is `owner`, so it is deleted with `owner` when the fixture is
        // destroyed; the raw pointer never needs its own delete.
        panel = new TGBusinessCardPanel32(&owner);
        panel->resize(336, 192);
    }
    // Two tests change the resolution; setting it back here keeps 120 pixels per inch from
    // carrying into the next test.
    void TearDown() override { Screen::SetPixelsPerInch(0); }

    // Puts the text into the temporary directory under `name` and returns the full path for the
    // panel to read.
    QString Write(const QByteArray& text, const QString& name = QStringLiteral("card.qlft"))
    {
        const QString path = dir.filePath(name);
        testsupport::writeFile(path, text);
        return path;
    }
    // The returned text is what BuildFromDescription reports, which the first test shows is the
    // "Background File" value of [Card Data].
    QString Build(const QByteArray& text) { return panel->BuildFromDescription(Write(text)); }

    // Lists the panel's objects of exactly class T, in panel order; the class-name check drops
    // objects of classes derived from T that qobject_cast alone would let through.
    template <class T>
    QList<T*> All() const
    {
        QList<T*> list;
        for (TGGraphicControl* o : panel->Objects())
            if (auto* t = qobject_cast<T*>(o); t && o->ClassName() == QString::fromLatin1(T::staticMetaObject.className()))
                list << t;
        return list;
    }
    // QList::value returns nullptr for an index past the end, so a missing label shows up as a
    // null pointer rather than an out-of-range access.
    TGBusinessCardLabel* Label(int i) const { return All<TGBusinessCardLabel>().value(i); }

    // Members are destroyed in reverse order, so the panel and owner go first and the directory
    // with its files is removed last.
    QTemporaryDir dir;
    QWidget owner;
    TGBusinessCardPanel32* panel = nullptr;
};

} // namespace

TEST_F(CardDescriptionTest, BuildsEveryKindInZOrderWithItsValues)
{
    // The first personal value belongs to the Name line, so the [Name] section shows "Ann Lee" and
    // not its "ignored" caption.
    panel->SetPersonalInformation({QStringLiteral("Ann Lee")});
    // The file lists sections front to back (Label1 first, Shape1 last), and the panel keeps
    // objects back to front, so the expected class list is the file order reversed.
    const QString background = Build(
        "[Label1]\nCaption=Since 1990\nLeft=20\nTop=150\nWidth=120\nHeight=17\n"
        "[Name]\nCaption=ignored\nLeft=20\nTop=20\nWidth=200\nHeight=29\nFont Name=Times New Roman\nFont Size=16\n"
        "Font Color=$00102030\nFont Style=[fsBold,fsItalic]\nAlignment=2\nShadow Depth=2\nShadow Direction=3\n"
        "Shadow Color=clNavy\nTransparent=0\nBackground Color=clYellow\nBorder Style=1\n"
        "[Line1]\nLeft=20\nTop=60\nWidth=296\nHeight=10\nPen Color=clRed\nPen Width=2\nLine Style=0\n"
        "[Shape1]\nLeft=0\nTop=0\nWidth=96\nHeight=192\nShape=2\nTransparent=0\nBrush Color=clNavy\n"
        "Pen Color=$00ff8000\nPen Width=3\nBrush Style=0\n"
        "[Card Data]\nPortrait Mode=1\nBackground File=Linen.bmp\n");
    EXPECT_EQ(background, QStringLiteral("Linen.bmp"));
    // "Portrait Mode=1" in [Card Data] is what turns the card vertical.
    EXPECT_TRUE(panel->VerticalCard());

    QStringList classes;
    for (TGGraphicControl* o : panel->Objects())
        classes << o->ClassName();
    EXPECT_EQ(classes, (QStringList{"TBCShapes", "TGLineShape", "TGBusinessCardLabel", "TGBusinessCardLabel"}));

    const TBCShapes* shape = All<TBCShapes>().value(0);
    EXPECT_EQ(shape->BoundsRect(), QRect(0, 0, 96, 192));
    // Shape=2 maps to stRoundRect and Brush Style=0 to bsSolid; the $-prefixed pen colour keeps
    // its exact value.
    EXPECT_EQ(shape->Shape(), stRoundRect);
    EXPECT_FALSE(shape->Transparent());
    EXPECT_EQ(shape->Brush().Color(), clNavy);
    EXPECT_EQ(shape->Brush().Style(), bsSolid);
    EXPECT_EQ(shape->Pen().Color(), TColor(0x00ff8000));
    EXPECT_EQ(shape->Pen().Width(), 3);
    EXPECT_TRUE(shape->Name().startsWith(QStringLiteral("Special")));

    const TGLineShape* line = All<TGLineShape>().value(0);
    EXPECT_EQ(line->BoundsRect(), QRect(20, 60, 296, 15));   // placing gives at least 15 pixels of height
    EXPECT_EQ(line->Pen().Color(), clRed);
    EXPECT_EQ(line->Pen().Width(), 2);
    // Line Style=0 maps to stHorizontal.
    EXPECT_EQ(line->LineStyle(), stHorizontal);

    const TGBusinessCardLabel* name = Label(0);
    EXPECT_EQ(name->Caption(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(name->Left(), 20);
    EXPECT_EQ(name->Top(), 20);
    EXPECT_EQ(name->Width(), 200);
    EXPECT_EQ(name->Font().Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(name->Font().Size(), 16);
    EXPECT_EQ(name->Font().Color(), TColor(0x00102030));
    EXPECT_EQ(name->Font().Style(), (TFontStyles{fsBold, fsItalic}));
    // Alignment=2 gives taCenter and Shadow Direction=3 gives sdDownRight; the highlight keys were
    // absent, so hdUpLeft and clWhite are the values a label gets without them.
    EXPECT_EQ(name->Alignment(), taCenter);
    EXPECT_EQ(name->DepthShadow(), 2);
    EXPECT_EQ(name->DirectionShadow(), sdDownRight);
    EXPECT_EQ(name->colorShadow(), clNavy);
    EXPECT_EQ(name->DirectionHighlight(), hdUpLeft);
    EXPECT_EQ(name->colorHighlight(), clWhite);
    EXPECT_FALSE(name->Transparent());
    EXPECT_EQ(name->BackColor(), clYellow);
    EXPECT_EQ(name->BorderStyle(), bsSingle);

    // Label1 set no font or box keys, so this checks the defaults: Arial, size 10, black, and
    // transparent.
    const TGBusinessCardLabel* free = Label(1);
    EXPECT_EQ(free->Caption(), QStringLiteral("Since 1990"));
    EXPECT_EQ(free->Font().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(free->Font().Size(), 10);
    EXPECT_EQ(free->Font().Color(), clBlack);
    EXPECT_TRUE(free->Transparent());
    // Painting is resumed once building finishes.
    EXPECT_FALSE(panel->PaintingSuspended());
}

TEST_F(CardDescriptionTest, ScalesStoredCoordinatesToTheScreen)
{
    Screen::SetPixelsPerInch(120);
    Build("[Shape3]\nLeft=96\nTop=10\nWidth=50\nHeight=30\n");
    ASSERT_EQ(panel->ObjectCount(), 1);   // section 3 alone is enough
    // 96 -> 120; 10 -> 12.5 -> 12 and 30 -> 37.5 -> 38 (ties to even); 50 -> 62.5 -> 62.
    EXPECT_EQ(panel->Objects()[0]->BoundsRect(), QRect(120, 12, 62, 38));
    // Negative values round the same way: -10 becomes -12.5 and then -12, and -30 becomes -37.5
    // and then -38, both ties going to the even neighbour.
    EXPECT_EQ(CardDescription::ScaleFromStored(-10, 120), -12);
    EXPECT_EQ(CardDescription::ScaleFromStored(-30, 120), -38);
}

TEST_F(CardDescriptionTest, PersonalLinesTakeValueCaptionOrPlaceholder)
{
    // The personal values line up with the personal sections in order: Name gets only spaces,
    // Company gets "Acme", and the next two get nothing.
    panel->SetPersonalInformation({QStringLiteral("  "), QStringLiteral("Acme"), QString(), QString()});
    Build("[Name]\nLeft=0\nTop=0\nWidth=100\nHeight=17\n"                      // no caption key: "<blank>"
          "[Company]\nCaption=ignored\nLeft=0\nTop=20\nWidth=100\nHeight=17\n"   // the owner's value
          "[Title]\nCaption=   \nLeft=0\nTop=40\nWidth=100\nHeight=17\n"         // blank caption: placeholder
          "[Address1]\nCaption=Main St\nLeft=0\nTop=60\nWidth=100\nHeight=17\n"  // caption kept
          "[Label1]\nCaption=\nLeft=0\nTop=80\nWidth=100\nHeight=17\n"           // a free label stays empty
          "[Fax]\nLeft=0\nTop=100\nWidth=0\nHeight=17\n");                       // width 0: no object
    // Six sections but five captions are expected, because the zero-width [Fax] creates no object.
    QStringList captions;
    for (TGBusinessCardLabel* l : All<TGBusinessCardLabel>())
        captions << l->Caption();
    EXPECT_EQ(captions, (QStringList{"<blank>", "Acme", "<Title>", "Main St", ""}));
}

TEST_F(CardDescriptionTest, ABadValueStopsWithTheObjectsBeforeIt)
{
    // The first shape is valid; the second carries a colour name that ParseColor does not know.
    const QString path = Write("[Shape1]\nLeft=0\nTop=0\nWidth=40\nHeight=40\n"
                               "[Shape2]\nLeft=0\nTop=0\nWidth=40\nHeight=40\nBrush Color=clMauve\n");
    try {
        // Building stops at the bad value, so Shape1 stays on the panel and the error text names
        // both the section and the key.
        panel->BuildFromDescription(path);
        FAIL() << "a colour that is no colour is refused";
    } catch (const EDescriptionError& e) {
        EXPECT_NE(QString::fromLatin1(e.what()).indexOf(QStringLiteral("[Shape2] \"Brush Color\"")), -1) << e.what();
    }
    EXPECT_EQ(panel->ObjectCount(), 1);
    // Painting is resumed even when building ends in an exception.
    EXPECT_FALSE(panel->PaintingSuspended());

    // Each text has exactly one value outside its accepted range: brush style 8, line style 4,
    // shadow direction 6, font size 99999 and width 99999; each must throw.
    const QByteArray outOfRange[] = {"[Shape1]\nWidth=40\nBrush Style=8\n", "[Line1]\nWidth=40\nLine Style=4\n",
                                     "[Label1]\nWidth=40\nShadow Direction=6\n", "[Name]\nWidth=40\nFont Size=99999\n",
                                     "[Logo]\nWidth=99999\n"};
    for (const QByteArray& text : outOfRange)
        EXPECT_THROW(Build(text), EDescriptionError) << text.constData();
    // A file that cannot be read is an empty description.
    EXPECT_NO_THROW(panel->BuildFromDescription(dir.filePath(QStringLiteral("missing.qlft"))));
}

TEST_F(CardDescriptionTest, ValueTexts)
{
    using namespace CardDescription;
    EXPECT_EQ(ColorText(clRed), QStringLiteral("clRed"));
    // A colour without a name is written as "$" and eight hex digits, read high to low as 00,
    // blue, green, red, so blue 255 and green 128 give $00ff8000.
    EXPECT_EQ(ColorText(RGBColor(0, 128, 255)), QStringLiteral("$00ff8000"));
    EXPECT_EQ(ParseColor(QStringLiteral("$00ff8000")), std::optional<TColor>(RGBColor(0, 128, 255)));
    // Colour names match without regard to case, and plain decimal text is taken as a colour
    // value, so 255 reads as clRed.
    EXPECT_EQ(ParseColor(QStringLiteral("clnavy")), std::optional<TColor>(clNavy));
    EXPECT_EQ(ParseColor(QStringLiteral("255")), std::optional<TColor>(clRed));
    // Eight hex digits fill all 32 bits, so $ffffffff becomes -1 rather than being refused.
    EXPECT_EQ(ParseColor(QStringLiteral("$ffffffff")), std::optional<TColor>(TColor(-1)));
    // Refused texts: empty, a bare "$", a sign after "$", nine hex digits, an unknown name, and a
    // number followed by other characters.
    for (const char* bad : {"", "$", "$-1", "$123456789", "red", "12x"})
        EXPECT_FALSE(ParseColor(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(FontStyleText({}), QStringLiteral("[]"));
    // Written styles keep a fixed order (bold before italic), whatever order they were given in,
    // and fsStrikeOut is not written.
    EXPECT_EQ(FontStyleText({fsItalic, fsBold, fsStrikeOut}), QStringLiteral("[fsBold,fsItalic]"));
    // Parsing accepts names separated by spaces without brackets and also drops fsStrikeOut.
    EXPECT_EQ(ParseFontStyle(QStringLiteral("fsUnderline fsBold fsStrikeOut")), (TFontStyles{fsBold, fsUnderline}));
    // Captions are trimmed and compared without case, the "<Phone2>" placeholder maps back to its
    // section, and an unknown caption gives a null string.
    EXPECT_EQ(PersonalSectionForCaption(QStringLiteral("  Your Own Name ")), QStringLiteral("Name"));
    EXPECT_EQ(PersonalSectionForCaption(QStringLiteral("FAX NUMBER")), QStringLiteral("Fax"));
    EXPECT_EQ(PersonalSectionForCaption(QStringLiteral("<Phone2>")), QStringLiteral("Phone2"));
    EXPECT_EQ(PersonalSectionForCaption(QStringLiteral("Call me")), QString());
}

TEST_F(CardDescriptionTest, WritesFrontToBackAtZoomOneAndNinetySixPixelsPerInch)
{
    Build("[Shape1]\nLeft=8\nTop=8\nWidth=40\nHeight=40\nShape=4\nTransparent=0\nBrush Style=0\n"
          "[Label1]\nCaption=back\nLeft=10\nTop=100\nWidth=100\nHeight=17\n"
          "[Label2]\nCaption=  Your Own Name  \nLeft=10\nTop=20\nWidth=100\nHeight=17\n"
          "[Label3]\nCaption=front\nLeft=10\nTop=140\nWidth=100\nHeight=17\n");
    // The zoom is set only after building, so the written coordinates show whether the writer
    // divides the zoom back out.
    panel->SetZoom(1.5f);
    const QString path = dir.filePath(QStringLiteral("out.qlft"));
    testsupport::writeFile(path, "[Old]\nKey=1\n");
    // Only the file name of the background path is written, and the existing file is replaced
    // rather than added to.
    panel->WriteDescription(path, QStringLiteral("/somewhere/BG/Slate.bmp"));
    const Profile written(path);
    // Sections come out front to back: free labels are renumbered from the front ("front" becomes
    // Label1, "back" becomes Label2), and the label captioned "Your Own Name" is written as
    // [Name].
    EXPECT_EQ(written.ReadSections(),
              (QStringList{"Label1", "Name", "Label2", "Shape1", "Card Data"}));   // the old file is gone
    EXPECT_EQ(written.ReadString(QStringLiteral("Label1"), QStringLiteral("Caption")), QStringLiteral("front"));
    EXPECT_EQ(written.ReadString(QStringLiteral("Label2"), QStringLiteral("Caption")), QStringLiteral("back"));
    EXPECT_EQ(written.ReadInteger(QStringLiteral("Label2"), QStringLiteral("Top")), 100);   // not 150 at 150 %
    EXPECT_EQ(written.ReadInteger(QStringLiteral("Shape1"), QStringLiteral("Width")), 40);
    // Shape=4 from the input is written back under "Type" as stEllipse.
    EXPECT_EQ(written.ReadString(QStringLiteral("Shape1"), QStringLiteral("Type")), QStringLiteral("stEllipse"));
    EXPECT_EQ(written.ReadString(QStringLiteral("Card Data"), QStringLiteral("Background File")), QStringLiteral("Slate.bmp"));
    // These key lists fix the exact keys and their order for a personal label and for a shape.
    EXPECT_EQ(written.ReadSection(QStringLiteral("Name")),
              (QStringList{"Type", "Caption", "Left", "Top", "Width", "Height", "Font Name", "Font Size", "Font Color",
                           "Font Style", "Alignment", "Highlight Depth", "Shadow Depth", "Highlight Direction",
                           "Shadow Direction", "Highlight Color", "Shadow Color", "Angle", "Transparent",
                           "Background Color", "Border Style"}));
    EXPECT_EQ(written.ReadSection(QStringLiteral("Shape1")),
              (QStringList{"Type", "Left", "Top", "Width", "Height", "Transparent", "Round Percent", "Shape",
                           "Brush Style", "Brush Color", "Pen Color", "Pen Width"}));
}

TEST_F(CardDescriptionTest, WrittenDescriptionsReadBackTheSameAtAnyResolution)
{
    const QByteArray text =
        "[Shape1]\nLeft=4\nTop=8\nWidth=100\nHeight=52\nShape=2\nTransparent=0\nBrush Style=0\nBrush Color=$00123456\n"
        "[Line1]\nLeft=20\nTop=60\nWidth=10\nHeight=100\nLine Style=1\nPen Width=2\n"
        "[Email]\nCaption=Email\nLeft=20\nTop=20\nWidth=150\nHeight=17\nFont Style=[fsUnderline]\n"
        "[Label1]\nCaption=Motto\nLeft=20\nTop=150\nWidth=150\nHeight=21\nFont Size=12\nAngle=0\n"
        "[Card Data]\nPortrait Mode=0\nBackground File=\n";
    for (int ppi : {96, 120}) {
        Screen::SetPixelsPerInch(ppi);
        // Clearing before each pass keeps objects from the 96 pixels per inch pass out of the 120
        // pass.
        panel->ClearAll();
        Build(text);
        const QString first = dir.filePath(QStringLiteral("first.qlft"));
        // Write, clear, rebuild from that file and write again; the two files must match byte for
        // byte, so nothing drifts through one read and write.
        panel->WriteDescription(first, QString());
        panel->ClearAll();
        panel->BuildFromDescription(first);
        const QString second = dir.filePath(QStringLiteral("second.qlft"));
        panel->WriteDescription(second, QString());
        EXPECT_EQ(testsupport::readFile(first), testsupport::readFile(second)) << ppi;
        // At 120 pixels per inch a height of 52 becomes 65 on screen and 65 / 1.25 gives 52 again,
        // so the stored value survives the trip.
        EXPECT_EQ(Profile(first).ReadInteger(QStringLiteral("Shape1"), QStringLiteral("Height")), 52) << ppi;
    }
}
