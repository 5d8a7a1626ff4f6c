// The card panel at zoom 1 for a print, merge or export job, with the card shown as it was meanwhile.
#pragma once
#include <QPointer>

class QLabel;
class TGBasePanel;

// Sets the panel to zoom 1 (objects print and export at their stored size) and restores the zoom it found
// when it goes. While it lasts, a still picture of the card as the user saw it covers the panel, so that
// the window behind the job's dialogs shows the card at its size, not the panel at zoom 1.
class TPanelAtZoomOne {
public:
    explicit TPanelAtZoomOne(TGBasePanel& panel);
    ~TPanelAtZoomOne();
    TPanelAtZoomOne(const TPanelAtZoomOne&) = delete;
    TPanelAtZoomOne& operator=(const TPanelAtZoomOne&) = delete;

private:
    TGBasePanel& m_panel;
    float m_zoom;
    QPointer<QLabel> m_cover;
};
