// TGSymbolLabel: one character of a symbol font shown as a picture, its box fitted to the glyph.
#pragma once
#include "objects/text/TextLabelBase.h"

class TGSymbolLabel : public TGBaseLabel {
    Q_OBJECT
public:
    explicit TGSymbolLabel(QObject* owner);

    void Loaded() override;
    void BuildMenu() override;
    void CheckBounds() override;
    void ApplyFont(const TFont& font) override { Q_UNUSED(font); }   // the panel's "Font" leaves symbols alone

    // A new character keeps the box fitted to its glyph.
    void CaptionChanged() override { Fit(); }
    // Fits the box to 1.1 × the glyph (above 9 points, on a design panel, not while loading).
    void Fit();
    // Opens the symbol selector; true when it ended with OK.
    bool SymbolSelectorClick();

private:
    bool m_fitting = false;
};
