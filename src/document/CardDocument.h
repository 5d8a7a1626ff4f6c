// A card document on disk: reading it (object stream, companion and back side) onto card panels and writing its files as one step.
#pragma once
#include "document/CardSide.h"
#include "document/Companion.h"
#include "printing/CardLayout.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TGBusinessCardPanel32;

// What a save writes: the front's object stream and background art, the layout and, for a two-sided card,
// the back (missing or empty: a one-sided card, whose files are exactly those of a card without a back).
struct TCardFiles {
    QByteArray front;
    QString frontBackground;
    TCardLayout layout;
    std::optional<TCardSide> back;
};

namespace CardDocument {

// Applies a document's companion to a panel that already holds the document's objects: the orientation
// of the stored layout and the background art (a missing or unreadable art file leaves the card without
// it). Returns the companion as read.
TCompanion ApplyCompanion(TGBusinessCardPanel32& panel, const QString& documentPath);

// A card document on offscreen card panels, loaded as the main window opens one: the objects, then the
// companion's layout, orientation and background art; the back the same way on a panel of its own. The
// panels have the card's size at zoom 1.
struct LoadedCard {
    // The panels' clipboard and scratch files live here, not in the program folder a running designer
    // uses; declared first so the panels go before their folder.
    std::unique_ptr<QTemporaryDir> temporaries;
    std::unique_ptr<TGBusinessCardPanel32> panel;
    std::unique_ptr<TGBusinessCardPanel32> back;   // nullptr for a card without a back
    TCardLayout layout;              // the companion's, or the default layout when it holds none
    QString backgroundFileName;      // as the companion names it
    QString backBackgroundFileName;  // the back's, as the companion's "[Back]" names it
};

// Throws std::runtime_error naming the file and what failed (with the byte offset for a stream error),
// also when the companion names a back that is missing, damaged or not beside the card.
LoadedCard Load(const QString& path);

// ---- Sides ------------------------------------------------------------------------------------------------

// A side's object stream file read onto a scratch offscreen panel, and the bytes that panel writes (what
// --resave writes). Throws std::runtime_error naming the file and what failed.
TCardSide ReadSideFile(const QString& objectsFile, const QString& background);

// The document's back as its companion names it; nothing when the companion has no "[Back]". Throws
// std::runtime_error when the named back file is missing, damaged or not a plain name beside the card
// (the caller then opens the front alone and tells the user).
std::optional<TCardSide> ReadBack(const QString& documentPath, const TCompanion& companion);

// A side's objects read onto a live panel (which the caller has emptied) at that panel's zoom, wired as
// opening wires them. Throws EStreamError; the objects read before the error stay.
void ReadSideOnto(TGBusinessCardPanel32& panel, const QByteArray& objects);

// The panel's objects as an object stream (bounds at zoom 1, whatever the panel's zoom).
QByteArray SideBytes(TGBusinessCardPanel32& panel);

// A side on an offscreen panel of its own at zoom 1, with its background art and the card's size, for
// printing or exporting the side the window does not show. Declared first, the folder outlives the panel.
struct SidePanel {
    std::unique_ptr<QTemporaryDir> temporaries;
    std::unique_ptr<TGBusinessCardPanel32> panel;
};
// Throws std::runtime_error when the side's objects cannot be read.
SidePanel MakeSidePanel(const TCardSide& side, const TCardLayout& layout, bool verticalCard);

// ---- Writing ----------------------------------------------------------------------------------------------

// Writes the object stream, the companion and, for a two-sided card, the back file ("NAME.back.QLF") as one
// step: all of them change or none does. A back file this document's previous save wrote is removed when
// the card is saved without a back, once the companion no longer names it. Throws std::runtime_error
// naming the file that could not be written.
void Save(const QString& path, const TCardFiles& files);

// The files the document has on disk, for Delete: the object stream, the companion and the back file when
// the companion names this document's own back ("NAME.back.QLF"; a back file of another name may belong
// to another card and is left alone).
QStringList DocumentFiles(const QString& path);

} // namespace CardDocument
