// TSpinEdit: a numeric edit with spin buttons, a range and a step.
#pragma once
#include <QSpinBox>

class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(int minValue, int maxValue, int step = 1, QWidget* parent = nullptr);

    int Value() const { return value(); }
    // Shows the value (clamped to the range) without announcing it.
    void SetValue(int value);

signals:
    // The user changed the value.
    void ValueChanged(int value);
};
