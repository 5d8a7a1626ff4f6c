// TGSymbolLabel: one character of a symbol font shown as a picture, its box fitted to the glyph.
#include "objects/text/SymbolLabel.h"
#include "surface/DrawableRanges.h"
#include "objects/text/SymbolPicker.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "surface/DesignPanel.h"
#include <QMenu>
#include <QScopeGuard>
#include <exception>

TGSymbolLabel::TGSymbolLabel(QObject* owner)
    : TGBaseLabel(owner)
{
    SetState(csLoading, true);
    Font().SetName(QStringLiteral("WingDings"));
    Font().SetSize(24);
    SetCaption(QStringLiteral("["));
    SetState(csLoading, false);
}

void TGSymbolLabel::Loaded()
{
    TGBaseLabel::Loaded();
    try {
        LayoutPass();
        Fit();
    } catch (const std::exception&) {
        // The first fit is cosmetic; the next bounds change fits again.
    }
}

void TGSymbolLabel::BuildMenu()
{
    TGBaseLabel::BuildMenu();
    QMenu* menu = PopupMenu();
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const QString caption = items[i]->text();
        if (caption == QLatin1String("Font") || caption == QLatin1String("Alignment"))
            menu->removeAction(items[i]);
    }
    AddMenuSeparator();
    AddMenuItem(QStringLiteral("Symbol Selector"), [this] { SymbolSelectorClick(); });
}

void TGSymbolLabel::CheckBounds()
{
    Fit();
}

void TGSymbolLabel::Fit()
{
    if (IsReadingOrLoading())
        return;
    // A small symbol keeps its box as it is, but moving or sizing it is still a change of the card.
    if (Font().Size() <= 9 || !Panel()) {
        TGGraphicControl::CheckBounds();
        return;
    }
    // The fit changes the bounds, which asks for a fit again: that nested call only keeps the base check.
    if (m_fitting) {
        TGBaseLabel::CheckBounds();
        return;
    }
    m_fitting = true;
    const auto done = qScopeGuard([this] { m_fitting = false; });
    TGBaseLabel::CheckBounds();
    TCanvas& measure = OwnCanvas();
    PrepareFont(measure, false);
    // The fitted box stays within the stored range, so that what is saved reads back unchanged.
    const QSize fitted = TextLayout::SymbolFit(LastLayout(), CaptionWidthWith(measure, {}), measure.TextHeight({}))
                             .boundedTo(QSize(DrawableRanges::kExtent, DrawableRanges::kExtent));
    if (fitted != QSize(Width(), Height()))
        SetBounds(Left(), Top(), fitted.width(), fitted.height());
    Panel()->PostRefit();
}

bool TGSymbolLabel::SymbolSelectorClick()
{
    TGetSymbol dialog;
    dialog.SetFromObjectFont(Font());
    const QString caption = Caption();
    const int code = caption.isEmpty() ? -1 : TextObjects::SymbolCode(caption.at(0));
    const int shown = code >= 32 ? code - 32 : 0;
    dialog.SetSelectedIndex(shown);
    if (TextObjectsUi::RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Ok with the symbol and font as they were leaves the object as it is: no refit, no change of the card.
    if (dialog.SelectedIndex() == shown && dialog.SelectedFont().SameAs(Font()))
        return true;
    Font().Assign(dialog.SelectedFont());
    SetLayoutNeeded();
    if (dialog.SelectedIndex() >= 0)
        SetCaption(QString(TextObjects::SymbolChar(dialog.SelectedIndex() + 32)));
    Fit();
    RequestRepaint();
    return true;
}
