// TRurevAraraProperties: the "Super Shape Properties" dialog editing a live sample of an effect shape.
#include "objects/effects/EffectShapeDialog.h"
#include "objects/effects/EffectShape.h"
#include "objects/ObjectPreview.h"
#include "objects/text/TextObjectsUi.h"
#include "widgets/ColorComboBox.h"
#include "widgets/SpinEdit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The help topic handed to the button bar that AddButtonBar adds at the end of BuildControls.
constexpr int kHelpTopic = 40011;
// The sample's side length, set in the constructor; FitSampleView adds kSampleMargin on each side,
// so a 96 by 96 sample needs 116 by 116, which is less than the 130 by 130 scroll box.
constexpr int kSampleSize = 96;
constexpr QSize kSampleBox(130, 130);   // the white box the sample is shown in
constexpr int kSampleMargin = 10;         // white around the sample's corner

// A function-local static, so one runner set by SetPickerRunner is shared by every dialog; while
// it is empty, LoadImageButtonClick runs the real picker through TextObjectsUi::RunDialog.
std::function<int(TGBrushImageBrowser&)>& PickerRunner()
{
    static std::function<int(TGBrushImageBrowser&)> runner;
    return runner;
}

// Returns a titled group box and hands its form layout back through the reference, so the caller
// can add rows to the panel it has just made.
QGroupBox* Panel(QWidget* parent, const QString& title, QFormLayout*& form)
{
    auto* box = new QGroupBox(title, parent);
    form = new QFormLayout(box);
    return box;
}

} // namespace

TRurevAraraProperties::TRurevAraraProperties(QWidget* parent)
    : QDialog(parent), m_sample(std::make_unique<TRurevArara>(nullptr))
{
    setWindowTitle(QStringLiteral("Super Shape Properties"));
    setFont(TextObjectsUi::DialogFont());
    // The sample is sized before BuildControls because FitSampleView, called from there, reads the
    // sample's width and height.
    m_sample->SetBounds(0, 0, kSampleSize, kSampleSize);
    BuildControls();
    ConnectControls();
    // Each dimension is the larger of the layout's size hint and 592 by 393, and the size is
    // fixed, so the user cannot resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(592, 393)));
}

TRurevAraraProperties::~TRurevAraraProperties() = default;

void TRurevAraraProperties::SetPickerRunner(std::function<int(TGBrushImageBrowser&)> runner)
{
    PickerRunner() = std::move(runner);
}

void TRurevAraraProperties::BuildControls()
{
    using TextObjectsUi::ListCombo;
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);

    auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    // The sample scrolls when the shape is larger than its box.
    m_sampleScroll = new QScrollArea(sampleBox);
    m_sampleScroll->setFixedSize(kSampleBox);
    m_sampleScroll->setBackgroundRole(QPalette::Base);
    // The preview draws m_sample itself, so any setter called on the sample shows on the next
    // update; the offset leaves kSampleMargin of white above and to the left of the shape.
    ScrollBox1 = new TObjectPreview;
    ScrollBox1->SetObject(m_sample.get());
    ScrollBox1->SetOffset(QPoint(kSampleMargin, kSampleMargin));
    m_sampleScroll->setWidget(ScrollBox1);
    sampleLayout->addWidget(m_sampleScroll);
    // This runs after setWidget because FitSampleView reads the scroll area's viewport and resizes
    // ScrollBox1.
    FitSampleView();
    columns->addWidget(sampleBox, 0, Qt::AlignTop);

    // Shape and surface, each followed by the panels of its choices, stacked at one place.
    auto* middle = new QGridLayout;
    // The item order must follow the TGPShapeType ordinals: ShapeComboChange casts the index to
    // the type, and FormActivate sets the index from the stored shape.
    ShapeCombo = ListCombo(this, {"Rectangle", "Round Rectangle", "Ellipse", "Diamond", "Star", "Triangle Left",
                                  "Triangle Right", "Triangle Up", "Triangle Down"});
    middle->addWidget(new QLabel(QStringLiteral("Shape"), this), 0, 0);
    middle->addWidget(ShapeCombo, 0, 1);
    QFormLayout* form = nullptr;
    StarPanel = Panel(this, QStringLiteral("Star"), form);
    // The control counts points, while the sample stores twice as many vectors: it writes
    // SetVectors(v * 2) and reads back Vectors() / 2, so a 10-vector star shows 5.
    PointsOnStar = new TSpinEdit(5, 20, 1, StarPanel);
    PercentinVector = new TSpinEdit(0, 90, 5, StarPanel);
    form->addRow(QStringLiteral("Points On Star"), PointsOnStar);
    form->addRow(QStringLiteral("% of Inward Vector"), PercentinVector);
    RRPanel = Panel(this, QStringLiteral("Round Rectangle"), form);
    RoundPercent = new TSpinEdit(0, 90, 5, RRPanel);
    form->addRow(QStringLiteral("Round Percentage"), RoundPercent);
    // Both panels share one grid place below the shape row; UpdatePanels shows the Star panel only
    // for gstStar and the Round Rectangle panel only for gstRoundRect.
    TextObjectsUi::StackPanels(*middle, 1, 0, {StarPanel, RRPanel}, 2);

    // The index is cast to TSurfaceType, so the items map in order to stBrushTransparent,
    // stBrushPattern, stBrushImage and stGradientFill.
    SurfaceTypeCombo = ListCombo(this, {"Transparent", "Solid", "Texture", "Gradient Fill"});
    middle->addWidget(new QLabel(QStringLiteral("Surface Type"), this), 2, 0);
    middle->addWidget(SurfaceTypeCombo, 2, 1);
    PatternPanel = Panel(this, QStringLiteral("Solid"), form);
    // This combo and BackGroundColorCombo2 both edit BackColor, and both are routed to
    // BackGroundColorChange, which keeps them in step.
    BackGroundColorCombo = new TColorComboBox(PatternPanel);
    form->addRow(QStringLiteral("Background Color"), BackGroundColorCombo);
    FillPanel = Panel(this, QStringLiteral("Gradient Fill"), form);
    FillDirectionCombo = ListCombo(FillPanel, {"Up", "Down", "Left", "Right"});
    BackGroundColorCombo2 = new TColorComboBox(FillPanel);
    GradientToColorCombo = new TColorComboBox(FillPanel);
    form->addRow(QStringLiteral("Fill Direction"), FillDirectionCombo);
    form->addRow(QStringLiteral("From Color"), BackGroundColorCombo2);
    form->addRow(QStringLiteral("To Color"), GradientToColorCombo);
    ImagePanel = Panel(this, QStringLiteral("Texture"), form);
    LoadImageButton = new QPushButton(QStringLiteral("Load Texture"), ImagePanel);
    form->addRow(LoadImageButton);
    // UpdatePanels shows the panel that matches the sample's surface type; the Transparent surface
    // has no panel.
    TextObjectsUi::StackPanels(*middle, 3, 0, {PatternPanel, FillPanel, ImagePanel}, 2);
    middle->setRowStretch(4, 1);
    columns->addLayout(middle);

    auto* right = new QVBoxLayout;
    auto* shadow = Panel(this, QStringLiteral("Shadow"), form);
    ShadowColorCombo = new TColorComboBox(shadow);
    // The index goes straight to SetShadowOrient, so None sits at 0 and the four corners follow at
    // 1 to 4.
    ShadowOrientationCombo = ListCombo(shadow, {"None", "Lower Right", "Upper Right", "Upper Left", "Lower Left"});
    ShadowDepthSpinner = new TSpinEdit(0, 10, 1, shadow);
    form->addRow(QStringLiteral("Shadow Color"), ShadowColorCombo);
    form->addRow(QStringLiteral("Shadow Orientation"), ShadowOrientationCombo);
    form->addRow(QStringLiteral("Shadow Depth"), ShadowDepthSpinner);
    auto* outline = Panel(this, QStringLiteral("Outline"), form);
    OutlineColorCombo = new TColorComboBox(outline);
    // The index is cast to TPenStyle; FormActivate caps the stored style at psClear so that it
    // stays within these six items.
    OutlineStyleCombo = ListCombo(outline, {"Solid Line", "Dash Line", "Dotted Line", "DashDot Line",
                                            "DashDotDot Line", "Clear"});
    OutLineWidthSpinner = new TSpinEdit(0, 10, 1, outline);
    form->addRow(QStringLiteral("Outline Color"), OutlineColorCombo);
    form->addRow(QStringLiteral("OutLine Style"), OutlineStyleCombo);
    form->addRow(QStringLiteral("Outline Width"), OutLineWidthSpinner);
    right->addWidget(shadow);
    right->addWidget(outline);
    right->addStretch();
    columns->addLayout(right);
    layout->addStretch();
    TextObjectsUi::AddButtonBar(*this, *layout, true, kHelpTopic);
}

void TRurevAraraProperties::ConnectControls()
{
    TRurevArara* s = m_sample.get();
    // Wraps a setter in a slot that ignores signals while m_loading is set, and otherwise applies
    // the value to the sample and redraws. Without the guard, the control fills in FormActivate
    // and ShapeComboChange would write values back into the sample.
    const auto live = [this](auto apply) {
        return [this, apply](auto value) {
            if (m_loading)
                return;
            apply(value);
            Redraw();
        };
    };
    // Shape and surface need their own handlers because they also change which panels show. These
    // are connected to activated, which fires only on a user's choice and not on setCurrentIndex,
    // so FormActivate does not trigger them.
    connect(ShapeCombo, &QComboBox::activated, this, &TRurevAraraProperties::ShapeComboChange);
    connect(SurfaceTypeCombo, &QComboBox::activated, this, &TRurevAraraProperties::SurfaceTypeComboChange);
    connect(PointsOnStar, &TSpinEdit::ValueChanged, this, live([s](int v) { s->SetVectors(v * 2); }));
    connect(PercentinVector, &TSpinEdit::ValueChanged, this, live([s](int v) { s->SetInVectorPercent(v); }));
    connect(RoundPercent, &TSpinEdit::ValueChanged, this, live([s](int v) { s->SetRoundPerc(v); }));
    // The two background combos are not wrapped in live, so they skip the m_loading guard and go
    // straight to BackGroundColorChange.
    connect(BackGroundColorCombo, &TColorComboBox::ColorChanged, this, &TRurevAraraProperties::BackGroundColorChange);
    connect(BackGroundColorCombo2, &TColorComboBox::ColorChanged, this, &TRurevAraraProperties::BackGroundColorChange);
    connect(FillDirectionCombo, &QComboBox::activated, this,
            live([s](int v) { s->SetFillDirection(TFillDirection(v)); }));
    connect(GradientToColorCombo, &TColorComboBox::ColorChanged, this,
            live([s](TColor c) { s->SetGradientToColor(c); }));
    connect(ShadowColorCombo, &TColorComboBox::ColorChanged, this, live([s](TColor c) { s->SetShadowColor(c); }));
    connect(ShadowOrientationCombo, &QComboBox::activated, this, live([s](int v) { s->SetShadowOrient(v); }));
    connect(ShadowDepthSpinner, &TSpinEdit::ValueChanged, this, live([s](int v) { s->SetShadowDepth(v); }));
    connect(OutlineColorCombo, &TColorComboBox::ColorChanged, this, live([s](TColor c) { s->SetOutlineColor(c); }));
    connect(OutlineStyleCombo, &QComboBox::activated, this,
            live([s](int v) { s->SetOutlineStyle(TPenStyle(v)); }));
    connect(OutLineWidthSpinner, &TSpinEdit::ValueChanged, this, live([s](int v) { s->SetOutlineWidth(v); }));
    connect(LoadImageButton, &QPushButton::clicked, this, &TRurevAraraProperties::LoadImageButtonClick);
}

// Controls are reloaded on every show, so they reflect the sample as the caller filled it before
// showing the dialog.
void TRurevAraraProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TRurevAraraProperties::FormActivate()
{
    const TRurevArara& s = *m_sample;
    m_loading = true;
    // Any stored shape ordinal above gstTriangleDown shows as the last list item.
    ShapeCombo->setCurrentIndex(std::min<int>(s.Shape(), gstTriangleDown));
    // Integer division: 11 stored vectors show as 5 points, and the next change of the spinner
    // writes back 10.
    PointsOnStar->SetValue(s.Vectors() / 2);
    PercentinVector->SetValue(s.InVectorPercent());
    RoundPercent->SetValue(s.RoundPerc());
    SurfaceTypeCombo->setCurrentIndex(s.SurfaceType());
    BackGroundColorCombo->SetSelected(s.BackColor());
    BackGroundColorCombo2->SetSelected(s.BackColor());
    FillDirectionCombo->setCurrentIndex(s.FillDirection());
    GradientToColorCombo->SetSelected(s.GradientToColor());
    ShadowColorCombo->SetSelected(s.ShadowColor());
    ShadowOrientationCombo->setCurrentIndex(s.ShadowOrient());
    ShadowDepthSpinner->SetValue(s.ShadowDepth());
    OutlineColorCombo->SetSelected(s.OutlineColor());
    OutlineStyleCombo->setCurrentIndex(std::min<int>(s.OutlineStyle(), psClear));
    OutLineWidthSpinner->SetValue(s.OutlineWidth());
    m_loading = false;
    // The sample's current texture is remembered so that choosing Texture in
    // SurfaceTypeComboChange can put it back.
    m_texture.LastUsedImage = s.Image();
    UpdatePanels();
    FitSampleView();
}

void TRurevAraraProperties::UpdatePanels()
{
    const TRurevArara& s = *m_sample;
    StarPanel->setVisible(s.Shape() == gstStar);
    RRPanel->setVisible(s.Shape() == gstRoundRect);
    PatternPanel->setVisible(s.SurfaceType() == stBrushPattern);
    FillPanel->setVisible(s.SurfaceType() == stGradientFill);
    ImagePanel->setVisible(s.SurfaceType() == stBrushImage);
}

void TRurevAraraProperties::Redraw()
{
    FitSampleView();
    ScrollBox1->update();
}

void TRurevAraraProperties::FitSampleView()
{
    // maximumViewportSize is the area without scroll bars. Expanding to it keeps the preview
    // filling the box, and a larger shape grows past it: a 200 by 96 sample needs 220 by 116, so
    // the box scrolls sideways.
    const QSize viewport = m_sampleScroll->maximumViewportSize();
    const QSize shape(m_sample->Width() + 2 * kSampleMargin, m_sample->Height() + 2 * kSampleMargin);
    ScrollBox1->setFixedSize(shape.expandedTo(viewport));
}

void TRurevAraraProperties::ShapeComboChange(int index)
{
    m_sample->SetShape(TGPShapeType(index));
    // The star's forced values show in its controls.
    m_loading = true;
    PointsOnStar->SetValue(m_sample->Vectors() / 2);
    PercentinVector->SetValue(m_sample->InVectorPercent());
    m_loading = false;
    Redraw();
    UpdatePanels();
}

void TRurevAraraProperties::SurfaceTypeComboChange(int index)
{
    m_sample->SetSurfaceType(TSurfaceType(index));
    // Choosing Texture restores LastUsedImage, which FormActivate took from the sample and a
    // successful Load Texture replaces.
    if (m_sample->SurfaceType() == stBrushImage)
        m_sample->SetImage(m_texture.LastUsedImage);
    Redraw();
    UpdatePanels();
}

void TRurevAraraProperties::BackGroundColorChange(TColor color)
{
    m_sample->SetBackColor(color);
    // Both combos are set to the chosen colour so the Solid and Gradient Fill panels show the same
    // BackColor.
    BackGroundColorCombo->SetSelected(color);
    BackGroundColorCombo2->SetSelected(color);
    Redraw();
}

void TRurevAraraProperties::LoadImageButtonClick()
{
    // The picker's example shape copies the sample's properties, shown with a texture surface. run
    // uses the test runner if one is set and otherwise the modal dialog. The sample takes
    // LastUsedImage only when TextureFiles::Choose returns true.
    TGBrushImageBrowser picker(this);
    TRurevArara& example = *picker.ExampleRurevArara();
    const auto copySample = [&] {
        example.AssignProperties(*m_sample);
        example.SetSurfaceType(stBrushImage);   // the example always shows the texture
    };
    const auto run = [&] { return PickerRunner() ? PickerRunner()(picker) : TextObjectsUi::RunDialog(picker); };
    if (TextureFiles::Choose(picker, m_texture, {QStringLiteral("bmbrush")}, copySample, run))
        m_sample->SetImage(m_texture.LastUsedImage);
    Redraw();
}
