// Dialogs for the batch modes: nobody is there to answer, so messages go to standard error and questions get No.
#pragma once
#include "platform/Dialogs.h"

class TBatchDialogs : public IDialogs {
public:
    void Information(QWidget* parent, const QString& text) override;
    bool Question(QWidget* parent, const QString& text, const QString& caption) override;
    void Error(QWidget* parent, const QString& text, const QString& caption) override;
    std::optional<QString> OpenFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<QString> SaveFile(QWidget* parent, const FileDialogOptions& options) override;
    std::optional<TColor> ChooseColor(QWidget* parent, TColor initial) override;
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) override;
    void Beep() override {}
};
