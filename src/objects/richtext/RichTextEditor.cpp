// TRichTextLabelEditor: the "Rich Text Editor" dialog: formatting tool bar, the page panel and zoom buttons.
#include "objects/richtext/RichTextEditor.h"
#include "objects/text/TextObjectsUi.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextToolBar.h"
#include "richtext/RtfReader.h"
#include "platform/Dialogs.h"
#include "surface/CardObject.h"
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Passed to the button bar as the help topic for this dialog's Help button.
constexpr int kHelpTopic = 40013;
// The zoom buttons step by kZoomStep, but only while the current zoom is below kZoomMax (plus) or
// above kZoomMin (minus): from 100 a plus click does nothing, and from 60 a minus click goes to
// 50.
constexpr int kZoomStep = 10;
constexpr int kZoomMin = 50;
constexpr int kZoomMax = 100;
// The panel sits this far from the page area's top-left corner, and the page area is sized to the
// panel plus this inset on every side.
constexpr int kPanelInset = 8;

// The button is created with the dialog as parent and is only placed on the tool bar afterwards.
QToolButton* MakeZoomButton(QWidget* parent, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TRichTextLabelEditor::TRichTextLabelEditor(QWidget* parent)
    : QDialog(parent)
{
    // The wait cursor covers the whole construction and is restored at the end, after pending
    // events have run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Taken from the reader's limit, so Ok refuses any document the reader could not load back.
    MaxBytes = RtfLimits::kMaxBytes;
    setWindowTitle(QStringLiteral("Rich Text Editor"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    setSizeGripEnabled(true);
    setFont(TextObjectsUi::DialogFont());
    resize(601, 343);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    WPToolBar1 = new TRichTextToolBar(this);
    layout->addWidget(WPToolBar1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable, so the page area keeps the size FitPanelContents gives it, and a zoomed panel
    // larger than the view scrolls instead of being squeezed.
    ScrollBox1->setWidgetResizable(false);
    m_pageArea = new QWidget;
    WPPanel = new QFrame(m_pageArea);
    WPPanel->setObjectName(QStringLiteral("WPPanel"));
    WPPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    WPPanel->setLineWidth(1);
    WPPanel->setAutoFillBackground(true);
    WPPanel->move(kPanelInset, kPanelInset);
    // The panel stays hidden until FormActivate. The event filter lets every later panel resize
    // refit the editor and the page area.
    WPPanel->hide();
    WPPanel->installEventFilter(this);
    WPRichText1 = new TRichTextEdit(WPPanel);
    // Called only after WPRichText1 exists, because it also sets the editor's page colour.
    SetPanelColor(Qt::white);
    ScrollBox1->setWidget(m_pageArea);
    layout->addWidget(ScrollBox1, 1);

    // The zoom buttons sit on the tool bar.
    ZoomPlusButton = MakeZoomButton(this, QStringLiteral("+"), QStringLiteral("Zoom In"));
    ZoomMinusButton = MakeZoomButton(this, QStringLiteral("-"), QStringLiteral("Zoom Out"));
    WPToolBar1->addSeparator();
    WPToolBar1->addWidget(ZoomPlusButton);
    WPToolBar1->addWidget(ZoomMinusButton);
    connect(ZoomPlusButton, &QToolButton::clicked, this, &TRichTextLabelEditor::ZoomPlusButtonClick);
    connect(ZoomMinusButton, &QToolButton::clicked, this, &TRichTextLabelEditor::ZoomMinusButtonClick);
    WPToolBar1->Bind(WPRichText1);

    DropNotice = new QLabel(this);
    DropNotice->setObjectName(QStringLiteral("DropNotice"));
    DropNotice->setWordWrap(true);
    DropNotice->hide();
    layout->addWidget(DropNotice);

    const TextObjectsUi::ButtonBar bar = TextObjectsUi::AddButtonBar(*this, *layout, true, kHelpTopic);
    OKButton = bar.ok;
    Helpbutton = bar.help;
    Cancelbutton = bar.cancel;
    QApplication::processEvents();
    QApplication::restoreOverrideCursor();
}

void TRichTextLabelEditor::ShowDropNotice()
{
    // Non-zero when the loaded document holds content the editor drops; the value is handed to
    // DescribeUnmodelled for the wording.
    const unsigned unmodelled = WPRichText1->Unmodelled();
    DropNotice->setVisible(unmodelled != 0);
    if (unmodelled)
        DropNotice->setText(QStringLiteral("This text holds content this editor does not keep (%1). Ok without "
                                           "changes keeps it; saving an edit removes it.")
                                .arg(DescribeUnmodelled(unmodelled)));
}

bool TRichTextLabelEditor::ReportTooLarge(QWidget* parent, qsizetype bytes) const
{
    // A size equal to MaxBytes is still accepted. Sizes are shown in MB, the document's with one
    // decimal: 5,767,168 bytes shows as 5.5.
    if (bytes <= MaxBytes)
        return false;
    Dialogs::Get().Error(parent,
                         QStringLiteral("The rich text is too large to store (%1 MB; at most %2 MB). The text "
                                        "stored before is kept.")
                             .arg(double(bytes) / (1024 * 1024), 0, 'f', 1)
                             .arg(double(MaxBytes) / (1024 * 1024), 0, 'f', 0),
                         QStringLiteral("Rich Text Editor"));
    return true;
}

bool TRichTextLabelEditor::CheckOk()
{
    // An unmodified document closes without a size check, so a loaded document over the limit can
    // still be left with Ok.
    if (!WPRichText1->IsModified())
        return true;
    // The size is checked before the question, so the user is never asked to confirm a document
    // that cannot be stored anyway.
    if (ReportTooLarge(this, WPRichText1->Rtf().size()))
        return false;
    const unsigned unmodelled = WPRichText1->Unmodelled();
    if (!unmodelled)
        return true;
    return Dialogs::Get().Question(this,
                                   QStringLiteral("This text holds content this editor does not keep (%1).\r"
                                                  "Saving your changes removes it.\r\rSave the changes?")
                                       .arg(DescribeUnmodelled(unmodelled)),
                                   windowTitle());
}

void TRichTextLabelEditor::accept()
{
    // When CheckOk refuses, the dialog stays open for more editing or Cancel.
    if (CheckOk())
        QDialog::accept();
}

void TRichTextLabelEditor::SetPanelColor(const QColor& color)
{
    QPalette palette = WPPanel->palette();
    palette.setColor(QPalette::Window, color);
    WPPanel->setPalette(palette);
    WPRichText1->SetPageColor(color);
}

bool TRichTextLabelEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Both ZoomTo and an outside resize of the panel (Edit sizes it to the object's box) reach
    // this point.
    if (watched == WPPanel && event->type() == QEvent::Resize)
        FitPanelContents();
    // The event is passed on rather than consumed, so the panel still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TRichTextLabelEditor::FitPanelContents()
{
    // The editor fills the panel inside its one-pixel frame; the scrolling area holds the panel.
    WPRichText1->setGeometry(WPPanel->contentsRect());
    // Example: a panel of 191×34 gives a page area of 207×50 with the inset of 8.
    m_pageArea->resize(WPPanel->width() + 2 * kPanelInset, WPPanel->height() + 2 * kPanelInset);
}

void TRichTextLabelEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_activated makes the activation steps run only on the first show, even if the dialog is
    // shown again.
    if (!m_activated)
        FormActivate();
}

void TRichTextLabelEditor::FormActivate()
{
    m_activated = true;
    ShowDropNotice();
    WPPanel->show();
    // Pending events run while the panel is newly shown, before the editor is refreshed and
    // focused.
    QApplication::processEvents();
    WPRichText1->Refresh();
    WPRichText1->CaretToStart();
    WPRichText1->setFocus();
    // The size and zoom at first show become the reference that ZoomTo scales from linearly, so
    // whatever zoom the caller set before showing counts as the reference zoom.
    m_referenceSize = WPPanel->size();
    m_referenceZoom = WPRichText1->Zoom();
}

void TRichTextLabelEditor::ZoomTo(int zoom)
{
    WPRichText1->SetZoom(zoom);
    // A zero or negative reference zoom would divide by zero; the editor's zoom is still set and
    // only the panel keeps its size.
    if (m_referenceZoom <= 0)
        return;
    const double perZoomW = double(m_referenceSize.width()) / m_referenceZoom;
    const double perZoomH = double(m_referenceSize.height()) / m_referenceZoom;
    // Example: a reference of 191×34 at zoom 100, zoomed to 80, gives 152.8 and 27.2, so the panel
    // becomes 153×27.
    WPPanel->resize(RoundHalfEven(zoom * perZoomW), RoundHalfEven(zoom * perZoomH));
}

void TRichTextLabelEditor::ZoomPlusButtonClick()
{
    const int zoom = WPRichText1->Zoom();
    // Only the current zoom is compared with the limit before stepping; ZoomTo itself takes any
    // value.
    if (zoom < kZoomMax)
        ZoomTo(zoom + kZoomStep);
}

void TRichTextLabelEditor::ZoomMinusButtonClick()
{
    const int zoom = WPRichText1->Zoom();
    if (zoom > kZoomMin)
        ZoomTo(zoom - kZoomStep);
}
