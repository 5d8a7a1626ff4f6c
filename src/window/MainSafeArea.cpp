// TMainScreen: View > "Show Safe Area": the guide over the card panel and the status bar's warning.
#include "window/MainWindow.h"
#include "window/SafeAreaGuide.h"
#include "surface/CardPanel.h"
#include <QAction>

void TMainScreen::ShowSafeAreaClick(bool show)
{
    auto* guide = BusinessCardPanel->findChild<TSafeAreaGuide*>(QString(), Qt::FindDirectChildrenOnly);
    if (!show) {
        delete guide;
        return;
    }
    if (!guide) {
        guide = new TSafeAreaGuide(BusinessCardPanel);
        connect(guide, &TSafeAreaGuide::Warn, this, [this](const QString& warning) {
            if (!warning.isEmpty())
                ShowStatusMessage(warning);
        });
    }
    guide->show();
    guide->raise();
    guide->Check();
}
