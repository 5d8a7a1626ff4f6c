// Checks the batch modes make before their work, so that a wrong file gives one clear line.
#pragma once
#include <QString>

namespace BatchChecks {

// Each throws std::runtime_error with a one-line message ("card.QLF: not a card document").

// A card document to read: exists, is not empty, starts as an object stream does.
void CardDocument(const QString& path);
// A card description to read: exists, is not empty, not beyond 1 MiB, holds text.
void CardDescription(const QString& path);
// A file to write: its folder exists and is a folder.
void OutputFolder(const QString& path);

// Keeps Qt's own debug messages and warnings (a missing runtime folder, a painter that cannot start) off
// standard error: a batch mode says what went wrong in its own one line.
void QuietQtMessages();

} // namespace BatchChecks
