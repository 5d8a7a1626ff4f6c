// Saving a card document's two files (objects and companion) as one pair: both change or neither does.
#pragma once
#include <QString>
#include <functional>

// Each writer writes its whole file to the path it is given. Both files are first written to temporaries
// beside their targets, then renamed over them; when the second rename fails the first target gets its
// previous content back (or is removed when it did not exist). Throws std::runtime_error naming the file
// on failure; the temporaries are removed in every case.
void WriteDocumentPair(const QString& first, const std::function<void(const QString&)>& writeFirst,
                       const QString& second, const std::function<void(const QString&)>& writeSecond);
