// The logo place of a card description: always half an inch, a placeholder picture, built through the class registry.
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "surface/CardDescription.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/ObjectFiler.h"
#include "surface/PropertyTable.h"
#include <QWidget>
#include <gtest/gtest.h>

// The picture object as far as a description uses it: this executable links no object kinds, so a stand-in
// of that class name takes its place.
class TGImage : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGImage(QObject* owner) : TGGraphicControl(owner) {}
    // Starts at -1 so that the logo test can see that building a description sets the border
    // style; it expects 0.
    int border = -1;
    TPicture picture;
};

namespace {

// Registers TGImage by class name and gives it a property table with BorderStyle and Picture, so a
// description can create the logo through the registry and set it through the table.
void RegisterStandIn()
{
    TGClassRegistry::Instance().Register<TGImage>();
    TPropertyTable table;
    TPropertyTableBuilder<TGImage> b(table);
    b.Enumeration<int>("BorderStyle", kBorderStyleType, [](const TGImage& o) { return o.border; },
                       [](TGImage& o, int v) { o.border = v; });
    AddPictureProperties(b.SubObject("Picture"), [](TGImage& o) -> TPicture& { return o.picture; });
    PropertyTables::Register(TGImage::staticMetaObject, std::move(table));
}

class LogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs for every test, before the panel exists, because each test builds objects from a
        // description.
        InstallObjectFiler();
        RegisterStandIn();
        panel = new TGBusinessCardPanel32(&owner);
    }
    // Passes 0 after each test so that a pixels-per-inch value set by a test does not carry over.
    void TearDown() override { Screen::SetPixelsPerInch(0); }

    QWidget owner;
    TGBusinessCardPanel32* panel = nullptr;
};

} // namespace

TEST_F(LogoTest, IsHalfAnInchSquareWhateverItsStoredSize)
{
    // The stored Width=300 and Height=7 are ignored. The test expects a square of ppi/2 (48 at 96,
    // 72 at 144), while Left and Top scale by ppi/96, so Left 200 becomes 300 at 144.
    const ProfileText text = ProfileText::Parse("[Logo]\nType=psImage\nLeft=200\nTop=20\nWidth=300\nHeight=7\n");
    for (int ppi : {96, 120, 144}) {
        Screen::SetPixelsPerInch(ppi);
        // Empties the panel between resolutions so that each build yields exactly one object.
        panel->ClearAll();
        CardDescription::Build(*panel, CardDescription::LookupIn(text));
        ASSERT_EQ(panel->ObjectCount(), 1) << ppi;
        auto* logo = qobject_cast<TGImage*>(panel->Objects()[0]);
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->BoundsRect(), QRect(200 * ppi / 96, 20 * ppi / 96, ppi / 2, ppi / 2)) << ppi;
        EXPECT_EQ(logo->border, 0);
        ASSERT_NE(logo->picture.Bitmap(), nullptr);
        const QImage& image = logo->picture.Bitmap()->Image();
        EXPECT_EQ(image.size(), QSize(ppi / 2, ppi / 2));
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::white));                 // outside the circle
        EXPECT_EQ(QColor(image.pixel(0, ppi / 4)), QColor(Qt::black));            // its outline
    }
}

TEST_F(LogoTest, WritesTheRearmostPictureAsTheLogo)
{
    // This section has no Type key, yet the written section must say psImage.
    const ProfileText text = ProfileText::Parse("[Logo]\nLeft=10\nTop=10\nWidth=48\nHeight=48\n");
    CardDescription::Build(*panel, CardDescription::LookupIn(text));
    panel->Objects()[0]->SetBounds(60, 70, 48, 48);
    // The second build adds another picture in front of the first, which was moved to (60, 70).
    // Describe must write the first, rearmost one, as Left=60.
    CardDescription::Build(*panel, CardDescription::LookupIn(text));   // a second picture, in front
    const ProfileText written = CardDescription::Describe(*panel, QString());
    EXPECT_EQ(written.Value(QStringLiteral("Logo"), QStringLiteral("Left")), QStringLiteral("60"));
    EXPECT_EQ(written.Value(QStringLiteral("Logo"), QStringLiteral("Type")), QStringLiteral("psImage"));
    // Only one Logo section is written for two pictures, and Card Data follows it.
    EXPECT_EQ(written.Sections(), (QStringList{"Logo", "Card Data"}));
}

TEST(LogoPlaceholder, ShowsYourLogo)
{
    const QImage image = CardDescription::LogoPlaceholder(48, 96);
    int dark = 0;
    // Counts pixels with a grey level below 128 in x 5 to 39 and y 9 to 39 of the 48-pixel
    // placeholder made at 96 ppi.
    for (int y = 9; y < 40; ++y)
        for (int x = 5; x < 40; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 40);   // the two words inside the circle
}

#include "CardDescriptionLogoTest.moc"
