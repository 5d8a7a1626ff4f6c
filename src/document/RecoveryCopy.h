// Recovery copies of unsaved cards: one folder per copy with the object streams, the companion and an information file naming them.
#pragma once
#include "document/CardSide.h"
#include "printing/CardLayout.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// A recovery copy that cannot be written or read; the message says which file and what failed.
class ERecoveryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a copy records besides the card's files.
struct TRecoveryInfo {
    QString document;          // the card's own path; empty for a card that was never saved
    QDateTime time;            // when the copy was written
    bool verticalCard = false; // the card panel's orientation, which the layout's flag may not show
};

// The card handed over for a copy: what the companion holds, a writer of the front's object stream and the
// back (missing or empty for a one-sided card).
struct TRecoveryCard {
    TRecoveryInfo info;
    QString backgroundFile;
    TCardLayout layout;
    std::function<void(const QString& path)> writeObjects;
    std::optional<TCardSide> back;
};

// A copy as read back; the paths are those of the copy's files.
struct TRecoveryCopy {
    QString folder;
    TRecoveryInfo info;
    QString objectsFile;
    QString companionFile;
    std::optional<TCardSide> back;   // the back's objects and background art; nothing for a one-sided card
};

namespace RecoveryCopy {

// The information file of a copy folder.
QString InfoFileName();

// Writes the card into `folder` (created when missing) as generation `generation`: the object stream, the
// back's object stream (a two-sided card only) and the companion under names of that generation, each
// through a temporary file and a rename; then the information file naming them, the same way; then the
// files of other generations go. Whenever the writing stops, the folder holds one whole copy: the previous
// one or this one. A one-sided card's copy is in the format of copies from before cards had backs (version
// 1); a two-sided one is version 2, which a reader of version 1 sets aside instead of recovering the front
// alone. Throws ERecoveryError.
void Write(const QString& folder, const TRecoveryCard& card, int generation);

// Reads the information file and checks that the files it names are there and that the object streams
// read. Throws ERecoveryError saying what is wrong.
TRecoveryCopy Read(const QString& folder);

// The name a copy is offered under: the document's file name, or "untitled".
QString DisplayName(const TRecoveryInfo& info);

} // namespace RecoveryCopy
