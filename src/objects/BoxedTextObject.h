// A text object drawn in a box of its own: a background colour unless transparent, an optional single
// border, and the context menu items that edit them (circle text and effect lettering).
#pragma once
#include "objects/text/TextLabelBase.h"   // TBorderStyle
#include "surface/CardObject.h"

class QAction;
class TBaseReport;

class TBoxedTextObject : public TGGraphicControl {
    Q_OBJECT
public:
    using TGGraphicControl::TGGraphicControl;

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool ControlTransparent() const { return m_controlTransparent; }
    void SetControlTransparent(bool transparent);
    TColor BGColor() const { return m_bgColor; }
    void SetBGColor(TColor color);

    // "Font", "Transparent", "Background Color", "Border" and "Properties" after the common items.
    void BuildMenu() override;
    void RefreshMenu() override;

    // Context menu commands.
    virtual void FontClick() = 0;
    void TransparentClick();
    void BackgroundColorClick();
    void BorderClick();

    QAction* TransparentItem() const { PopupMenu(); return m_transparentItem; }
    QAction* BorderItem() const { PopupMenu(); return m_borderItem; }

protected:
    // The "Properties" command of the object's own dialog.
    virtual void OpenProperties() = 0;
    // Copies the box of another object without side effects (assign).
    void CopyBox(const TBoxedTextObject& other);
    // Draws the box on a canvas whose origin is the object's corner, when there is one to draw.
    void DrawBox(TCanvas& canvas) const;
    // Prints the box at the card corner (x, y) in inches, when there is one to print.
    void PrintBox(TBaseReport& report, double x, double y) const;

private:
    TBorderStyle m_borderStyle = bsNone;
    bool m_controlTransparent = true;
    TColor m_bgColor = clWhite;
    QAction* m_borderItem = nullptr;
    QAction* m_transparentItem = nullptr;
};
