// TRurevArara: the multi-purpose effect shape with solid, texture or gradient surface, outline and drop shadow.
#pragma once
#include "graphics/Bitmap.h"
#include "objects/effects/EffectShapeGeometry.h"
#include "objects/effects/EffectSurface.h"
#include "surface/CardObject.h"

// Ordinal order as stored (this object's own surface kinds).
enum TSurfaceType : quint8 { stBrushTransparent, stBrushPattern, stBrushImage, stGradientFill };

class TRurevArara : public TGGraphicControl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TRurevArara(QObject* owner);

    static constexpr int kInitialSize = 25;

    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor color);
    TFillDirection FillDirection() const { return m_fillDirection; }
    void SetFillDirection(TFillDirection direction);
    TColor ForeColor() const { return m_foreColor; }
    void SetForeColor(TColor color);
    TColor GradientToColor() const { return m_gradientToColor; }
    void SetGradientToColor(TColor color);
    // The texture; setting copies the picture, a null image empties it.
    const TBitmap& Image() const { return m_texture.Bitmap(); }
    void SetImage(const TBitmap& bitmap);
    void SetImage(const QImage& image) { SetImage(TBitmap(image)); }
    int InVectorPercent() const { return m_inVectorPercent; }
    void SetInVectorPercent(int percent);      // 0 .. 100
    TColor OutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(TColor color);
    TPenStyle OutlineStyle() const { return m_outlineStyle; }
    void SetOutlineStyle(TPenStyle style);
    int OutlineWidth() const { return m_outlineWidth; }
    void SetOutlineWidth(int width);
    TBrushStyle Pattern() const { return m_pattern; }
    void SetPattern(TBrushStyle pattern);
    int RoundPerc() const { return m_roundPerc; }
    void SetRoundPerc(int percent);
    TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(TColor color);
    int ShadowDepth() const { return m_shadowDepth; }
    void SetShadowDepth(int depth);            // taken while the current depth fits half the object
    TShadowOrient ShadowOrient() const { return m_shadowOrient; }
    void SetShadowOrient(int orient);          // 0 .. 4
    TGPShapeType Shape() const { return m_shape; }
    void SetShape(TGPShapeType shape);
    int StartingAngle() const { return m_startingAngle; }
    void SetStartingAngle(int degrees);        // 0 .. 359
    TSurfaceType SurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(TSurfaceType type);
    int Vectors() const { return m_vectors; }
    void SetVectors(int vectors);              // 3 .. 60
    QString LastBitmapFileNameandPath() const { return m_lastBitmapFile; }
    void SetLastBitmapFileNameandPath(const QString& path);

    // Copies every property but the texture path through the setters, then the size.
    void Assign(const TRurevArara& source);
    // The same without the size (the dialog's Ok).
    void AssignProperties(const TRurevArara& source);

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    void BuildMenu() override;
    void Paint() override;
    void PrintTo(TBaseReport& report, double x, double y) override;

    // Opens the "Super Shape Properties" dialog on a copy; Ok copies it back and notifies the change.
    void PropertiesClick();

    // The cached pictures (tests and the benchmark look at them).
    const QImage& GradientBitmap() const { return m_gradient; }
    const QImage& SolidBitmap() const { return m_solid; }
    int GradientBuilds() const { return m_gradientBuilds; }
    const QImage& PrintPicture() const { return m_printCache.image; }   // composed for the print job

    // The working rectangles at the current zoom.
    EffectShapeGeometry::WorkingRects WorkingRects() const;
    EffectShapeGeometry::StarParams Star() const { return {m_vectors, m_inVectorPercent, m_startingAngle}; }

protected:
    void ReleasePrintCaches() override { m_printCache = {}; }

private:
    void RebuildGradient();
    void RebuildSolid();
    void RebuildGradientIfUsed();
    void RebuildSolidIfUsed();
    const QImage* FillBitmap() const;
    // The values painting uses: the stored ones, bounded so that any file paints in finite time.
    int PaintBound() const;
    int PaintedShadowDepth() const;
    int PaintedOutlineWidth() const;
    int CornerSize() const;
    void DrawFigure(TCanvas& canvas, const EffectShapeGeometry::Box& r);
    void ClipFigure(TCanvas& canvas, const EffectShapeGeometry::Box& r);
    EffectShapeGeometry::Placement PrintedPlacement(const EffectSurface::PrintContext& ctx, int inset) const;
    void PrintFigure(const EffectSurface::PrintContext& ctx, const EffectShapeGeometry::Box& r);
    void PrintFill(const EffectSurface::PrintContext& ctx);

    TColor m_backColor = clRed;
    TFillDirection m_fillDirection = gdUp;
    TColor m_foreColor = clBlack;
    TColor m_gradientToColor = clBlue;
    EffectSurface::Texture m_texture;
    int m_inVectorPercent = 50;
    TColor m_outlineColor = clBlack;
    TPenStyle m_outlineStyle = psSolid;
    int m_outlineWidth = 1;
    TBrushStyle m_pattern = bsClear;
    int m_roundPerc = 25;
    TColor m_shadowColor = clBlack;
    int m_shadowDepth = 5;
    TShadowOrient m_shadowOrient = soNone;
    TGPShapeType m_shape = gstStar;
    int m_startingAngle = 90;
    TSurfaceType m_surfaceType = stGradientFill;
    int m_vectors = 10;
    QString m_lastBitmapFile;

    QImage m_gradient;
    QImage m_solid;
    int m_gradientBuilds = 0;
    EffectSurface::PrintCache m_printCache;
};
