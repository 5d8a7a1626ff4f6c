// Writes the seed cards of fuzz_card: one card per registered object class and one card holding them all.
#include "objects/CardObjects.h"
#include "surface/CardPanel.h"
#include "surface/ClassRegistry.h"
#include "surface/ObjectFiler.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

bool WriteSeed(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name + QStringLiteral(".QLF")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_card_seeds: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("KESTRION_PPI", "96", 0);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_card_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_card_seeds: cannot create %s\n", argv[1]);
        return 1;
    }
    RegisterCardObjects();
    QTemporaryDir scratch;
    TGBusinessCardPanel32 panel;
    panel.UseTemporaryFolder(scratch.path());
    panel.resize(336, 192);
    const TGClassRegistry& registry = TGClassRegistry::Instance();
    QList<TGGraphicControl*> all;
    int slot = 0;
    for (const QString& className : registry.ClassNames()) {
        TGGraphicControl* object = registry.Create(className, panel.ObjectOwner());
        if (!object)
            continue;
        // Each object in a box of its own, spread over the card.
        const int left = 8 + (slot % 4) * 80, top = 8 + (slot / 4 % 4) * 44;
        panel.PlaceObject(object, TRect{left, top, left + 72, top + 40});
        ++slot;
        all.append(object);
        if (!WriteSeed(folder, className, TGLabelObjectFiler::WriteObjects({object})))
            return 1;
    }
    if (!WriteSeed(folder, QStringLiteral("AllClasses"), TGLabelObjectFiler::WriteObjects(all)))
        return 1;
    std::printf("%d classes written to %s\n", int(all.size()), argv[1]);
    return 0;
}
