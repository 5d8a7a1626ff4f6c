// TGPRichBaseLabel: a block of formatted text (an RTF document) drawn on the card by the shared renderer.
#include "objects/richtext/RichTextObject.h"
#include "objects/richtext/RichTextEditor.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Screen.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextRenderer.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/DesignPanel.h"
#include "surface/ObjectStreamOps.h"
#include "surface/PropertyTable.h"
#include "surface/StreamValues.h"
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <cmath>

TGPRichBaseLabel::TGPRichBaseLabel(QObject* owner)
    : TGGraphicControl(owner)
{
    SetState(csLoading, true);   // construction values are stored quietly
    // The default box is 190 by 33 pixels at the current position.
    SetBounds(Left(), Top(), 190, 33);
    SetState(csLoading, false);
}

void TGPRichBaseLabel::SetRTFText(const TRichTextStorage& rtf)
{
    // Every change repaints, but a change is reported only outside reading and loading, so loading
    // a card does not mark it changed.
    m_rtf.Assign(rtf);
    Invalidate();
    if (!IsReadingOrLoading())
        NotifyChange();
}

void TGPRichBaseLabel::SetRTFData(const QByteArray& rtf)
{
    // A document too large to read is kept as it is and draws nothing; the rest of the card is unaffected.
    TRichTextStorage storage;
    storage.LoadFromBytes(rtf);
    SetRTFText(storage);
}

void TGPRichBaseLabel::SetBGColor(TColor color) { ChangeProperty(m_bgColor, color, TNotify::Yes); }

// Transparency changes without a change notification; a caller that needs one, such as
// BackgroundColorClick, sends it itself.
void TGPRichBaseLabel::SetTransparent(bool transparent) { ChangeProperty(m_transparent, transparent, TNotify::No); }

void TGPRichBaseLabel::SetBorderStyle(TBorderStyle style) { ChangeProperty(m_borderStyle, style, TNotify::Yes); }

QSize TGPRichBaseLabel::PageTwips(int width, int height, float zoomFactor, int pixelsPerInch)
{
    const auto twips = [&](int pixels) {
        // Pixels are divided by the zoom and the screen resolution and then truncated to twips: a
        // box 190 pixels wide at zoom 1.0 and 96 ppi gives 2850 twips, and a 380-pixel box at zoom
        // 2.0 gives the same 2850.
        return int(std::trunc(double(pixels) / double(zoomFactor) / double(pixelsPerInch) * 1440.0));
    };
    return QSize(twips(width), twips(height));
}

int TGPRichBaseLabel::RendererZoom(float zoomFactor)
{
    // Example: a factor of 1.25 gives 125, and 0.333 gives 33.
    return int(std::trunc(double(zoomFactor) * 100.0));
}

void TGPRichBaseLabel::Draw(TCanvas& canvas)
{
    // Before Loaded there is no renderer, and an empty box has nothing to draw; in both cases
    // nothing is painted, not even the border.
    if (!m_master || Width() <= 0 || Height() <= 0)
        return;
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    // A transparent object still gives the renderer a white background colour.
    TColor background = clWhite;
    if (m_transparent) {
        canvas.Brush().SetStyle(bsClear);
    } else {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(m_bgColor);
        background = m_bgColor;
    }
    TRichTextRenderer& renderer = *m_master;
    renderer.SetBackgroundColor(ColorToQColor(background));
    renderer.SetTransparent(m_transparent);
    // The background is filled before the text is rendered, so the text lies on top of it.
    if (!m_transparent)
        canvas.FillRect(QRect(0, 0, Width(), Height()));
    // The renderer is set up in full on every draw, so nothing set by an earlier draw carries
    // over.
    renderer.SetDocument(m_rtf);
    renderer.SetZoom(RendererZoom(ZoomFactor()));
    const QSize page = PageTwips(Width(), Height(), ZoomFactor(), Screen::PixelsPerInch());
    renderer.SetPageSize(page.width(), page.height());
    renderer.SetMargins(QMargins());
    renderer.SetWordWrap(true);
    // Only the first page is painted, so text beyond the box's page size does not show.
    canvas.DrawWithPainter([&](QPainter& painter) { renderer.PaintFirstPage(painter, QRect(0, 0, Width(), Height())); });
    // The border is drawn last so it lies over the text.
    if (m_borderStyle == bsSingle)
        DrawBorderFrame(canvas, Width(), Height());
}

void TGPRichBaseLabel::Paint()
{
    // While painting is suspended, the base class's painting is skipped as well.
    if (Panel() && Panel()->PaintingSuspended())
        return;
    Draw(Canvas());
    TGGraphicControl::Paint();
}

void TGPRichBaseLabel::PrintTo(TBaseReport& report, double x, double y)
{
    // The same Draw is recorded as a picture and placed on the report at x, y.
    PrintAsRecordedPicture(report, x, y, [this](TCanvas& canvas) { Draw(canvas); });
}

void TGPRichBaseLabel::Loaded()
{
    // Draw stays empty until this point has found the renderer.
    m_master = &RichTextService::RequireRenderer();
    TGGraphicControl::Loaded();
    // A double-click opens the same editor as the Edit menu item.
    DoubleClickEditAction = [this] { Edit(); };
}

void TGPRichBaseLabel::BuildMenu()
{
    TGGraphicControl::BuildMenu();
    AddMenuSeparator();
    m_transparentItem = AddMenuItem(QStringLiteral("Transparent"), [this] { TransparentClick(); });
    m_transparentItem->setCheckable(true);
    AddMenuItem(QStringLiteral("Background Color"), [this] { BackgroundColorClick(); });
    m_borderItem = AddMenuItem(QStringLiteral("Border"), [this] { BorderClick(); });
    m_borderItem->setCheckable(true);
    m_editItem = AddMenuItem(QStringLiteral("Edit"), [this] { Edit(); });
    // Sets the check marks from the current transparency and border right after the items are
    // made.
    RefreshMenu();
}

void TGPRichBaseLabel::RefreshMenu()
{
    if (m_transparentItem)
        m_transparentItem->setChecked(m_transparent);
    if (m_borderItem)
        m_borderItem->setChecked(m_borderStyle == bsSingle);
}

void TGPRichBaseLabel::TransparentClick()
{
    SetTransparent(!m_transparent);
    RefreshMenu();
}

void TGPRichBaseLabel::BackgroundColorClick()
{
    // When the colour choice is cancelled, nothing changes.
    const auto chosen = Dialogs::Get().ChooseColor(nullptr, m_bgColor);
    if (!chosen)
        return;
    SetBGColor(*chosen);
    NotifyChange();
    // Choosing a colour also makes the object opaque, so the chosen colour shows.
    SetTransparent(false);
    Invalidate();
    RefreshMenu();
}

void TGPRichBaseLabel::BorderClick()
{
    SetBorderStyle(m_borderStyle == bsSingle ? bsNone : bsSingle);
    RefreshMenu();
}

bool TGPRichBaseLabel::Edit()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TRichTextLabelEditor editor;
    editor.WPRichText1->LoadFrom(m_rtf);
    if (!m_transparent)
        editor.SetPanelColor(ColorToQColor(m_bgColor));
    // The editor's panel starts at the object's box plus one pixel each way. This size, together
    // with the zoom set below, becomes the editor's reference for its zoom buttons.
    editor.WPPanel->resize(Width() + 1, Height() + 1);
    const QSize page = PageTwips(Width(), Height(), ZoomFactor(), Screen::PixelsPerInch());
    editor.WPRichText1->SetPageSize(page.width(), page.height());
    // The editor's zoom is the zoom factor rounded to a whole percent, e.g. 1.5 gives 150.
    editor.WPRichText1->SetZoom(RoundHalfEven(ZoomFactor() * 100.0f));
    // The wait cursor covers only the editor's setup and is restored before the dialog runs.
    QApplication::restoreOverrideCursor();
    const bool accepted = TextObjectsUi::RunDialog(editor) == QDialog::Accepted;
    // Unmodified, the stored bytes stay as they are: a document made elsewhere keeps what the editor does
    // not model. Over the size limit the old text stays too (the editor's Ok said so already).
    if (!accepted || !editor.WPRichText1->IsModified())
        return accepted;
    const QByteArray rtf = editor.WPRichText1->Rtf();
    // The editor has closed by now, so the message has no parent. False is returned even though
    // the dialog ended with Ok, because the stored text is unchanged.
    if (editor.ReportTooLarge(nullptr, rtf.size()))
        return false;
    TRichTextStorage edited;
    // The edited bytes go through the same loading path as bytes read from a card.
    edited.LoadFromBytes(rtf);
    SetRTFText(edited);
    Invalidate();
    NotifyChange();
    return accepted;
}

namespace RichTextObjects {

namespace {

void RegisterProperties()
{
    using T = TGPRichBaseLabel;
    TPropertyTable table;
    TPropertyTableBuilder<T> b(table);
    // The RTF bytes are stored as the binary "Data" of an "RTFText" sub-object, read and written
    // through RTFData and SetRTFData.
    b.SubObject("RTFText").Binary("Data", [](const T& o) { return o.RTFData(); },
                                  [](T& o, const QByteArray& data) { o.SetRTFData(data); });
    b.Enumeration<TBorderStyle>("BorderStyle", kBorderStyleType, &T::BorderStyle, &T::SetBorderStyle)
        .Boolean("Transparent", &T::Transparent, &T::SetTransparent)
        .Color("BGColor", &T::BGColor, &T::SetBGColor);
    PropertyTables::Register(T::staticMetaObject, std::move(table));
}

} // namespace

void RegisterRichTextObjects()
{
    TGClassRegistry& registry = TGClassRegistry::Instance();
    registry.Register<TGPRichBaseLabel>();
    RegisterProperties();
    TGClassRegistry::Tool tool;
    tool.className = QStringLiteral("TGPRichBaseLabel");
    // The tool's editor runs Edit and reports true whether the dialog ended with Ok or Cancel.
    tool.openEditor = [](TGGraphicControl& o, TGBasePanel&) {
        static_cast<TGPRichBaseLabel&>(o).Edit();
        return true;
    };
    registry.RegisterTool(psRichLabel, tool);
}

} // namespace RichTextObjects
