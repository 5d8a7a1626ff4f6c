// TPersonalInformation: the dialog for the card owner's ten personal values.
#include "surface/PersonalInfoDialog.h"
#include "platform/Help.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The topic that Help::ShowTopic opens when the Help button is clicked.
constexpr int kHelpTopic = 2102;
// Each row pairs the object name given to a line edit with the label of its form row. Row order is
// the value order that SetValues and Values use, so reordering rows changes which value lands in
// which field. The constructor reads rows 0 to kFieldCount-1, so the table must keep at least ten
// rows.
const char* const kFields[][2] = {
    {"pPersonalName", "Name"},         {"pPersonalCompany", "Company"},   {"pPersonalTitle", "Title"},
    {"pPersonalAddress1", "Address 1"}, {"pPersonalAddress2", "Address 2"}, {"pPersonalAddress3", "Address 3"},
    {"pPersonalPhone1", "Phone 1"},     {"pPersonalPhone2", "Phone 2"},     {"pPersonalEmail", "E-mail"},
    {"pPersonalFax", "Fax"},
};
} // namespace

TPersonalInformation::TPersonalInformation(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Personal Information"));
    auto* form = new QFormLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QString::fromLatin1(kFields[i][0]));
        m_fields[i]->setMinimumWidth(280);
        form->addRow(QString::fromLatin1(kFields[i][1]), m_fields[i]);
    }
    auto* buttons = new QDialogButtonBox(this);
    // Making Ok the default button lets Enter accept the dialog from any field.
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The Help button is wired to clicked rather than to a box signal, so it shows help without
    // closing the dialog.
    connect(help, &QPushButton::clicked, this, &TPersonalInformation::HelpButtonClick);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // This runs after every row and button is added, so the fixed size fits the finished layout
    // and the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void TPersonalInformation::SetValues(const QStringList& values)
{
    // QStringList::value gives an empty string past the end, so a short list clears the remaining
    // fields and extra entries are ignored.
    for (int i = 0; i < kFieldCount; ++i)
        m_fields[i]->setText(values.value(i));
}

QStringList TPersonalInformation::Values() const
{
    QStringList values;
    // The result always has ten entries in field order, even when fields are empty.
    for (const QLineEdit* f : m_fields)
        values << f->text();
    return values;
}

void TPersonalInformation::HelpButtonClick() { Help::ShowTopic(kHelpTopic); }
