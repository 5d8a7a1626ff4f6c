// TGQRCode: the QR code card object, carrying a vCard of the personal information (or a merge record) or a fixed text.
#include "objects/qrcode/QrCodeObject.h"
#include "objects/qrcode/PersonalFields.h"
#include "objects/qrcode/QrCodeDialog.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "objects/qrcode/VCardText.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "surface/ClassRegistry.h"
#include "surface/PropertyTable.h"
#include <QAction>
#include <QMenu>
#include <cmath>
#include <cstdlib>

namespace {

// The name lists follow the enum order; streaming maps stored names to values through these
// positions.
const TEnumType kQRContentModeType{QStringLiteral("TQRContentMode"), {"qcPersonalVCard", "qcFixedText"}};
const TEnumType kQRLevelType{QStringLiteral("TQRLevel"), {"qlLow", "qlMedium", "qlQuartile", "qlHigh"}};
// A new code narrower than 48 pixels is widened to kDefaultSide, 96.
constexpr int kSmallestDrawnSide = 48;   // a smaller drawn box becomes kDefaultSide square

} // namespace

TGQRCode::TGQRCode(QObject* owner) : TGGraphicControl(owner)
{
    SetState(csLoading, true);   // construction values are stored quietly
    SetBounds(Left(), Top(), kDefaultSide, kDefaultSide);
    SetState(csLoading, false);
    // The first CheckBounds compares the box against this side.
    m_lastSide = kDefaultSide;
}

// ---- Properties

void TGQRCode::Changed()
{
    // Shared by every stored property setter. It drops the recorded print picture, repaints, and
    // notifies of a change only when not streaming.
    DropPrintRecording();
    Invalidate();
    if (!IsReadingOrLoading())
        NotifyChange();
}

void TGQRCode::SetContentMode(TQRContentMode mode)
{
    // Ignores unknown values, such as 2 from a stream.
    if (mode == m_contentMode || mode > qcFixedText)
        return;
    m_contentMode = mode;
    Changed();
}

void TGQRCode::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Changed();
}

void TGQRCode::SetLevel(TQRLevel level)
{
    // Values beyond qlHigh are ignored, so m_level always indexes the caption table.
    if (level == m_level || level > qlHigh)
        return;
    m_level = level;
    Changed();
}

void TGQRCode::SetDarkColor(TColor color)
{
    if (color == m_darkColor)
        return;
    m_darkColor = color;
    Changed();
}

void TGQRCode::SetLightColor(TColor color)
{
    if (color == m_lightColor)
        return;
    m_lightColor = color;
    Changed();
}

void TGQRCode::SetMergeValues(const std::optional<QStringList>& values)
{
    if (values == m_mergeValues)
        return;
    m_mergeValues = values;
    // Fixed-text codes ignore merge values. No NotifyChange is sent, because merge values are not
    // a stored property.
    if (m_contentMode == qcPersonalVCard) {
        DropPrintRecording();
        Invalidate();
    }
}

// The order of precedence is fixed text, then the merge record, then the panel's personal
// information; an empty list is used when the panel has none.
QString TGQRCode::Content() const
{
    if (m_contentMode == qcFixedText)
        return m_text;
    if (m_mergeValues)
        return VCardText::Build(*m_mergeValues);
    return VCardText::Build(TextObjects::PersonalInfoOf(Panel()).value_or(QStringList()));
}

// Content() is rebuilt on every call, so edits to the panel's personal information are noticed.
const QrSymbol& TGQRCode::Symbol() const
{
    const QString content = Content();
    // m_symbolMade marks the first call, whose empty content and level M would otherwise match the
    // default cache fields.
    if (!m_symbolMade || content != m_symbolText || m_level != m_symbolLevel) {
        // Empty content skips the encoder and keeps a default symbol.
        m_symbol = content.isEmpty() ? QrSymbol() : QrCode::Encode(content.toUtf8(), m_level);
        m_symbolText = content;
        m_symbolLevel = m_level;
        m_symbolMade = true;
    }
    return m_symbol;
}

QString TGQRCode::ProblemText() const
{
    // Emptiness is checked first; only non-empty content reaches the encoder through
    // ContentFits().
    if (Content().isEmpty())
        return QStringLiteral("QR code: no text");
    if (!ContentFits())
        return QStringLiteral("Too long for a QR code at level %1").arg(LevelLetter(m_level));
    return QString();
}

QString TGQRCode::LevelCaption(TQRLevel level)
{
    static const char* const kCaptions[] = {"L - 7%", "M - 15%", "Q - 25%", "H - 30%"};
    // Clamping keeps the table index within 0..3, and each index equals the enum value.
    return QString::fromLatin1(kCaptions[qBound(0, int(level), int(qlHigh))]);
}

// qlQuartile gives "Q - 25%", so its letter is 'Q'.
QChar TGQRCode::LevelLetter(TQRLevel level) { return LevelCaption(level).at(0); }

// ---- Drawing

void TGQRCode::DrawCode(TCanvas& canvas, bool wholePixels) const
{
    // The code fills the top-left square of side min(Width, Height).
    const int side = std::min(Width(), Height());
    if (side < 1)
        return;
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetStyle(bsSolid);
    // With clNone, no background is painted and whatever lies behind shows through the light
    // modules.
    if (m_lightColor != clNone) {
        canvas.Brush().SetColor(m_lightColor);
        canvas.FillRect(QRect(0, 0, side, side));
    }
    const QString problem = ProblemText();
    if (!problem.isEmpty()) {
        canvas.Brush().SetStyle(bsClear);
        // Dark text on a background of the same color would be invisible, so it is drawn red
        // instead.
        canvas.Font().SetColor(m_darkColor == m_lightColor ? clRed : m_darkColor);
        canvas.TextRect(QRect(0, 0, side, side), 2, 2, problem);
        return;
    }
    const QrSymbol& symbol = Symbol();
    const double module = double(side) / symbol.TotalSize();
    // Whole pixels keep every module edge on the pixel grid, so the screen shows crisp squares.
    const auto edge = [module, wholePixels](int line) -> qreal {
        const double exact = line * module;
        return wholePixels ? qreal(std::lround(exact)) : qreal(exact);
    };
    canvas.Brush().SetColor(m_darkColor);
    // The outline is built in grid-line units, and edge maps each line to canvas coordinates.
    canvas.FillPath(QrCode::Outline(symbol, edge, edge));
}

void TGQRCode::Paint()
{
    if (Panel() && Panel()->PaintingSuspended())
        return;
    DrawCode(Canvas(), true);
    // Selection grips and the square check apply only when drawing on the object's own canvas.
    if (IsOwnCanvas()) {
        DrawSelectionGrips();
        CheckBounds();
    }
}

void TGQRCode::PrintTo(TBaseReport& report, double x, double y)
{
    const int side = std::min(Width(), Height());
    if (side < 1)
        return;
    if (!ProblemText().isEmpty()) {
        // A problem message is printed as a recorded picture with fractional edges instead of
        // module rectangles.
        PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) { DrawCode(canvas, false); });
        return;
    }
    // Drawn on the report itself as filled rectangles in module units under one placement: vectors the
    // printer draws sharp, and few bytes in a PDF.
    const double ppi = Screen::PixelsPerInch();
    const QrSymbol& symbol = Symbol();
    // With side 96 at 96 pixels per inch, the code is one inch wide. With TotalSize 32, each
    // module is 0.03125 inch, which is 18.75 device pixels at 600 DPI.
    const double moduleInches = side / ppi / symbol.TotalSize();
    const QPoint origin(report.XI2D(x + Left() / ppi), report.YI2D(y + Top() / ppi));
    // The scale is applied first and the translation second, so module coordinates become device
    // units and are then moved to the object's origin.
    const QTransform toDevice = QTransform::fromScale(moduleInches * report.XDPI(), moduleInches * report.YDPI())
                                * QTransform::fromTranslate(origin.x(), origin.y());
    if (m_lightColor != clNone) {
        report.SetBrush(m_lightColor, Qt::SolidPattern);
        // The background square spans the whole symbol in module units.
        report.FillRects({QRectF(0, 0, symbol.TotalSize(), symbol.TotalSize())}, toDevice);
    }
    report.SetBrush(m_darkColor, Qt::SolidPattern);
    // DarkRects joins equal horizontal runs across rows, which keeps the rectangle count low.
    report.FillRects(QrCode::DarkRects(symbol), toDevice);
}

void TGQRCode::CheckBounds()
{
    if (Width() != Height()) {
        // Kept square: the side follows the edge the user moved most.
        const bool widthMoved = std::abs(Width() - m_lastSide) >= std::abs(Height() - m_lastSide);
        const int side = std::max(1, widthMoved ? Width() : Height());
        SetBounds(Left(), Top(), side, side);   // runs this check again, square
        return;
    }
    // Remembered only once the box is square, as the base for the next comparison.
    m_lastSide = Width();
    TGGraphicControl::CheckBounds();
}

// ---- Menu and commands

void TGQRCode::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    QMenu* menu = PopupMenu();
    // Items are added once: no menu means nothing to add, and existing level items mean the menu
    // is already built.
    if (!menu || !m_levelItems.isEmpty())
        return;
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("QR Code..."), [this] { EditContent(); });
    QMenu* levels = menu->addMenu(QStringLiteral("Error Correction"));
    for (TQRLevel level : {qlLow, qlMedium, qlQuartile, qlHigh}) {
        // The items are checkable; RefreshMenu sets which one is checked.
        QAction* item = levels->addAction(LevelCaption(level), [this, level] { LevelClick(level); });
        item->setCheckable(true);
        m_levelItems << item;
    }
    AddMenuItem(QStringLiteral("Dark Color"), [this] { DarkColorClick(); });
    AddMenuItem(QStringLiteral("Light Color"), [this] { LightColorClick(); });
    RefreshMenu();
}

void TGQRCode::RefreshMenu()
{
    TGGraphicControl::RefreshMenu();
    // Item i was added for level i, so exactly the current level is checked.
    for (int i = 0; i < m_levelItems.size(); ++i)
        m_levelItems[i]->setChecked(i == int(m_level));
}

bool TGQRCode::EditContent()
{
    const QStringList personal = TextObjects::PersonalInfoOf(Panel()).value_or(QStringList());
    // The dialog shows the vCard of the panel's personal information, never merge values.
    TQrCodeDialog dialog(VCardText::Build(personal));
    dialog.SetValues(m_contentMode == qcFixedText, m_text, m_level);
    if (TextObjectsUi::RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Each setter notifies only on a real change. The fixed text is stored even when personal mode
    // is chosen.
    SetContentMode(dialog.FixedTextChosen() ? qcFixedText : qcPersonalVCard);
    SetText(dialog.Text());
    SetLevel(dialog.Level());
    return true;
}

void TGQRCode::DarkColorClick()
{
    // A cancelled color dialog returns no value, and the color is kept.
    if (const std::optional<TColor> color = Dialogs::Get().ChooseColor(nullptr, m_darkColor))
        SetDarkColor(*color);
}

void TGQRCode::LightColorClick()
{
    if (const std::optional<TColor> color = Dialogs::Get().ChooseColor(nullptr, m_lightColor))
        SetLightColor(*color);
}

// ---- Registration

namespace QrCodeObjects {

namespace {

void RegisterProperties()
{
    using T = TGQRCode;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    // Text has no default given here; the others store the defaults that match the member
    // initializers.
    b.Enumeration<TQRContentMode>("ContentMode", kQRContentModeType, &T::ContentMode, &T::SetContentMode,
                                  qcPersonalVCard)
        .String("Text", &T::Text, &T::SetText)
        .Enumeration<TQRLevel>("Level", kQRLevelType, &T::Level, &T::SetLevel, qlMedium)
        .Color("DarkColor", &T::DarkColor, &T::SetDarkColor, clBlack)
        .Color("LightColor", &T::LightColor, &T::SetLightColor, clWhite);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

} // namespace

void Register(int toolState)
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    registry.Register<TGQRCode>();
    RegisterProperties();
    TGClassRegistry::Tool tool;
    tool.className = QStringLiteral("TGQRCode");
    tool.parentBeforeLoaded = true;
    // It returns true even when the dialog is cancelled, so a new code stays on the card.
    tool.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        auto& code = static_cast<TGQRCode&>(o);
        // Only the width is checked; a box narrower than 48 pixels gets the default width of 96.
        if (code.Width() < kSmallestDrawnSide)
            code.SetWidth(TGQRCode::kDefaultSide);
        code.EditContent();
        return true;
    };
    registry.RegisterTool(toolState, tool);
}

} // namespace QrCodeObjects
