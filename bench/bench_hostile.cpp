// Worst cases per object class of a card of at most 1 MB: painting, exporting (the card picture written as
// PNG), printing (one sheet into a PDF, as --print-pdf does) and reading and writing again (as --resave
// does) one object with hostile stored values.
// Run one case at a time (--benchmark_filter) to read its own peak memory.
#include "app/BatchPrint.h"
#include "document/CardPicture.h"
#include "objects/CardObjects.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "BenchSupport.h"
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One length byte, then the bytes, so "Left" becomes 04 'L' 'e' 'f' 't'. The length byte fits only
// texts under 256 bytes.
QByteArray Short(const QByteArray& text) { return char(text.size()) + text; }
QByteArray U32(quint32 v)
{
    // Four bytes, lowest first: 300 gives 2C 01 00 00.
    QByteArray out(4, 0);
    qToLittleEndian(v, out.data());
    return out;
}
// Each value writer puts its tag byte before the data. Int writes a 4-byte number, Ident and Long
// write a name or text with a one-byte or four-byte length, and Bool writes only the tag.
QByteArray Int(qint32 v) { return char(0x04) + U32(quint32(v)); }
QByteArray Ident(const char* ident) { return char(0x07) + Short(ident); }
QByteArray Bool(bool v) { return QByteArray(1, char(v ? 0x09 : 0x08)); }
QByteArray Long(const QByteArray& text) { return char(0x0C) + U32(quint32(text.size())) + text; }
QByteArray Prop(const char* name, const QByteArray& value) { return Short(name) + value; }

// Just under 1 MB of words, so that the whole card stays within 1 MB.
const QByteArray& Words()
{
    // Built once. The loop stops at the first size of at least 1,000,000, so 83,334 pieces of 12
    // bytes give 1,000,008 bytes.
    static const QByteArray text = [] {
        QByteArray t;
        while (t.size() < 1000 * 1000)
            t += "lorem ipsum ";
        return t;
    }();
    return text;
}

// A 0x01 byte, TPF0, the class name, Special1, the box properties, the case's own properties and
// three closing zero bytes. The case's properties come after the box and may name the same
// property again.
QByteArray Card(const char* cls, const QByteArray& properties)
{
    const QByteArray box = Prop("Left", Int(10)) + Prop("Top", Int(10)) + Prop("Width", Int(300))
                           + Prop("Height", Int(170)) + Prop("Locked", Bool(false));
    return char(0x01) + QByteArray("TPF0") + Short(cls) + Short("Special1") + box + properties + char(0) + char(0)
           + char(0);
}

// An 8192 x 8192 RLE8 picture of alternate black and white rows (about 557 KB): the largest picture a card of
// 1 MB can hold, every pixel of which shrinking into a box averages.
QByteArray StripedPictureData()
{
    // Each row is 33 two-byte runs (32 of 255 pixels and one of 32) plus a two-byte row end, 68
    // bytes in all. So 8192 rows give 557,056 bytes, plus the final two.
    constexpr int kSide = 8192;
    QByteArray pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int left = kSide; left > 0; left -= 255)
            pixels += char(std::min(left, 255)) + QByteArray(1, char(y % 2));
        pixels += QByteArray("\0\0", 2);   // end of line
    }
    pixels += QByteArray("\0\1", 2);   // end of picture
    // Ten four-byte fields make up the 40-byte header that its first field states.
    const QByteArray info = U32(40) + U32(kSide) + U32(kSide) + QByteArray::fromHex("01000800") + U32(1)
                            + U32(quint32(pixels.size())) + U32(3780) + U32(3780) + U32(2) + U32(0);
    // Pixel data starts after the 14-byte file header, the 40-byte header and two four-byte colour
    // entries: 62 bytes.
    const quint32 offset = 14 + 40 + 8;
    const QByteArray bmp = "BM" + U32(offset + quint32(pixels.size())) + U32(0) + U32(offset) + info
                           + QByteArray::fromHex("00000000ffffff00") + pixels;
    // The bitmap is wrapped with its class name behind a length byte of 7 and its own 32-bit size.
    // That wrapping is then tagged 0x0A along with its size.
    const QByteArray data = char(7) + QByteArray("TBitmap") + U32(quint32(bmp.size())) + bmp;
    return char(0x0A) + U32(quint32(data.size())) + data;
}

struct HostileCase {
    const char* name;
    const char* cls;
    QByteArray properties;
};

QList<HostileCase> Cases()
{
    // Built on each call to Cases. The items value holds the words between a 0x01 byte and a zero
    // byte.
    const QByteArray caption = Prop("Caption", Long(Words()));
    const QByteArray items = Prop("Items.Strings", char(0x01) + Long(Words()) + char(0));
    return {
        {"TextLabel_1MB_Right_Effects", "TGPLabel",
         caption + Prop("Alignment", Ident("taRightJustify")) + Prop("DepthShadow", Int(1000))
             + Prop("DepthHighlight", Int(1000)) + Prop("Font.Height", Int(-2000))},
        {"TextLabel_1MB_Angle90", "TGPLabel", caption + Prop("Angle", Int(90))},
        {"CardTextLabel_1MB_Centre", "TGBusinessCardLabel", caption + Prop("Alignment", Ident("taCenter"))},
        {"Symbol_1MB_LargestFont", "TGSymbolLabel",
         caption + Prop("Font.Height", Int(-2000)) + Prop("DepthShadow", Int(1000)) + Prop("DepthHighlight", Int(1000))},
        {"MultiLine_1MB_OneLine", "TGMultiLineLabel", items + Prop("Alignment", Ident("taRightJustify"))},
        {"MultiLine_1MB_Wrapped_1px", "TGMultiLineLabel", items + Prop("Width", Int(1)) + Prop("WordWrap", Bool(true))},
        {"CircleText_1MB", "TGPCircleText", caption},
        {"Shape_PenWidthMax_RoundMax", "TBCShapes",
         Prop("Pen.Width", Int(1 << 30)) + Prop("Pen.Style", Ident("psDot")) + Prop("RoundPerc", Int(1 << 30))
             + Prop("Shape", Ident("stRoundRect"))},
        {"Line_PenWidthMax", "TGLineShape", Prop("Pen.Width", Int(1 << 30)) + Prop("LineStyle", Ident("stAngleSlopingUp"))},
        {"Image_HugeBox", "TGImage", Prop("Width", Int(1 << 30)) + Prop("Height", Int(1 << 30))},
        {"Image_8192Squared_Box4096", "TGImage",
         Prop("Width", Int(4096)) + Prop("Height", Int(4096)) + Prop("Picture.Data", StripedPictureData())},
        {"QrCode_1MB_Text", "TGQRCode", Prop("ContentMode", Ident("qcFixedText")) + Prop("Text", Long(Words()))},
    };
}

// The card read onto a panel in a fresh program folder.
struct LoadedCard {
    // Member order matters: owner is built before panel, whose initialiser uses it, and dir is
    // destroyed last.
    QTemporaryDir dir;
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    TGBusinessCardPanel32* panel = new TGBusinessCardPanel32(owner.get());

    explicit LoadedCard(const QByteArray& card)
    {
        RegisterCardObjects();
        panel->resize(336, 192);
        // Reads the bytes onto the panel after every object kind is registered; its outcome is not
        // checked.
        TGLabelObjectFiler(panel->ObjectOwner()).ReadObjects(card, panel);
    }
};

enum Mode { Paint, Export, Print, Resave };

void BM_HostileObject(benchmark::State& state, const HostileCase& c)
{
    const auto mode = Mode(state.range(0));
    const QByteArray bytes = Card(c.cls, c.properties);
    LoadedCard card(bytes);
    // One output path serves the whole run and is rewritten by every export or print pass.
    const QString out = card.dir.filePath(mode == Print ? QStringLiteral("card.pdf") : QStringLiteral("card.png"));
    for (auto _ : state) {
        switch (mode) {
        case Paint: {
            const QImage image = card.panel->RenderToBitmap();
            benchmark::DoNotOptimize(image.constBits());
            break;
        }
        case Export:
            CardPicture::Write(CardPicture::Render(*card.panel, false), out, CardPicture::Format::Png);
            break;
        case Print:
            BatchPrint::PrintSheetsToPdf(*card.panel, SheetJobSettings{}, out);
            break;
        case Resave: {
            // Resave times a full read into a fresh card as well as the write.
            LoadedCard again(bytes);
            benchmark::DoNotOptimize(TGLabelObjectFiler::WriteObjects(again.panel->Objects()));
            break;
        }
        }
    }
    // Indexed by mode, so its order must follow the Mode enum.
    static const char* const kModes[] = {"paint", "export", "print", "resave"};
    state.SetLabel(kModes[mode]);
    state.counters["peak_rss_mb"] = double(benchsupport::PeakResidentKb()) / 1024.0;
}

// Runs during static initialisation, so the twelve cases are registered before main runs the
// benchmarks. Each gets the four modes and one iteration, 48 runs in all.
const bool kRegistered = [] {
    for (const HostileCase& c : Cases())
        benchmark::RegisterBenchmark((std::string("BM_Hostile/") + c.name).c_str(), BM_HostileObject, c)
            ->Arg(Paint)
            ->Arg(Export)
            ->Arg(Print)
            ->Arg(Resave)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

} // namespace
