// The batch modes --export (one side of the card as a picture) and --resave (the document read and written again).
#include "app/BatchExport.h"
#include "app/BatchChecks.h"
#include "app/CommandLine.h"
#include "document/CardDocument.h"
#include "document/CardPicture.h"
#include "document/CardVector.h"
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

namespace {

// The side --side names; a card without a back has no back to export.
TGBusinessCardPanel32& ChosenSide(const CardDocument::LoadedCard& card, const CommandLine& cl)
{
    if (cl.side == CommandLine::Side::Front)
        return *card.panel;
    if (!card.back)
        Fail(QStringLiteral("%1: the card has no back").arg(cl.document));
    return *card.back;
}

// --export OUT.pdf|svg: the card as vectors; with --bleed or --crop-marks the print-shop PDF.
int RunVectorExport(const CommandLine& cl, CardVector::Format format)
{
    const bool shop = cl.bleedMm >= 0 || cl.cropMarks;
    if (cl.border || cl.dpi != 0 || (shop && format != CardVector::Format::Pdf)) {
        PrintError(QStringLiteral("--border and --dpi belong to pictures, --bleed and --crop-marks to a PDF"));
        return kExitBadArguments;
    }
    std::optional<CardVector::PrintShop> printShop;
    if (shop)
        printShop = CardVector::PrintShop{cl.bleedMm >= 0 ? cl.bleedMm : PrintReadyPage::kDefaultBleedMm, cl.cropMarks};
    try {
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        TGBusinessCardPanel32& side = ChosenSide(card, cl);
        const QSizeF size = CardVector::CardInches(card.layout, side.VerticalCard());
        CardVector::Write(side, size, cl.output, format, printShop);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

} // namespace

int RunExport(const CommandLine& cl)
{
    const auto format = CardPicture::FormatForPath(cl.output);
    const auto vector = CardVector::FormatForPath(cl.output);
    if (!format && !vector) {
        PrintError(QStringLiteral("%1: the export must end in .png, .bmp, .jpg, .pdf or .svg").arg(cl.output));
        return kExitBadArguments;
    }
    if (!IsDocumentPath(cl.document)) {
        PrintError(QStringLiteral("%1: the card document must end in .QLF").arg(cl.document));
        return kExitBadArguments;
    }
    if (vector)
        return RunVectorExport(cl, *vector);
    if (cl.bleedMm >= 0 || cl.cropMarks) {
        PrintError(QStringLiteral("--bleed and --crop-marks belong to a PDF"));
        return kExitBadArguments;
    }
    try {
        BatchChecks::OutputFolder(cl.output);
        BatchChecks::CardDocument(cl.document);
        CardDocument::LoadedCard card = CardDocument::Load(cl.document);
        CardPicture::Write(CardPicture::RenderAtResolution(ChosenSide(card, cl), cl.border, cl.dpi), cl.output, *format);
    } catch (const std::exception& e) {
        PrintError(QString::fromStdString(e.what()));
        return kExitFailed;
    }
    return 0;
}

// Reads the document as opening does and writes it as saving does: the objects through the object stream,
// and the companion (with the back beside the card) when the input has one, all files as one step.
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
            if (hasCompanion) {
                TCardFiles files{CardDocument::SideBytes(*card.panel), card.backgroundFileName, card.layout, std::nullopt};
                if (card.back)
                    files.back = TCardSide{CardDocument::SideBytes(*card.back), card.backBackgroundFileName};
                CardDocument::Save(cl.output, files);
            } else {
                card.panel->SaveToFile(cl.output);
            }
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
