// TJobSides: both sides of the window's card at zoom 1 for a print, merge or export job.
#pragma once
#include "document/CardDocument.h"
#include "window/PanelAtZoomOne.h"
#include <QString>
#include <memory>

class TMainScreen;
class TGBusinessCardPanel32;

// The panel on screen serves the side it shows (at zoom 1, its picture kept on screen meanwhile); the
// other side is read from what the window holds onto an offscreen panel of its own. A card without a back
// has no back panel. Throws std::runtime_error when the side held aside cannot be read.
class TJobSides {
public:
    explicit TJobSides(TMainScreen& window);
    // The sides for a command; nothing, after an error box captioned with the command's name, when the side
    // held aside cannot be read.
    static std::unique_ptr<TJobSides> ForCommand(TMainScreen& window, const QString& caption);

    TGBusinessCardPanel32& Front() const { return *m_front; }
    TGBusinessCardPanel32* Back() const { return m_back; }
    const QString& FrontBackground() const { return m_frontBackground; }
    const QString& BackBackground() const { return m_backBackground; }

private:
    TPanelAtZoomOne m_zoom;
    CardDocument::SidePanel m_other;
    TGBusinessCardPanel32* m_front = nullptr;
    TGBusinessCardPanel32* m_back = nullptr;
    QString m_frontBackground;
    QString m_backBackground;
};
