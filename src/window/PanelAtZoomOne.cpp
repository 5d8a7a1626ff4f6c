// The card panel at zoom 1 for a print, merge or export job, with the card shown as it was meanwhile.
#include "window/PanelAtZoomOne.h"
#include "surface/DesignPanel.h"
#include <QLabel>

TPanelAtZoomOne::TPanelAtZoomOne(TGBasePanel& panel) : m_panel(panel), m_zoom(panel.ZoomFactor())
{
    if (m_zoom == 1.0f)
        return;
    if (QWidget* host = panel.parentWidget(); host && panel.isVisible()) {
        m_cover = new QLabel(host);
        m_cover->setPixmap(panel.grab());
        m_cover->setGeometry(panel.geometry());
        m_cover->show();
        m_cover->raise();
    }
    m_panel.SetZoom(1.0f);
}

TPanelAtZoomOne::~TPanelAtZoomOne()
{
    m_panel.SetZoom(m_zoom);
    delete m_cover;
}
