// Test double for the dialogs: records every call with its texts and answers from queues the test fills.
#pragma once
#include "platform/Dialogs.h"
#include <deque>
#include <vector>

class ScriptedDialogs : public IDialogs {
public:
    enum class Kind { Information, Question, Error, OpenFile, SaveFile, Color, Font, Beep, AskSave, Choice };

    struct Call {
        Kind kind = Kind::Information;
        QString text;                 // message text, or the file dialog's title
        QString caption;              // box caption ("Information" for the information box)
        FileDialogOptions options;    // file dialogs only
        TColor color = clBlack;       // colour dialog: the initial colour
        FontChoice font;              // font dialog: the initial font
        QStringList answers;          // question with its own answers: the buttons, in order
        int defaultAnswer = -1;       // ... and the default button's index
    };

    // Answers, taken from the front; when a queue is empty the matching default answers.
    std::deque<bool> questionAnswers;
    std::deque<SaveAnswer> saveAnswers;   // "save changes?"
    SaveAnswer defaultSaveAnswer = SaveAnswer::DontSave;   // as No answered the two-way question
    std::deque<int> choices;              // questions with their own answers: the index chosen
    std::optional<int> defaultChoice;     // when the queue is empty; nothing means Escape
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<QString>> saveFiles;
    std::deque<std::optional<TColor>> colors;
    std::deque<std::optional<FontChoice>> fonts;
    bool defaultQuestionAnswer = false;   // No, the cautious answer
    // Empty queues of file, colour and font dialogs answer Cancel.

    std::vector<Call> calls;

    // Fluent filling: dialogs.Answer(true).Answer(false); dialogs.OpenWith("a.qlf").
    ScriptedDialogs& Answer(bool yes);
    ScriptedDialogs& AnswerSave(SaveAnswer answer);
    ScriptedDialogs& Choose(int answer);
    ScriptedDialogs& OpenWith(std::optional<QString> fileName);
    ScriptedDialogs& SaveWith(std::optional<QString> fileName);
    ScriptedDialogs& PickColor(std::optional<TColor> color);
    ScriptedDialogs& PickFont(std::optional<FontChoice> font);

    // Inspection.
    int Count(Kind kind) const;
    QStringList Texts(Kind kind) const;      // texts of the calls of one kind, in order
    const Call* Last(Kind kind) const;       // nullptr when there was none
    QStringList Messages() const;            // texts of every information, question and error box

    void Information(QWidget* parent, const QString& text) override;
    bool Question(QWidget* parent, const QString& text, const QString& caption) override;
    void Error(QWidget* parent, const QString& text, const QString& caption) override;
    std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) override;
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override;
    void Beep() override;
    SaveAnswer AskSave(QWidget* parent, const QString& text, const QString& caption) override;
    int AskChoice(QWidget* parent, const QString& text, const QString& caption, const QStringList& answers,
                  int defaultAnswer, int escapeAnswer) override;

private:
    Call& Record(Kind kind, const QString& text, const QString& caption = QString());
};

// Installs a ScriptedDialogs for the lifetime of the object and restores the previous one afterwards.
//   ScopedDialogs dialogs;  dialogs->Answer(true);  ...  EXPECT_EQ(dialogs->Count(ScriptedDialogs::Kind::Question), 1);
class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

    ScriptedDialogs* operator->() const { return m_dialogs; }
    ScriptedDialogs& operator*() const { return *m_dialogs; }

private:
    ScriptedDialogs* m_dialogs;   // owned by the Dialogs switch while installed
    std::unique_ptr<IDialogs> m_previous;
};
