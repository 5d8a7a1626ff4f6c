// TGetLabelText: the "Text" dialog that asks for the single line of a text label.
#include "objects/text/TextDialog.h"
#include "objects/text/TextObjectsUi.h"
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TGetLabelText::TGetLabelText(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Text"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Text"), this));
    LabelText = new QLineEdit(this);
    layout->addWidget(LabelText);
    layout->addStretch();
    // TGPLabel::RunTextDialog fills LabelText with the caption before running the dialog and reads
    // it back after OK.
    const auto bar = TextObjectsUi::AddButtonBar(*this, *layout, true, HelpTopic);
    OKButton = bar.ok;
    Helpbutton = bar.help;
    Cancelbutton = bar.cancel;
    setFixedSize(356, 133);
    // Focus starts in the edit box, so typing replaces or extends the caption at once.
    LabelText->setFocus();
}
