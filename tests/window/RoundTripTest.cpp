// Every path that brings a card into the window keeps it exactly, at every zoom: a table of paths times zooms, each ending in the bytes --resave writes, with the changed flag and undo history the path implies; and a card built in code reads back as written.
#include "MainWindowFixture.h"
#include "window/MergeDialog.h"
#include "window/TemplateChooser.h"
#include "window/UndoController.h"
#include "document/Companion.h"
#include "document/RecentFiles.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "printing/PositionChooser.h"
#include "printing/PreviewWindow.h"
#include "printing/PrintStatusWindow.h"
#include "objects/text/MultiLineLabelBase.h"
#include "objects/text/TextLabelBase.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Screen.h"
#include "support/TestSupport.h"
#include "surface/ObjectFiler.h"
#include "surface/PropertyTable.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QImage>
#include <QMenu>
#include <QTest>

namespace {

// ---- The fixture card: every stored class, with the values that reading and editors have lost before ----

// A rich text document whose last paragraph is centred and has no closing \par, with a font outside
// Windows-1252 (Meiryo's Japanese name) and a table.
const QByteArray kRichText =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset128 \\u12513?\\u12452?\\u12522?\\u12458?;}}"
    "\\pard\\plain\\f0\\fs20 Name\\par"
    "\\trowd\\cellx1000\\cellx2000\\intbl A1\\cell B1\\cell\\row"
    "\\pard\\plain\\qc\\f1\\fs24 \\u12513?\\u12452? centred}";

void SetProp(TGGraphicControl& o, const char* name, const TPropValue& value)
{
    const TPropertyInfo* p = PropertyTables::Find(*o.metaObject(), QString::fromLatin1(name));
    ASSERT_NE(p, nullptr) << o.ClassName().toStdString() << "." << name;
    p->Set(o, value);
}

QByteArray SmallPicture()
{
    QImage image(12, 9, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(20 * x, 25 * y, 128));
    TPicture picture;
    picture.SetGraphic(std::make_unique<TBitmap>(image));
    return picture.SaveData();
}

// What each class gets besides its defaults (ordinals of enumerations as stored).
void Configure(TGGraphicControl& o)
{
    const QString c = o.ClassName();
    if (c == QLatin1String("TRurevArara")) {   // transparent, with a shadow and a clear outline
        SetProp(o, "SurfaceType", 0);         // stBrushTransparent
        SetProp(o, "ShadowDepth", 6);
        SetProp(o, "ShadowOrient", 1);        // soLowerRight
        SetProp(o, "OutlineStyle", 5);        // psClear
    } else if (c == QLatin1String("TGSuperText")) {
        SetProp(o, "Caption", QStringLiteral("Lettering"));
        SetProp(o, "OutlineStyle", 5);        // psClear
    } else if (c == QLatin1String("TGImage")) {
        SetProp(o, "Picture.Data", SmallPicture());
    } else if (c == QLatin1String("TGPCircleText")) {
        SetProp(o, "Caption", QStringLiteral("Round and round"));
    } else if (c == QLatin1String("TGPRichBaseLabel")) {
        SetProp(o, "RTFText.Data", kRichText);
    } else if (c == QLatin1String("TGQRCode")) {
        SetProp(o, "Text", QStringLiteral("https://example.org/card"));
    } else if (auto* label = qobject_cast<TGBaseLabel*>(&o)) {
        label->SetCaption(QStringLiteral("Kind ") + c);
        // A symbol above 9 points fits its box to the layout it last drew, which depends on what it drew
        // before: kept at 9 points, the card depends on nothing but its bytes.
        if (c == QLatin1String("TGSymbolLabel"))
            o.Font().SetSize(9);
    } else if (auto* lines = qobject_cast<TGMultiLineBaseLabel*>(&o)) {
        lines->SetItems({QStringLiteral("first line"), QStringLiteral("second line")});
    }
}

// One object of a class at the x-th place, odd places and sizes, so that every zoom has to round them.
TGGraphicControl* AddObject(TGBusinessCardPanel32& panel, const QString& className, int x)
{
    TGGraphicControl* object = TGClassRegistry::Instance().Create(className, panel.ObjectOwner());
    if (!object) {
        ADD_FAILURE() << className.toStdString();
        return nullptr;
    }
    object->SetParentPanel(&panel);
    object->Loaded();
    panel.PlaceObject(object, {x, 7 + x / 3, x + 41, 7 + x / 3 + 27}, true);
    return object;
}

// Every stored class, each configured, built in code on a panel (at the panel's zoom); then a star whose
// inward vector is 0 % and a label whose font has a Japanese name.
void BuildFixtureCard(TGBusinessCardPanel32& panel)
{
    int x = 6;
    for (const QString& name : TGClassRegistry::Instance().ClassNames()) {
        if (TGGraphicControl* object = AddObject(panel, name, x))
            Configure(*object);
        x += 19;
    }
    if (TGGraphicControl* star = AddObject(panel, QStringLiteral("TRurevArara"), 40)) {
        SetProp(*star, "Shape", 4);            // gstStar
        SetProp(*star, "InVectorPercent", 0);
        SetProp(*star, "SurfaceType", 3);      // stGradientFill
    }
    if (TGGraphicControl* label = AddObject(panel, QStringLiteral("TGPLabel"), 80)) {
        SetProp(*label, "Font.Name", QStringLiteral("\u30E1\u30A4\u30EA\u30AA"));
        SetProp(*label, "Caption", QStringLiteral("\u540D\u523A"));
    }
}

// The card at zoom 1 on a panel of its own, saved as a document with its companion.
void WriteFixtureCard(const QString& path)
{
    TGBusinessCardPanel32 panel;
    panel.resize(CardPanelSize(TCardLayout{}, false, Screen::PixelsPerInch()));
    BuildFixtureCard(panel);
    panel.SaveToFile(path);
    WriteCompanion(CompanionPath(path), QString(), TCardLayout{});
    // Read and drawn at zoom 1 until it no longer changes, as a card the program saved always is: objects
    // that fit themselves to their text when drawn (labels, symbols, effect lettering) are stored fitted.
    for (int pass = 0; pass < 4; ++pass) {
        const QByteArray before = testsupport::readFile(path);
        TGBusinessCardPanel32 again;
        again.resize(panel.size());
        TGLabelObjectFiler(again.ObjectOwner()).LoadObjects(again, path);
        QImage drawn(again.size(), QImage::Format_RGB32);
        again.render(&drawn);
        again.render(&drawn);
        again.SaveToFile(path);
        if (testsupport::readFile(path) == before)
            return;
    }
    ADD_FAILURE() << "the fixture card does not settle";
}

// Where two streams part, with the text around it (property names show which object and value).
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "same";
    const auto around = [at](const QByteArray& bytes) {
        QByteArray text = bytes.mid(std::max<qsizetype>(0, at - 16), 120);
        for (char& c : text)
            if (uchar(c) < 0x20 || uchar(c) > 0x7E)
                c = '.';
        return text.toStdString();
    };
    return "at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size())
         + ":\n  " + around(a) + "\n  " + around(b);
}

// ---- The table ----

class RoundTripTest;

constexpr int kOnePerObject = -1;

struct Path {
    using Walk = std::function<void(RoundTripTest&)>;
    using Bytes = std::function<QByteArray(RoundTripTest&)>;
    Path(const char* name, Walk walk, bool changed = false, int undoSteps = 0, int redoSteps = 0,
         Bytes expected = {})
        : name(name), walk(std::move(walk)), changed(changed), undoSteps(undoSteps), redoSteps(redoSteps),
          expected(std::move(expected)) {}

    const char* name;
    Walk walk;                     // leaves the window holding the card to check
    bool changed;                  // the changed flag afterwards
    int undoSteps;                 // kOnePerObject: as many as the card has objects
    int redoSteps;
    Bytes expected;                // the saved bytes; empty: what --resave writes
};

void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }

class RoundTripTest : public MainScreenTest, public ::testing::WithParamInterface<std::tuple<Path, float>> {
public:
    using MainScreenTest::dialogs;
    using MainScreenTest::Home;
    using MainScreenTest::window;

    void SetUp() override
    {
        MainScreenTest::SetUp();
        startZoom = std::get<1>(GetParam());
        fixture = Saved(QStringLiteral("Every.QLF"));
        WriteFixtureCard(fixture);
        ResaveDocument(fixture, Home(QStringLiteral("Resaved.QLF")));
        resaved = testsupport::readFile(Home(QStringLiteral("Resaved.QLF")));
        dialogRunner = [this](QDialog& d) { return Drive(d); };
        TextObjectsUi::SetDialogRunner([](QDialog& d) {
            d.show();
            QCoreApplication::processEvents();
            d.accept();
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override
    {
        TextObjectsUi::SetDialogRunner({});
        MainScreenTest::TearDown();
    }

    // The window's own dialogs: position chooser and print status run, everything else is confirmed as is.
    int Drive(QDialog& d)
    {
        if (onDialog && onDialog(d))
            return d.result();
        if (auto* status = qobject_cast<TLabelPrinter*>(&d)) {
            status->FormActivate();
            return QDialog::Accepted;
        }
        if (auto* chooser = qobject_cast<TSelectSpecificLabels*>(&d)) {
            chooser->OKButtonClick();
            return chooser->result();
        }
        if (auto* preview = qobject_cast<TPreviewForm*>(&d))
            preview->FormActivate();
        d.accept();
        return QDialog::Accepted;
    }

    TMainScreen& StartWith(const QString& startupDocument = QString())
    {
        window = std::make_unique<TMainScreen>();
        window->DialogRunner = [this](QDialog& d) { return dialogRunner(d); };
        window->StartZoom = startZoom;
        if (!startupDocument.isEmpty())
            window->SetStartupDocument(startupDocument);
        window->FormActivate();
        return *window;
    }

    TMainScreen& OpenFixture()
    {
        StartWith();
        window->OpenBCFile(fixture);
        Settle();
        return *window;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    TGBusinessCardPanel32& Panel() { return *window->BusinessCardPanel; }
    TUndoController& Undo() { return *window->UndoHistory(); }

    // The first object of a class on the card, or the last.
    TGGraphicControl* ObjectOf(const QString& className, bool last = false)
    {
        TGGraphicControl* found = nullptr;
        for (TGGraphicControl* o : Panel().Objects())
            if (o->ClassName() == className && (!found || last))
                found = o;
        return found;
    }

    static void TriggerItem(TGGraphicControl& o, const QString& caption)
    {
        o.RefreshMenu();
        for (QAction* a : o.PopupMenu()->actions())
            if (a->text() == caption) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << o.ClassName().toStdString() << " has no item " << caption.toStdString();
    }

    QByteArray SavedBytes()
    {
        const QString out = Home(QStringLiteral("Out.QLF"));
        window->SaveBCFile(out);
        return testsupport::readFile(out);
    }

    QString fixture;
    QByteArray resaved;
    std::function<bool(QDialog&)> onDialog;   // a row's own handling of a dialog; true when handled
    QString templateFont;
    QByteArray moved;
    int objectCount = 0;
};

// An editor opened from the object's menu and closed with Ok, nothing changed.
Path Editor(const char* name, const char* className, const char* caption, bool last = false)
{
    return Path(name, [className, caption, last](RoundTripTest& t) {
               t.OpenFixture();
               TGGraphicControl* o = t.ObjectOf(QString::fromLatin1(className), last);
               ASSERT_NE(o, nullptr);
               RoundTripTest::TriggerItem(*o, QString::fromLatin1(caption));
               RoundTripTest::Settle();
           });
}

const Path kPaths[] = {
    {"CommandLineOpen", [](RoundTripTest& t) { t.StartWith(t.fixture); }},
    {"FileOpen", [](RoundTripTest& t) {
         t.StartWith();
         t.dialogs->OpenWith(t.fixture);
         t.window->Open1Click();
     }},
    {"RecentFiles", [](RoundTripTest& t) {
         t.StartWith();
         t.window->RememberRecentFile(t.fixture);
         t.window->OpenRecent(t.fixture);
     }},
    {"HandOverFromASecondStart", [](RoundTripTest& t) {
         t.StartWith();
         t.window->ActivateFromOtherInstance(t.fixture);
     }},
    {"Revert", [](RoundTripTest& t) {
         t.OpenFixture();
         t.Panel().Objects().at(1)->SetLeft(t.Panel().Objects().at(1)->Left() + 7);
         RoundTripTest::Settle();
         ASSERT_TRUE(t.window->ChangesMade);
         t.dialogs->Answer(true);
         t.window->CancelbuttonClick();
         EXPECT_EQ(t.window->CurrentFileName, t.fixture);
         EXPECT_EQ(t.window->RecentFiles->Items().value(0), t.fixture);
     }},
    {"NewFromTemplate", [](RoundTripTest& t) {
         t.StartWith();
         t.onDialog = [&t](QDialog& d) {
             auto* chooser = qobject_cast<TSelectPreviewTemplate*>(&d);
             if (!chooser)
                 return false;
             chooser->FormActivate();
             const auto ours = chooser->FileListBox1()->findItems(QStringLiteral("Round Trip"), Qt::MatchFixedString);
             EXPECT_EQ(ours.size(), 1);
             if (!ours.isEmpty())
                 chooser->FileListBox1()->setCurrentItem(ours.first());
             chooser->FileListBox1Click();
             t.templateFont = chooser->FontName();
             d.accept();
             return true;
         };
         t.window->NewFromTemplate1Click();
     }, true, 0, 0, [](RoundTripTest& t) {
         // What --from-template makes of the same template: built on a panel at zoom 1.
         TGBusinessCardPanel32 panel;
         panel.SetPersonalInformation(t.Panel().PersonalInformation());
         Templates::Build(panel, Templates::Folder() + QStringLiteral("/Round Trip.qlft"), t.templateFont);
         panel.SaveToFile(t.Home(QStringLiteral("Template.QLF")));
         return testsupport::readFile(t.Home(QStringLiteral("Template.QLF")));
     }},
    {"SelectAllCopyPasteIntoAnEmptyCard", [](RoundTripTest& t) {
         t.OpenFixture();
         t.Panel().SelectAllClick();
         t.Panel().CopySelection();
         // The clipboard holds the card as stored, whatever the zoom.
         EXPECT_EQ(testsupport::readFile(t.Panel().ClipboardFileName()), t.resaved);
         t.window->New1Click();
         t.Panel().PasteSelection();
         RoundTripTest::Settle();
     }, true, 1, 0, [](RoundTripTest& t) {
         // The clipboard pasted onto a panel at zoom 1: every object 15 stored pixels right and down.
         TGBusinessCardPanel32 panel;
         TGLabelObjectFiler(panel.ObjectOwner(), true).Paste(panel, t.Panel().ClipboardFileName());
         return TGLabelObjectFiler::WriteObjects(panel.Objects());
     }},
    {"CloneEveryObjectThenUndo", [](RoundTripTest& t) {
         t.OpenFixture();
         const QList<TGGraphicControl*> originals = t.Panel().Objects();
         for (TGGraphicControl* o : originals) {
             o->CloneClick();
             RoundTripTest::Settle();
             const TGGraphicControl* copy = t.Panel().Objects().last();
             ASSERT_NE(copy, o);
             EXPECT_EQ(copy->ClassName(), o->ClassName());
             EXPECT_EQ(copy->StoredBounds().left(), o->StoredBounds().left()) << o->ClassName().toStdString();
             EXPECT_EQ(copy->StoredBounds().size(), o->StoredBounds().size()) << o->ClassName().toStdString();
         }
         EXPECT_EQ(t.Undo().History().UndoCount(), originals.size());
         for (qsizetype i = 0; i < originals.size(); ++i)
             t.Undo().Undo();
     }, false, 0, kOnePerObject},
    {"DeleteAllThenUndo", [](RoundTripTest& t) {
         t.OpenFixture();
         t.Panel().SelectAllClick();
         t.Panel().DeleteSelection();
         RoundTripTest::Settle();
         ASSERT_EQ(t.Undo().History().UndoCount(), 1);
         t.Undo().Undo();
         RoundTripTest::Settle();
     }, false, 0, 1},
    {"UndoAllThenRedoAll", [](RoundTripTest& t) {
         t.OpenFixture();
         for (TGGraphicControl* o : t.Panel().Objects()) {
             o->SetTop(o->Top() + 3);
             RoundTripTest::Settle();
         }
         t.moved = t.SavedBytes();
         EXPECT_NE(t.moved, t.resaved);
         while (t.Undo().History().CanUndo())
             t.Undo().Undo();
         RoundTripTest::Settle();
         EXPECT_EQ(t.SavedBytes(), t.resaved);
         EXPECT_FALSE(t.window->ChangesMade);
         while (t.Undo().History().CanRedo())
             t.Undo().Redo();
         RoundTripTest::Settle();
     }, true, kOnePerObject, 0, [](RoundTripTest& t) { return t.moved; }},
    {"Preview", [](RoundTripTest& t) {
         t.OpenFixture();
         t.window->mnuPreviewClick();
         RoundTripTest::Settle();
         EXPECT_GT(t.window->LastPreviewPages, 0);
     }},
    {"PrintToPdf", [](RoundTripTest& t) {
         t.OpenFixture();
         t.dialogs->SaveWith(t.Home(QStringLiteral("Card.pdf")));
         t.window->mnuPrintToPdfClick();
         RoundTripTest::Settle();
         EXPECT_TRUE(t.window->LastJobFinished);
     }},
    {"ExportPng", [](RoundTripTest& t) {
         t.OpenFixture();
         t.dialogs->SaveWith(t.Home(QStringLiteral("Card.png")));
         t.window->mnuSaveAsPNGClick();
         RoundTripTest::Settle();
         EXPECT_FALSE(QImage(t.Home(QStringLiteral("Card.png"))).isNull());
     }},
    {"PrintMergeToPdf", [](RoundTripTest& t) {
         t.OpenFixture();
         const QString csv = t.Home(QStringLiteral("People.csv"));
         testsupport::writeFile(csv, "Name,Company,Phone\nAda Lovelace,Analytical Engines,555 0100\n"
                                     "Grace Hopper,\"Navy, Yard\",555 0199\n");
         t.onDialog = [csv](QDialog& d) {
             auto* merge = qobject_cast<TPrintMergeDialog*>(&d);
             if (!merge)
                 return false;
             EXPECT_TRUE(merge->SetSource(csv));
             merge->PdfButtonClick();
             return true;
         };
         t.dialogs->SaveWith(t.Home(QStringLiteral("Merged.pdf")));
         t.window->mnuPrintMergeClick();
         RoundTripTest::Settle();
         EXPECT_GT(QFileInfo(t.Home(QStringLiteral("Merged.pdf"))).size(), 0);
     }},
    Editor("LabelTextOk", "TGBusinessCardLabel", "Text"),
    Editor("Label3DEffectsOk", "TGBusinessCardLabel", "3D Effects"),
    Editor("MultiLineTextOk", "TGMultiLineLabel", "Text"),
    Editor("SymbolSelectorOk", "TGSymbolLabel", "Symbol Selector"),
    Editor("EffectShapePropertiesOk", "TRurevArara", "Properties"),
    Editor("StarPropertiesOk", "TRurevArara", "Properties", true),
    Editor("JapaneseFontLabelTextOk", "TGPLabel", "Text", true),
    Editor("EffectLetteringPropertiesOk", "TGSuperText", "Properties"),
    Editor("CircleTextPropertiesOk", "TGPCircleText", "Properties"),
    Editor("RichTextEditorOk", "TGPRichBaseLabel", "Edit"),
    Editor("QrCodeOk", "TGQRCode", "QR Code..."),
};

TEST_P(RoundTripTest, KeepsTheCard)
{
    const Path& path = std::get<0>(GetParam());
    // The template row needs one template in the chooser's folder: the fixture card's own description.
    {
        TGBusinessCardPanel32 panel;
        TGLabelObjectFiler(panel.ObjectOwner()).LoadObjects(panel, fixture);
        panel.WriteDescription(Templates::Folder() + QStringLiteral("/Round Trip.qlft"), QString());
    }
    {
        QObject owner;
        TGLabelObjectFiler reader(&owner);
        objectCount = int(reader.ReadObjects(resaved, nullptr).size());
    }
    path.walk(*this);
    if (HasFatalFailure())
        return;
    Settle();
    ASSERT_TRUE(window);
    const bool changed = window->ChangesMade;
    const int undo = Undo().History().UndoCount();
    const int redo = Undo().History().RedoCount();
    const QByteArray saved = SavedBytes();
    const QByteArray expected = path.expected ? path.expected(*this) : resaved;
    EXPECT_TRUE(saved == expected) << FirstDifference(saved, expected);
    EXPECT_EQ(changed, path.changed);
    EXPECT_EQ(undo, path.undoSteps == kOnePerObject ? objectCount : path.undoSteps);
    EXPECT_EQ(redo, path.redoSteps == kOnePerObject ? objectCount : path.redoSteps);
    EXPECT_FLOAT_EQ(Panel().ZoomFactor(), startZoom);
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<Path, float>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_at_" + std::to_string(int(std::get<1>(info.param) * 100));
}

INSTANTIATE_TEST_SUITE_P(EveryPathAtEveryZoom, RoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::Values(0.5f, 1.0f, 1.5f, 4.0f)), RowName);

// ---- Reading gives back what was built ----

// The fixture card as built in code and never read. Written, read onto a panel at the zoom and written
// again, it must give the same bytes: the table above starts from a card that was read already, which
// hides what reading drops.
class ReadBackTest : public MainScreenTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReadBackTest, WriteReadWriteGivesTheBytesOfTheBuiltCard)
{
    const float zoom = GetParam();
    const QSize size = CardPanelSize(TCardLayout{}, false, Screen::PixelsPerInch());
    TGBusinessCardPanel32 built;
    built.resize(size);
    BuildFixtureCard(built);
    // Drawn once, as every card the program saves has been: objects that fit their box to their text
    // when drawn have done so (that is layout, not reading).
    QImage drawn(size, QImage::Format_RGB32);
    built.render(&drawn);
    // Reading names objects "Component" and the lowest free number: the built ones are named so already.
    for (qsizetype i = 0; i < built.Objects().size(); ++i)
        built.Objects().at(i)->SetName(QStringLiteral("Component%1").arg(i));
    const QByteArray first = TGLabelObjectFiler::WriteObjects(built.Objects());

    TGBusinessCardPanel32 read;
    read.resize(size);
    read.SetZoom(zoom);
    const QList<TGGraphicControl*> objects = TGLabelObjectFiler(read.ObjectOwner()).ReadObjects(first, &read);
    ASSERT_EQ(objects.size(), built.Objects().size());
    const QByteArray second = TGLabelObjectFiler::WriteObjects(read.Objects());
    EXPECT_TRUE(first == second) << FirstDifference(first, second);

    // The values themselves, read back where reading lost them before.
    const auto value = [](const TGGraphicControl* o, const char* name) {
        return PropertyTables::Find(*o->metaObject(), QString::fromLatin1(name))->Get(*o);
    };
    const auto shape = std::find_if(objects.begin(), objects.end(), [](const TGGraphicControl* o) {
        return o->ClassName() == QLatin1String("TRurevArara");
    });
    ASSERT_NE(shape, objects.end());
    EXPECT_TRUE(value(*shape, "SurfaceType") == TPropValue(0));
    EXPECT_TRUE(value(*shape, "ShadowDepth") == TPropValue(6));
    EXPECT_TRUE(value(*shape, "OutlineStyle") == TPropValue(5));
    EXPECT_TRUE(value(objects.at(objects.size() - 2), "InVectorPercent") == TPropValue(0));
    EXPECT_TRUE(value(objects.last(), "Font.Name") == TPropValue(QStringLiteral("\u30E1\u30A4\u30EA\u30AA")));
}

INSTANTIATE_TEST_SUITE_P(EveryZoom, ReadBackTest, ::testing::Values(0.5f, 1.0f, 1.5f, 4.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "at_" + std::to_string(int(info.param * 100));
                         });

} // namespace
