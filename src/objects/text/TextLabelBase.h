// TGBaseLabel: the single-line text object's drawing, layout, rotation, 3D effects and context-menu items.
#pragma once
#include "objects/text/TextLayout.h"
#include <QFont>
#include <optional>
#include "surface/CardObject.h"
#include "surface/DesignPanel.h"   // Panel() needs the complete panel type

class QAction;
class QMenu;

// Shared by the text-like objects and the picture.
enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle : quint8 { bsNone, bsSingle };
// The frame bsSingle draws: black, one pixel, on the box edge, nothing filled.
void DrawBorderFrame(TCanvas& canvas, int width, int height);

enum TShadowDirection : quint8 { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
enum THighlightDirection : quint8 { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };

// Text height of a canvas font as the label measures it: cell height plus internal and external leading.
int LabelTextHeight(const TFont& font);
// The string drawn for a caption in a font: symbol fonts show their own glyphs for codes 32..255.
QString DisplayText(const TFont& font, const QString& caption);

class TGBaseLabel : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGBaseLabel(QObject* owner);

    // Published properties.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    int DepthHighlight() const { return m_depthHighlight; }
    void SetDepthHighlight(int depth);
    int DepthShadow() const { return m_depthShadow; }
    void SetDepthShadow(int depth);
    THighlightDirection DirectionHighlight() const { return m_directionHighlight; }
    void SetDirectionHighlight(THighlightDirection direction);
    TShadowDirection DirectionShadow() const { return m_directionShadow; }
    void SetDirectionShadow(TShadowDirection direction);
    TColor colorHighlight() const { return m_colorHighlight; }
    void SetcolorHighlight(TColor color);
    TColor colorShadow() const { return m_colorShadow; }
    void SetcolorShadow(TColor color);
    int Angle() const { return m_angle; }
    void SetAngle(int angle);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor color);

    // Derived state of the last layout pass.
    QPoint ShadowOffset() const { return m_shadowOffset; }
    QPoint HighlightOffset() const { return m_highlightOffset; }
    const TextLayout::LabelLayout& LastLayout() const { return m_layout; }
    bool LayoutNeeded() const { return m_layoutNeeded; }
    void SetLayoutNeeded() { m_layoutNeeded = true; }
    // The layout pass (measures with the object's own canvas); runs only when a layout is needed.
    void LayoutPass();
    // Draws the label on a canvas whose origin is the label's top-left corner.
    void DrawLabel(TCanvas& canvas);

    // Card-object operations.
    void BuildMenu() override;
    void RefreshMenu() override;
    void Paint() override;
    void CheckBounds() override;
    void ApplyFont(const TFont& font) override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // Font dialog: the chosen font replaces Font.
    virtual void FontDialog();
    // Grows the box to the text after a text or font change (angle 0 only; never shrinks).
    void GrowToFit();

    // Context menu commands.
    void FontClick() { FontDialog(); }
    void Effects3DClick();
    void AlignLeftClick() { AlignClick(taLeftJustify); }
    void AlignCenterClick() { AlignClick(taCenter); }
    void AlignRightClick() { AlignClick(taRightJustify); }
    void TransparentClick();
    void BackgroundColorClick();
    void BorderClick();

    // Menu items kept for their check marks.
    QAction* BorderItem() const { PopupMenu(); return m_borderItem; }
    QAction* TransparentItem() const { PopupMenu(); return m_transparentItem; }
    QAction* AlignLeftItem() const { PopupMenu(); return m_alignLeftItem; }
    QAction* AlignCenterItem() const { PopupMenu(); return m_alignCenterItem; }
    QAction* AlignRightItem() const { PopupMenu(); return m_alignRightItem; }

protected:
    // The canvas font as the label draws and measures: Font, zoomed, rotated when asked.
    void PrepareFont(TCanvas& canvas, bool rotated) const;
    // Top-level menu item by caption, or nullptr.
    QAction* FindMenuItem(const QString& caption) const;
    void SyncTransparentItem();
    // Width of the caption followed by `suffix` in the canvas font. A long caption is measured once (piece by
    // piece) and kept with the font, so layouts, fits and paints do not measure it again.
    int CaptionWidthWith(const TCanvas& canvas, const QString& suffix) const;
    // Called after a user-visible caption change (not while reading or loading).
    virtual void CaptionChanged() {}
    void RequestRepaint() { Invalidate(); }

private:
    void AlignClick(TAlignment alignment);
    void UpdateShadowOffset();
    void UpdateHighlightOffset();
    void DrawCopy(TCanvas& canvas, TColor color, QPoint origin, const TextLayout::Box& clip);
    const QString& DisplayedCaption(const TFont& font) const;
    const TextLayout::MeasuredText& MeasuredCaption(const TCanvas& canvas) const;

    // The caption as drawn in the last font (symbol fonts map it) and its measurement in the last Qt font.
    struct TextCache {
        QString fontName;
        QString caption;
        QString display;
        QFont font;
        std::optional<TextLayout::MeasuredText> measured;
    };
    mutable TextCache m_textCache;

    TBorderStyle m_borderStyle = bsNone;
    QAction* m_borderItem = nullptr;
    QPoint m_shadowOffset;
    QPoint m_highlightOffset;
    int m_depthHighlight = 0;
    int m_depthShadow = 0;
    THighlightDirection m_directionHighlight = hdUpLeft;
    TShadowDirection m_directionShadow = sdDownRight;
    TColor m_colorHighlight = 16776960;
    TColor m_colorShadow = 8421504;
    int m_angle = 0;
    TAlignment m_alignment = taLeftJustify;
    TextLayout::LabelLayout m_layout;
    QMenu* m_alignmentMenu = nullptr;
    QAction* m_alignLeftItem = nullptr;
    QAction* m_alignRightItem = nullptr;
    QAction* m_alignCenterItem = nullptr;
    QAction* m_effectsItem = nullptr;
    QAction* m_backColorItem = nullptr;
    QAction* m_transparentItem = nullptr;
    bool m_layoutNeeded = true;
    bool m_transparent = true;
    TColor m_backColor = 0xFFFFFF;
    QString m_caption;
};
