// A Dialogs implementation for the printing tests: records every message, answers questions from a script.
#pragma once
#include "platform/Dialogs.h"
#include <QStringList>
#include <memory>

// Information, Question and Error append their text to messages in call order, and Question
// returns answer, which is true unless a test sets it. File, colour and font choices return no
// value, as if each was dismissed, and Beep does nothing.
class RecordingDialogs : public IDialogs {
public:
    QStringList messages;
    bool answer = true;

    void Information(QWidget*, const QString& text) override { messages << text; }
    bool Question(QWidget*, const QString& text, const QString&) override
    {
        messages << text;
        return answer;
    }
    void Error(QWidget*, const QString& text, const QString&) override { messages << text; }
    std::optional<QString> OpenFile(QWidget*, const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const FileDialogOptions&) override { return std::nullopt; }
    std::optional<TColor> ChooseColor(QWidget*, TColor) override { return std::nullopt; }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice&) override { return std::nullopt; }
    void Beep() override {}
};

// Installs a RecordingDialogs for the lifetime of the object.
class DialogsScope {
public:
    // The installed object is handed to Dialogs, and recorder only borrows it. The previous
    // implementation returned by Install is kept for the destructor.
    DialogsScope()
    {
        auto dialogs = std::make_unique<RecordingDialogs>();
        recorder = dialogs.get();
        m_previous = Dialogs::Install(std::move(dialogs));
    }
    // Reinstalls the previous implementation, so scopes must end in the reverse order they began.
    ~DialogsScope() { Dialogs::Install(std::move(m_previous)); }
    RecordingDialogs* recorder;

private:
    std::unique_ptr<IDialogs> m_previous;
};
