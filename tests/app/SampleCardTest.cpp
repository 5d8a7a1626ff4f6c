// The shipped sample card: it loads without error, holds its objects and is opened at the first start.
#include "window/MainWindowFixture.h"
#include "app/BatchExport.h"
#include "document/CardDocument.h"
#include "document/Companion.h"
#include "support/TestSupport.h"
#include <QFile>

namespace {

// The shipped sample card in the test data; its companion file is found beside it through
// CompanionPath.
QString SamplePath() { return testsupport::dataPath(QStringLiteral("saved/Sample.QLF")); }

} // namespace

TEST(SampleCardTest, LoadsWithAllItsObjectsOnAThreeAndAHalfByTwoInchCard)
{
    RegisterCardObjects();
    CardDocument::LoadedCard card = CardDocument::Load(SamplePath());
    // The sample holds 13 objects on a 336 x 192 panel, which is 3.5 x 2 inches at 96 pixels per
    // inch, the size its companion's layout also records.
    EXPECT_EQ(card.panel->Objects().size(), 13);
    EXPECT_EQ(card.panel->size(), QSize(336, 192));
    const TCompanion companion = ReadCompanion(CompanionPath(SamplePath()));
    ASSERT_TRUE(companion.Layout.has_value());
    EXPECT_EQ(companion.Layout->Width, 3.5f);
    EXPECT_EQ(companion.Layout->Height, 2.0f);
    // Every object's bounds lie wholly on the card.
    for (const TGGraphicControl* object : card.panel->Objects()) {
        const QRect card(0, 0, 336, 192);
        EXPECT_TRUE(card.contains(object->BoundsRect())) << object->Name().toStdString();
    }
}

TEST_F(MainScreenTest, FirstStartOpensTheSampleCardFromTheSavedFolder)
{
    // Both files go into the saved folder of the fixture's temporary program folder before Start,
    // because the window opens its card on first activation.
    ASSERT_TRUE(QFile::copy(SamplePath(), Saved(QStringLiteral("Sample.QLF"))));
    ASSERT_TRUE(QFile::copy(CompanionPath(SamplePath()), Saved(QStringLiteral("Sample.QLE"))));
    Start();
    EXPECT_EQ(window->CurrentFileName, Saved(QStringLiteral("Sample.QLF")));
    EXPECT_EQ(window->BusinessCardPanel->Objects().size(), 13);
    // A card that has just been opened counts as unchanged.
    EXPECT_FALSE(window->ChangesMade);
}
