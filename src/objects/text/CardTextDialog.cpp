// TGetBCLabelText: the card label's "Text" dialog, offering the owner's personal information.
#include "objects/text/CardTextDialog.h"
#include "objects/text/TextObjectsUi.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The combo starts disabled and empty; SetPersonalInfo fills it and enables it.
TGetBCLabelText::TGetBCLabelText(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Text"));
    setFont(TextObjectsUi::DialogFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Text"), this));
    LabelText = new QLineEdit(this);
    layout->addWidget(LabelText);
    layout->addWidget(new QLabel(QStringLiteral("or select personal information"), this));
    PersonalInfoCombo = new QComboBox(this);
    PersonalInfoCombo->setEnabled(false);
    layout->addWidget(PersonalInfoCombo);
    layout->addStretch();
    // Enter does not close this dialog: no default button.
    const auto bar = TextObjectsUi::AddButtonBar(*this, *layout, false, HelpTopic);
    OKButton = bar.ok;
    Helpbutton = bar.help;
    Cancelbutton = bar.cancel;
    // The activated signal fires on the user's pick, so filling the combo in code does not
    // overwrite the typed text.
    connect(PersonalInfoCombo, &QComboBox::activated, this, &TGetBCLabelText::PersonalInfoComboChange);
    // The dialog cannot be resized.
    setFixedSize(334, 164);
    LabelText->setFocus();
}

// Empty values are skipped, so combo positions need not match positions in values. An index of -1
// leaves no entry preselected, so even picking the first entry fires activated.
void TGetBCLabelText::SetPersonalInfo(const QStringList& values)
{
    PersonalInfoCombo->clear();
    for (const QString& value : values)
        if (!value.isEmpty())
            PersonalInfoCombo->addItem(value);
    PersonalInfoCombo->setCurrentIndex(-1);
    PersonalInfoCombo->setEnabled(PersonalInfoCombo->count() > 0);
}

// Index -1 (no selection) and other out-of-range indexes leave the edit box as it is.
void TGetBCLabelText::PersonalInfoComboChange(int index)
{
    if (index >= 0 && index < PersonalInfoCombo->count())
        LabelText->setText(PersonalInfoCombo->itemText(index));
}
