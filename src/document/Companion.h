// The companion settings file (".QLE") of a card document: layout record and background art file name.
#pragma once
#include "printing/CardLayout.h"
#include <QString>
#include <optional>

struct TCompanion {
    QString BackgroundFile;
    // The layout stored in the file; nothing for the old one-line format or a missing file.
    std::optional<TCardLayout> Layout;
};

// True when a path names a card document: extension ".QLF" in any case.
bool IsDocumentPath(const QString& path);

// The companion of a document: the existing file whose name differs only by the case of its
// extension, else the document's path with ".QLE".
QString CompanionPath(const QString& documentPath);

// Writes the companion file with its sections and keys in the stored order. The file is replaced
// whole (written beside it and renamed), so a failed write leaves the previous one; throws
// EProfileError naming the file on failure.
void WriteCompanion(const QString& companionPath, const QString& backgroundFile, const TCardLayout& layout);

// Reads a companion file. A file without "ISINI" is the old format: its first line is the background
// file name. A missing file gives an empty background and no layout.
TCompanion ReadCompanion(const QString& companionPath);
