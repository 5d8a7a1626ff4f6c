// TSuperTextBrushImageBrowser: the "Load Texture Image" chooser of the effect text, with a lettering example.
#pragma once
#include "objects/effects/TexturePicker.h"

class TGSuperText;

class TSuperTextBrushImageBrowser : public TTextureBrowser {
    Q_OBJECT
public:
    explicit TSuperTextBrushImageBrowser(QWidget* parent = nullptr);
    ~TSuperTextBrushImageBrowser() override;
    TGSuperText* SuperTextExample() const { return m_example.get(); }

private:
    TSuperTextBrushImageBrowser(QWidget* parent, std::unique_ptr<TGSuperText> example);
    std::unique_ptr<TGSuperText> m_example;
};
