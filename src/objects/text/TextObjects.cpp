// The text objects' shared services: registration with the card panel, font conversions, symbol display text
// and the personal information a card label offers.
#include "objects/text/TextObjects.h"
#include "surface/StreamValues.h"
#include "objects/text/SymbolPicker.h"
#include "objects/text/MultiLineLabel.h"
#include "objects/text/SymbolLabel.h"
#include "objects/text/TextProperties.h"
#include "objects/text/CardTextLabel.h"
#include "surface/ClassRegistry.h"
#include "surface/CardPanel.h"
#include "platform/Fonts.h"
#include "objects/text/TextLayout.h"
#include <QFontMetrics>
#include <QHash>
#include <memory>

namespace TextObjects {

namespace {

// Whether a family draws symbol codes (cached: the symbol family list asks the font database).
bool IsSymbolFamily(const QString& fontName)
{
    // The cache is keyed by the lower-cased name, so names that differ only in case share one
    // answer. It is filled once per name and never cleared, so later changes to the symbol family
    // list are not seen.
    static QHash<QString, bool> cache;
    const QString key = fontName.toLower();
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QString resolved = Fonts::Resolve(fontName);
        const QStringList symbols = Fonts::SymbolFamilies();
        // A family counts as a symbol family when its resolved family or the name as given appears
        // in the list, compared without regard to case.
        const bool symbol = symbols.contains(resolved, Qt::CaseInsensitive)
                            || symbols.contains(fontName, Qt::CaseInsensitive);
        it = cache.insert(key, symbol);
    }
    return *it;
}

// The new object takes the panel's font (text and multi-line tools).
void TakePanelFont(TGGraphicControl& object, TGBasePanel& panel)
{
    // Assign copies every attribute, including the pixels per inch, and notifies listeners of the
    // change.
    object.Font().Assign(panel.PanelFont());
}

void RegisterTools()
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    TGClassRegistry::Tool label;
    label.className = QStringLiteral("TGBusinessCardLabel");
    label.parentBeforeLoaded = true;
    label.prepare = [](TGGraphicControl& o, TGBasePanel& panel) {
        // A new card label starts with the caption "Text" and the panel's font. The symbol tool
        // sets no prepare step, so a new symbol keeps its own starting font.
        static_cast<TGBaseLabel&>(o).SetCaption(QStringLiteral("Text"));
        TakePanelFont(o, panel);
    };
    label.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        static_cast<TGBusinessCardLabel&>(o).EditText();
        return true;
    };
    registry.RegisterTool(psLabel, label);

    TGClassRegistry::Tool symbol;
    symbol.className = QStringLiteral("TGSymbolLabel");
    symbol.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        static_cast<TGSymbolLabel&>(o).SymbolSelectorClick();
        return true;
    };
    registry.RegisterTool(psSymbolLabel, symbol);

    TGClassRegistry::Tool multiLine;
    multiLine.className = QStringLiteral("TGMultiLineLabel");
    multiLine.prepare = TakePanelFont;
    multiLine.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        auto& text = static_cast<TGMultiLineLabel&>(o);
        text.EditText();
        // After the text editor closes, the box is refitted to the edited lines.
        text.FitToText();
        return true;
    };
    registry.RegisterTool(psMultiLineLabel, multiLine);
}

} // namespace

void RegisterTextObjects()
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    registry.Register<TGPLabel>();
    registry.Register<TGBusinessCardLabel>();
    registry.Register<TGSymbolLabel>();
    registry.Register<TGMultiLineLabel>();
    TextProperties::Register();
    // The drawing tools are registered after the classes and their property tables.
    RegisterTools();
}

void SetDefaultFont(TFont& font)
{
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    font.SetColor(clBlack);
}

const QStringList& PersonalInfoLabels()
{
    static const QStringList labels{"Name", "Company", "Title", "Address 1", "Address 2",
                                    "Address 3", "Phone 1", "Phone 2", "EMail", "Fax"};
    return labels;
}

std::optional<QStringList> PersonalInfoOf(const TGBasePanel* panel)
{
    // qobject_cast gives null both for a panel of another class and for a null panel; both cases
    // yield nullopt.
    const auto* card = qobject_cast<const TGBusinessCardPanel32*>(panel);
    if (!card)
        return std::nullopt;
    return card->PersonalInformation();
}

std::function<int(const QString&)> MeasureWith(const TCanvas& canvas)
{
    // The metrics are built once from the canvas font as it is at this call. They are shared by
    // every copy of the returned function, so a later font change on the canvas is not seen by it.
    auto metrics = std::make_shared<QFontMetrics>(canvas.Font().ToQFont());
    return [metrics](const QString& text) { return metrics->horizontalAdvance(text); };
}

int CaptionWidth(const TCanvas& canvas, const QString& text)
{
    // ChunkedWidth measures the text in pieces of at most kMeasureChunk characters and adds up the
    // widths.
    return TextLayout::ChunkedWidth(text, MeasureWith(canvas));
}

QString SymbolDisplayText(const QString& fontName, const QString& caption)
{
    if (!IsSymbolFamily(fontName))
        return caption;
    const QString family = Fonts::Resolve(fontName);
    QString text;
    for (const QChar ch : caption) {
        // Characters that have no single-byte code give -1, so they fall below 0x20 and are drawn
        // unchanged, like control codes.
        const int code = SymbolCode(ch);
        text += code >= 0x20 ? Fonts::SymbolCharToString(family, code) : QString(ch);
    }
    return text;
}

int SymbolCode(QChar ch)
{
    const auto bytes = EncodeWindows1252(QString(ch));
    // Only a character that encodes to exactly one byte has a code. The byte is read as unsigned,
    // so the result lies in 0..255.
    return bytes && bytes->size() == 1 ? int(quint8(bytes->at(0))) : -1;
}

QChar SymbolChar(int code)
{
    // Only the low eight bits of the code are kept, so for example 0x141 gives the same character
    // as 0x41.
    const char byte = char(quint8(code));
    return DecodeWindows1252(QByteArrayView(&byte, 1)).at(0);
}

} // namespace TextObjects
