// TGSuperText: one line of lettering whose glyph outlines are filled with a colour, texture or gradient, with shadow and outline.
#pragma once
#include "graphics/Bitmap.h"
#include "objects/effects/EffectSurface.h"
#include "objects/BoxedTextObject.h"
#include "objects/text/TextLabelBase.h"
#include <QPainterPath>

class QAction;

// The effect text's own enumerations (its surface kinds share names with the effect shape's but not values).
namespace SuperText {
enum TSurfaceType : quint8 { stNormal, stBrushTransparent, stBrushImage, stGradientFill };
enum TShadowOrientation : quint8 { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };

// The shadow offset of an orientation and a depth.
QPoint ShadowOffset(TShadowOrientation orientation, int depth);

// The layout of the lettering inside the object (object pixels).
struct Layout {
    QPoint textOrigin;
    QRect textRect;     // (ox + 5, oy) to (Width, oy + th)
    QRect shadowRect;   // the text rectangle moved by the offset
    QPoint textPos() const { return textRect.topLeft(); }
    QPoint shadowPos() const { return shadowRect.topLeft(); }
};
} // namespace SuperText

class TGSuperText : public TBoxedTextObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGSuperText(QObject* owner);

    static constexpr int kInitialWidth = 142;
    static constexpr int kInitialHeight = 33;

    int ShadowDepth() const { return m_shadowDepth; }
    void SetShadowDepth(int depth);
    SuperText::TShadowOrientation ShadowOrientation() const { return m_shadowOrientation; }
    void SetShadowOrientation(SuperText::TShadowOrientation orientation);
    TColor Shadowcolor() const { return m_shadowColor; }
    void SetShadowcolor(TColor color);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TFillDirection FillDirection() const { return m_fillDirection; }
    void SetFillDirection(TFillDirection direction);
    TColor GradientToColor() const { return m_gradientToColor; }
    void SetGradientToColor(TColor color);
    TColor GradientFromColor() const { return m_gradientFromColor; }
    void SetGradientFromColor(TColor color);
    const TBitmap& Image() const { return m_texture.Bitmap(); }
    void SetImage(const TBitmap& bitmap);
    void SetImage(const QImage& image) { SetImage(TBitmap(image)); }
    TColor OutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(TColor color);
    TPenStyle OutlineStyle() const { return m_outlineStyle; }
    void SetOutlineStyle(TPenStyle style);
    int OutlineWidth() const { return m_outlineWidth; }
    void SetOutlineWidth(int width);
    SuperText::TSurfaceType SurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(SuperText::TSurfaceType type);
    QString LastBitmapFileNameandPath() const { return m_lastBitmapFile; }
    void SetLastBitmapFileNameandPath(const QString& path) { m_lastBitmapFile = path; }

    QPoint ShadowOffsetNow() const { return m_shadowOffset; }
    // Runs the layout when it is needed (may change the object's size) and returns it.
    const SuperText::Layout& CurrentLayout();
    void LayoutNeeded() { m_layoutNeeded = true; }
    // Resizes the object to its text; true when the text fits.
    bool FitToText();
    // The caption as drawn: in a symbol font each code shows that font's glyph (Windows-1252 codes).
    QString DisplayCaption() const;
    // The caption as drawn, shortened from its end until it fits the object's width less e (never wrapped).
    QString ShortenedCaption(TCanvas& canvas, int e) const;

    void Assign(const TGSuperText& source);

    void CheckBounds() override;
    void ApplyFont(const TFont& font) override;
    void Loaded() override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    void FontClick() override;
    void PropertiesClick();
    const QImage& GradientBitmap() const { return m_gradient; }
    const QImage& PrintPicture() const { return m_printCache.image; }   // composed for the print job

protected:
    void FontChanged() override;
    void ReleasePrintCaches() override { m_printCache = {}; }
    void OpenProperties() override { PropertiesClick(); }

private:
    void CopyEffects(const TGSuperText& s);
    void RunLayout();
    void RebuildGradient();
    void RebuildGradientIfUsed();
    void UpdateShadowOffset();
    void PrepareFont(TCanvas& canvas) const;
    QPainterPath TextPath(const TCanvas& canvas, QPoint position, const QString& text) const;
    QBrush SurfaceBrush() const;
    void DrawText(TCanvas& canvas);
    void PrintLetters(const EffectSurface::PrintContext& ctx, const QString& text);
    // Prints text in the report's font with its left edge and baseline at the layout position.
    void PrintCaption(TBaseReport& report, double x, double y, QPoint position, const QString& text);
    // The caption's left edge and baseline in page inches for the card corner (x, y).
    QPointF CaptionOrigin(double x, double y, QPoint position) const;

    int m_shadowDepth = 0;
    SuperText::TShadowOrientation m_shadowOrientation = SuperText::sdDownRight;
    TColor m_shadowColor = clGray;
    QString m_caption = QStringLiteral("Text");
    TFillDirection m_fillDirection = gdRight;
    TColor m_gradientToColor = clYellow;
    TColor m_gradientFromColor = clBlue;
    EffectSurface::Texture m_texture;
    TColor m_outlineColor = clBlack;
    TPenStyle m_outlineStyle = psSolid;
    int m_outlineWidth = 1;
    SuperText::TSurfaceType m_surfaceType = SuperText::stGradientFill;
    QString m_lastBitmapFile;

    QPoint m_shadowOffset;
    SuperText::Layout m_layout;
    bool m_layoutNeeded = true;
    bool m_inLayout = false;
    bool m_inPaint = false;
    QImage m_gradient;
    EffectSurface::PrintCache m_printCache;
};
