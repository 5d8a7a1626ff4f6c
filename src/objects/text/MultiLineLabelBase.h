// TGMultiLineBaseLabel: a block of text lines in one font, aligned per line, optionally word-wrapped to the box.
#pragma once
#include "objects/text/TextLabelBase.h"
#include <QStringList>

class TGMultiLineBaseLabel : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGMultiLineBaseLabel(QObject* owner);

    // Published properties.
    const QStringList& Items() const { return m_items; }
    void SetItems(const QStringList& items);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);

    // Display lines while word wrap is on (derived, never stored).
    const QStringList& WrappedLines() const { return m_wrapped; }
    // Breaks Items into display lines at the box width (word wrap on only).
    void Rewrap();
    // The lines drawn: wrapped lines or Items, with the "<blank>" placeholder rules.
    QStringList DrawnLines() const;
    // Height of one line band and the widest line in the zoomed font.
    int LineHeight() const;
    // Sets the height to the lines and widens the box to the widest line (once, after the tool's editor).
    void FitToText();
    // Draws the lines on a canvas whose origin is the object's top-left corner.
    void DrawLines(TCanvas& canvas);

    void BuildMenu() override;
    void RefreshMenu() override;
    void Paint() override;
    void CheckBounds() override;
    void ApplyFont(const TFont& font) override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    void FontClick();
    void AlignClick(TAlignment alignment);

    QAction* AlignLeftItem() const { PopupMenu(); return m_leftItem; }
    QAction* AlignRightItem() const { PopupMenu(); return m_rightItem; }
    QAction* AlignCenterItem() const { PopupMenu(); return m_centerItem; }

protected:
    // The measuring or drawing font: Font with its size scaled by the zoom factor.
    void PrepareFont(TCanvas& canvas) const;

private:
    QAction* m_leftItem = nullptr;
    QAction* m_rightItem = nullptr;
    QAction* m_centerItem = nullptr;
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSize = false;
    bool m_wordWrap = false;
    QStringList m_items;
    QStringList m_wrapped;
};
