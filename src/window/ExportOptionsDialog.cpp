// TExportOptions: the picture export's options in one dialog: resolution (screen, 300 or 600 dpi) and border.
#include "window/ExportOptionsDialog.h"
#include "platform/Screen.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Same order as the radio buttons; 0 means the screen's own resolution, whose dpi the first
// caption shows.
const int TExportOptions::kResolutions[3] = {0, 300, 600};

TExportOptions::TExportOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Picture Options"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Resolution"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const QString captions[3] = {
        QStringLiteral("Screen (%1 dots per inch)").arg(Screen::PixelsPerInch()),
        QStringLiteral("300 dots per inch (print quality)"),
        QStringLiteral("600 dots per inch (high print quality)"),
    };
    for (int i = 0; i < 3; ++i) {
        m_choices[i] = new QRadioButton(captions[i], group);
        // The object names carry the dpi: Resolution0, Resolution300 and Resolution600.
        m_choices[i]->setObjectName(QStringLiteral("Resolution%1").arg(kResolutions[i]));
        groupLayout->addWidget(m_choices[i]);
    }
    // Screen is the starting choice; the three buttons share the group as their parent, which
    // makes them exclusive.
    m_choices[0]->setChecked(true);
    layout->addWidget(group);
    m_border = new QCheckBox(QStringLiteral("Draw a border around the card"), this);
    m_border->setObjectName(QStringLiteral("BorderCheck"));
    layout->addWidget(m_border);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TExportOptions::Resolution() const
{
    for (int i = 0; i < 3; ++i)
        if (m_choices[i]->isChecked())
            return kResolutions[i];
    // Reached only when no button is checked; reported as the screen choice.
    return kResolutions[0];
}

void TExportOptions::SetResolution(int dpi)
{
    for (int i = 0; i < 3; ++i)
        m_choices[i]->setChecked(kResolutions[i] == dpi);
    // An unknown dpi matches no button, so the check reads back a different value and the screen
    // choice is taken; e.g. SetResolution(150) ends on 0.
    if (Resolution() != dpi)
        m_choices[0]->setChecked(true);
}

// The border state lives only in the checkbox; nothing is stored apart from it.
bool TExportOptions::Border() const { return m_border->isChecked(); }

void TExportOptions::SetBorder(bool border) { m_border->setChecked(border); }
