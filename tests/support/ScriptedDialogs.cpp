// Test double for the dialogs: records every call with its texts and answers from queues the test fills.
#include "support/ScriptedDialogs.h"
#include <algorithm>

namespace {

// Implements IDialogs for tests: each dialog call appends a Call to calls through Record.
// Questions and pickers then pop their answer from the matching deque, falling back to a default
// when it is empty. Tests fill the queues with the chaining setters and inspect calls afterwards.
// ScopedDialogs installs one instance in place of the current dialogs and puts the previous ones
// back in its destructor.
template <typename T>
T TakeFront(std::deque<T>& queue, T fallback)
{
    // An empty queue answers with the fallback and stays empty.
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

ScriptedDialogs::Call& ScriptedDialogs::Record(Kind kind, const QString& text, const QString& caption)
{
    Call call;
    call.kind = kind;
    call.text = text;
    call.caption = caption;
    calls.push_back(call);
    // The reference points into the vector and is valid only until the next push_back, so callers
    // fill in extra fields at once.
    return calls.back();
}

ScriptedDialogs& ScriptedDialogs::Answer(bool yes)
{
    questionAnswers.push_back(yes);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerSave(SaveAnswer answer)
{
    saveAnswers.push_back(answer);
    return *this;
}

SaveAnswer ScriptedDialogs::AskSave(QWidget*, const QString& text, const QString& caption)
{
    Record(Kind::AskSave, text, caption);
    return TakeFront(saveAnswers, defaultSaveAnswer);
}

ScriptedDialogs& ScriptedDialogs::Choose(int answer)
{
    choices.push_back(answer);
    return *this;
}

int ScriptedDialogs::AskChoice(QWidget*, const QString& text, const QString& caption, const QStringList& answers,
                               int defaultAnswer, int escapeAnswer)
{
    Call& call = Record(Kind::Choice, text, caption);
    call.answers = answers;
    call.defaultAnswer = defaultAnswer;
    // A queued index wins; otherwise defaultChoice, and without one the caller's escape answer, so
    // an empty queue with no defaultChoice and escapeAnswer 2 returns 2.
    return TakeFront(choices, defaultChoice.value_or(escapeAnswer));
}

ScriptedDialogs& ScriptedDialogs::OpenWith(std::optional<QString> fileName)
{
    openFiles.push_back(std::move(fileName));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::SaveWith(std::optional<QString> fileName)
{
    saveFiles.push_back(std::move(fileName));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::PickColor(std::optional<TColor> color)
{
    colors.push_back(color);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::PickFont(std::optional<FontChoice> font)
{
    fonts.push_back(std::move(font));
    return *this;
}

int ScriptedDialogs::Count(Kind kind) const
{
    return int(std::count_if(calls.begin(), calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

QStringList ScriptedDialogs::Texts(Kind kind) const
{
    QStringList texts;
    for (const Call& c : calls)
        if (c.kind == kind)
            texts.append(c.text);
    return texts;
}

const ScriptedDialogs::Call* ScriptedDialogs::Last(Kind kind) const
{
    // Searched from the end, so the most recent call of that kind is returned.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == kind)
            return &*it;
    return nullptr;
}

QStringList ScriptedDialogs::Messages() const
{
    QStringList texts;
    for (const Call& c : calls)
        if (c.kind == Kind::Information || c.kind == Kind::Question || c.kind == Kind::Error || c.kind == Kind::AskSave
            || c.kind == Kind::Choice)
            texts.append(c.text);
    return texts;
}

void ScriptedDialogs::Information(QWidget*, const QString& text)
{
    // The interface passes no caption, so the recorded one is fixed.
    Record(Kind::Information, text, QStringLiteral("Information"));
}

bool ScriptedDialogs::Question(QWidget*, const QString& text, const QString& caption)
{
    Record(Kind::Question, text, caption);
    return TakeFront(questionAnswers, defaultQuestionAnswer);
}

void ScriptedDialogs::Error(QWidget*, const QString& text, const QString& caption)
{
    Record(Kind::Error, text, caption);
}

std::optional<QString> ScriptedDialogs::OpenFile(QWidget*, const FileDialogOptions& options)
{
    // File dialogs record their title as the text and keep the whole options; an empty queue
    // returns no file name.
    Record(Kind::OpenFile, options.title).options = options;
    return TakeFront(openFiles, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::SaveFile(QWidget*, const FileDialogOptions& options)
{
    Record(Kind::SaveFile, options.title).options = options;
    return TakeFront(saveFiles, std::optional<QString>());
}

std::optional<TColor> ScriptedDialogs::ChooseColor(QWidget*, TColor initial)
{
    // Colour calls have no text; the initial colour goes into the call.
    Record(Kind::Color, QString()).color = initial;
    return TakeFront(colors, std::optional<TColor>());
}

std::optional<FontChoice> ScriptedDialogs::ChooseFont(QWidget*, const FontChoice& initial)
{
    // The initial font's name stands as the call's text, so Texts(Kind::Font) lists it.
    Record(Kind::Font, initial.name).font = initial;
    return TakeFront(fonts, std::optional<FontChoice>());
}

void ScriptedDialogs::Beep()
{
    Record(Kind::Beep, QString());
}

ScopedDialogs::ScopedDialogs()
{
    // The raw pointer is taken before the unique_ptr is moved into Install; it stays usable only
    // while this instance is installed.
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    m_previous = Dialogs::Install(std::move(dialogs));
}

ScopedDialogs::~ScopedDialogs() { Dialogs::Install(std::move(m_previous)); }
