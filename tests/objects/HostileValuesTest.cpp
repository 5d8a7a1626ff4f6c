// One-object cards with extreme stored values for every class: each reads (or is refused with one clear
// reason), saves back to bytes that read as themselves, paints and prints to PDF; and every integer
// property of every class has a drawable range.
#include "objects/CardObjects.h"
#include "objects/text/MultiLineLabel.h"
#include "objects/text/TextLabelBase.h"
#include "report/ReportPrinter.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/ObjectFiler.h"
#include "surface/PropertyTable.h"
#include <QTemporaryDir>
#include <QtEndian>
#include <climits>
#include <gtest/gtest.h>

namespace {

// ---- stream values, byte by byte ----
QByteArray Short(const QByteArray& text) { return char(text.size()) + text; }
// Writes v as four little-endian bytes, whatever the host order: 70 gives 46 00 00 00.
QByteArray U32(quint32 v)
{
    QByteArray out(4, 0);
    qToLittleEndian(v, out.data());
    return out;
}
// A tag byte, then the value's bit pattern as an unsigned 32-bit number, so -1 is written as FF FF
// FF FF.
QByteArray Int(qint32 v) { return char(0x04) + U32(quint32(v)); }
QByteArray Ident(const char* ident) { return char(0x07) + Short(ident); }
QByteArray Bool(bool v) { return QByteArray(1, char(v ? 0x09 : 0x08)); }
QByteArray Text(const QByteArray& utf8)
{
    // Short keeps the length in one char, so only captions up to 255 bytes take this form. The 100
    // KB and 1 MB captions take the second form, with a four-byte length.
    if (utf8.size() <= 255)
        return char(0x06) + Short(utf8);
    return char(0x0C) + U32(quint32(utf8.size())) + utf8;
}
QByteArray Binary(const QByteArray& bytes) { return char(0x0A) + U32(quint32(bytes.size())) + bytes; }
// A dotted name such as Font.Height is written as a single short string, just like Width.
QByteArray Prop(const char* name, const QByteArray& value) { return Short(name) + value; }

// The case's own properties come after the fixed box in the stream, so a Width or Left in a case
// follows the box's value. Three zero bytes end the stream.
QByteArray Card(const char* cls, const QByteArray& properties)
{
    const QByteArray box = Prop("Left", Int(10)) + Prop("Top", Int(10)) + Prop("Width", Int(150))
                           + Prop("Height", Int(60)) + Prop("Locked", Bool(false));
    return char(0x01) + QByteArray("TPF0") + Short(cls) + Short("Special1") + box + properties + char(0) + char(0)
           + char(0);
}

// Repeats the 12-byte phrase and cuts it to exactly the requested size: Words(20) is "lorem ipsum
// lorem ip".
QByteArray Words(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += "lorem ipsum ";
    text.truncate(bytes);
    return text;
}

// A BMP header announcing 70,000 × 70,000 pixels over a few bytes of data.
QByteArray HugeBmp()
{
    // The file header's size field says 70 and its pixel offset says 54, that is 14 header bytes
    // plus a 40-byte info header.
    QByteArray file = "BM" + U32(70) + U32(0) + U32(54);
    // The info header claims 70,000 × 70,000, which is 4.9 billion pixels, while only 16 bytes of
    // pixel data follow.
    file += U32(40) + U32(70000) + U32(70000) + QByteArray::fromHex("01001800") + U32(0) + U32(16) + U32(3780)
            + U32(3780) + U32(0) + U32(0);
    // The file is 54 bytes, so the declared length is 54 + 16 = 70, which matches the header's
    // size field. Only the 16 zero bytes back the 70,000-pixel claim.
    return "TBitmap" + QByteArray() + U32(quint32(file.size() + 16)) + file + QByteArray(16, 0);
}

// The leading 7 is the length of "TBitmap", which is written without its own length byte.
QByteArray PictureData(const QByteArray& classAndData) { return Binary(char(7) + classAndData); }

struct Case {
    const char* cls;
    QByteArray properties;
    const char* refusal;   // nullptr: read; else the start of the cause given after the stream's text
};

constexpr qint32 kLowest = INT_MIN;
constexpr qint32 kHighest = INT_MAX;

QList<Case> Cases()
{
    const QByteArray MB = Words(1 << 20);
    const QByteArray KB100 = Words(100 * 1024);
    QList<Case> cases;
    // Box and font of every class that draws text or figures, at each extreme.
    const char* const classes[] = {"TGPLabel", "TGBusinessCardLabel", "TGSymbolLabel", "TGMultiLineLabel",
                                   "TBCShapes", "TGLineShape", "TGImage", "TGPCircleText", "TGPRichBaseLabel",
                                   "TGQRCode", "TRurevArara", "TGSuperText"};
    // Each class gets two cases per extreme, size and position, giving 12 × 7 × 2 = 168 cases from
    // this loop.
    const qint32 extremes[] = {0, 1, -1, kLowest, kHighest, 1000000, 100000000};
    for (const char* cls : classes)
        for (const qint32 v : extremes) {
            cases.append({cls, Prop("Width", Int(v)) + Prop("Height", Int(v)), nullptr});
            cases.append({cls, Prop("Left", Int(v)) + Prop("Top", Int(-v)), nullptr});
        }
    for (const char* cls : {"TGPLabel", "TGSymbolLabel", "TGMultiLineLabel", "TGPCircleText", "TGSuperText"})
        for (const qint32 v : extremes)
            cases.append({cls, Prop("Font.Height", Int(v)), nullptr});
    // The text label family's own numbers.
    for (const char* cls : {"TGPLabel", "TGBusinessCardLabel", "TGSymbolLabel"})
        for (const qint32 v : extremes)
            cases.append({cls, Prop("DepthShadow", Int(v)) + Prop("DepthHighlight", Int(-v)) + Prop("Angle", Int(v)),
                          nullptr});
    for (const char* cls : {"TBCShapes", "TGLineShape"})
        for (const qint32 v : extremes)
            cases.append({cls, Prop("Pen.Width", Int(v)), nullptr});
    for (const qint32 v : extremes) {
        // RoundPerc is paired with the round-rectangle shape identifier.
        cases.append({"TBCShapes", Prop("RoundPerc", Int(v)) + Prop("Shape", Ident("stRoundRect")), nullptr});
        cases.append({"TRurevArara", Prop("ShadowDepth", Int(v)) + Prop("OutlineWidth", Int(v))
                                         + Prop("RoundPerc", Int(v)) + Prop("InVectorPercent", Int(v))
                                         + Prop("Vectors", Int(v)) + Prop("StartingAngle", Int(v)),
                      nullptr});
        cases.append({"TGSuperText", Prop("ShadowDepth", Int(v)) + Prop("OutlineWidth", Int(v)), nullptr});
    }
    // Long captions on every text-drawing class; angles and alignment that put the visible part elsewhere.
    for (const QByteArray* text : {&KB100, &MB}) {
        cases.append({"TGPLabel", Prop("Caption", Text(*text)), nullptr});
        cases.append({"TGPLabel", Prop("Caption", Text(*text)) + Prop("Alignment", Ident("taRightJustify")), nullptr});
        cases.append({"TGPLabel", Prop("Caption", Text(*text)) + Prop("Angle", Int(90)), nullptr});
        cases.append({"TGPLabel", Prop("Caption", Text(*text)) + Prop("Angle", Int(180)), nullptr});
        cases.append({"TGBusinessCardLabel", Prop("Caption", Text(*text)) + Prop("DepthShadow", Int(10))
                                                 + Prop("Font.Height", Int(-2000)), nullptr});
        cases.append({"TGSymbolLabel", Prop("Caption", Text(*text)) + Prop("Font.Height", Int(-96)), nullptr});
        cases.append({"TGPCircleText", Prop("Caption", Text(*text)), nullptr});
        // The caption is wrapped as a one-item list, between a leading 0x01 byte and a closing
        // zero byte.
        cases.append({"TGMultiLineLabel", Prop("Items.Strings", char(0x01) + Text(*text) + char(0)), nullptr});
        // The same list, in a box one pixel wide with word wrap turned on.
        cases.append({"TGMultiLineLabel", Prop("Items.Strings", char(0x01) + Text(*text) + char(0))
                                              + Prop("Width", Int(1)) + Prop("WordWrap", Bool(true)), nullptr});
    }
    // Refusals: an enumeration identifier outside its type, a cursor outside 16 bits, pictures.
    cases.append({"TGPLabel", Prop("Alignment", Ident("taJustify")), ""});
    // This case and its neighbours use "" as the refusal, so they only require the message to
    // begin "Invalid property value: ". Any cause may follow.
    cases.append({"TBCShapes", Prop("Shape", Ident("stHexagon")), ""});
    cases.append({"TGPCircleText", Prop("Degrees", Ident("dg45")), ""});
    // 100000 is above 65535, the largest value that fits in 16 bits.
    cases.append({"TGPLabel", Prop("Cursor", Int(100000)), "Cursor out of range"});
    cases.append({"TGImage", Prop("Picture.Data", PictureData(HugeBmp())), "picture too large"});
    // The binary length covers 1 + 7 + 4 + 2 = 14 bytes, while the inner length claims 60. Only
    // "BM" is left to back that claim.
    cases.append({"TGImage", Prop("Picture.Data", PictureData("TBitmap" + U32(60) + "BM")), "damaged picture data"});
    return cases;
}

class HostileValuesTest : public ::testing::Test {
protected:
    // Runs once, before any test of the suite, so every class name in the cases can be created.
    static void SetUpTestSuite() { RegisterCardObjects(); }

    // Reads the card onto a fresh panel; the error's text and cause when it is refused.
    std::optional<QString> Read(const QByteArray& card)
    {
        // Assigning the new owner destroys the previous one and, as its Qt child, the previous
        // panel. Any object pointer taken before a Read is therefore stale after it.
        owner = std::make_unique<QWidget>();
        panel = new TGBusinessCardPanel32(owner.get());
        panel->resize(336, 192);
        try {
            TGLabelObjectFiler(panel->ObjectOwner()).ReadObjects(card, panel);
        } catch (const EStreamError& e) {
            // The refusal check expects this text to read "Invalid property value: " followed by
            // the cause.
            return QString::fromStdString(e.what()) + QStringLiteral(": ") + e.cause();
        }
        return std::nullopt;
    }

    // A fatal assertion inside this helper only returns from Print. The calling test goes on to
    // its next step.
    void Print(const QString& pdf)
    {
        TReportPrinter printer;
        printer.OutputFileName = pdf;
        printer.SetPaperSize(1);
        // Captures this, not the panel, so the objects listed are those on the panel when Execute
        // runs the callback.
        printer.OnPrint = [this](TBaseReport& r) {
            for (TGGraphicControl* o : panel->Objects())
                o->PrintTo(r, 1.0, 1.0);
        };
        ASSERT_TRUE(printer.Execute());
    }

    std::unique_ptr<QWidget> owner;
    TGBusinessCardPanel32* panel = nullptr;
};

} // namespace

TEST_F(HostileValuesTest, EveryCardReadsResavesPaintsAndPrintsOrIsRefusedWithItsCause)
{
    // Every case prints to the same card.pdf, overwriting the previous case's file.
    QTemporaryDir dir;
    int index = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(QStringLiteral("case %1: %2").arg(index++).arg(c.cls).toStdString());
        const std::optional<QString> refused = Read(Card(c.cls, c.properties));
        if (c.refusal) {
            // A fatal assertion ends the whole test, so the cases after a refusal that read are
            // not run.
            ASSERT_TRUE(refused);
            EXPECT_TRUE(refused->startsWith(QStringLiteral("Invalid property value: ") + c.refusal))
                << refused->toStdString();
            continue;
        }
        // gtest builds the streamed text only when the assertion fails, so refused is dereferenced
        // only when it holds a cause.
        ASSERT_FALSE(refused) << refused->toStdString();
        ASSERT_EQ(panel->Objects().size(), 1);
        // Saved first, before painting and printing. The input card need not match it, since read
        // values may be clamped; only the second write must equal the first.
        const QByteArray saved = TGLabelObjectFiler::WriteObjects(panel->Objects());
        const QImage painted = panel->RenderToBitmap();
        EXPECT_FALSE(painted.isNull());
        Print(dir.filePath(QStringLiteral("card.pdf")));
        // What was written reads back as itself.
        ASSERT_FALSE(Read(saved));
        EXPECT_EQ(TGLabelObjectFiler::WriteObjects(panel->Objects()), saved);
    }
}

TEST_F(HostileValuesTest, ValuesOutsideTheirRangeAreClampedWhenReadAndWritten)
{
    // A width of INT_MAX, and a shadow depth and font height of INT_MIN.
    ASSERT_FALSE(Read(Card("TGPLabel", Prop("Width", Int(kHighest)) + Prop("DepthShadow", Int(kLowest))
                                           + Prop("Font.Height", Int(kLowest)))));
    auto* label = static_cast<TGBaseLabel*>(panel->Objects().front());
    EXPECT_EQ(label->DepthShadow(), -DrawableRanges::kEffectDepth);
    EXPECT_EQ(label->Font().Height(), -DrawableRanges::kFontHeight);
    // Only the upper bound of the width is checked.
    EXPECT_LE(label->Width(), DrawableRanges::kExtent);
    // A value set beyond the range (a refit, a script) is written at the range's end.
    label->SetDepthShadow(5000000);
    // This Read destroys label's object, so the value is taken from the newly read panel.
    ASSERT_FALSE(Read(TGLabelObjectFiler::WriteObjects(panel->Objects())));
    EXPECT_EQ(static_cast<TGBaseLabel*>(panel->Objects().front())->DepthShadow(), DrawableRanges::kEffectDepth);
}

TEST_F(HostileValuesTest, EveryIntegerPropertyOfEveryClassHasADrawableRange)
{
    for (const QString& name : TGClassRegistry::Instance().ClassNames()) {
        // Each object is created without an owner and is deleted by the unique_ptr at the end of
        // its loop pass.
        const std::unique_ptr<TGGraphicControl> object(TGClassRegistry::Instance().Create(name, nullptr));
        ASSERT_TRUE(object);
        for (const TPropertyInfo* p : PropertyTables::PropertiesOf(*object->metaObject()))
            if (p->Kind == TPropKind::Integer) {
                // The failure message names the class and the property, for example
                // TGPLabel.Angle.
                EXPECT_TRUE(p->Range.has_value()) << name.toStdString() << "." << p->Name.toStdString();
            }
    }
}
