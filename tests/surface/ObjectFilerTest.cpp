// Object filer: record bytes, writing rules, reading rules, names, paste offset, clone and every read error.
#include "surface/ClassRegistry.h"
#include "surface/SelectionFrame.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectFiler.h"
#include "support/TestSupport.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A card object with a property of every kind the tables know.
class TFilerProbe : public TGGraphicControl {
    Q_OBJECT
public:
    using TGGraphicControl::TGGraphicControl;
    // Count through Picture are the fields the table's getter and setter lambdas read and write.
    // Count's 0 and Mode's 1 match the defaults given in the table, so a fresh probe writes
    // neither of them.
    int Count = 0;
    double Ratio = 0;
    int Mode = 1;
    qint32 Flags = 0;
    QString Text;
    QStringList Lines;
    TColor Shade = clBlack;
    // Starts true, so the Font sub-object is left out when writing. The table's predicate stores
    // Font only while this is false.
    bool ParentFont = true;
    TPen Pen;
    TPicture Picture;
    // Counts calls of Loaded, so tests can check how many times reading completed each object.
    int LoadedCalls = 0;
    // Any change of the font makes it the object's own.
    void FontChanged() override
    {
        ParentFont = false;
        TGGraphicControl::FontChanged();
    }
    void Loaded() override
    {
        TGGraphicControl::Loaded();
        ++LoadedCalls;
    }
};

// A second kind deriving from the first with one property of its own.
class TFilerProbeChild : public TFilerProbe {
    Q_OBJECT
public:
    using TFilerProbe::TFilerProbe;
    // The child's own table holds only this entry, and the writer puts it after every ancestor
    // property.
    bool Extra = false;
};

namespace {

// Names are in index order and Mode holds the index. So Mode's default of 1 is pmSecond, and
// reading PMTHIRD sets 2.
const TEnumType kProbeModeType{QStringLiteral("TProbeMode"),
    {QStringLiteral("pmFirst"), QStringLiteral("pmSecond"), QStringLiteral("pmThird")}};

// Builds one table for the probe with an entry per property kind, and a second table holding only
// Extra for the child. The dumps show the writer emits entries in the order they are chained here,
// after the base entries.
void RegisterProbeTables()
{
    using T = TFilerProbe;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    b.Integer("Count", [](const T& o) { return o.Count; }, [](T& o, int v) { o.Count = v; }, 0)
        .Within(TDrawableRange{})
        .Float("Ratio", [](const T& o) { return o.Ratio; }, [](T& o, double v) { o.Ratio = v; })
        .Enumeration<int>("Mode", kProbeModeType, [](const T& o) { return o.Mode; }, [](T& o, int v) { o.Mode = v; }, 1)
        .Set("Flags", kFontStyleType, [](const T& o) { return o.Flags; }, [](T& o, qint32 v) { o.Flags = v; }, 0)
        .String("Text", [](const T& o) { return o.Text; }, [](T& o, const QString& v) { o.Text = v; })
        .Color("Shade", [](const T& o) { return o.Shade; }, [](T& o, TColor v) { o.Shade = v; });
    // Font is stored only once the object has its own font. Its entries come from the shared
    // helper, which reaches the object's font by reference.
    AddFontProperties(b.SubObject("Font", [](const T& o) { return !o.ParentFont; }),
                      [](T& o) -> TFont& { return o.Font(); });
    AddPenProperties(b.SubObject("Pen"), [](T& o) -> TPen& { return o.Pen; });
    AddPictureProperties(b.SubObject("Picture"), [](T& o) -> TPicture& { return o.Picture; });
    // An Items sub-object holding a Strings list gives the dotted name Items.Strings seen in the
    // dump.
    b.SubObject("Items").StringList("Strings", [](const T& o) { return o.Lines; },
                                    [](T& o, const QStringList& v) { o.Lines = v; });
    PropertyTables::Register(T::staticMetaObject, std::move(table));

    TPropertyTable child;
    TPropertyTableBuilder<TFilerProbeChild>(child).Boolean(
        "Extra", [](const TFilerProbeChild& o) { return o.Extra; }, [](TFilerProbeChild& o, bool v) { o.Extra = v; }, false);
    PropertyTables::Register(TFilerProbeChild::staticMetaObject, std::move(child));
}

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// A short string as records hold it: one length byte, then the text's bytes, with no terminator.
QByteArray ShortString(const char* text) { return char(qstrlen(text)) + QByteArray(text); }

// A record header as the writer makes it.
QByteArray Record(const char* className, const char* name)
{
    // The four-byte signature comes first, then the class name and the object name, each as a
    // short string.
    return QByteArray("TPF0") + ShortString(className) + ShortString(name);
}

// The base entries of an object at (l, t, w, h), unlocked and selectable.
QByteArray BaseEntries(int l, int t, int w, int h)
{
    // The bounds go through the real writer, so each integer gets whatever width the writer picks
    // for its value, as 300 takes two bytes in the record test.
    TStreamWriter writer;
    const std::pair<const char*, int> bounds[] = {{"Left", l}, {"Top", t}, {"Width", w}, {"Height", h}};
    for (const auto& [name, value] : bounds) {
        writer.WriteShortString(QString::fromLatin1(name));
        writer.WriteInteger(value);
    }
    // Each flag name is followed by the single byte 08, which stands for False here.
    return writer.Bytes() + ShortString("Locked") + Hex("08") + ShortString("Unselectable") + Hex("08");
}

class FilerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The filer and both classes are set up once per suite, before any test turns a class name
        // in a stream back into an object.
        InstallObjectFiler();
        TGClassRegistry::Instance().Register<TFilerProbe>();
        TGClassRegistry::Instance().Register<TFilerProbeChild>();
        // Tables are registered for the whole process, so a later suite in the same process must
        // not register them again.
        if (!PropertyTables::IsRegistered(TFilerProbe::staticMetaObject))
            RegisterProbeTables();
    }

    // Each probe is owned by owner and placed on panel. Loaded is called as a reader would call
    // it, so every probe starts with LoadedCalls at 1.
    TFilerProbe* NewProbe(int l = 10, int t = 20, int w = 30, int h = 40, const QString& name = QStringLiteral("Special1"))
    {
        auto* p = new TFilerProbe(&owner);
        p->SetName(name);
        p->SetBounds(l, t, w, h);
        p->SetParentPanel(&panel);
        p->Loaded();
        return p;
    }
    QList<TGGraphicControl*> Read(const QByteArray& bytes, bool paste = false)
    {
        // Builds a new filer on each call, with the paste flag passed to its constructor. The
        // objects read are added to panel and returned in stream order.
        return TGLabelObjectFiler(&owner, paste).ReadObjects(bytes, &panel);
    }
    // The error text and offset of reading bytes; the panel keeps what was read.
    std::pair<QString, qint64> ReadError(const QByteArray& bytes)
    {
        // Turns any EStreamError into its text and byte offset. A read that succeeds gives the
        // text "no error" with offset -1.
        try {
            Read(bytes);
        } catch (const EStreamError& e) {
            return {QString::fromStdString(e.what()), e.offset()};
        }
        return {QStringLiteral("no error"), -1};
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // owner is declared before panel, so it exists when panel is built from it. Members are
    // destroyed in reverse order, so panel goes before the owner the probes were created with.
    QWidget owner;
    TGBasePanel panel{&owner};
    // Files written by the tests go into this directory, which is removed along with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(FilerTest, EmptyCardIsListBeginAndEnd)
{
    // An empty list writes only the list-begin and list-end bytes, and reading them back adds
    // nothing to the panel.
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects({}), Hex("0100"));
    EXPECT_TRUE(Read(Hex("0100")).isEmpty());
    EXPECT_EQ(panel.ObjectCount(), 0);
}

TEST_F(FilerTest, RecordBytesOfAPlainObject)
{
    TFilerProbe* p = NewProbe(300, 20, 30, 40, QStringLiteral("Component0"));
    // Only Mode and Shade follow the base entries. Count, Ratio and Text are zero or empty and are
    // not written, and Font is skipped while ParentFont is true, yet Shade is written even at
    // clBlack. The three trailing zero bytes end the properties, the children and the list.
    const QByteArray expected = Hex("01") + Record("TFilerProbe", "Component0") + BaseEntries(300, 20, 30, 40) +
                                ShortString("Mode") + Hex("07") + ShortString("pmFirst") + ShortString("Shade") +
                                Hex("07") + ShortString("clBlack") + Hex("000000");
    p->Mode = 0;   // not its default (1): written
    // Comparing spaced hex dumps makes a failure show which byte differs.
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects({p}).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    // Left = 300 and Locked = false as the entries read.
    EXPECT_TRUE(expected.contains(Hex("044c65667403" "2c01")));
    EXPECT_TRUE(expected.contains(Hex("064c6f636b656408")));
}

TEST_F(FilerTest, WritingRulesPerKind)
{
    TFilerProbe* p = NewProbe();
    p->Count = 128;
    p->Ratio = 0.5;
    p->Flags = 0b1010;
    p->Text = QStringLiteral("hi");
    // 0x0000FE has no color name, so it is written as the number 254, whereas clBlack is written
    // by name.
    p->Shade = 0x0000FE;
    // Changing the font calls FontChanged, which clears ParentFont. All the Font entries are then
    // written, including the untouched Height and Style.
    p->Font().SetColor(clRed);
    p->Font().SetName(QStringLiteral("Arial"));
    p->Pen.SetWidth(3);
    p->Lines = {QStringLiteral("a"), QStringLiteral("b")};
    // Tag and Cursor are dynamic properties. Tag is written before Left, and Cursor is written as
    // an identifier.
    p->setProperty("Tag", -128);
    p->setProperty("Cursor", -3);
    EXPECT_EQ(DumpObjectStream(TGLabelObjectFiler::WriteObjects({p})).toStdString(),
              ("TFilerProbe Special1\n"
                             "  Tag = -128\n  Left = 10\n  Top = 20\n  Width = 30\n  Height = 40\n"
                             "  Cursor = crCross\n  Locked = False\n  Unselectable = False\n"
                             "  Count = 128\n  Ratio = 0.5\n  Flags = [fsItalic, fsStrikeOut]\n  Text = 'hi'\n"
                             "  Shade = 254\n  Font.Color = clRed\n  Font.Height = -11\n  Font.Name = 'Arial'\n"
                             "  Font.Style = []\n  Pen.Width = 3\n  Items.Strings = ('a' 'b')\n"));
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({p});
    // 128 does not fit in a signed byte, so it takes two bytes, low byte first. Tag's -128 fits in
    // one byte, and 254 again needs two.
    EXPECT_TRUE(bytes.contains(ShortString("Count") + Hex("038000")));
    EXPECT_TRUE(bytes.contains(ShortString("Tag") + Hex("0280")));
    EXPECT_TRUE(bytes.contains(ShortString("Shade") + Hex("03fe00")));
}

TEST_F(FilerTest, RoundTripGivesTheSameBytes)
{
    // Each value sits at an edge of its encoding: 70000 needs more than two bytes, the text is
    // longer than 255 characters, and the list holds an empty string and Greek text.
    TFilerProbe* p = NewProbe(5, 6, 70, 80);
    p->Count = 70000;
    p->Ratio = -1e300;
    p->Mode = 2;
    p->Flags = 1;
    p->Text = QString(300, u'x');
    p->Shade = clNone;
    p->Font().SetStyle({fsBold, fsUnderline});
    p->Pen.SetStyle(psDot);
    p->Pen.SetMode(pmXor);
    p->Lines = {QString(), QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1")};
    p->setProperty("Hint", QStringLiteral("Snowman \u2603"));
    p->SetLocked(true);
    // A second probe makes the stream hold two records.
    NewProbe(1, 2, 3, 4, QStringLiteral("Special2"));
    const QByteArray first = TGLabelObjectFiler::WriteObjects(panel.Objects());
    // The copies are read onto the same panel, where the names Special1 and Special2 are still
    // taken.
    const QList<TGGraphicControl*> copies = Read(first);
    ASSERT_EQ(copies.size(), 2);
    auto* copy = qobject_cast<TFilerProbe*>(copies[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Lines, p->Lines);
    EXPECT_EQ(copy->property("Hint").toString(), QStringLiteral("Snowman \u2603"));
    EXPECT_EQ(copy->Ratio, -1e300);
    EXPECT_TRUE(copy->Locked());
    // Names differ ("Component0"/"Component1" instead of "Special1"/"Special2"); the rest is equal.
    QByteArray renamed = first;
    // Only the names differ, so once they are replaced any entry that did not survive the round
    // trip breaks the equality.
    renamed.replace(ShortString("Special1"), ShortString("Component0"));
    renamed.replace(ShortString("Special2"), ShortString("Component1"));
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(copies), renamed);
}

TEST_F(FilerTest, ReadObjectsGetFreshNamesAndComplete)
{
    // Component0 is already taken here, so the read objects are numbered from 1.
    NewProbe(0, 0, 1, 1, QStringLiteral("Component0"));
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({NewProbe(), NewProbe(1, 1, 1, 1, QStringLiteral("Special2"))});
    const QList<TGGraphicControl*> read = Read(bytes);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->Name(), QStringLiteral("Component1"));
    EXPECT_EQ(read[1]->Name(), QStringLiteral("Component2"));
    for (TGGraphicControl* o : read) {
        EXPECT_EQ(static_cast<TFilerProbe*>(o)->LoadedCalls, 1);
        EXPECT_FALSE(o->IsReadingOrLoading());
        EXPECT_EQ(o->Panel(), &panel);
        EXPECT_EQ(o->Owner(), &owner);
    }
    // Three probes were on the panel before the read, so the read objects are its tail, in stream
    // order.
    EXPECT_EQ(panel.Objects().mid(3), read);
}

TEST_F(FilerTest, NamesStartAtComponent0)
{
    const QByteArray bytes = TGLabelObjectFiler::WriteObjects({NewProbe(), NewProbe(1, 1, 1, 1, QStringLiteral("Special2"))});
    QWidget otherOwner;
    TGBasePanel otherPanel(&otherOwner);
    // A fresh owner and panel hold no names, so the copies take Component0 and Component1 whatever
    // names the stream carried.
    const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(bytes, &otherPanel);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0]->Name(), QStringLiteral("Component0"));
    EXPECT_EQ(read[1]->Name(), QStringLiteral("Component1"));
}

TEST_F(FilerTest, ReaderAcceptsAlternativeTags)
{
    // Each entry uses a form the writer does not emit: Ratio as the one-byte integer 7, Count as
    // four bytes 00 01 00 00 (256, low byte first), Locked as the identifier true, Mode in
    // capitals, Shade by name, and Text with a four-byte length of 5, the UTF-8 bytes of été (2 +
    // 1 + 2).
    const QByteArray bytes = Hex("01") + Record("TFilerProbe", "X") + ShortString("Ratio") + Hex("0207") +
                             ShortString("Count") + Hex("0400010000") + ShortString("Locked") + Hex("0704") + "true" +
                             ShortString("Mode") + Hex("07") + ShortString("PMTHIRD") + ShortString("Shade") + Hex("07") +
                             ShortString("clAqua") + ShortString("Text") + Hex("1405000000") + "\xc3\xa9t\xc3\xa9" +
                             Hex("000000");
    const auto read = Read(bytes);
    ASSERT_EQ(read.size(), 1);
    auto* p = static_cast<TFilerProbe*>(read[0]);
    EXPECT_EQ(p->Ratio, 7.0);
    EXPECT_EQ(p->Count, 256);
    EXPECT_TRUE(p->Locked());
    EXPECT_EQ(p->Mode, 2);
    EXPECT_EQ(p->Shade, clAqua);
    EXPECT_EQ(p->Text, QStringLiteral("\u00e9t\u00e9"));
}

TEST_F(FilerTest, ComponentPrefixAndChildRecordsAreReadOver)
{
    // The reader passes over the three bytes after TPF0. A's properties end at the first lone
    // zero, then a nested record Inner follows with empty property and child lists, and the last
    // two zeros end A's children and the list.
    const QByteArray bytes = Hex("01") + QByteArray("TPF0") + Hex("f30205") + ShortString("TFilerProbe") +
                             ShortString("A") + ShortString("Count") + Hex("0209") + Hex("00") +
                             ShortString("TFilerProbe") + ShortString("Inner") + Hex("00") + Hex("00") + Hex("00") +
                             Hex("00");
    const auto read = Read(bytes);
    ASSERT_EQ(read.size(), 1);
    // Only A is returned, because the nested record is read over.
    EXPECT_EQ(static_cast<TFilerProbe*>(read[0])->Count, 9);
}

TEST_F(FilerTest, EveryReadErrorHasItsText)
{
    const QByteArray head = Hex("01") + Record("TFilerProbe", "A");
    // props is 19: the list byte, the four-byte signature, then short strings of 12 and 2 bytes.
    const qint64 props = head.size();
    // Offsets give where reading stopped: the signature at 1 and the class name at 5, a bad name
    // at its start, and a bad value at its tag, one short-string length past props (6 for Count,
    // Shade and Flags, 5 for Mode, 13 for Picture.Data). A short read stops where its bytes begin,
    // so 03 ff fails at props + 7.
    const struct { QByteArray bytes; const char* text; qint64 offset; } cases[] = {
        {Hex("02"), "Invalid property value", 0},
        {Hex("01") + "TPF1", "Invalid stream format", 1},
        {Hex("01") + Record("TNoSuchClass", "A"), "Class TNoSuchClass not found", 5},
        {head + ShortString("Nothing") + Hex("0200"), "Property does not exist", props},
        {head + ShortString("Font.Nothing") + Hex("0200"), "Property does not exist", props},
        {head + ShortString("Count.Size") + Hex("0200"), "Invalid property path", props},
        {head + ShortString("Brush.Color") + Hex("0200"), "Invalid property path", props},
        {head + ShortString("Count") + Hex("0600"), "Invalid property value", props + 6},
        {head + ShortString("Mode") + Hex("0703") + "pmX", "Invalid property value", props + 5},
        {head + ShortString("Shade") + Hex("0705") + "clFoo", "Invalid property value", props + 6},
        {head + ShortString("Flags") + Hex("0b03") + "fsX" + Hex("00"), "Invalid property value", props + 6},
        {head + ShortString("Picture.Data") + Hex("0a0300000005") + "TX", "Invalid property value", props + 13},
        {head + ShortString("Count") + Hex("03ff"), "Stream read error", props + 7},
        {head.left(head.size() - 1), "Stream read error", head.size() - 1},
        {Hex(""), "Stream read error", 0},
    };
    // Font.Nothing names a real sub-object but no member of it, so the property does not exist.
    // Count.Size and Brush.Color fail as paths instead, since Count is not a sub-object and Brush
    // is none of the table's.
    for (const auto& c : cases) {
        const auto [text, offset] = ReadError(c.bytes);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.bytes.toHex(' ').constData();
        EXPECT_EQ(offset, c.offset) << c.bytes.toHex(' ').constData();
    }
    EXPECT_EQ(panel.ObjectCount(), 0);   // each failing object was freed
}

TEST_F(FilerTest, ObjectsBeforeAnErrorStayAndAreCompleted)
{
    const QByteArray good = TGLabelObjectFiler::WriteObjects({NewProbe()});
    // The probe is deleted so that the only object left after the read is the one read.
    qDeleteAll(panel.Objects());
    // Dropping the list-end byte lets an unknown record follow the good one in the same list, so
    // the error comes after one object has been fully read.
    const QByteArray bytes = good.chopped(1) + Record("TUnknownKind", "B") + Hex("0000") + Hex("00");
    EXPECT_EQ(ReadError(bytes).first, QStringLiteral("Class TUnknownKind not found"));
    ASSERT_EQ(panel.ObjectCount(), 1);
    auto* kept = static_cast<TFilerProbe*>(panel.Objects()[0]);
    // The object read before the error still had Loaded called once and is out of the reading
    // state.
    EXPECT_EQ(kept->LoadedCalls, 1);
    EXPECT_FALSE(kept->IsReadingOrLoading());
}

TEST_F(FilerTest, DerivedClassWritesAncestorPropertiesFirst)
{
    auto* c = new TFilerProbeChild(&owner);
    c->SetName(QStringLiteral("Kid"));
    c->Count = 3;
    c->Extra = true;
    // Kid is on no panel and keeps default bounds, so Left = 0 opens the body, and Count, Shade
    // and then the child's Extra close it.
    const QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({c}));
    EXPECT_TRUE(dump.startsWith(QStringLiteral("TFilerProbeChild Kid\n  Left = 0\n")));
    EXPECT_TRUE(dump.endsWith(QStringLiteral("  Count = 3\n  Shade = clBlack\n  Extra = True\n")));
}

TEST_F(FilerTest, ClassNameTakenByAnotherClassIsRefused)
{
    // A different metaobject under a registered name.
    QMetaObject impostor = TFilerProbe::staticMetaObject;
    try {
        PropertyTables::Register(impostor, {});
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "A class named TFilerProbe already exists");
    }
}

TEST_F(FilerTest, PasteMovesBy15FromTheStoredPositionEachTime)
{
    TFilerProbe* p = NewProbe(100, 50, 10, 10);
    const QString clip = Path("Clipbrd.tmp");
    TGLabelObjectFiler(&owner).SaveObject(*p, clip);
    // The stored position is 100, 50. Each paste adds 15 to that stored position, not to the
    // previous paste, so both pastes land on 115, 65.
    for (int i = 0; i < 2; ++i)
        ObjectStream::Get()->Paste(panel, clip);
    ASSERT_EQ(panel.ObjectCount(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(panel.Objects()[i]->Left(), 115);
        EXPECT_EQ(panel.Objects()[i]->Top(), 65);
    }
    // A missing clipboard file is ignored, and no object is added.
    ObjectStream::Get()->Paste(panel, Path("missing.tmp"));
    EXPECT_EQ(panel.ObjectCount(), 3);
}

TEST_F(FilerTest, SaveAllAndLoadThroughFiles)
{
    NewProbe(1, 2, 3, 4);
    NewProbe(5, 6, 7, 8, QStringLiteral("Special2"));
    const QString file = Path("card.QLF");
    ObjectStream::Get()->SaveAll(panel, file);
    const QByteArray saved = testsupport::readFile(file);
    EXPECT_EQ(saved, TGLabelObjectFiler::WriteObjects(panel.Objects()));
    // Loading appends to the panel's objects, so the count goes from 2 to 4 and the last object is
    // the copy of the second.
    ObjectStream::Get()->LoadObjects(panel, file);
    ASSERT_EQ(panel.ObjectCount(), 4);
    EXPECT_EQ(panel.Objects()[3]->BoundsRect(), QRect(5, 6, 7, 8));
    ObjectStream::Get()->LoadObjects(panel, Path("missing.QLF"));   // nothing happens
    EXPECT_EQ(panel.ObjectCount(), 4);
}

TEST_F(FilerTest, SaveSelectionWritesSelectionOrderAndSkipsAnEmptySelection)
{
    TFilerProbe* a = NewProbe(1, 1, 1, 1, QStringLiteral("A"));
    TFilerProbe* b = NewProbe(2, 2, 2, 2, QStringLiteral("B"));
    const QString clip = Path("Clipbrd.tmp");
    // Nothing is selected yet, so no file is created.
    ObjectStream::Get()->SaveSelection(panel, clip);
    EXPECT_FALSE(QFile::exists(clip));
    // b is selected before a, and the file lists them in that order.
    panel.Handle()->SelectObject(b);
    panel.Handle()->SelectObject(a);
    ObjectStream::Get()->SaveSelection(panel, clip);
    EXPECT_EQ(testsupport::readFile(clip), TGLabelObjectFiler::WriteObjects({b, a}));
}

TEST_F(FilerTest, FileErrors)
{
    TFilerProbe* p = NewProbe();
    const QString noFolder = Path("no/such/folder/card.QLF");
    try {
        // The missing folders are not created, so the error text carries the full path.
        ObjectStream::Get()->SaveObject(*p, noFolder);
        ADD_FAILURE() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Cannot create file ") + noFolder);
    }
    // A folder, and a device that would never end, are refused before anything is read.
    const QString folder = Path("folder.QLF");
    QDir().mkpath(folder);
    for (const QString& notAFile : {folder, QStringLiteral("/dev/zero")}) {
        try {
            ObjectStream::Get()->LoadObjects(panel, notAFile);
            ADD_FAILURE() << "no error for " << notAFile.toStdString();
        } catch (const EStreamError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QStringLiteral("Cannot open file ") + notAFile);
        }
    }
}

TEST_F(FilerTest, CloneThroughMemoryCopiesWithAFreshName)
{
    TFilerProbe* p = NewProbe(40, 50, 60, 70);
    p->Count = 5;
    // The copy is named Component0 because the panel holds only Special1, and it is added to the
    // panel last.
    TGGraphicControl* copy = ObjectStream::Get()->Clone(*p);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), QStringLiteral("Component0"));
    EXPECT_EQ(copy->BoundsRect(), p->BoundsRect());
    EXPECT_EQ(static_cast<TFilerProbe*>(copy)->Count, 5);
    EXPECT_EQ(panel.Objects().last(), copy);
}

TEST_F(FilerTest, CloneCommandPlacesTheCopyLowerAndSelectsIt)
{
    TFilerProbe* p = NewProbe(40, 50, 60, 70);
    panel.Handle()->SelectObject(p);
    // The copy keeps Left at 40 but sits at Top 75, 25 below the original, and the selection moves
    // from p to the copy.
    p->CloneClick();
    ASSERT_EQ(panel.ObjectCount(), 2);
    TGGraphicControl* copy = panel.Objects().last();
    EXPECT_EQ(copy->Left(), 40);
    EXPECT_EQ(copy->Top(), 75);
    EXPECT_FALSE(panel.Handle()->IsSelected(p));
    EXPECT_TRUE(panel.Handle()->IsSelected(copy));
}

TEST_F(FilerTest, ResaveWritesTheSameObjects)
{
    NewProbe(1, 2, 3, 4, QStringLiteral("Component0"));
    const QString in = Path("in.QLF");
    const QString out = Path("out.QLF");
    ObjectStream::Get()->SaveAll(panel, in);
    // Reading in and writing out gives the same bytes. A missing input throws EStreamError.
    ResaveDocument(in, out);
    EXPECT_EQ(testsupport::readFile(out), testsupport::readFile(in));
    EXPECT_THROW(ResaveDocument(Path("missing.QLF"), out), EStreamError);
}

#include "ObjectFilerTest.moc"
