// TGFont3DEffects: the "Text 3D Effects" dialog with a live sample of shadow, highlight and font colour.
#pragma once
#include "platform/Color.h"
#include <QDialog>
#include <memory>

class QComboBox;
class QFrame;
class QPushButton;
class TGBaseLabel;
class TGPLabel;

class TGFont3DEffects : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40008;

    explicit TGFont3DEffects(TGBaseLabel& target, QWidget* parent = nullptr);
    ~TGFont3DEffects() override;

    // Loads the target's font and effects into the sample and the controls.
    void FormActivate();
    // Handlers: each applies the change to the sample at once.
    void ShadowDirectionChange(int index);
    void ShadowDepthChange(int index);
    void HighlightDirectionChange(int index);
    void HighlightDepthChange(int index);
    void ShadowColorChange(TColor color);
    void HighlightColorChange(TColor color);
    void FontColorChange(TColor color);
    // Copies the sample's font and six effect values to the target and ends with OK.
    void OKButtonClick();

    QComboBox* ShadowDirection = nullptr;
    QComboBox* ShadowColorCombo = nullptr;
    QComboBox* ShadowDepth = nullptr;
    QComboBox* HighlightDirection = nullptr;
    QComboBox* HighLightColorCombo = nullptr;
    QComboBox* HighLightDepth = nullptr;
    QComboBox* FontColorCombo = nullptr;
    QFrame* Panel4 = nullptr;
    TGPLabel* Sample = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* Cancelbutton = nullptr;

private:
    void BuildControls();
    void RepaintSample();

    TGBaseLabel& m_target;
    std::unique_ptr<QObject> m_sampleOwner;
    QWidget* m_sampleView = nullptr;
    bool m_filling = false;
};
