// TColorButton: a push button showing a colour swatch; a click opens the colour dialog.
#include "widgets/ColorButton.h"
#include "platform/Dialogs.h"
#include <QPainter>
#include <QPixmap>

// Starts black; SetSelected emits nothing, so constructing the button announces no colour.
TColorButton::TColorButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    SetSelected(clBlack);
    connect(this, &QPushButton::clicked, this, &TColorButton::ChooseClick);
}

void TColorButton::SetSelected(TColor color)
{
    m_color = color;
    QPixmap swatch(14, 14);
    swatch.fill(ColorToQColor(color));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen spans width plus one, so 0 to 13 outlines the whole 14-pixel
    // square.
    painter.drawRect(0, 0, 13, 13);
    setIcon(QIcon(swatch));
}

void TColorButton::ChooseClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(this, m_color);
    // A cancelled dialog leaves the colour as it was and emits nothing.
    if (!chosen)
        return;
    SetSelected(*chosen);
    emit ColorChanged(*chosen);
}
