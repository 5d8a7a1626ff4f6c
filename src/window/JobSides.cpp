// TJobSides: the side shown on the window's panel at zoom 1, the other side on an offscreen panel.
#include "window/JobSides.h"
#include "window/MainWindow.h"
#include "platform/Dialogs.h"
#include "surface/CardPanel.h"
#include <exception>

TJobSides::TJobSides(TMainScreen& window) : m_zoom(*window.BusinessCardPanel)
{
    TGBusinessCardPanel32& shown = *window.BusinessCardPanel;
    const bool back = window.ShowingBack();
    const TCardSide other = back ? window.FrontSide() : window.BackSide();
    const bool otherInUse = back || window.HasBack();
    if (otherInUse) {
        m_other = CardDocument::MakeSidePanel(other, window.Layout, shown.VerticalCard());
        // Merge fields on either side are found by the personal values, as on the panel shown.
        m_other.panel->SetPersonalInformation(shown.PersonalInformation());
    }
    if (back) {
        m_front = m_other.panel.get();
        m_back = &shown;
        m_frontBackground = other.backgroundFile;
        m_backBackground = window.BackgroundFileName;
    } else {
        m_front = &shown;
        m_back = m_other.panel.get();
        m_frontBackground = window.BackgroundFileName;
        m_backBackground = other.backgroundFile;
    }
    // The back shown but empty prints as a card without a back.
    if (back && !window.HasBack())
        m_back = nullptr;
}

std::unique_ptr<TJobSides> TJobSides::ForCommand(TMainScreen& window, const QString& caption)
{
    try {
        return std::make_unique<TJobSides>(window);
    } catch (const std::exception& e) {
        Dialogs::Error(QString::fromStdString(e.what()), caption, &window);
        return nullptr;
    }
}
