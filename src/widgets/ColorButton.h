// TColorButton: a push button showing a colour swatch; a click opens the colour dialog.
#pragma once
#include "platform/Color.h"
#include <QPushButton>

class TColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColorButton(const QString& caption, QWidget* parent = nullptr);

    TColor Selected() const { return m_color; }
    // Shows the colour without announcing it.
    void SetSelected(TColor color);
    // Opens the colour dialog; a chosen colour is shown and announced.
    void ChooseClick();

signals:
    void ColorChanged(TColor color);

private:
    TColor m_color = clBlack;
};
