// Dialogs for the batch modes: nobody is there to answer, so messages go to standard error and questions get No.
#include "app/BatchDialogs.h"
#include <cstdio>

namespace {
void Say(const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "kestrion: %s\n", qPrintable(line));
}
} // namespace

void TBatchDialogs::Information(QWidget*, const QString& text) { Say(text); }

bool TBatchDialogs::Question(QWidget*, const QString& text, const QString&)
{
    Say(text + QStringLiteral(" (No)"));
    return false;
}

void TBatchDialogs::Error(QWidget*, const QString& text, const QString&) { Say(text); }

std::optional<QString> TBatchDialogs::OpenFile(QWidget*, const FileDialogOptions&) { return std::nullopt; }

std::optional<QString> TBatchDialogs::SaveFile(QWidget*, const FileDialogOptions&) { return std::nullopt; }

std::optional<TColor> TBatchDialogs::ChooseColor(QWidget*, TColor) { return std::nullopt; }

std::optional<FontChoice> TBatchDialogs::ChooseFont(QWidget*, const FontChoice&) { return std::nullopt; }
