// Every modal question and common dialog goes through one replaceable interface, so commands run headless in tests.
#pragma once
#include "platform/Color.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

// A font as the font dialog shows it.
struct FontChoice {
    QString name = QStringLiteral("Arial");
    int size = 10;          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clBlack;
    bool scalableOnly = false;   // offer outline fonts only (where text is turned into letter shapes)
};

// Options of an open or save dialog.
struct FileDialogOptions {
    QString title;
    QString filter;          // Qt filter string, e.g. "QLF files (*.qlf *.QLF)"
    QString initialDir;
    QString fileName;        // proposed file name
    QString defaultSuffix;   // added when the user types none
    bool overwritePrompt = true;
    QString acceptLabel;     // the accept button's caption when not the usual "Open" or "Save"
};

// The answer to a "save changes?" question; closing the box or Escape is Cancel.
enum class SaveAnswer { Save, DontSave, Cancel };
// The answer a QMessageBox result stands for: Save, Discard, and everything else (Escape, closing) Cancel.
SaveAnswer SaveAnswerOf(int messageBoxButton);

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Information box: caption "Information", information icon, OK.
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // Question box: Yes and No, question icon; true only for Yes.
    virtual bool Question(QWidget* parent, const QString& text, const QString& caption) = 0;
    // Error box with the given caption.
    virtual void Error(QWidget* parent, const QString& text, const QString& caption) = 0;
    virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) = 0;
    virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) = 0;
    virtual void Beep() = 0;
    // Save / Don't Save / Cancel question with the warning icon. Nobody to answer means Cancel, so an
    // implementation that cannot ask keeps the card as it is.
    virtual SaveAnswer AskSave(QWidget* parent, const QString& text, const QString& caption);
    // A question answered by one of its own buttons (captions in `answers`, in order) with the question
    // icon; returns the index of the answer chosen. `defaultAnswer` is the default button; Escape and
    // closing the box give `escapeAnswer`, and so does an implementation that cannot ask.
    virtual int AskChoice(QWidget* parent, const QString& text, const QString& caption, const QStringList& answers,
                          int defaultAnswer, int escapeAnswer);
};

// The width a window needs so that the window manager shows `title` whole: the text in the title font plus
// room for the window buttons and the frame.
int TitleBarWidth(const QString& title);
// Widens a dialog (a message box included) to at least TitleBarWidth of its window title.
void FitTitle(QWidget& dialog);

namespace Dialogs {

// The installed implementation (Qt's dialogs unless a test installed another).
IDialogs& Get();
// Installs an implementation; nullptr restores Qt's. Returns the previous one.
std::unique_ptr<IDialogs> Install(std::unique_ptr<IDialogs> dialogs);

// Short forms through the installed implementation.
void Information(const QString& text, QWidget* parent = nullptr);
bool Question(const QString& text, const QString& caption, QWidget* parent = nullptr);
void Error(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
void Beep();
SaveAnswer AskSave(const QString& text, const QString& caption, QWidget* parent = nullptr);
int AskChoice(const QString& text, const QString& caption, const QStringList& answers, int defaultAnswer,
              int escapeAnswer, QWidget* parent = nullptr);

} // namespace Dialogs
