// TSuperTextProperties: the "SuperText Properties" dialog editing a live sample of an effect text.
#pragma once
#include "objects/effects/TexturePicker.h"
#include "platform/Color.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TColorButton;
class TGSuperText;
class TObjectPreview;
class TSpinEdit;
class TSuperTextBrushImageBrowser;
class TSuperTextGetSymbol;

// All editing happens on the owned sample. Callers read and write it through Sample() around
// running the dialog.
class TSuperTextProperties : public QDialog {
    Q_OBJECT
public:
    explicit TSuperTextProperties(QWidget* parent = nullptr);
    ~TSuperTextProperties() override;

    // The pointer stays owned by the dialog and is valid only while the dialog lives.
    TGSuperText* Sample() const { return m_sample.get(); }
    // This is the file name kept in the texture memory that the texture chooser receives.
    QString LastBitmapFile() const { return m_texture.fileName; }
    void SetLastBitmapFile(const QString& path) { m_texture.fileName = path; }

    // Loads the controls from the sample, sets the panels and keeps the sample's texture.
    void FormActivate();
    void UpdatePanels();

    // Handlers.
    void CaptionTextChange(const QString& text);
    void FitTimerFire();                 // the 200-millisecond refit
    // True from a caption edit until the delayed refit has run.
    bool FitPending() const { return m_fitPending; }
    void SurfaceTypeComboChange(int index);
    void FontSizeDownClick();
    void FontSizeUpClick();
    void FontbuttonClick();
    void LoadImageButtonClick();
    void SelectSymbolbuttonClick();
    void accept() override;              // refuses an empty text

    // Tests answer the pickers instead of running them (each returns the dialog result).
    static void SetPickerRunners(std::function<int(TSuperTextBrushImageBrowser&)> texture,
                                 std::function<int(TSuperTextGetSymbol&)> symbol);

    // Created in BuildControls and owned by the dialog through their Qt parents. They are public
    // so handlers can be driven directly.
    QLineEdit* CaptionText = nullptr;
    QListWidget* SurfaceTypeCombo = nullptr;
    QComboBox* FillDirectionCombo = nullptr;
    TColorButton* GradientFromcolorButton = nullptr;
    TColorButton* GradientToColorButton = nullptr;
    TColorButton* FontColorButton = nullptr;
    QPushButton* LoadImageButton = nullptr;
    TColorButton* ShadowColorButton = nullptr;
    QComboBox* ShadowOrientationCombo = nullptr;
    TSpinEdit* ShadowDepthSpinner = nullptr;
    TColorButton* OutlineColorButton = nullptr;
    QComboBox* OutlineStyleCombo = nullptr;
    TSpinEdit* OutLineWidthSpinner = nullptr;
    QPushButton* Fontbutton = nullptr;
    QPushButton* FontSizeUp = nullptr;
    QPushButton* FontSizeDown = nullptr;
    QPushButton* SelectSymbolbutton = nullptr;
    QWidget* FillPanel = nullptr;
    QWidget* ImagePanel = nullptr;
    QWidget* FontcolorPanel = nullptr;
    TObjectPreview* SamplePanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void Fit();
    void ShowCaptionFace();

    std::unique_ptr<TGSuperText> m_sample;
    // Holds the texture reused when the surface becomes Texture, along with its file name.
    TTextureMemory m_texture;
    QTimer* m_fitTimer = nullptr;
    // Set by a caption edit and cleared once the timer's refit has run.
    bool m_fitPending = false;
    // True only while FormActivate fills the controls. Handlers check it so loading does not echo
    // back into the sample.
    bool m_loading = false;
};
