// TRurevAraraProperties: the "Super Shape Properties" dialog editing a live sample of an effect shape.
#pragma once
#include "objects/effects/TexturePicker.h"
#include "platform/Color.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class TColorComboBox;
class TGBrushImageBrowser;
class TObjectPreview;
class TRurevArara;
class TSpinEdit;

class TRurevAraraProperties : public QDialog {
    Q_OBJECT
public:
    explicit TRurevAraraProperties(QWidget* parent = nullptr);
    ~TRurevAraraProperties() override;

    TRurevArara* Sample() const { return m_sample.get(); }
    // The texture file remembered for Load Texture.
    QString LastBitmapFile() const { return m_texture.fileName; }
    void SetLastBitmapFile(const QString& path) { m_texture.fileName = path; }

    // Loads the controls from the sample, keeps its texture and shows the matching panels.
    void FormActivate();
    // Shows the panels that match the sample's shape and surface.
    void UpdatePanels();

    // Control handlers.
    void ShapeComboChange(int index);
    void SurfaceTypeComboChange(int index);
    void BackGroundColorChange(TColor color);   // either of the two background drop-downs
    void LoadImageButtonClick();

    // Tests answer the texture picker instead of running it (returns the dialog result).
    static void SetPickerRunner(std::function<int(TGBrushImageBrowser&)> runner);

    QComboBox* ShapeCombo = nullptr;
    TSpinEdit* PointsOnStar = nullptr;
    TSpinEdit* PercentinVector = nullptr;
    TSpinEdit* RoundPercent = nullptr;
    QComboBox* SurfaceTypeCombo = nullptr;
    TColorComboBox* BackGroundColorCombo = nullptr;
    QComboBox* FillDirectionCombo = nullptr;
    TColorComboBox* BackGroundColorCombo2 = nullptr;
    TColorComboBox* GradientToColorCombo = nullptr;
    QPushButton* LoadImageButton = nullptr;
    TColorComboBox* ShadowColorCombo = nullptr;
    QComboBox* ShadowOrientationCombo = nullptr;
    TSpinEdit* ShadowDepthSpinner = nullptr;
    TColorComboBox* OutlineColorCombo = nullptr;
    QComboBox* OutlineStyleCombo = nullptr;
    TSpinEdit* OutLineWidthSpinner = nullptr;
    QGroupBox* StarPanel = nullptr;
    QGroupBox* RRPanel = nullptr;
    QGroupBox* PatternPanel = nullptr;
    QGroupBox* FillPanel = nullptr;
    QGroupBox* ImagePanel = nullptr;
    TObjectPreview* ScrollBox1 = nullptr;
    QScrollArea* m_sampleScroll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void Redraw();
    // Sizes the sample's view to the shape, so that the scroll box scrolls over a large one.
    void FitSampleView();

    std::unique_ptr<TRurevArara> m_sample;
    TTextureMemory m_texture;
    bool m_loading = false;
};
