// TGFont3DEffects: the "Text 3D Effects" dialog with a live sample of shadow, highlight and font colour.
#include "objects/text/TextEffectsDialog.h"
#include "objects/text/TextLabel.h"
#include "objects/text/TextObjectsUi.h"
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sample label drawn inside the framed panel.
class SampleView : public QWidget {
public:
    // The view keeps a reference, not a copy: every repaint draws the dialog's current Sample.
    SampleView(TGPLabel& sample, QWidget* parent) : QWidget(parent), m_sample(sample) {}
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TCanvas canvas(&painter);
        // The sample is drawn through the object's own paint path at the view's origin, so it
        // looks as it would on the card.
        TGGraphicControl::PaintToCanvas(m_sample, canvas, 0, 0);
    }
private:
    TGPLabel& m_sample;
};

// The position of each text is the TShadowDirection value it stands for, because
// ShadowDirectionChange casts the index straight to the enum; index 0 is "None".
const QStringList kShadowTexts{"None", "Right", "Left", "Lower Right", "Lower Left", "Down"};
// The same rule applies to THighlightDirection: the list order must match the enum order.
const QStringList kHighlightTexts{"None", "Right", "Left", "Upper Right", "Upper Left", "Up"};

// Depths 0 to 10, where the index equals the depth, so the depth handlers and FormActivate use
// indexes and depths interchangeably.
QStringList DepthTexts()
{
    QStringList texts;
    for (int i = 0; i <= 10; ++i)
        texts << QString::number(i);
    return texts;
}

// A colour drop-down: the named colours, each with a swatch; other colours are added on demand.
QComboBox* MakeColorDrop(QWidget* parent)
{
    static const std::pair<const char*, TColor> kColors[] = {
        {"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen}, {"Olive", clOlive}, {"Navy", clNavy},
        {"Purple", clPurple}, {"Teal", clTeal}, {"Gray", clGray}, {"Silver", clSilver}, {"Red", clRed},
        {"Lime", clLime}, {"Yellow", clYellow}, {"Blue", clBlue}, {"Fuchsia", clFuchsia}, {"Aqua", clAqua},
        {"White", clWhite}};
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(18);
    for (const auto& [name, color] : kColors) {
        QPixmap swatch(16, 12);
        swatch.fill(ColorToQColor(color));
        // The colour is stored as int item data, so SelectColor can find an entry by colour value
        // and the change handlers can read it back.
        combo->addItem(QIcon(swatch), QString::fromLatin1(name), int(color));
    }
    return combo;
}

// A colour not in the list is added once as "Custom". A later call with the same colour finds that
// entry through findData instead of adding another.
void SelectColor(QComboBox* combo, TColor color)
{
    int index = combo->findData(int(color));
    if (index < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(ColorToQColor(color));
        combo->addItem(QIcon(swatch), QStringLiteral("Custom"), int(color));
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

} // namespace

// m_sampleOwner is declared before Sample is created and owns it as QObject parent, so the sample
// label lives exactly as long as the dialog.
TGFont3DEffects::TGFont3DEffects(TGBaseLabel& target, QWidget* parent)
    : QDialog(parent)
    , m_target(target)
    , m_sampleOwner(std::make_unique<QObject>())
{
    setWindowTitle(QStringLiteral("Text 3D Effects"));
    setFont(TextObjectsUi::DialogFont());
    // Edits go to this separate sample label, not to the target. The target changes only in
    // OKButtonClick, so Cancel leaves it untouched.
    Sample = new TGPLabel(m_sampleOwner.get());
    Sample->SetCaption(QStringLiteral("Text"));
    BuildControls();
    setFixedSize(467, 338);
    FormActivate();
}

TGFont3DEffects::~TGFont3DEffects() = default;

void TGFont3DEffects::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ShadowDirection = new QComboBox(this);
    ShadowDirection->addItems(kShadowTexts);
    ShadowColorCombo = MakeColorDrop(this);
    ShadowDepth = new QComboBox(this);
    ShadowDepth->addItems(DepthTexts());
    HighlightDirection = new QComboBox(this);
    HighlightDirection->addItems(kHighlightTexts);
    HighLightColorCombo = MakeColorDrop(this);
    HighLightDepth = new QComboBox(this);
    HighLightDepth->addItems(DepthTexts());
    FontColorCombo = MakeColorDrop(this);
    form->addRow(QStringLiteral("Shadow Direction"), ShadowDirection);
    form->addRow(QStringLiteral("Shadow Color"), ShadowColorCombo);
    form->addRow(QStringLiteral("Shadow Depth"), ShadowDepth);
    form->addRow(QStringLiteral("Highlight Direction"), HighlightDirection);
    form->addRow(QStringLiteral("Highlight Color"), HighLightColorCombo);
    form->addRow(QStringLiteral("Highlight Depth"), HighLightDepth);
    form->addRow(QStringLiteral("Font Color"), FontColorCombo);
    layout->addLayout(form);

    Panel4 = new QFrame(this);
    Panel4->setFrameShape(QFrame::Panel);
    Panel4->setFrameShadow(QFrame::Sunken);
    Panel4->setFixedSize(437, 85);
    // The view is a child of the frame and is sized to the frame's contents rectangle, inside the
    // sunken border.
    m_sampleView = new SampleView(*Sample, Panel4);
    m_sampleView->setGeometry(Panel4->contentsRect());
    layout->addWidget(Panel4, 0, Qt::AlignHCenter);

    const auto bar = TextObjectsUi::AddButtonBar(*this, *layout, true, HelpTopic);
    OKButton = bar.ok;
    Helpbutton = bar.help;
    Cancelbutton = bar.cancel;
    // The button bar's direct accept connection is replaced, so OK first copies the sample's
    // values to the target and only then accepts.
    disconnect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(OKButton, &QPushButton::clicked, this, &TGFont3DEffects::OKButtonClick);

    connect(ShadowDirection, &QComboBox::currentIndexChanged, this, &TGFont3DEffects::ShadowDirectionChange);
    connect(ShadowDepth, &QComboBox::currentIndexChanged, this, &TGFont3DEffects::ShadowDepthChange);
    connect(HighlightDirection, &QComboBox::currentIndexChanged, this, &TGFont3DEffects::HighlightDirectionChange);
    connect(HighLightDepth, &QComboBox::currentIndexChanged, this, &TGFont3DEffects::HighlightDepthChange);
    // The colour is read from the current item's data, which covers "Custom" entries too.
    auto colorOf = [](QComboBox* combo) { return TColor(combo->currentData().toInt()); };
    connect(ShadowColorCombo, &QComboBox::currentIndexChanged, this, [=, this] { ShadowColorChange(colorOf(ShadowColorCombo)); });
    connect(HighLightColorCombo, &QComboBox::currentIndexChanged, this, [=, this] { HighlightColorChange(colorOf(HighLightColorCombo)); });
    connect(FontColorCombo, &QComboBox::currentIndexChanged, this, [=, this] { FontColorChange(colorOf(FontColorCombo)); });
}

void TGFont3DEffects::FormActivate()
{
    // m_filling keeps the change handlers from writing into the sample and repainting once per
    // control while the controls are set from the target.
    m_filling = true;
    Sample->SetFont(m_target.Font());
    Sample->SetDepthHighlight(m_target.DepthHighlight());
    Sample->SetDepthShadow(m_target.DepthShadow());
    Sample->SetDirectionHighlight(m_target.DirectionHighlight());
    Sample->SetDirectionShadow(m_target.DirectionShadow());
    Sample->SetcolorHighlight(m_target.colorHighlight());
    Sample->SetcolorShadow(m_target.colorShadow());
    const QRect area = Panel4->contentsRect();
    // The sample's bounds are set to the frame's inner area, so its layout places the text within
    // what the view shows.
    Sample->SetBounds(0, 0, area.width(), area.height());
    SelectColor(HighLightColorCombo, m_target.colorHighlight());
    SelectColor(ShadowColorCombo, m_target.colorShadow());
    SelectColor(FontColorCombo, m_target.Font().Color());
    // The enum values are used directly as indexes, which relies on the list order matching the
    // enum.
    ShadowDirection->setCurrentIndex(m_target.DirectionShadow());
    ShadowDepth->setCurrentIndex(m_target.DepthShadow());
    HighlightDirection->setCurrentIndex(m_target.DirectionHighlight());
    HighLightDepth->setCurrentIndex(m_target.DepthHighlight());
    m_filling = false;
    RepaintSample();
}

void TGFont3DEffects::RepaintSample()
{
    if (m_sampleView)
        m_sampleView->update();
}

void TGFont3DEffects::ShadowDirectionChange(int index)
{
    // An index of -1 (a combo with no current item) is ignored.
    if (m_filling || index < 0) return;
    Sample->SetDirectionShadow(TShadowDirection(index));
    RepaintSample();
}

void TGFont3DEffects::ShadowDepthChange(int index)
{
    if (m_filling || index < 0) return;
    Sample->SetDepthShadow(index);
    RepaintSample();
}

void TGFont3DEffects::HighlightDirectionChange(int index)
{
    if (m_filling || index < 0) return;
    Sample->SetDirectionHighlight(THighlightDirection(index));
    RepaintSample();
}

void TGFont3DEffects::HighlightDepthChange(int index)
{
    if (m_filling || index < 0) return;
    Sample->SetDepthHighlight(index);
    RepaintSample();
}

void TGFont3DEffects::ShadowColorChange(TColor color)
{
    if (m_filling) return;
    Sample->SetcolorShadow(color);
    RepaintSample();
}

void TGFont3DEffects::HighlightColorChange(TColor color)
{
    if (m_filling) return;
    Sample->SetcolorHighlight(color);
    RepaintSample();
}

void TGFont3DEffects::FontColorChange(TColor color)
{
    if (m_filling) return;
    // The font colour lives in the sample's font, so the layout is flagged as well. The shadow and
    // highlight setters flag it themselves through their offset updates.
    Sample->Font().SetColor(color);
    Sample->SetLayoutNeeded();
    RepaintSample();
}

void TGFont3DEffects::OKButtonClick()
{
    // Each of the six effect setters returns early on an unchanged value, so only the effects that
    // changed recompute their offsets.
    m_target.Font().Assign(Sample->Font());
    m_target.SetDepthHighlight(Sample->DepthHighlight());
    m_target.SetDepthShadow(Sample->DepthShadow());
    m_target.SetDirectionHighlight(Sample->DirectionHighlight());
    m_target.SetDirectionShadow(Sample->DirectionShadow());
    m_target.SetcolorHighlight(Sample->colorHighlight());
    m_target.SetcolorShadow(Sample->colorShadow());
    // Effects3DClick calls NotifyChange once after this accept.
    accept();
}
