// TPrintShopOptions: the options of "Export for Print Shop...": the bleed in millimetres and crop marks.
#pragma once
#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

class TPrintShopOptions : public QDialog {
    Q_OBJECT
public:
    explicit TPrintShopOptions(QWidget* parent = nullptr);

    // Millimetres on every side of the card, 0 to 10.
    double BleedMm() const;
    void SetBleedMm(double mm);
    bool CropMarks() const;
    void SetCropMarks(bool marks);

private:
    QDoubleSpinBox* m_bleed = nullptr;
    QCheckBox* m_cropMarks = nullptr;
};
