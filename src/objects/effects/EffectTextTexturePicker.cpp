// TSuperTextBrushImageBrowser: the "Load Texture Image" chooser of the effect text, with a lettering example.
#include "objects/effects/EffectTextTexturePicker.h"
#include "objects/effects/EffectText.h"

namespace {

// Builds the lettering sample the picker shows: the caption drawn with the brush-image surface and
// a blue-to-yellow rightward gradient. Its 142 by 73 bounds match the example size the delegating
// constructor passes to the base.
std::unique_ptr<TGSuperText> MakeExample()
{
    auto example = std::make_unique<TGSuperText>(nullptr);
    example->SetCaption(QStringLiteral("Text"));
    TFont font = example->Font();
    font.SetName(QStringLiteral("Times New Roman"));
    font.SetHeight(-64);
    example->Font().Assign(font);
    example->SetSurfaceType(SuperText::stBrushImage);
    example->SetFillDirection(gdRight);
    example->SetGradientFromColor(clBlue);
    example->SetGradientToColor(clYellow);
    example->SetBounds(0, 0, 142, 73);
    return example;
}

} // namespace

TSuperTextBrushImageBrowser::TSuperTextBrushImageBrowser(QWidget* parent)
    : TSuperTextBrushImageBrowser(parent, MakeExample())
{
}

// Base classes are built before members, so example.get() is taken for the preview and the lambda
// while the pointer is still held. Only afterwards does m_example take ownership, which keeps the
// example alive exactly as long as the dialog.
TSuperTextBrushImageBrowser::TSuperTextBrushImageBrowser(QWidget* parent, std::unique_ptr<TGSuperText> example)
    : TTextureBrowser(parent, example.get(), QSize(142, 73),
                      [text = example.get()](const TBitmap& t) { text->SetImage(t); }),
      m_example(std::move(example))
{
}

TSuperTextBrushImageBrowser::~TSuperTextBrushImageBrowser() = default;
