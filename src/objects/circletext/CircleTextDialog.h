// TCircleTextProperties: the "CircleText Properties" dialog editing a live sample of a circle text.
#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class TGPCircleText;

class TCircleTextProperties : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 40017;

    explicit TCircleTextProperties(QWidget* parent = nullptr);
    ~TCircleTextProperties() override;

    // Sets the controls from the sample (track bars, labels, check boxes, text).
    void FormActivate();
    // Handlers: each changes the sample at once.
    void CaptionTextChange(const QString& text);
    void DegreesBarChange(int position);
    void StartingAngleBarChange(int position);
    void cbDrawLettersAngledClick();
    void cbMirroredClick();
    void FontColorButtonClick();
    void FontbuttonClick();
    void FontSizeUpClick();
    void FontSizeDownClick();
    void ZoomMinusButtonClick();
    void ZoomPlusButtonClick();
    // Ok: an empty text asks for one and keeps the dialog open.
    void OKButtonClick();

    TGPCircleText* Sample = nullptr;
    QLineEdit* CaptionText = nullptr;
    QSlider* DegreesBar = nullptr;
    QLabel* DegreesLabel = nullptr;
    QSlider* StartingAngleBar = nullptr;
    QLabel* StartingAngleLabel = nullptr;
    QCheckBox* cbDrawLettersAngled = nullptr;
    QCheckBox* cbMirrored = nullptr;
    QPushButton* FontColorButton = nullptr;
    QPushButton* Fontbutton = nullptr;
    QPushButton* FontSizeUp = nullptr;
    QPushButton* FontSizeDown = nullptr;
    QPushButton* ZoomMinusButton = nullptr;
    QPushButton* ZoomPlusButton = nullptr;
    QLabel* ZoomLabel = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void BuildControls();
    void SampleChanged();

    std::unique_ptr<QObject> m_sampleOwner;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_sampleView = nullptr;
    bool m_filling = false;
};
