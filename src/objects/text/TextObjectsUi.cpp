// Building blocks shared by the text objects' dialogs: the Ok/Help/Cancel bar, the dialog font, help topics.
#include "objects/text/TextObjectsUi.h"
#include "platform/Placement.h"
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace TextObjectsUi {

namespace {
std::function<void(int)>& HelpHandler()
{
    // A function-local static exists from its first use, whatever the order of startup. It stays
    // empty until SetHelpHandler fills it.
    static std::function<void(int)> handler;
    return handler;
}
std::function<int(QDialog&)>& DialogRunner()
{
    static std::function<int(QDialog&)> runner;
    return runner;
}
} // namespace

int RunDialog(QDialog& dialog)
{
    // Placement happens before the runner is asked, so an installed runner receives a dialog that
    // has already been positioned.
    Placement::PlaceDialog(dialog);
    // When a runner is installed it replaces exec() entirely, and its return value becomes the
    // dialog's result.
    if (DialogRunner())
        return DialogRunner()(dialog);
    return dialog.exec();
}

void SetDialogRunner(std::function<int(QDialog&)> runner)
{
    DialogRunner() = std::move(runner);
}

QFont DialogFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    return font;
}

ButtonBar AddButtonBar(QDialog& dialog, QVBoxLayout& layout, bool okDefault, int helpTopic)
{
    ButtonBar bar;
    auto* row = new QHBoxLayout;
    row->addStretch();
    bar.ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    bar.help = new QPushButton(QStringLiteral("Help"), &dialog);
    bar.cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    for (QPushButton* button : {bar.ok, bar.help, bar.cancel}) {
        // With auto-default off, a button that takes focus does not become the Enter button. Only
        // setDefault on Ok, when okDefault is true, makes Enter accept.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    bar.ok->setDefault(okDefault);
    QObject::connect(bar.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(bar.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The topic is captured by value, so the button keeps opening the topic given when the bar was
    // built.
    QObject::connect(bar.help, &QPushButton::clicked, &dialog, [helpTopic] { ShowHelpTopic(helpTopic); });
    layout.addLayout(row);
    return bar;
}

void ShowHelpTopic(int topic)
{
    if (HelpHandler())
        HelpHandler()(topic);
}

void SetHelpHandler(std::function<void(int)> handler)
{
    HelpHandler() = std::move(handler);
}

QComboBox* ListCombo(QWidget* parent, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

void StackPanels(QGridLayout& grid, int row, int column, std::initializer_list<QWidget*> panels, int columnSpan)
{
    for (QWidget* panel : panels) {
        QSizePolicy policy = panel->sizePolicy();
        // Hidden panels keep their size hint, so the shared cell stays as large as the largest
        // panel when it is hidden.
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
        // Every panel goes into the same cell, aligned to the top. A shorter panel therefore sits
        // at the top rather than being stretched to the cell's height.
        grid.addWidget(panel, row, column, 1, columnSpan, Qt::AlignTop);
    }
}

} // namespace TextObjectsUi
