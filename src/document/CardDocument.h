// Reading a card document (object stream plus companion file) onto a card panel, shared by the main window and the batch modes.
#pragma once
#include "document/Companion.h"
#include "printing/CardLayout.h"
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TGBusinessCardPanel32;

namespace CardDocument {

// Applies a document's companion to a panel that already holds the document's objects: the orientation
// of the stored layout and the background art (a missing or unreadable art file leaves the card without
// it). Returns the companion as read.
TCompanion ApplyCompanion(TGBusinessCardPanel32& panel, const QString& documentPath);

// A card document on an offscreen card panel, loaded as the main window opens one: the objects, then the
// companion's layout, orientation and background art. The panel has the card's size at zoom 1.
struct LoadedCard {
    // The panel's clipboard and scratch files live here, not in the program folder a running designer
    // uses; declared first so the panel goes before its folder.
    std::unique_ptr<QTemporaryDir> temporaries;
    std::unique_ptr<TGBusinessCardPanel32> panel;
    TCardLayout layout;          // the companion's, or the default layout when it holds none
    QString backgroundFileName;  // as the companion names it
};

// Throws std::runtime_error naming the file and what failed (with the byte offset for a stream error).
LoadedCard Load(const QString& path);

} // namespace CardDocument
