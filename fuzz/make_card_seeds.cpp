// Writes the seed cards of fuzz_card: the tests' sample cards, one per sample and one holding them all.
#include "objects/CardObjects.h"
#include "support/SampleCards.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    // Both variables are set before the application object is made, and neither overwrites a value
    // already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("KESTRION_PPI", "96", 0);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_card_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so a run can write into an earlier seed
    // folder.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_card_seeds: cannot create %s\n", argv[1]);
        return 1;
    }
    RegisterCardObjects();
    QList<samplecards::Card> cards;
    // Building the sample cards may throw; any std::exception ends the run with its message and
    // exit code 1.
    try {
        cards = samplecards::Cards();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_card_seeds: %s\n", e.what());
        return 1;
    }
    for (const samplecards::Card& card : cards) {
        QFile file(folder.filePath(card.name + QStringLiteral(".QLF")));
        // WriteOnly truncates an existing file of the same name, and a short write counts as a
        // failure just as a failed open does.
        if (!file.open(QIODevice::WriteOnly) || file.write(card.stream) != card.stream.size()) {
            std::fprintf(stderr, "make_card_seeds: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    std::printf("%d cards written to %s\n", int(cards.size()), argv[1]);
    return 0;
}
