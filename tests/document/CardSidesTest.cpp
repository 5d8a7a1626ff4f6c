// Two-sided card documents on disk: the back file beside the card, the companion's "[Back]", writing all files as one step, and reading sides onto panels.
#include "document/CardDocument.h"
#include "document/Companion.h"
#include "document/DocumentPair.h"
#include "objects/CardObjects.h"
#include "platform/Profile.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace {

// A card panel with one rectangle per box (bounds at the panel's zoom 1).
void AddBoxes(TGBusinessCardPanel32& panel, const QList<TRect>& boxes)
{
    // Boxes are given as left, top, right, bottom; each becomes a TBCShapes object, created
    // through the registry under the panel's object owner and given Loaded() before PlaceObject
    // sets its bounds.
    for (const TRect& box : boxes) {
        TGGraphicControl* shape = TGClassRegistry::Instance().Create(QStringLiteral("TBCShapes"), panel.ObjectOwner());
        shape->Loaded();
        panel.PlaceObject(shape, box);
    }
}

// A side's object stream as a document stores it once read (objects named "Component0", ...).
QByteArray SideWith(const QList<TRect>& boxes)
{
    // Drawing the boxes, reading them onto a second panel and saving again gives the stream in the
    // form a loaded document stores, so it compares equal to bytes saved after any later load.
    TGBusinessCardPanel32 drawn;
    drawn.resize(336, 192);
    AddBoxes(drawn, boxes);
    TGBusinessCardPanel32 read;
    CardDocument::ReadSideOnto(read, CardDocument::SideBytes(drawn));
    return CardDocument::SideBytes(read);
}

// Rectangles as left, top, width and height in the panel's current, possibly zoomed, coordinates.
QList<QRect> Bounds(const TGBusinessCardPanel32& panel)
{
    QList<QRect> bounds;
    for (const TGGraphicControl* object : panel.Objects())
        bounds << QRect(object->Left(), object->Top(), object->Width(), object->Height());
    return bounds;
}

// The front is one box and the back two boxes with Leaves.bmp art; Files() wraps them in a
// TCardFiles whose front art path does not exist, letting each test choose the back.
class CardSidesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCardObjects();
        ASSERT_TRUE(dir.isValid());
        front = SideWith({{10, 10, 60, 40}});
        back = TCardSide{SideWith({{100, 20, 180, 90}, {20, 120, 60, 160}}), Art()};
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QString Art() { return testsupport::dataPath(QStringLiteral("BG/Leaves.bmp")); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    TCardFiles Files(std::optional<TCardSide> withBack) const
    {
        TCardFiles files;
        files.front = front;
        files.frontBackground = QStringLiteral("/art/Front.bmp");
        files.layout.Width = 3.25f;
        // The optional back is moved in: nullopt gives a one-sided card.
        files.back = std::move(withBack);
        return files;
    }

    QTemporaryDir dir;
    QByteArray front;
    TCardSide back;
};

} // namespace

TEST(BackFileTest, BackFileSitsBesideTheCardWithTheDocumentsExtension)
{
    const struct {
        const char* document;
        const char* back;
    } cases[] = {
        {"/cards/card.QLF", "/cards/card.back.QLF"},
        {"/cards/card.qlf", "/cards/card.back.qlf"},
        {"/cards/card.Qlf", "/cards/card.back.Qlf"},
        {"/cards/my.card.v2.QLF", "/cards/my.card.v2.back.QLF"},
        {"/cards/card.back.QLF", "/cards/card.back.back.QLF"},
        {"/odd.dir/card", "/odd.dir/card.back.QLF"},
    };
    // BackFilePath puts ".back" before the last extension and keeps its case; with no extension,
    // and a dot only in the folder name, ".back.QLF" is appended, and a name already ending in
    // ".back" gets a second one.
    for (const auto& c : cases)
        EXPECT_EQ(BackFilePath(QString::fromUtf8(c.document)), QString::fromUtf8(c.back)) << c.document;
}

TEST(BackFileTest, OnlyAPlainNameBesideTheCardIsABackFile)
{
    // Refused names include the empty name, dot entries, either kind of slash, absolute paths and
    // a line break; BackFileBeside throws std::runtime_error for each instead of resolving it.
    for (const char* name : {"", ".", "..", "../x.back.QLF", "/etc/passwd", "sub/x.QLF", "a\\b.QLF", "line\nbreak.QLF"}) {
        EXPECT_FALSE(IsPlainFileName(QString::fromUtf8(name))) << name;
        EXPECT_THROW(BackFileBeside(QStringLiteral("/cards/card.QLF"), {QString::fromUtf8(name), {}}), std::runtime_error) << name;
    }
    // Leading dots, spaces and non-ASCII letters are accepted as long as the name stays a single
    // plain name.
    for (const char* name : {"card.back.QLF", "..card.back.QLF", "Caf\xC3\xA9 back.qlf"})
        EXPECT_TRUE(IsPlainFileName(QString::fromUtf8(name))) << name;
    // An accepted plain name resolves into the card's own folder.
    EXPECT_EQ(BackFileBeside(QStringLiteral("/cards/card.QLF"), {QStringLiteral("card.back.QLF"), {}}),
              QStringLiteral("/cards/card.back.QLF"));
}

TEST_F(CardSidesTest, CompanionBackSectionRoundTripsAndIsWrittenOnlyForABack)
{
    const QString path = Path(QStringLiteral("card.QLE"));
    // The fourth argument adds the [Back] section holding the back file's name and its art path.
    WriteCompanion(path, QStringLiteral("/art/F.bmp"), TCardLayout{}, TBackSection{QStringLiteral("card.back.QLF"), QStringLiteral("/art/B.bmp")});
    const TCompanion read = ReadCompanion(path);
    ASSERT_TRUE(read.Back);
    EXPECT_EQ(read.Back->File, QStringLiteral("card.back.QLF"));
    EXPECT_EQ(read.Back->Background, QStringLiteral("/art/B.bmp"));
    EXPECT_EQ(read.BackgroundFile, QStringLiteral("/art/F.bmp"));
    ASSERT_TRUE(read.Layout);
    // The section comes after the ones a reader without backs knows, and leaves them as they were.
    const QByteArray twoSided = testsupport::readFile(path);
    // Written without a back, the file is a prefix of the two-sided one, so the sections before
    // [Back] are byte-identical in both forms.
    WriteCompanion(path, QStringLiteral("/art/F.bmp"), TCardLayout{});
    const QByteArray oneSided = testsupport::readFile(path);
    EXPECT_TRUE(twoSided.startsWith(oneSided));
    EXPECT_FALSE(oneSided.contains("[Back]"));
    EXPECT_FALSE(ReadCompanion(path).Back);
}

// A card without a back (none, or an empty one) writes exactly the files a card wrote before backs.
TEST_F(CardSidesTest, BacklessCardWritesTodaysFilesByteForByte)
{
    // The reference files are the front saved straight from a panel and a companion written
    // without a back section.
    TGBusinessCardPanel32 panel;
    panel.resize(336, 192);
    CardDocument::ReadSideOnto(panel, front);
    panel.SaveToFile(Path(QStringLiteral("today.QLF")));
    WriteCompanion(Path(QStringLiteral("today.QLE")), QStringLiteral("/art/Front.bmp"), Files(std::nullopt).layout);
    // Both a missing back and an empty TCardSide must write exactly the reference bytes; the
    // folder listing then shows that no back file was created.
    for (const std::optional<TCardSide>& none : {std::optional<TCardSide>(), std::optional<TCardSide>(TCardSide{})}) {
        CardDocument::Save(Path(QStringLiteral("card.QLF")), Files(none));
        EXPECT_EQ(testsupport::readFile(Path(QStringLiteral("card.QLF"))), testsupport::readFile(Path(QStringLiteral("today.QLF"))));
        EXPECT_EQ(testsupport::readFile(Path(QStringLiteral("card.QLE"))), testsupport::readFile(Path(QStringLiteral("today.QLE"))));
    }
    EXPECT_EQ(Entries(), (QStringList{"card.QLE", "card.QLF", "today.QLE", "today.QLF"}));
}

TEST_F(CardSidesTest, TwoSidedCardReadsBackWithItsFront)
{
    // A name with an inner dot and a lowercase extension: the back becomes Price.list.back.qlf,
    // keeping "qlf", while the companion is still written as .QLE.
    const QString path = Path(QStringLiteral("Price.list.qlf"));
    CardDocument::Save(path, Files(back));
    EXPECT_EQ(Entries(), (QStringList{"Price.list.QLE", "Price.list.back.qlf", "Price.list.qlf"}));
    // The back file holds exactly the back's object stream.
    EXPECT_EQ(testsupport::readFile(Path(QStringLiteral("Price.list.back.qlf"))), back.objects);
    const TCompanion companion = ReadCompanion(CompanionPath(path));
    ASSERT_TRUE(companion.Back);
    EXPECT_EQ(companion.Back->File, QStringLiteral("Price.list.back.qlf"));

    // ReadBack resolves the companion's file name beside the card and returns the stream together
    // with the recorded art path.
    const std::optional<TCardSide> read = CardDocument::ReadBack(path, companion);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objects, back.objects);
    EXPECT_EQ(read->backgroundFile, Art());

    const CardDocument::LoadedCard card = CardDocument::Load(path);
    EXPECT_EQ(CardDocument::SideBytes(*card.panel), front);
    ASSERT_TRUE(card.back);
    EXPECT_EQ(CardDocument::SideBytes(*card.back), back.objects);
    EXPECT_EQ(card.backBackgroundFileName, Art());
    EXPECT_FALSE(card.back->ColorPicture().Empty());
    EXPECT_TRUE(card.panel->ColorPicture().Empty());   // the front's art file does not exist
    // The back panel is given the same size as the front panel.
    EXPECT_EQ(card.back->size(), card.panel->size());
    // DocumentFiles lists the card, its companion and its back, in that order.
    EXPECT_EQ(CardDocument::DocumentFiles(path),
              (QStringList{path, Path(QStringLiteral("Price.list.QLE")), Path(QStringLiteral("Price.list.back.qlf"))}));

    // A one-sided card loads without a back panel.
    CardDocument::Save(path, Files(std::nullopt));
    EXPECT_FALSE(CardDocument::Load(path).back);
}

// A side read onto a live panel takes that panel's zoom and writes the same bytes back.
TEST_F(CardSidesTest, SideReadOntoAPanelTakesItsZoom)
{
    for (const float zoom : {1.0f, 1.5f}) {
        SCOPED_TRACE(zoom);
        TGBusinessCardPanel32 panel;
        panel.resize(336, 192);
        panel.SetZoom(zoom);
        CardDocument::ReadSideOnto(panel, back.objects);
        // z is the zoom in tenths; at 1.5, z = 15 and the first box (100, 20, 80, 70) becomes
        // (150, 30, 120, 105) with integer arithmetic.
        const int z = int(zoom * 10);
        EXPECT_EQ(Bounds(panel), (QList<QRect>{QRect(100 * z / 10, 20 * z / 10, 80 * z / 10, 70 * z / 10),
                                              QRect(20 * z / 10, 120 * z / 10, 40 * z / 10, 40 * z / 10)}));
        // Saving from the zoomed panel still gives the zoom-1 bytes.
        EXPECT_EQ(CardDocument::SideBytes(panel), back.objects);
    }
}

TEST_F(CardSidesTest, SidePanelIsTheSideAtZoomOneWithItsArtAndTheCardsSize)
{
    TCardLayout layout;
    // true is the vertical-card flag; MakeSidePanel builds a standalone panel at zoom 1 with the
    // side's art, sized by CardPanelSize at 96 dpi.
    const CardDocument::SidePanel side = CardDocument::MakeSidePanel(back, layout, true);
    EXPECT_EQ(side.panel->ZoomFactor(), 1.0f);
    EXPECT_TRUE(side.panel->VerticalCard());
    EXPECT_EQ(side.panel->size(), CardPanelSize(layout, true, 96));
    EXPECT_FALSE(side.panel->ColorPicture().Empty());
    EXPECT_EQ(CardDocument::SideBytes(*side.panel), back.objects);
    // The two-byte stream given here cannot be read, so MakeSidePanel throws std::runtime_error.
    EXPECT_THROW(CardDocument::MakeSidePanel(TCardSide{QByteArray("\x01\x07", 2), {}}, layout, false), std::runtime_error);
}

// The back file, the object stream and the companion change together: when any rename fails, every file
// keeps its previous content and no temporary is left.
TEST_F(CardSidesTest, FailedRenameOfAnyFileLeavesEveryPreviousContent)
{
    const QString path = Path(QStringLiteral("card.QLF"));
    const QStringList names = {QStringLiteral("card.back.QLF"), QStringLiteral("card.QLF"), QStringLiteral("card.QLE")};
    // Each of the three files is blocked in turn, both after a two-sided save and after a
    // one-sided one, so a back file appearing where none was also has to roll back.
    for (const QString& blocked : names) {
        for (const bool wasTwoSided : {true, false}) {
            SCOPED_TRACE((blocked + (wasTwoSided ? " two-sided before" : " one-sided before")).toStdString());
            // Clears the files and any blocking folder left from the previous round, so each round
            // starts from its own save.
            for (const QString& name : names)
                QDir(Path(name)).removeRecursively(), QFile::remove(Path(name));
            CardDocument::Save(path, Files(wasTwoSided ? std::optional<TCardSide>(back) : std::nullopt));
            // Only files that exist and are not blocked are recorded; the blocked one is replaced
            // by a folder, so its content cannot be compared.
            QMap<QString, QByteArray> before;
            for (const QString& name : names)
                if (name != blocked && QFileInfo(Path(name)).isFile())
                    before[name] = testsupport::readFile(Path(name));
            // A folder holding a file stands where the blocked file goes, so that rename fails.
            QFile::remove(Path(blocked));
            ASSERT_TRUE(QDir().mkpath(Path(blocked)));
            ASSERT_TRUE(testsupport::writeFile(Path(blocked + QStringLiteral("/blocker")), "x"));

            // Every file's new content differs from the saved one (front box, front art and a new
            // back), so any file written in part would show.
            TCardFiles changed = Files(TCardSide{SideWith({{1, 1, 30, 30}}), QString()});
            changed.front = SideWith({{5, 5, 90, 90}});
            changed.frontBackground = QStringLiteral("/art/Other.bmp");
            try {
                CardDocument::Save(path, changed);
                ADD_FAILURE() << "saved";
            } catch (const std::runtime_error& e) {
                // The error message must name the path whose rename failed.
                EXPECT_TRUE(QString::fromStdString(e.what()).contains(Path(blocked))) << e.what();
            }
            for (const QString& name : names) {
                if (name == blocked)
                    continue;
                if (before.contains(name))
                    EXPECT_EQ(testsupport::readFile(Path(name)), before[name]) << name.toStdString();
                else
                    EXPECT_FALSE(QFileInfo::exists(Path(name))) << name.toStdString();
            }
            // The expected listing is the earlier files plus the blocking folder; any other entry
            // would be a temporary left behind.
            QStringList expected = before.keys();
            expected << blocked;
            expected.sort();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                      expected);   // no temporaries left behind
            QDir(Path(blocked)).removeRecursively();
        }
    }
}

TEST_F(CardSidesTest, SavingWithoutABackRemovesOnlyTheBackItsCompanionNamed)
{
    const QString path = Path(QStringLiteral("card.QLF"));
    CardDocument::Save(path, Files(back));
    // Saving without a back deletes the back file and drops [Back] from the companion.
    CardDocument::Save(path, Files(std::nullopt));
    EXPECT_EQ(Entries(), (QStringList{"card.QLE", "card.QLF"}));
    EXPECT_FALSE(ReadCompanion(CompanionPath(path)).Back);

    // A document that happens to be called "card.back" is no back of a one-sided "card".
    ASSERT_TRUE(testsupport::writeFile(Path(QStringLiteral("card.back.QLF")), front));
    CardDocument::Save(path, Files(std::nullopt));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("card.back.QLF"))));
    EXPECT_EQ(CardDocument::DocumentFiles(path), (QStringList{path, Path(QStringLiteral("card.QLE"))}));
}

// A companion naming a back anywhere but beside the card is refused: nothing outside the folder is read,
// listed for Delete or removed; a back of another card's name is read but never listed nor removed.
TEST_F(CardSidesTest, HostileOrForeignBackFileIsNeverReachedOutsideTheCard)
{
    // The card sits in a subfolder, so "../outside.back.QLF" would reach a real file just outside
    // the card's folder.
    const QString cards = Path(QStringLiteral("cards"));
    ASSERT_TRUE(QDir().mkpath(cards));
    const QString path = QDir(cards).filePath(QStringLiteral("card.QLF"));
    ASSERT_TRUE(testsupport::writeFile(Path(QStringLiteral("outside.back.QLF")), back.objects));
    ASSERT_TRUE(testsupport::writeFile(QDir(cards).filePath(QStringLiteral("other.back.QLF")), back.objects));
    for (const char* name : {"../outside.back.QLF", "", "..", "/etc/hosts"}) {
        SCOPED_TRACE(name);
        // Each round first saves a clean one-sided card, then writes a companion whose [Back]
        // names the hostile file.
        CardDocument::Save(path, Files(std::nullopt));
        WriteCompanion(CompanionPath(path), QString(), TCardLayout{}, TBackSection{QString::fromUtf8(name), QString()});
        const TCompanion companion = ReadCompanion(CompanionPath(path));
        // Each of these names fails IsPlainFileName, so both reading the back and loading the card
        // throw, while DocumentFiles leaves the name out.
        EXPECT_THROW(CardDocument::ReadBack(path, companion), std::runtime_error);
        EXPECT_THROW(CardDocument::Load(path), std::runtime_error);
        EXPECT_EQ(CardDocument::DocumentFiles(path), (QStringList{path, CompanionPath(path)}));
        CardDocument::Save(path, Files(std::nullopt));
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("outside.back.QLF"))));
    }
    // A plain name belonging to another card's back is read, but it is neither listed nor removed
    // by a one-sided save.
    WriteCompanion(CompanionPath(path), QString(), TCardLayout{}, TBackSection{QStringLiteral("other.back.QLF"), QString()});
    EXPECT_EQ(CardDocument::ReadBack(path, ReadCompanion(CompanionPath(path)))->objects, back.objects);
    EXPECT_EQ(CardDocument::DocumentFiles(path), (QStringList{path, CompanionPath(path)}));
    CardDocument::Save(path, Files(std::nullopt));
    EXPECT_TRUE(QFileInfo::exists(QDir(cards).filePath(QStringLiteral("other.back.QLF"))));
}

TEST_F(CardSidesTest, MissingOrDamagedBackIsAnErrorNamingTheBackFile)
{
    const QString path = Path(QStringLiteral("card.QLF"));
    const QString backPath = Path(QStringLiteral("card.back.QLF"));
    // Three ways to spoil the back after a good save: remove it, empty it, or cut it to half its
    // length.
    const std::vector<std::pair<const char*, std::function<void()>>> spoilers = {
        {"missing", [&] { QFile::remove(backPath); }},
        {"empty", [&] { testsupport::writeFile(backPath, QByteArray()); }},
        {"cut short", [&] { testsupport::writeFile(backPath, back.objects.left(back.objects.size() / 2)); }},
    };
    for (const auto& [what, spoil] : spoilers) {
        SCOPED_TRACE(what);
        CardDocument::Save(path, Files(back));
        spoil();
        try {
            CardDocument::ReadBack(path, ReadCompanion(CompanionPath(path)));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(backPath)) << e.what();
        }
        // Loading the whole card fails in the same cases.
        EXPECT_THROW(CardDocument::Load(path), std::runtime_error);
    }
}

TEST(CardSideTest, SideIsEmptyWithoutObjectsAndArt)
{
    // A side with no stream and no art is empty; so is the two-byte stream given here with art
    // that is only spaces.
    EXPECT_TRUE(SideIsEmpty(TCardSide{}));
    EXPECT_TRUE(SideIsEmpty(TCardSide{QByteArray("\x01\x00", 2), QStringLiteral("  ")}));
    EXPECT_FALSE(SideIsEmpty(TCardSide{QByteArray(), QStringLiteral("/art/Sky.bmp")}));
    // Registration is needed before SideWith creates shapes; a side holding an object is not
    // empty.
    RegisterCardObjects();
    EXPECT_FALSE(SideIsEmpty(TCardSide{SideWith({{1, 1, 20, 20}}), QString()}));
}
