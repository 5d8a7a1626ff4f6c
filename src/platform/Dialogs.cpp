// Qt implementation of the modal boxes and common dialogs, and the switch that lets tests install another.
#include "platform/Dialogs.h"
#include "platform/FontColorDialog.h"
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

namespace {

// Shared by OpenFile and SaveFile: `save` picks the save mode, where any name may be typed, or the
// open mode, where only an existing file is accepted. The result is the first selected path, or
// nothing when the dialog is cancelled.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogOptions& options, bool save)
{
    QFileDialog dialog(parent, options.title, options.initialDir, options.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(options.defaultSuffix);
    // Qt's option works the other way round from `overwritePrompt`, so the default of true keeps
    // Qt's own "replace the file?" question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwritePrompt);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (!options.acceptLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, options.acceptLabel);
    // Checked before first(), because first() on an empty list is not allowed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// Widens the box to its caption before it is shown. For a box with standard buttons, exec()
// returns the standard button code that AskSave and Question compare against.
int RunBox(QMessageBox& box)
{
    FitTitle(box);
    return box.exec();
}

} // namespace

// Worked example: a title 200 pixels wide in the bold application font gives 360.
int TitleBarWidth(const QString& title)
{
    // Window managers draw titles in a bold face of about the application font's size; three buttons and the
    // frame take about as much room again as a ten-character title.
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kButtonsAndFrame = 160;
    return QFontMetrics(font).horizontalAdvance(title) + kButtonsAndFrame;
}

void FitTitle(QWidget& dialog)
{
    const int wanted = TitleBarWidth(dialog.windowTitle());
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // A message box sizes itself from its layout: a spacer across its columns holds the width.
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    } else {
        // Other dialogs keep a larger minimum they already have: with a minimum of 400 and 360
        // wanted, the width stays 400.
        dialog.setMinimumWidth(std::max(dialog.minimumWidth(), wanted));
    }
}

SaveAnswer SaveAnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::DontSave;
    default: return SaveAnswer::Cancel;   // Cancel, Escape and closing the box
    }
}

// The two non-abstract members give implementations that cannot ask a fixed answer, so they only
// need to override the pure virtual members.
SaveAnswer IDialogs::AskSave(QWidget*, const QString&, const QString&) { return SaveAnswer::Cancel; }

int IDialogs::AskChoice(QWidget*, const QString&, const QString&, const QStringList&, int, int escapeAnswer)
{
    return escapeAnswer;
}

namespace {

// Converts the button to int so that SaveAnswerOf can map it.
SaveAnswer AnswerOf(QMessageBox::StandardButton button) { return SaveAnswerOf(int(button)); }

// Each member builds its box or dialog on the stack, runs it modally with exec(), and returns the
// answer before the box is destroyed.
class QtDialogs final : public IDialogs {
public:
    void Information(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, parent);
        RunBox(box);
    }

    bool Question(QWidget* parent, const QString& text, const QString& caption) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        return RunBox(box) == QMessageBox::Yes;
    }

    void Error(QWidget* parent, const QString& text, const QString& caption) override
    {
        // An empty caption becomes "Error", so the box never has a blank title.
        QMessageBox box(QMessageBox::Critical, caption.isEmpty() ? QStringLiteral("Error") : caption, text,
                        QMessageBox::Ok, parent);
        RunBox(box);
    }

    std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) override
    {
        return RunFileDialog(parent, options, false);
    }

    std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) override
    {
        return RunFileDialog(parent, options, true);
    }

    std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) override
    {
        // getColor returns an invalid QColor when cancelled, and that becomes nullopt.
        const QColor color = QColorDialog::getColor(ColorToQColor(initial), parent);
        return color.isValid() ? std::optional<TColor>(QColorToColor(color)) : std::nullopt;
    }

    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override
    {
        FontColorDialog dialog(initial, parent);
        return dialog.exec() == QDialog::Accepted ? std::optional<FontChoice>(dialog.Choice()) : std::nullopt;
    }

    void Beep() override { QApplication::beep(); }

    SaveAnswer AskSave(QWidget* parent, const QString& text, const QString& caption) override
    {
        QMessageBox box(QMessageBox::Warning, caption, text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        // button() finds the Discard button because Discard is among the standard buttons passed
        // above.
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Don't Save"));
        box.setDefaultButton(QMessageBox::Save);
        // With Save as the default, Enter saves. Escape and closing the box give Cancel, which
        // SaveAnswerOf maps to SaveAnswer::Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        return AnswerOf(QMessageBox::StandardButton(RunBox(box)));
    }

    int AskChoice(QWidget* parent, const QString& text, const QString& caption, const QStringList& answers,
                  int defaultAnswer, int escapeAnswer) override
    {
        // The box starts with no buttons. The loop adds one per answer in order, so a button's
        // position in `buttons` equals its index in `answers`. Only the escape answer gets
        // RejectRole.
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
        QList<QPushButton*> buttons;
        for (int i = 0; i < answers.size(); ++i)
            buttons << box.addButton(answers[i], i == escapeAnswer ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        if (defaultAnswer >= 0 && defaultAnswer < buttons.size())
            box.setDefaultButton(buttons[defaultAnswer]);
        if (escapeAnswer >= 0 && escapeAnswer < buttons.size())
            box.setEscapeButton(buttons[escapeAnswer]);
        box.exec();
        // A clicked button that is not in the list, or a null one, gives -1 from indexOf, and then
        // escapeAnswer is returned. Example: with answers {"Yes","No","Cancel"}, clicking "No"
        // returns 1.
        const int chosen = int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
        return chosen >= 0 ? chosen : escapeAnswer;
    }
};

// A function-local static, created on first use; it stays empty until Install puts something in
// it.
std::unique_ptr<IDialogs>& Installed()
{
    static std::unique_ptr<IDialogs> installed;
    return installed;
}

} // namespace

namespace Dialogs {

// The Qt implementation is built on the first call even when a test has installed another, and it
// is used whenever nothing is installed.
IDialogs& Get()
{
    static QtDialogs qtDialogs;
    if (const auto& installed = Installed())
        return *installed;
    return qtDialogs;
}

std::unique_ptr<IDialogs> Install(std::unique_ptr<IDialogs> dialogs)
{
    // The swap puts the new implementation in place and hands ownership of the old one back to the
    // caller. Installing nullptr empties the slot, so Get falls back to the Qt dialogs.
    std::swap(Installed(), dialogs);
    return dialogs;
}

// The short forms take the parent last so it can default to nullptr, then pass it first to the
// installed implementation.
void Information(const QString& text, QWidget* parent) { Get().Information(parent, text); }

bool Question(const QString& text, const QString& caption, QWidget* parent) { return Get().Question(parent, text, caption); }

void Error(const QString& text, const QString& caption, QWidget* parent) { Get().Error(parent, text, caption); }

void Beep() { Get().Beep(); }

SaveAnswer AskSave(const QString& text, const QString& caption, QWidget* parent)
{
    return Get().AskSave(parent, text, caption);
}

int AskChoice(const QString& text, const QString& caption, const QStringList& answers, int defaultAnswer,
              int escapeAnswer, QWidget* parent)
{
    return Get().AskChoice(parent, text, caption, answers, defaultAnswer, escapeAnswer);
}

} // namespace Dialogs
