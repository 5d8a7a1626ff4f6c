// Sample card objects of every class, set up as the tests set them up; also the seed cards of fuzz_card.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TGGraphicControl;

namespace samplecards {

struct Sample {
    const char* name;        // short, also the seed file's name
    const char* className;   // a registered card object class
    // Sets the sample's stored properties away from their defaults; throws std::runtime_error for a property
    // the class does not have.
    std::function<void(TGGraphicControl&)> setUp;
};

// At least one sample per registered class, several where a class draws different kinds of content (a
// bitmap, a 1-bit picture mirrored, a metafile; a turned caption with C1 characters; ...). Each is small: a
// whole card of them stays well under 16 KB.
const QList<Sample>& Samples();

struct Card {
    QString name;
    QByteArray stream;   // the object stream of the card, as a document's .QLF holds it
};

// Each sample alone on a card, then one card holding them all ("AllSamples"). Needs the card object classes
// registered and a running QApplication.
QList<Card> Cards();

} // namespace samplecards
