// The batch modes --export (the card as a picture) and --resave (the document read and written again).
#include "app/BatchExport.h"
#include "app/BatchChecks.h"
#include "app/CommandLine.h"
#include "document/CardDocument.h"
#include "document/CardPicture.h"
#include "surface/CardPanel.h"
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void PrintError(const QString& message) { std::fprintf(stderr, "kestrion: %s\n", qPrintable(message)); }

} // namespace

namespace BatchExport {

int RunExport(const CommandLine& cl)
{
    const auto format = CardPicture::FormatForPath(cl.output);
    if (!format) {
        PrintError(QStringLiteral("%1: the picture must end in .png, .bmp or .jpg").arg(cl.output));
        return kExitBadArguments;
    }
    if (!IsDocumentPath(cl.document)) {
        PrintError(QStringLiteral("%1: the card document must end in .QLF").arg(cl.document));
        return kExitBadArguments;
    }
    try {
        BatchChecks::OutputFolder(cl.output);
        BatchChecks::CardDocument(cl.document);
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        CardPicture::Write(CardPicture::RenderAtResolution(*card.panel, cl.border, cl.dpi), cl.output, *format);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

// Reads the document as opening does and writes it as saving does: the objects through the object stream,
// and the companion when the input has one.
int RunResave(const CommandLine& cl)
{
    for (const QString& path : {cl.document, cl.output}) {
        if (!IsDocumentPath(path)) {
            PrintError(QStringLiteral("%1: a card document must end in .QLF").arg(path));
            return kExitBadArguments;
        }
    }
    try {
        BatchChecks::OutputFolder(cl.output);
        BatchChecks::CardDocument(cl.document);
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        const bool hasCompanion = QFileInfo(CompanionPath(cl.document)).isFile();
        try {
            card.panel->SaveToFile(cl.output);
            if (hasCompanion)
                WriteCompanion(CompanionPath(cl.output), card.backgroundFileName, card.layout);
        } catch (const std::exception& e) {
            Fail(QStringLiteral("cannot write %1: %2").arg(cl.output, QString::fromStdString(e.what())));
        }
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

} // namespace BatchExport
