// The companion settings file (".QLE") of a card document: layout record, background art file name and the back side's files.
#pragma once
#include "printing/CardLayout.h"
#include <QString>
#include <optional>

// The "[Back]" section: the back side's object stream (a file name beside the card, never a path) and its
// background art (as "File" of "[Background]" holds the front's).
struct TBackSection {
    QString File;
    QString Background;
};

struct TCompanion {
    QString BackgroundFile;
    // The layout stored in the file; nothing for the old one-line format or a missing file.
    std::optional<TCardLayout> Layout;
    // The back side; nothing for a one-sided card. Its File is as stored: check it with BackFileBeside.
    std::optional<TBackSection> Back;
};

// True when a path names a card document: extension ".QLF" in any case.
bool IsDocumentPath(const QString& path);

// The companion of a document: the existing file whose name differs only by the case of its
// extension, else the document's path with ".QLE".
QString CompanionPath(const QString& documentPath);

// The back side's object stream a save writes: "NAME.back.QLF" beside "NAME.QLF", the extension in the
// document's own case ("card.qlf" gives "card.back.qlf").
QString BackFilePath(const QString& documentPath);

// True for a name a "[Back]" section may hold: a plain file name (no folder part, not "." or "..", no
// control characters), so the back is always beside its card.
bool IsPlainFileName(const QString& name);

// The back file a companion names, beside the document (found as the companion is, case aside). Throws
// std::runtime_error naming the document when the name is empty or not a plain file name.
QString BackFileBeside(const QString& documentPath, const TBackSection& back);

// Writes the companion file with its sections and keys in the stored order; the "[Back]" section only for
// a two-sided card (a one-sided card's companion is exactly what it was before cards had backs). The file
// is replaced whole (written beside it and renamed), so a failed write leaves the previous one; throws
// EProfileError naming the file on failure.
void WriteCompanion(const QString& companionPath, const QString& backgroundFile, const TCardLayout& layout,
                    const std::optional<TBackSection>& back = std::nullopt);

// Reads a companion file. A file without "ISINI" is the old format: its first line is the background
// file name. A missing file gives an empty background and no layout.
TCompanion ReadCompanion(const QString& companionPath);
