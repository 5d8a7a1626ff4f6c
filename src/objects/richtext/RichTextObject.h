// TGPRichBaseLabel: a block of formatted text (an RTF document) drawn on the card by the shared renderer.
#pragma once
#include "objects/text/TextLabelBase.h"
#include "richtext/RichTextStorage.h"
#include <QSize>

class TRichTextRenderer;

class TGPRichBaseLabel : public TGGraphicControl {
    Q_OBJECT
public:
    explicit TGPRichBaseLabel(QObject* owner);

    // Published properties.
    const TRichTextStorage& RTFText() const { return m_rtf; }
    void SetRTFText(const TRichTextStorage& rtf);
    // The stored form ("RTFText.Data"): the RTF bytes, kept whatever their size (over the reader's limit the
    // object draws nothing).
    QByteArray RTFData() const { return m_rtf.SaveToBytes(); }
    void SetRTFData(const QByteArray& rtf);
    TColor BGColor() const { return m_bgColor; }
    void SetBGColor(TColor color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);

    // The renderer found by the load-completed step; none before it.
    TRichTextRenderer* MasterRenderer() const { return m_master; }
    // The renderer's page for a box: the box at zoom 1 in twips.
    static QSize PageTwips(int width, int height, float zoomFactor, int pixelsPerInch);
    // The renderer's zoom in percent for a zoom factor (truncated).
    static int RendererZoom(float zoomFactor);

    void Loaded() override;
    void BuildMenu() override;
    void RefreshMenu() override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;
    // Draws the object on a canvas whose origin is its top-left corner.
    void Draw(TCanvas& canvas);

    // Menu commands.
    void TransparentClick();
    void BackgroundColorClick();
    void BorderClick();
    // The editor dialog; true when it ended with Ok.
    bool Edit();

    QAction* TransparentItem() const { PopupMenu(); return m_transparentItem; }
    QAction* BorderItem() const { PopupMenu(); return m_borderItem; }
    QAction* EditItem() const { PopupMenu(); return m_editItem; }

private:
    TRichTextStorage m_rtf;
    TRichTextRenderer* m_master = nullptr;
    TColor m_bgColor = clWhite;
    bool m_transparent = true;
    QAction* m_transparentItem = nullptr;
    TBorderStyle m_borderStyle = bsSingle;
    QAction* m_borderItem = nullptr;
    QAction* m_editItem = nullptr;
};

namespace RichTextObjects {
// Registers the rich text object for reading, its stored properties and the rich text tool.
void RegisterRichTextObjects();
} // namespace RichTextObjects
