// QR code object: the vCard it carries, decoding the drawn code with zbarimg, the vector outline, squareness, stored properties and too-long content.
#include "objects/CardObjects.h"
#include "objects/qrcode/PersonalFields.h"
#include "objects/qrcode/QrCodeDialog.h"
#include "objects/qrcode/QrCodeObject.h"
#include "objects/text/TextObjectsUi.h"
#include "objects/qrcode/VCardText.h"
#include "support/ScriptedDialogs.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/StreamValues.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Ten personal values in the order the vCard builder reads them: name, company, title, street,
// city, country, work phone, mobile, email and fax. The semicolon in the company and the comma in
// the title are there so the escaped ORG and TITLE lines get checked.
const QStringList kPersonal = {"Ada Lovelace", "Analytical Engines; Ltd", "Director, Research", "12 St James's Sq",
                               "London SW1", "United Kingdom", "+44 20 7946 0000", "+44 7700 900123",
                               "ada@example.org", "+44 20 7946 0001"};

// What zbarimg reads from a picture, without its own line ending.
QString Scan(const QImage& image)
{
    // The temporary directory and the PNG in it are deleted when the function returns, so the
    // picture only lives for the one zbarimg run. With -q and --raw, zbarimg prints just the
    // decoded data, with no symbology prefix.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.png"));
    image.save(path);
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), path});
    // The wait result is not checked, so a missing or slow zbarimg gives empty or partial text,
    // and the test that compares it fails.
    p.waitForFinished(30000);
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Only the one newline zbarimg adds is removed, so a vCard ending in "\r\n" comes back with
    // that "\r\n" whole.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

class QrCodeTest : public ::testing::Test {
protected:
    // Runs once, before any test in the suite makes, files or reads a card object.
    static void SetUpTestSuite() { RegisterCardObjects(); }
    void SetUp() override
    {
        // The panel and every code from Make are children of owner, so they are deleted when the
        // fixture's owner widget goes. The panel's personal values are what Content() turns into
        // the vCard.
        panel = new TGBusinessCardPanel32(&owner);
        panel->resize(336, 192);
        panel->SetPersonalInformation(kPersonal);
    }
    // Clears any dialog runner a test installed, so a scripted dialog does not answer for a later
    // test.
    void TearDown() override { TextObjectsUi::SetDialogRunner({}); }

    // Makes a side×side code at (10,10) on the panel, after it is attached and Loaded has run.
    TGQRCode* Make(int side = 150)
    {
        auto* code = new TGQRCode(&owner);
        code->SetName(QStringLiteral("Component0"));
        code->SetParentPanel(panel);
        code->Loaded();
        code->SetBounds(10, 10, side, side);
        return code;
    }

    static QImage Render(TGQRCode& code)
    {
        // Magenta marks any pixel that painting at (0,0) leaves untouched.
        QImage image(code.Width(), code.Height(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        TCanvas canvas(&image);
        TGGraphicControl::PaintToCanvas(code, canvas, 0, 0);
        return image;
    }

    QWidget owner;
    TGBusinessCardPanel32* panel = nullptr;
};

} // namespace

TEST(VCardTextTest, PersonalValuesBecomeAnEscapedVCard30)
{
    QStringList values = kPersonal;
    // An eleventh value becomes the URL line, whose commas are not escaped, unlike those in TITLE.
    values << QStringLiteral("https://example.org/a,b");
    EXPECT_EQ(VCardText::Build(values).toStdString(),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
              "ORG:Analytical Engines\\; Ltd\r\nTITLE:Director\\, Research\r\n"
              "ADR;TYPE=WORK:;;12 St James's Sq\\nLondon SW1\\nUnited Kingdom;;;;\r\n"
              "TEL;TYPE=WORK,VOICE:+44 20 7946 0000\r\nTEL;TYPE=CELL:+44 7700 900123\r\n"
              "TEL;TYPE=WORK,FAX:+44 20 7946 0001\r\nEMAIL;TYPE=INTERNET:ada@example.org\r\n"
              "URL:https://example.org/a,b\r\nEND:VCARD\r\n");
    // Empty values are left out; the company stands in for a missing name; "Family, Given" keeps its order.
    EXPECT_EQ(VCardText::Build({QString(), QStringLiteral("Acme")}).toStdString(),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Acme\r\nORG:Acme\r\nEND:VCARD\r\n");
    EXPECT_TRUE(VCardText::Build({QStringLiteral("Hopper, Grace")}).contains(QStringLiteral("N:Hopper;Grace;;;\r\n")));
    // One backslash becomes two, and the CR LF pair becomes a single literal "\n".
    EXPECT_EQ(VCardText::Escape(QStringLiteral("a\\b\r\nc")), QStringLiteral("a\\\\b\\nc"));
}

TEST(VCardTextTest, NIsSplitOnlyWhereTheNameTellsItsParts)
{
    const struct {
        const char* name;
        const char* n;
    } cases[] = {
        {"Ada Lovelace", "N:Lovelace;Ada;;;"},
        {"John Q. Public", "N:Public;John;Q.;;"},
        {"Hopper, Grace", "N:Hopper;Grace;;;"},
        {"Margaret Ellison, MBA", "N:;;;;"},
        {"Ellison, Ph.D.", "N:;;;;"},
        {"John Smith Jr.", "N:;;;;"},
        {"Smith, John, III", "N:;;;;"},
        {"Dr. Jane Doe", "N:;;;;"},
        {"Anna van der Berg", "N:;;;;"},
        {"Cher", "N:;;;;"},
        {"Mary Ann Evans", "N:;;;;"},
    };
    // FN always carries the whole escaped name, even where N is left as "N:;;;;". For example,
    // "Smith, John, III" gives FN "Smith\, John\, III".
    for (const auto& c : cases) {
        const QString card = VCardText::Build({QString::fromUtf8(c.name)});
        EXPECT_TRUE(card.contains(QLatin1String(c.n) + QStringLiteral("\r\n"))) << c.name << "\n" << card.toStdString();
        EXPECT_TRUE(card.contains(QStringLiteral("FN:") + VCardText::Escape(QString::fromUtf8(c.name)) + QStringLiteral("\r\n")))
            << c.name;
    }
}

TEST_F(QrCodeTest, TheDrawnCodeScansBackToTheExactVCard)
{
    TGQRCode* code = Make();
    const QString expected = VCardText::Build(kPersonal);
    // The scans are pointless if the content is already wrong, so this stops the test here.
    ASSERT_EQ(code->Content(), expected);
    EXPECT_EQ(Scan(Render(*code)), expected);

    // A merge record takes the panel's place; fixed text is carried as it is, at every level.
    QStringList record = PersonalFields::Sized({QStringLiteral("Grace Hopper")}, PersonalFields::kMergeCount);
    // A record padded to the merge field count replaces the panel's values as the source of the
    // vCard.
    code->SetMergeValues(record);
    EXPECT_EQ(Scan(Render(*code)), VCardText::Build(record));
    code->SetContentMode(qcFixedText);
    // Non-ASCII letters check that the UTF-8 bytes survive encoding and come back through Scan's
    // fromUtf8.
    code->SetText(QStringLiteral("https://example.org/ünïcode"));
    for (TQRLevel level : {qlLow, qlMedium, qlQuartile, qlHigh}) {
        code->SetLevel(level);
        // The level is streamed so a failure names which of the four levels did not decode.
        EXPECT_EQ(Scan(Render(*code)), code->Text()) << int(level);
    }
}

TEST_F(QrCodeTest, ModulesAreWholePixelSquaresOnScreenWithTheQuietZoneLight)
{
    TGQRCode* code = Make();
    code->SetContentMode(qcFixedText);
    code->SetText(QStringLiteral("K"));   // version 1: 21 modules, 29 with the quiet zone
    const QrSymbol& symbol = code->Symbol();
    ASSERT_EQ(symbol.Size, 21);
    // 29 modules × 4 pixels = 116 pixels a side, so each module should fill an exact 4×4 block.
    code->SetBounds(10, 10, 29 * 4, 29 * 4);   // exactly four pixels a module
    code->SetDarkColor(clNavy);
    code->SetLightColor(clYellow);
    const QImage image = Render(*code);
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) {
            // The image grid counts the quiet zone, so x − kQuietZone asks for symbol coordinates
            // outside 0..20 at the border, and those must read as light.
            const bool dark = symbol.IsDark(x - QrSymbol::kQuietZone, y - QrSymbol::kQuietZone);
            // clNavy is expected as pure blue 0x80, and clYellow as red plus green.
            const QRgb want = dark ? qRgb(0, 0, 0x80) : qRgb(0xFF, 0xFF, 0);
            // Checking the first and last pixel of each 4×4 block catches modules that are
            // shifted, blurred or one pixel short.
            for (const QPoint corner : {QPoint(0, 0), QPoint(3, 3)})
                ASSERT_EQ(image.pixel(x * 4 + corner.x(), y * 4 + corner.y()), want) << x << "," << y;
        }
    }
}

TEST_F(QrCodeTest, OutlineHasNoInnerEdges)
{
    QrSymbol symbol;
    symbol.Size = 3;   // a ring of eight dark modules round a light one
    symbol.Dark = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    // Maps a grid line index to a coordinate ten units per line, for both axes.
    const auto edge = [](int line) { return qreal(line * 10); };
    const QPainterPath path = QrCode::Outline(symbol, edge, edge);
    // Two loops of four corners each: the ring's outside and its hole.
    EXPECT_EQ(path.elementCount(), 2 * 5);
    // The 40..70 bounding box shows the first module starts at edge(4) = 40. So (45,45) lies in
    // the top-left dark module and (55,55) in the light centre, which must stay a hole.
    EXPECT_TRUE(path.contains(QPointF(45, 45)));
    EXPECT_FALSE(path.contains(QPointF(55, 55)));
    EXPECT_EQ(path.boundingRect(), QRectF(40, 40, 30, 30));
}

TEST_F(QrCodeTest, StaysSquareWhenResized)
{
    TGQRCode* code = Make(100);
    // Only the width changed, 100→140, so the new width sets both sides.
    code->SetBounds(10, 10, 140, 100);   // the width was dragged
    EXPECT_EQ(code->BoundsRect(), QRect(10, 10, 140, 140));
    // Only the height changed, 140→90, so 90 wins even though it is the smaller side.
    code->SetBounds(10, 10, 140, 90);    // the height was dragged
    EXPECT_EQ(code->BoundsRect(), QRect(10, 10, 90, 90));
}

TEST_F(QrCodeTest, StoredPropertiesRoundTripAndDefaultsAreLeftOut)
{
    TGQRCode* code = Make(96);
    // A freshly made code has every property at its default, so none of these names should appear
    // in the stream.
    const QString dump = DumpObjectStream(TGLabelObjectFiler::WriteObjects({code}));
    EXPECT_TRUE(dump.contains(QStringLiteral("TGQRCode")));
    for (const char* name : {"ContentMode", "Text", "Level", "DarkColor", "LightColor"})
        EXPECT_FALSE(dump.contains(QLatin1String(name))) << name;

    code->SetContentMode(qcFixedText);
    code->SetText(QStringLiteral("hello"));
    code->SetLevel(qlHigh);
    code->SetDarkColor(clMaroon);
    // A colour with no named constant is checked by reading it back rather than by its text in the
    // dump.
    code->SetLightColor(0x00ABCDEF);
    const QByteArray first = TGLabelObjectFiler::WriteObjects({code});
    const QString stored = DumpObjectStream(first);
    for (const char* entry : {"ContentMode = qcFixedText", "Text = 'hello'", "Level = qlHigh", "DarkColor = clMaroon"})
        EXPECT_TRUE(stored.contains(QLatin1String(entry))) << entry << "\n" << stored.toStdString();
    QWidget otherOwner;
    TGBusinessCardPanel32 otherPanel(&otherOwner);
    // Read through a different owner and panel, so the copy cannot share state with the original.
    const auto read = TGLabelObjectFiler(&otherOwner).ReadObjects(first, &otherPanel);
    ASSERT_EQ(read.size(), 1);
    auto* copy = qobject_cast<TGQRCode*>(read.first());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LightColor(), TColor(0x00ABCDEF));
    // Writing the read objects again must give byte-for-byte the first stream.
    EXPECT_EQ(TGLabelObjectFiler::WriteObjects(read), first);
}

TEST_F(QrCodeTest, ContentTooLongForTheLevelIsToldAndShown)
{
    ScopedDialogs dialogs;
    TGQRCode* code = Make();
    code->SetContentMode(qcFixedText);
    code->SetText(QString(2400, QLatin1Char('x')));   // fits at L (2953 bytes), not at H (1273)
    code->SetLevel(qlLow);
    EXPECT_TRUE(code->ContentFits());
    code->SetLevel(qlHigh);
    EXPECT_FALSE(code->ContentFits());
    EXPECT_EQ(code->ProblemText(), QStringLiteral("Too long for a QR code at level H"));

    // The dialog is built with the current vCard; SetValues puts it in fixed mode with the
    // too-long text at level H.
    TQrCodeDialog dialog(VCardText::Build(kPersonal));
    dialog.SetValues(true, code->Text(), qlHigh);
    EXPECT_TRUE(dialog.StatusLabel->text().startsWith(QStringLiteral("The text is too long")));
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
    // OK is refused while the text does not fit: accepted is not emitted and exactly one
    // information message, the level-H one, is shown.
    dialog.OkButtonClick();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(dialogs->Texts(ScriptedDialogs::Kind::Information), QStringList{TQrCodeDialog::TooLongMessage(qlHigh)});
    // The combo index is taken as the level's enum value, so index int(qlLow) selects L, where
    // 2400 bytes fit.
    dialog.LevelCombo->setCurrentIndex(int(qlLow));
    dialog.OkButtonClick();
    EXPECT_TRUE(accepted);
}

TEST_F(QrCodeTest, DialogAndMenuSetContentAndLevel)
{
    TGQRCode* code = Make();
    // The runner replaces running the dialog. It picks fixed text, fills it in and reports
    // Accepted, so EditContent applies those values.
    TextObjectsUi::SetDialogRunner([](QDialog& d) {
        auto& dialog = static_cast<TQrCodeDialog&>(d);
        dialog.FixedButton->setChecked(true);
        dialog.FixedText->setPlainText(QStringLiteral("https://example.org"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(code->EditContent());
    EXPECT_EQ(code->ContentMode(), qcFixedText);
    EXPECT_EQ(code->Content(), QStringLiteral("https://example.org"));
    // The four items follow the level order, so index 3 is H and index 1 is M.
    ASSERT_EQ(code->LevelItems().size(), 4);
    code->LevelItems()[3]->trigger();
    EXPECT_EQ(code->Level(), qlHigh);
    // Check marks follow the current level only after RefreshMenu.
    code->RefreshMenu();
    EXPECT_TRUE(code->LevelItems()[3]->isChecked());
    EXPECT_FALSE(code->LevelItems()[1]->isChecked());
}
