// TPreviewForm: the preview window over a recorded job, with zoom buttons, page navigation and a saved placement.
#include "printing/PreviewWindow.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "report/FilePreview.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {
// Shows a TFilePreview in a resizable dialog with zoom and page buttons, a side label for
// two-sided jobs, Help and Ok. The caller passes the recorded stream with SetSource and may call
// SetTwoSided. On first show, FormActivate restores the saved placement, starts the preview at
// zoom 100 and sets the caption. Every way of closing goes through done, whose FormClose saves the
// placement and finishes a running preview. m_activated and m_closed make each of those two steps
// run once. Page changes reported by the preview return through UpdatePageCaption into the title
// and side label.
constexpr QSize kInitialSize(608, 424);
const QString kPlacementClass = QStringLiteral("TPreviewForm");
constexpr double kInitialZoom = 100.0;
} // namespace

TPreviewForm::TPreviewForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Label Preview"));
    resize(kInitialSize);
    setSizeGripEnabled(true);

    FilePreview1 = new TFilePreview(this);
    FilePreview1->setObjectName(QStringLiteral("FilePreview1"));
    FilePreview1->MarginPercent = 2.5;
    FilePreview1->ShadowDepth = 5;
    FilePreview1->setCursor(Qt::CrossCursor);
    // Each page change updates the title and, for two-sided jobs, the side label.
    connect(FilePreview1, &TFilePreview::PageChanged, this, &TPreviewForm::UpdatePageCaption);
    // Any zoom change, from buttons, clicks or code, redraws the current page.
    connect(FilePreview1, &TFilePreview::ZoomChanged, FilePreview1, &TFilePreview::RedrawPage);
    // A left click on the page zooms in; any other button zooms out.
    connect(FilePreview1, &TFilePreview::PageMousePressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            FilePreview1->ZoomIn();
        else
            FilePreview1->ZoomOut();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FilePreview1, 1);
    layout->addWidget(CreateButtonBar());
}

// Appends to the bar's existing layout, so the bar needs its layout before the first call, as
// CreateButtonBar does.
QToolButton* TPreviewForm::AddToolButton(QWidget* bar, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    bar->layout()->addWidget(button);
    return button;
}

QWidget* TPreviewForm::CreateButtonBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    sbZoomIn = AddToolButton(bar, "sbZoomIn", QStringLiteral("+"), QStringLiteral("Zoom in"));
    sbZoomOut = AddToolButton(bar, "sbZoomOut", QStringLiteral("-"), QStringLiteral("Zoom out"));
    sbZoomPageWidth = AddToolButton(bar, "sbZoomPageWidth", QStringLiteral("Width"), QStringLiteral("Page width"));
    sbZoomPage = AddToolButton(bar, "sbZoomPage", QStringLiteral("Page"), QStringLiteral("Whole page"));
    sbPrevPage = AddToolButton(bar, "sbPrevPage", QStringLiteral("<"), QStringLiteral("Previous page"));
    sbNextPage = AddToolButton(bar, "sbNextPage", QStringLiteral(">"), QStringLiteral("Next page"));
    connect(sbZoomIn, &QToolButton::clicked, this, &TPreviewForm::sbZoomInClick);
    connect(sbZoomOut, &QToolButton::clicked, this, &TPreviewForm::sbZoomOutClick);
    connect(sbZoomPageWidth, &QToolButton::clicked, this, &TPreviewForm::sbZoomPageWidthClick);
    connect(sbZoomPage, &QToolButton::clicked, this, &TPreviewForm::sbZoomPageClick);
    // Page stepping goes straight to the preview; the caption follows through PageChanged.
    connect(sbPrevPage, &QToolButton::clicked, FilePreview1, &TFilePreview::PrevPage);
    connect(sbNextPage, &QToolButton::clicked, FilePreview1, &TFilePreview::NextPage);
    SideLabel = new QLabel(bar);
    SideLabel->setObjectName(QStringLiteral("SideLabel"));
    // Shown only by SetTwoSided(true).
    SideLabel->setVisible(false);
    layout->addSpacing(12);
    layout->addWidget(SideLabel);
    layout->addStretch();
    HelpButton = new QPushButton(QStringLiteral("Help"), bar);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    connect(HelpButton, &QPushButton::clicked, this, [] { Help::ShowTopic(HelpTopic); });
    layout->addWidget(HelpButton);
    CloseButton = new QPushButton(QStringLiteral("Ok"), bar);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    // Accepting goes through done, which saves the placement.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(CloseButton);
    return bar;
}

void TPreviewForm::SetSource(const QByteArray& stream) { FilePreview1->SetStream(stream); }

void TPreviewForm::SetTwoSided(bool twoSided)
{
    m_twoSided = twoSided;
    SideLabel->setVisible(twoSided);
    // Refreshes the text at once in case pages are already loaded.
    UpdatePageCaption();
}

QString TPreviewForm::SideText() const
{
    // Empty for a one-sided job or before any page exists.
    if (!m_twoSided || FilePreview1->Pages() <= 0)
        return QString();
    // Example: FirstPage 1 and CurrentPage 4 give index 3, which is odd, so the text is "Back of
    // sheet 2".
    const int index = FilePreview1->CurrentPage() - FilePreview1->FirstPage();
    return (index % 2 == 0 ? QStringLiteral("Front of sheet %1") : QStringLiteral("Back of sheet %1")).arg(index / 2 + 1);
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events repeat each time the window is re-shown; FormActivate's flag limits it to the
    // first one.
    FormActivate();
}

void TPreviewForm::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    try {
        Profile prefs(ProgramFolder::PreferencesFile());
        Placement::Restore(*this, prefs, kPlacementClass);
    } catch (const std::exception&) {
        // Without readable preferences the window keeps its centred place.
    }
    // The preview starts only after the placement is restored, and the zoom is set once it has
    // started.
    FilePreview1->Start();
    FilePreview1->SetZoomFactor(kInitialZoom);
    UpdatePageCaption();
}

void TPreviewForm::UpdatePageCaption()
{
    // With no pages, the title and side label keep their previous text.
    if (FilePreview1->Pages() <= 0)
        return;
    SideLabel->setText(SideText());
    // Example: FirstPage 1, CurrentPage 2 and 5 pages give "Preview Page 2 of 5".
    setWindowTitle(QStringLiteral("Preview Page %1 of %2")
                       .arg(FilePreview1->CurrentPage() - FilePreview1->FirstPage() + 1)
                       .arg(FilePreview1->Pages()));
}

void TPreviewForm::sbZoomInClick() { FilePreview1->ZoomIn(); }
void TPreviewForm::sbZoomOutClick() { FilePreview1->ZoomOut(); }
// The preview computes the factors for the current page and window size.
void TPreviewForm::sbZoomPageWidthClick() { FilePreview1->SetZoomFactor(FilePreview1->ZoomPageWidthFactor()); }
void TPreviewForm::sbZoomPageClick() { FilePreview1->SetZoomFactor(FilePreview1->ZoomPageFactor()); }

// Up and Down scroll the view, and Page Up and Page Down change the page; other keys go to QDialog
// so that Escape and Enter keep working.
void TPreviewForm::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* bar = FilePreview1->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        // Clamped at 0; example: value 5 with step 20 becomes 0.
        bar->setValue(std::max(0, bar->value() - bar->singleStep()));
        return;
    case Qt::Key_Down:
        // Clamped at the maximum, in the same way.
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep()));
        return;
    case Qt::Key_PageDown:
        FilePreview1->NextPage();
        return;
    case Qt::Key_PageUp:
        FilePreview1->PrevPage();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Runs once, even though both done and a later close could reach it.
void TPreviewForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    try {
        Profile prefs(ProgramFolder::PreferencesFile());
        Placement::Save(*this, prefs, kPlacementClass);
    } catch (const std::exception&) {
        // A read-only program folder must not keep the preview open.
    }
    // Finish is called only on a running preview.
    if (FilePreview1->Running())
        FilePreview1->Finish();
}

// Accept, reject, Escape and the window's close button all end here, so the placement is saved on
// every way out.
void TPreviewForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}
