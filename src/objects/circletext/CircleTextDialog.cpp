// TCircleTextProperties: the "CircleText Properties" dialog editing a live sample of a circle text.
#include "objects/circletext/CircleTextDialog.h"
#include "objects/circletext/CircleText.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The dialog's smallest size; the constructor fixes the size at this or at the layout's size hint,
// whichever is larger in each direction.
constexpr QSize kDialogSize(582, 396);
// The scroll box keeps this size while the view inside it is resized to the sample's own width and
// height, so a sample larger than 298 x 273 can be scrolled.
constexpr QSize kSampleBox(298, 273);
// Font size buttons move by 5 points and check only the current size, so a size can pass a limit
// by one step: from 148, Up gives 153 and then stops; from 12, Down gives 7 and then stops.
constexpr int kSizeStep = 5;
constexpr int kSmallestStepDown = 10;   // sizes above it go down
constexpr int kLargestStepUp = 150;     // sizes below it go up
// Zoom moves in steps of 0.1 and stays between 50% and 100%.
constexpr float kZoomStep = 0.1f;
constexpr long kLeastZoomPercent = 50;
constexpr long kFullZoomPercent = 100;

// Rounds to whole percent so that a float such as 0.6999999 counts as 70.
long ZoomPercent(float zoom) { return std::lround(double(zoom) * 100.0); }

// The sample drawn on white inside the scroll box.
class SampleView : public QWidget {
public:
    // The view keeps a reference to the sample and does not own it; the white palette with auto
    // fill shows white wherever the sample paints nothing.
    SampleView(TGPCircleText& sample, QWidget* parent) : QWidget(parent), m_sample(sample)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    // The canvas wraps this widget's painter, and origin 0,0 puts the sample's top-left corner at
    // the view's top-left corner.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TCanvas canvas(&painter);
        TGGraphicControl::PaintToCanvas(m_sample, canvas, 0, 0);
    }

private:
    TGPCircleText& m_sample;
};

// The colour button shows the colour it stands for.
void ShowColor(QPushButton& button, TColor color)
{
    // A 14 x 14 swatch filled with the colour becomes the button's icon.
    QPixmap swatch(14, 14);
    swatch.fill(ColorToQColor(color));
    button.setIcon(QIcon(swatch));
}

// A slider position of 1 to 4 becomes a quarter count, for example position 2 gives "180 degrees".
QString QuarterText(int position) { return QStringLiteral("%1 degrees").arg(position * 90); }

QSlider* QuarterBar(QWidget* parent)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    // Positions 1 to 4 are the TDegrees ordinals plus one; a page step of 1 makes a click in the
    // groove move one quarter.
    bar->setRange(1, 4);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::TicksBelow);
    return bar;
}

} // namespace

// The sample's parent is a plain QObject held by m_sampleOwner, so the sample is not a child
// widget of the dialog and is destroyed with the dialog.
TCircleTextProperties::TCircleTextProperties(QWidget* parent)
    : QDialog(parent), m_sampleOwner(std::make_unique<QObject>())
{
    setWindowTitle(QStringLiteral("CircleText Properties"));
    setFont(TextObjectsUi::DialogFont());
    Sample = new TGPCircleText(m_sampleOwner.get());
    // A starting size; FormActivate and every handler resize the view to whatever size the sample
    // has.
    Sample->SetBounds(0, 0, 100, 100);
    BuildControls();
    // The intended size, grown where this desktop's fonts need more room so that nothing overlaps.
    setFixedSize(sizeHint().expandedTo(kDialogSize));
    CaptionText->setFocus();
}

TCircleTextProperties::~TCircleTextProperties() = default;

void TCircleTextProperties::BuildControls()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFixedSize(kSampleBox);
    m_scroll->setBackgroundRole(QPalette::Base);
    // The view is created without a parent; setWidget makes it the scroll area's content.
    m_sampleView = new SampleView(*Sample, nullptr);
    m_scroll->setWidget(m_sampleView);

    CaptionText = new QLineEdit(this);
    DegreesBar = QuarterBar(this);
    DegreesLabel = new QLabel(this);
    StartingAngleBar = QuarterBar(this);
    StartingAngleLabel = new QLabel(this);
    cbDrawLettersAngled = new QCheckBox(QStringLiteral("Angled Characters"), this);
    cbMirrored = new QCheckBox(QStringLiteral("Mirrored"), this);
    FontColorButton = new QPushButton(QStringLiteral("Font Color"), this);
    Fontbutton = new QPushButton(QStringLiteral("Select Font"), this);
    FontSizeUp = new QPushButton(QStringLiteral("+"), this);
    FontSizeDown = new QPushButton(QStringLiteral("-"), this);
    ZoomMinusButton = new QPushButton(QStringLiteral("-"), this);
    ZoomPlusButton = new QPushButton(QStringLiteral("+"), this);
    ZoomLabel = new QLabel(QStringLiteral("100%"), this);

    // textChanged and valueChanged also fire when FormActivate sets values, which is why those
    // handlers check m_filling. clicked fires only on a user's click, so the check box handlers
    // need no such check.
    connect(CaptionText, &QLineEdit::textChanged, this, &TCircleTextProperties::CaptionTextChange);
    connect(DegreesBar, &QSlider::valueChanged, this, &TCircleTextProperties::DegreesBarChange);
    connect(StartingAngleBar, &QSlider::valueChanged, this, &TCircleTextProperties::StartingAngleBarChange);
    connect(cbDrawLettersAngled, &QCheckBox::clicked, this, &TCircleTextProperties::cbDrawLettersAngledClick);
    connect(cbMirrored, &QCheckBox::clicked, this, &TCircleTextProperties::cbMirroredClick);
    connect(FontColorButton, &QPushButton::clicked, this, &TCircleTextProperties::FontColorButtonClick);
    connect(Fontbutton, &QPushButton::clicked, this, &TCircleTextProperties::FontbuttonClick);
    connect(FontSizeUp, &QPushButton::clicked, this, &TCircleTextProperties::FontSizeUpClick);
    connect(FontSizeDown, &QPushButton::clicked, this, &TCircleTextProperties::FontSizeDownClick);
    connect(ZoomMinusButton, &QPushButton::clicked, this, &TCircleTextProperties::ZoomMinusButtonClick);
    connect(ZoomPlusButton, &QPushButton::clicked, this, &TCircleTextProperties::ZoomPlusButtonClick);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Text"), CaptionText);
    auto* degrees = new QHBoxLayout;
    degrees->addWidget(DegreesBar);
    degrees->addWidget(DegreesLabel);
    form->addRow(QStringLiteral("Degrees"), degrees);
    auto* start = new QHBoxLayout;
    start->addWidget(StartingAngleBar);
    start->addWidget(StartingAngleLabel);
    form->addRow(QStringLiteral("Starting Angle"), start);
    form->addRow(cbDrawLettersAngled);
    form->addRow(cbMirrored);
    auto* fonts = new QHBoxLayout;
    fonts->addWidget(FontColorButton);
    fonts->addWidget(Fontbutton);
    form->addRow(fonts);
    auto* size = new QHBoxLayout;
    size->addWidget(FontSizeDown);
    size->addWidget(FontSizeUp);
    form->addRow(QStringLiteral("Font Size"), size);
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(ZoomMinusButton);
    zoom->addWidget(ZoomLabel);
    zoom->addWidget(ZoomPlusButton);
    form->addRow(QStringLiteral("Zoom"), zoom);

    auto* top = new QHBoxLayout;
    top->addWidget(m_scroll);
    top->addLayout(form, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    const TextObjectsUi::ButtonBar bar = TextObjectsUi::AddButtonBar(*this, *layout, true, HelpTopic);
    OKButton = bar.ok;
    // Ok no longer accepts directly; OKButtonClick accepts only when the caption is not empty.
    disconnect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(OKButton, &QPushButton::clicked, this, &TCircleTextProperties::OKButtonClick);
}

void TCircleTextProperties::FormActivate()
{
    // While this flag is set, the signals raised by the setters below do not write the values back
    // into the sample.
    m_filling = true;
    // The ordinal plus one, so dg360 (ordinal 3) puts the bar at 4.
    DegreesBar->setValue(int(Sample->Degrees()) + 1);
    // Set here as well because setValue emits nothing when the bar already holds that value, and
    // then DegreesBarChange would not update the label.
    DegreesLabel->setText(QuarterText(DegreesBar->value()));
    StartingAngleBar->setValue(int(Sample->StartingVector()) + 1);
    StartingAngleLabel->setText(QuarterText(StartingAngleBar->value()));
    cbDrawLettersAngled->setChecked(Sample->DrawLettersAngled());
    cbMirrored->setChecked(Sample->Mirror());
    CaptionText->setText(Sample->Caption());
    ShowColor(*FontColorButton, Sample->Font().Color());
    m_filling = false;
    // Called after the flag is cleared so that the view is sized and repainted from the sample as
    // it now stands.
    SampleChanged();
}

void TCircleTextProperties::SampleChanged()
{
    // Resizing the view to the sample lets the scroll area offer scroll bars for a large sample;
    // update schedules the repaint.
    m_sampleView->resize(Sample->Width(), Sample->Height());
    m_sampleView->update();
}

void TCircleTextProperties::CaptionTextChange(const QString& text)
{
    if (m_filling)
        return;
    Sample->SetCaption(text);
    SampleChanged();
}

void TCircleTextProperties::DegreesBarChange(int position)
{
    // The label is updated before the m_filling check so it stays correct while FormActivate fills
    // the controls.
    DegreesLabel->setText(QuarterText(position));
    if (m_filling)
        return;
    // Bar positions 1 to 4 become TDegrees ordinals 0 to 3, for example 4 gives dg360.
    Sample->SetDegrees(TDegrees(position - 1));
    SampleChanged();
}

void TCircleTextProperties::StartingAngleBarChange(int position)
{
    StartingAngleLabel->setText(QuarterText(position));
    if (m_filling)
        return;
    Sample->SetStartingVector(TDegrees(position - 1));
    SampleChanged();
}

void TCircleTextProperties::cbDrawLettersAngledClick()
{
    Sample->SetDrawLettersAngled(cbDrawLettersAngled->isChecked());
    SampleChanged();
}

void TCircleTextProperties::cbMirroredClick()
{
    Sample->SetMirror(cbMirrored->isChecked());
    SampleChanged();
}

void TCircleTextProperties::FontColorButtonClick()
{
    const auto chosen = Dialogs::Get().ChooseColor(this, Sample->Font().Color());
    // Nothing chosen leaves the sample's colour and the button's swatch as they were.
    if (!chosen)
        return;
    Sample->Font().SetColor(*chosen);
    ShowColor(*FontColorButton, *chosen);
    SampleChanged();
}

void TCircleTextProperties::FontbuttonClick()
{
    const auto chosen = Dialogs::Get().ChooseFont(this, ScalableOnly(ToFontChoice(Sample->Font())));
    if (!chosen)
        return;
    ApplyFontChoice(Sample->Font(), *chosen);
    SampleChanged();
}

void TCircleTextProperties::FontSizeUpClick()
{
    if (Sample->Font().Size() < kLargestStepUp)
        Sample->Font().SetSize(Sample->Font().Size() + kSizeStep);
    SampleChanged();
}

void TCircleTextProperties::FontSizeDownClick()
{
    if (Sample->Font().Size() > kSmallestStepDown)
        Sample->Font().SetSize(Sample->Font().Size() - kSizeStep);
    SampleChanged();
}

void TCircleTextProperties::ZoomMinusButtonClick()
{
    // Compared in whole percent: single-precision steps of 0.1 do not land exactly on 0.5 and 1.
    const float zoom = Sample->ZoomFactor();
    // From 100%, five clicks reach 50%; at 0.5 the rounded value is 50, which is not above 50, so
    // further clicks change nothing.
    if (ZoomPercent(zoom) > kLeastZoomPercent)
        Sample->SetZoomFactor(zoom - kZoomStep);
    // The label always shows the rounded percent, even when the click changed nothing.
    ZoomLabel->setText(QStringLiteral("%1%").arg(ZoomPercent(Sample->ZoomFactor())));
    SampleChanged();
}

void TCircleTextProperties::ZoomPlusButtonClick()
{
    const float zoom = Sample->ZoomFactor();
    // From 90% one click reaches about 1.0, which rounds to 100 and stops further steps.
    if (ZoomPercent(zoom) < kFullZoomPercent)
        Sample->SetZoomFactor(zoom + kZoomStep);
    ZoomLabel->setText(QStringLiteral("%1%").arg(ZoomPercent(Sample->ZoomFactor())));
    SampleChanged();
}

void TCircleTextProperties::OKButtonClick()
{
    // Only a truly empty text is refused; a caption of spaces is accepted. The dialog stays open
    // with the focus back on the text field.
    if (CaptionText->text().isEmpty()) {
        Dialogs::Information(QStringLiteral("Please enter some text"), this);
        CaptionText->setFocus();
        return;
    }
    accept();
}
