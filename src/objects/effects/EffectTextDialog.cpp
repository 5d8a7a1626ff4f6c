// TSuperTextProperties: the "SuperText Properties" dialog editing a live sample of an effect text.
#include "objects/effects/EffectTextDialog.h"
#include "objects/effects/EffectText.h"
#include "objects/effects/EffectTextSymbolPicker.h"
#include "objects/effects/EffectTextTexturePicker.h"
#include "objects/ObjectPreview.h"
#include "objects/text/TextObjects.h"
#include "objects/text/TextObjectsUi.h"
#include "platform/Dialogs.h"
#include "widgets/ColorButton.h"
#include "widgets/SpinEdit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace SuperText;

namespace {

constexpr int kHelpTopic = 40014;
// Caption edits restart the timer on every keystroke, so the refit runs once, 200 ms after typing
// pauses.
constexpr int kFitDelayMs = 200;
// Each click changes the size by 5 points. Down only acts above 10, so 12 becomes 7, 15 becomes 10
// and then stops. Up only acts below 150, so 148 becomes 153.
constexpr int kFontStep = 5;
constexpr int kSmallestBeforeStep = 10;
constexpr int kLargestBeforeStep = 150;

// This is a function-local static shared by every dialog. It stays empty unless SetPickerRunners
// fills it, and when empty LoadImageButtonClick runs the real picker dialog.
std::function<int(TSuperTextBrushImageBrowser&)>& TextureRunner()
{
    static std::function<int(TSuperTextBrushImageBrowser&)> runner;
    return runner;
}
// This works the same way as TextureRunner, for the symbol selector run by
// SelectSymbolbuttonClick.
std::function<int(TSuperTextGetSymbol&)>& SymbolRunner()
{
    static std::function<int(TSuperTextGetSymbol&)> runner;
    return runner;
}

// The built-in texture the Texture surface starts with: diagonal blue and gold stripes.
TBitmap DefaultTexture()
{
    // ((x + y) / 4) % 2 makes diagonal bands 4 pixels wide: (0,0) gives band 0 (gold) and (2,2)
    // gives band 1 (blue). Moving x or y by 16 adds 4 bands, an even number, so the pattern lines
    // up across neighbouring 16-pixel tiles.
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, ((x + y) / 4) % 2 ? qRgb(32, 64, 160) : qRgb(232, 190, 60));
    return TBitmap(image);
}

} // namespace

// The sample has no QObject owner; the unique_ptr is what deletes it. The texture memory starts
// with the built-in stripes and no file name, so the Texture surface has an image before any is
// loaded.
TSuperTextProperties::TSuperTextProperties(QWidget* parent)
    : QDialog(parent), m_sample(std::make_unique<TGSuperText>(nullptr)), m_texture{DefaultTexture(), QString()}
{
    setWindowTitle(QStringLiteral("SuperText Properties"));
    setFont(TextObjectsUi::DialogFont());
    // This is a starting size only; Fit resizes the sample to its text.
    m_sample->SetBounds(0, 0, 100, 100);
    // The timer is left repeating. FitTimerFire stops it on its first timeout.
    m_fitTimer = new QTimer(this);
    m_fitTimer->setInterval(kFitDelayMs);
    BuildControls();
    ConnectControls();
    // The dialog is fixed at its size hint, but never smaller than 582 x 423.
    setFixedSize(sizeHint().expandedTo(QSize(582, 423)));
    CaptionText->setFocus();
}

TSuperTextProperties::~TSuperTextProperties() = default;

// The runners are static, so they apply to every dialog created later. Passing empty functions
// brings the real modal dialogs back.
void TSuperTextProperties::SetPickerRunners(std::function<int(TSuperTextBrushImageBrowser&)> texture,
                                            std::function<int(TSuperTextGetSymbol&)> symbol)
{
    TextureRunner() = std::move(texture);
    SymbolRunner() = std::move(symbol);
}

void TSuperTextProperties::BuildControls()
{
    using TextObjectsUi::ListCombo;
    auto* layout = new QVBoxLayout(this);
    SamplePanel = new TObjectPreview(this);
    SamplePanel->SetObject(m_sample.get());
    SamplePanel->setFixedSize(554, 190);
    layout->addWidget(SamplePanel);
    auto* textRow = new QFormLayout;
    CaptionText = new QLineEdit(this);
    textRow->addRow(QStringLiteral("Text"), CaptionText);
    layout->addLayout(textRow);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Surface type, with the panel of the chosen surface below it.
    SurfaceTypeCombo = new QListWidget(this);
    // The row index is cast straight to TSurfaceType, so these entries must follow that enum's
    // order.
    SurfaceTypeCombo->addItems({"Normal", "Transparent", "Texture", "Gradient Fill"});
    // The height is exactly four rows plus the frame, so all surface types show without scrolling.
    SurfaceTypeCombo->setFixedSize(150, 4 * SurfaceTypeCombo->sizeHintForRow(0) + 2 * SurfaceTypeCombo->frameWidth());
    grid->addWidget(new QLabel(QStringLiteral("Surface Type"), this), 0, 0);
    grid->addWidget(SurfaceTypeCombo, 1, 0);
    FillPanel = new QWidget(this);
    auto* fill = new QGridLayout(FillPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    FillDirectionCombo = ListCombo(FillPanel, {"Up", "Down", "Left", "Right"});
    GradientFromcolorButton = new TColorButton(QStringLiteral("From Color"), FillPanel);
    GradientToColorButton = new TColorButton(QStringLiteral("To Color"), FillPanel);
    fill->addWidget(new QLabel(QStringLiteral("Fill Direction"), FillPanel), 0, 0);
    fill->addWidget(FillDirectionCombo, 0, 1);
    fill->addWidget(GradientFromcolorButton, 1, 0);
    fill->addWidget(GradientToColorButton, 1, 1);
    ImagePanel = new QWidget(this);
    auto* image = new QVBoxLayout(ImagePanel);
    image->setContentsMargins(0, 0, 0, 0);
    LoadImageButton = new QPushButton(QStringLiteral("Load Texture"), ImagePanel);
    image->addWidget(LoadImageButton);
    FontcolorPanel = new QWidget(this);
    auto* fontColor = new QVBoxLayout(FontcolorPanel);
    fontColor->setContentsMargins(0, 0, 0, 0);
    FontColorButton = new TColorButton(QStringLiteral("Font Color"), FontcolorPanel);
    fontColor->addWidget(FontColorButton);
    // The three panels share one grid cell. UpdatePanels shows at most one of them, and none for
    // Transparent.
    TextObjectsUi::StackPanels(*grid, 2, 0, {FillPanel, ImagePanel, FontcolorPanel});

    auto* effects = new QFormLayout;
    ShadowColorButton = new TColorButton(QStringLiteral("Shadow Color"), this);
    // The index is cast straight to TShadowOrientation, so this order must match sdNone through
    // sdDown.
    ShadowOrientationCombo = ListCombo(this, {"None", "Right", "Left", "Down and Right", "Down and Left", "Down"});
    ShadowDepthSpinner = new TSpinEdit(0, 10, 1, this);
    OutlineColorButton = new TColorButton(QStringLiteral("Outline Color"), this);
    // The index is cast to TPenStyle. FormActivate clamps larger styles to psClear, the last
    // entry.
    OutlineStyleCombo = ListCombo(this, {"Solid Line", "Dash Line", "Dotted Line", "DashDot Line",
                                         "DashDotDot Line", "Clear"});
    OutLineWidthSpinner = new TSpinEdit(0, 10, 1, this);
    effects->addRow(ShadowColorButton);
    effects->addRow(QStringLiteral("Shadow Orientation"), ShadowOrientationCombo);
    effects->addRow(QStringLiteral("Shadow Depth"), ShadowDepthSpinner);
    effects->addRow(OutlineColorButton);
    effects->addRow(QStringLiteral("OutLine Style"), OutlineStyleCombo);
    effects->addRow(QStringLiteral("Outline Width"), OutLineWidthSpinner);
    grid->addLayout(effects, 0, 1, 4, 1);

    auto* fontColumn = new QVBoxLayout;
    Fontbutton = new QPushButton(QStringLiteral("Select Font"), this);
    auto* sizeRow = new QHBoxLayout;
    FontSizeDown = new QPushButton(QStringLiteral("-"), this);
    FontSizeUp = new QPushButton(QStringLiteral("+"), this);
    for (QPushButton* step : {FontSizeDown, FontSizeUp})
        step->setFixedWidth(32);
    sizeRow->addWidget(new QLabel(QStringLiteral("Font Size"), this));
    sizeRow->addWidget(FontSizeDown);
    sizeRow->addWidget(FontSizeUp);
    SelectSymbolbutton = new QPushButton(QStringLiteral("Select Symbol"), this);
    fontColumn->addWidget(Fontbutton);
    fontColumn->addLayout(sizeRow);
    fontColumn->addWidget(SelectSymbolbutton);
    fontColumn->addStretch();
    grid->addLayout(fontColumn, 0, 2, 4, 1);
    grid->setRowStretch(3, 1);
    TextObjectsUi::AddButtonBar(*this, *layout, true, kHelpTopic);
}

void TSuperTextProperties::ConnectControls()
{
    TGSuperText* s = m_sample.get();
    // Wraps a setter so that signals are ignored while FormActivate is loading the controls.
    // Otherwise the setter is applied to the sample and the preview repainted. Without the guard,
    // loading would write the control values back into the sample.
    const auto live = [this](auto apply) {
        return [this, apply](auto value) {
            if (m_loading)
                return;
            apply(value);
            SamplePanel->update();
        };
    };
    // textEdited fires only on user edits and not on setText, so FormActivate and
    // SelectSymbolbuttonClick must set the caption themselves.
    connect(CaptionText, &QLineEdit::textEdited, this, &TSuperTextProperties::CaptionTextChange);
    connect(m_fitTimer, &QTimer::timeout, this, &TSuperTextProperties::FitTimerFire);
    // setCurrentRow in FormActivate emits this signal, hence the m_loading check here.
    connect(SurfaceTypeCombo, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading)
            SurfaceTypeComboChange(row);
    });
    connect(FillDirectionCombo, &QComboBox::activated, this,
            live([s](int v) { s->SetFillDirection(TFillDirection(v)); }));
    connect(GradientFromcolorButton, &TColorButton::ColorChanged, this,
            live([s](TColor c) { s->SetGradientFromColor(c); }));
    connect(GradientToColorButton, &TColorButton::ColorChanged, this,
            live([s](TColor c) { s->SetGradientToColor(c); }));
    connect(FontColorButton, &TColorButton::ColorChanged, this, live([s](TColor c) { s->Font().SetColor(c); }));
    connect(ShadowColorButton, &TColorButton::ColorChanged, this, live([s](TColor c) { s->SetShadowcolor(c); }));
    // Orientation and depth change the shadow offset and so the space the text needs, so these two
    // refit. Colours and outline settings only repaint.
    connect(ShadowOrientationCombo, &QComboBox::activated, this, live([this, s](int v) {
        s->SetShadowOrientation(TShadowOrientation(v));
        Fit();
    }));
    connect(ShadowDepthSpinner, &TSpinEdit::ValueChanged, this, live([this, s](int v) {
        s->SetShadowDepth(v);
        Fit();
    }));
    connect(OutlineColorButton, &TColorButton::ColorChanged, this, live([s](TColor c) { s->SetOutlineColor(c); }));
    connect(OutlineStyleCombo, &QComboBox::activated, this,
            live([s](int v) { s->SetOutlineStyle(TPenStyle(v)); }));
    connect(OutLineWidthSpinner, &TSpinEdit::ValueChanged, this, live([s](int v) { s->SetOutlineWidth(v); }));
    connect(Fontbutton, &QPushButton::clicked, this, &TSuperTextProperties::FontbuttonClick);
    connect(FontSizeDown, &QPushButton::clicked, this, &TSuperTextProperties::FontSizeDownClick);
    connect(FontSizeUp, &QPushButton::clicked, this, &TSuperTextProperties::FontSizeUpClick);
    connect(LoadImageButton, &QPushButton::clicked, this, &TSuperTextProperties::LoadImageButtonClick);
    connect(SelectSymbolbutton, &QPushButton::clicked, this, &TSuperTextProperties::SelectSymbolbuttonClick);
}

void TSuperTextProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The controls are reloaded on every show, so they reflect whatever was put into the sample
    // before the dialog opened.
    FormActivate();
}

void TSuperTextProperties::FormActivate()
{
    const TGSuperText& s = *m_sample;
    m_loading = true;
    CaptionText->setText(s.Caption());
    SurfaceTypeCombo->setCurrentRow(s.SurfaceType());
    FillDirectionCombo->setCurrentIndex(s.FillDirection());
    GradientFromcolorButton->SetSelected(s.GradientFromColor());
    GradientToColorButton->SetSelected(s.GradientToColor());
    FontColorButton->SetSelected(s.Font().Color());
    ShadowColorButton->SetSelected(s.Shadowcolor());
    ShadowOrientationCombo->setCurrentIndex(s.ShadowOrientation());
    ShadowDepthSpinner->SetValue(s.ShadowDepth());
    OutlineColorButton->SetSelected(s.OutlineColor());
    // Any style beyond psClear is shown as "Clear", because the list ends there.
    OutlineStyleCombo->setCurrentIndex(std::min<int>(s.OutlineStyle(), psClear));
    OutLineWidthSpinner->SetValue(s.OutlineWidth());
    // The flag is cleared before UpdatePanels, which reads only the sample.
    m_loading = false;
    UpdatePanels();
    // The sample's own texture becomes the one the Texture surface reuses. An empty image keeps
    // the built-in or last loaded texture.
    if (!s.Image().Empty())
        m_texture.LastUsedImage = s.Image();
    ShowCaptionFace();
}

void TSuperTextProperties::UpdatePanels()
{
    // Each panel is shown only for its own surface. Transparent has no panel.
    FillPanel->setVisible(m_sample->SurfaceType() == stGradientFill);
    ImagePanel->setVisible(m_sample->SurfaceType() == stBrushImage);
    FontcolorPanel->setVisible(m_sample->SurfaceType() == stNormal);
}

void TSuperTextProperties::ShowCaptionFace()
{
    // Only the family changes, so the edit box keeps the dialog's point size while showing the
    // caption in the sample's face.
    QFont face = CaptionText->font();
    face.setFamily(m_sample->Font().Name());
    CaptionText->setFont(face);
}

void TSuperTextProperties::Fit()
{
    m_sample->FitToText();
    SamplePanel->update();
}

void TSuperTextProperties::CaptionTextChange(const QString& text)
{
    // The caption reaches the sample at once, so the preview can repaint. The resize waits for the
    // timer.
    m_sample->SetCaption(text);
    m_fitPending = true;
    m_fitTimer->start();
}

void TSuperTextProperties::FitTimerFire()
{
    // The timer is repeating, so it is stopped here. A timeout with no pending edit then does
    // nothing.
    m_fitTimer->stop();
    if (!m_fitPending)
        return;
    Fit();
    m_fitPending = false;
}

void TSuperTextProperties::SurfaceTypeComboChange(int index)
{
    // The list reports -1 when it has no current row.
    if (index < 0)
        return;
    m_sample->SetSurfaceType(TSurfaceType(index));
    // Switching to Texture puts the remembered texture into the sample, either the built-in
    // stripes or the last pick.
    if (index == stBrushImage)
        m_sample->SetImage(m_texture.LastUsedImage);
    SamplePanel->update();
    Fit();
    UpdatePanels();
}

void TSuperTextProperties::FontSizeDownClick()
{
    // The current size is tested, not the result.
    const int size = m_sample->Font().Size();
    if (size > kSmallestBeforeStep)
        m_sample->Font().SetSize(size - kFontStep);
    Fit();
}

void TSuperTextProperties::FontSizeUpClick()
{
    const int size = m_sample->Font().Size();
    if (size < kLargestBeforeStep)
        m_sample->Font().SetSize(size + kFontStep);
    Fit();
}

void TSuperTextProperties::FontbuttonClick()
{
    const auto chosen = Dialogs::Get().ChooseFont(this, ScalableOnly(ToFontChoice(m_sample->Font())));
    if (!chosen)
        return;
    // The choice is applied to a copy of the sample's font, which is then assigned back. Fields
    // that ApplyFontChoice leaves alone keep the sample's values.
    TFont font = m_sample->Font();
    ApplyFontChoice(font, *chosen);
    m_sample->Font().Assign(font);
    Fit();
    ShowCaptionFace();
}

void TSuperTextProperties::LoadImageButtonClick()
{
    TSuperTextBrushImageBrowser picker(this);
    TGSuperText& example = *picker.SuperTextExample();
    // The picker's example takes on all of the sample's settings but keeps its own size, so it
    // fits the picker's preview.
    const auto copySample = [&] {
        const QSize exampleSize(example.Width(), example.Height());
        example.Assign(*m_sample);
        example.SetSurfaceType(stBrushImage);   // the example always shows the texture
        example.SetBounds(0, 0, exampleSize.width(), exampleSize.height());
    };
    // The test runner is used when one is set; otherwise the picker runs as a modal dialog.
    const auto run = [&] { return TextureRunner() ? TextureRunner()(picker) : TextObjectsUi::RunDialog(picker); };
    const QStringList folders{QStringLiteral("bmbrush"), QStringLiteral("Textures")};
    // Only a successful pick changes the sample's image. The refit below runs either way.
    if (TextureFiles::Choose(picker, m_texture, folders, copySample, run))
        m_sample->SetImage(m_texture.LastUsedImage);
    Fit();
}

void TSuperTextProperties::SelectSymbolbuttonClick()
{
    TSuperTextGetSymbol selector(this);
    // With no symbol fonts, the selector's constructor has already shown its message, so it is not
    // run.
    if (!selector.HasFonts())
        return;
    const int result = SymbolRunner() ? SymbolRunner()(selector) : TextObjectsUi::RunDialog(selector);
    if (result != QDialog::Accepted)
        return;
    // The code goes into the caption as its Windows-1252 character, as the symbol label stores it.
    const QString text = selector.Character() ? QString(TextObjects::SymbolChar(selector.Character())) : QString();
    // setText does not emit textEdited, so the sample's caption is set directly and refit at once
    // rather than through the timer.
    CaptionText->setText(text);
    m_sample->SetCaption(text);
    m_sample->Font().SetName(selector.FontName());
    Fit();
    ShowCaptionFace();
}

void TSuperTextProperties::accept()
{
    // The edit box and the sample's caption stay in step through textEdited and the symbol path,
    // so checking the box is enough.
    if (CaptionText->text().isEmpty()) {
        Dialogs::Information(QStringLiteral("Please enter some text"), this);
        CaptionText->setFocus();
        return;
    }
    QDialog::accept();
}
