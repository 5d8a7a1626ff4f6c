// TObjectPreview: a widget that shows one card object painted on white (the dialogs' samples and examples).
#include "objects/ObjectPreview.h"
#include "surface/CardObject.h"
#include <QPainter>

TObjectPreview::TObjectPreview(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

QImage TObjectPreview::Render() const
{
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (m_object) {
        TCanvas canvas(&image);
        TGGraphicControl::PaintToCanvas(*m_object, canvas, m_offset.x(), m_offset.y());
    }
    return image;
}

void TObjectPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}
