// TSpinEdit: a numeric edit with spin buttons, a range and a step.
#include "widgets/SpinEdit.h"

TSpinEdit::TSpinEdit(int minValue, int maxValue, int step, QWidget* parent) : QSpinBox(parent)
{
    setRange(minValue, maxValue);
    setSingleStep(step);
    connect(this, &QSpinBox::valueChanged, this, [this](int v) { emit ValueChanged(v); });
}

void TSpinEdit::SetValue(int value)
{
    const QSignalBlocker block(this);
    setValue(value);
}
