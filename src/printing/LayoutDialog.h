// TEditCardLayout: the "Business Card Layout" dialog editing a card layout record in inches or millimetres.
#pragma once
#include "printing/CardLayout.h"
#include <QDialog>
#include <array>

class LengthEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TEditCardLayout : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 3101;

    explicit TEditCardLayout(QWidget* parent = nullptr);

    // Runs the dialog on `layout`; on Ok copies back the predefined layout, paper, geometry, the unit
    // and the orientation and returns true. Cancel leaves `layout` untouched.
    static bool Execute(TCardLayout& layout, QWidget* parent = nullptr);

    // The dialog's record. SetLayout shows millimetres when the record's `UseMM` is set; the edits are
    // filled on the first activation.
    void SetLayout(const TCardLayout& layout);
    const TCardLayout& Layout() const { return m_record; }
    bool Rotated() const;
    // What Ok hands back: the record with the unit shown and the orientation chosen.
    TCardLayout Result() const;

    // Handlers and routines of the dialog.
    void FormActivate();
    void FillEditsFromValues();
    void PredefinedLayoutsChange();
    void InchesbuttonClick();
    void MMButtonClick();
    void eCardwidthExit();
    void eCardHeightExit();
    void OkButtonClick();
    void CancelbuttonClick();
    void HelpButtonClick();
    bool ValidCard();

    // Millimetres typed into an edit as inches rounded to three decimals (7 significant digits at most).
    static float MillimetresToInches(double millimetres);

    // Controls, named as in the form.
    LengthEdit* eCardwidth;
    LengthEdit* eCardHeight;
    LengthEdit* eHorizPitch;
    LengthEdit* eVertPitch;
    QSpinBox* enbracross;
    QSpinBox* enbrdown;
    LengthEdit* eleftmarg;
    LengthEdit* etopmarg;
    QComboBox* epapersize;
    QPushButton* OKButton;
    QPushButton* Cancelbutton;
    QPushButton* Helpbutton;
    QRadioButton* Inchesbutton;
    QRadioButton* MMButton;
    QComboBox* PredefinedLayouts;
    QRadioButton* eLandscape;
    QRadioButton* ePortrait;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct LengthBinding {
        LengthEdit* edit;
        float TCardLayout::*field;
    };
    void CreateControls();
    QWidget* CreateGeometryBox();
    QWidget* CreateUnitsBox();
    QWidget* CreateOrientationBox();
    QWidget* CreateButtonBar();
    void SetTabOrder();
    void ConnectHandlers();
    void RunExitHandler(QWidget* edit);
    void SetLengthDecimals(int decimals);
    std::array<LengthBinding, 6> LengthFields() const;

    TCardLayout m_record;
    bool m_initialising = true;
};
