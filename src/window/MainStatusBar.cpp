// TMainScreen: the status bar (tool hint, pointer position, selection size, printer state, brief messages),
// the title with its unsaved-changes mark and the printer state read again before each print command.
#include "window/MainWindow.h"
#include "platform/Printers.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include "surface/SelectionFrame.h"
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kMessageMs = 5000;
constexpr double kMmPerInch = 25.4;
const QString kTitle = QStringLiteral("Kestrion");

QLabel* StatusLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setContentsMargins(6, 0, 6, 0);
    return label;
}

} // namespace

void TMainScreen::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    m_statusHint = StatusLabel(bar, "StatusHint");
    m_statusPosition = StatusLabel(bar, "StatusPosition");
    m_statusSelection = StatusLabel(bar, "StatusSelection");
    m_statusPrinter = StatusLabel(bar, "StatusPrinter");
    bar->addWidget(m_statusHint, 1);
    bar->addPermanentWidget(m_statusPosition);
    bar->addPermanentWidget(m_statusSelection);
    bar->addPermanentWidget(m_statusPrinter);
    m_statusPosition->setMinimumWidth(m_statusPosition->fontMetrics().horizontalAdvance(QStringLiteral("888.8, 888.8 mm")));
}

void TMainScreen::ShowStatusMessage(const QString& text) { statusBar()->showMessage(text, kMessageMs); }

QString TMainScreen::FormatLength(double panelPixels) const
{
    const double zoom = BusinessCardPanel->ZoomFactor() > 0 ? BusinessCardPanel->ZoomFactor() : 1.0;
    const double inches = panelPixels / (Screen::PixelsPerInch() * zoom);
    if (Layout.UseMM)
        return QString::number(inches * kMmPerInch, 'f', 1);
    return QString::number(inches, 'f', 2);
}

void TMainScreen::UpdatePointerStatus(const QPoint& panelPixel)
{
    const QString unit = Layout.UseMM ? QStringLiteral(" mm") : QStringLiteral(" in");
    m_statusPosition->setText(FormatLength(panelPixel.x()) + QStringLiteral(", ") + FormatLength(panelPixel.y()) + unit);
}

// The hint of the active tool (its first line) and the size of what is selected.
void TMainScreen::UpdateSelectionStatus()
{
    if (!m_statusHint || !BusinessCardPanel)
        return;
    if (QToolButton* tool = ToolButton(CurrentTool()))
        m_statusHint->setText(tool->toolTip().section(QLatin1Char('\n'), 0, 0).trimmed());
    const QList<TGGraphicControl*> selection = BusinessCardPanel->Handle()->Selection();
    if (selection.isEmpty()) {
        m_statusSelection->clear();
        return;
    }
    QRect bounds;
    for (const TGGraphicControl* object : selection)
        bounds |= QRect(object->Left(), object->Top(), object->Width(), object->Height());
    const QString unit = Layout.UseMM ? QStringLiteral(" mm") : QStringLiteral(" in");
    m_statusSelection->setText(FormatLength(bounds.width()) + QStringLiteral(" x ") + FormatLength(bounds.height()) + unit);
}

QString TMainScreen::StatusText(const QString& part) const
{
    if (part == QLatin1String("message"))
        return statusBar()->currentMessage();
    const QLabel* label = part == QLatin1String("hint")       ? m_statusHint
                          : part == QLatin1String("position") ? m_statusPosition
                          : part == QLatin1String("selection") ? m_statusSelection
                                                               : m_statusPrinter;
    return label ? label->text() : QString();
}

// "Kestrion", or "Kestrion - " and the file name; a "*" marks unsaved changes.
void TMainScreen::UpdateTitle()
{
    QString title = CurrentFileName.isEmpty() ? kTitle : kTitle + QStringLiteral(" - ") + QFileInfo(CurrentFileName).fileName();
    if (ChangesMade)
        title += QLatin1Char('*');
    setWindowTitle(title);
}

// Queues come and go, so every print command asks again. Without a printer nothing is wrong: printing goes
// to PDF, which the status bar says.
bool TMainScreen::RefreshPrinterState()
{
    const Printers::PrinterList printers = Printers::InstalledOrNone();
    PrinterAvailable = Printers::Check(printers) == Printers::Status::Available;
    if (m_statusPrinter)
        m_statusPrinter->setText(Printers::StatusLine(printers));
    if (QAction* setup = Action(QStringLiteral("mnuPrinterSetup")))
        setup->setEnabled(PrinterAvailable);
    return PrinterAvailable;
}
