// Saving a card document's files (objects, companion and, for a two-sided card, the back) as one set: all change or none does.
#pragma once
#include <QString>
#include <functional>
#include <vector>

// One file of a document: its path and a writer that writes the whole file to the path it is given.
struct TDocumentFile {
    QString path;
    std::function<void(const QString&)> write;
};

// Every file is first written to a temporary beside its target, then the temporaries are renamed over the
// targets in the given order; when a rename fails, the targets renamed before it get their previous content
// back (or are removed when they did not exist). Throws std::runtime_error naming the file on failure; the
// temporaries are removed in every case.
void WriteDocumentFiles(const std::vector<TDocumentFile>& files);

// The same for the two files of a one-sided card.
void WriteDocumentPair(const QString& first, const std::function<void(const QString&)>& writeFirst,
                       const QString& second, const std::function<void(const QString&)>& writeSecond);
