// TMainScreen: export of the card: pictures ("Save As Bitmap", "Save As JPG", "Save As PNG") with their options,
// vectors ("Save As PDF...", "Save As SVG...") and the print-shop PDF ("Export for Print Shop...").
#include "document/CardPicture.h"
#include "document/CardVector.h"
#include "window/ExportOptionsDialog.h"
#include "window/PrintShopDialog.h"
#include "window/MainWindow.h"
#include "window/PanelAtZoomOne.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QFileInfo>
#include <exception>
#include <optional>

namespace {

// What differs between the export commands.
struct PictureKind {
    const char* title;
    const char* filter;
    const char* defaultSuffix;
    const char* defaultName;   // proposed for a card never saved
    const char* extension;     // replaces the document's extension
    CardPicture::Format format;   // pictures only
};
const PictureKind kKinds[] = {
    {"Save Card As Bitmap", "Bitmap File (*.BMP *.bmp)", "BMP", "BusinessCard.Bmp", ".BMP", CardPicture::Format::Bmp},
    {"Save Card As JPG", "JPG File (*.JPG *.jpg)", "JPG", "BusinessCard.JPG", ".JPG", CardPicture::Format::Jpeg},
    {"Save Card As PNG", "PNG File (*.png *.PNG)", "png", "BusinessCard.png", ".png", CardPicture::Format::Png},
    {"Save Card As PDF", "PDF File (*.pdf *.PDF)", "pdf", "BusinessCard.pdf", ".pdf", {}},
    {"Save Card As SVG", "SVG File (*.svg *.SVG)", "svg", "BusinessCard.svg", ".svg", {}},
    {"Export Card for Print Shop", "PDF File (*.pdf *.PDF)", "pdf", "BusinessCard-print.pdf", "-print.pdf", {}},
};
enum { kBitmap, kJpeg, kPng, kPdf, kSvg, kPrintShop };

const PictureKind& Kind(int kind) { return kKinds[kind]; }

// Sets the card panel to zoom 1 for the command's lifetime and restores the zoom it found. Zooming moves
// and resizes the objects, which reports design changes; an export changes nothing, so a card without unsaved
// changes is left without them.
class ZoomOneScope {
public:
    explicit ZoomOneScope(TMainScreen& window) : m_window(window), m_changed(window.ChangesMade)
    {
        m_atOne.emplace(*window.BusinessCardPanel);
    }
    ~ZoomOneScope()
    {
        m_atOne.reset();
        if (!m_changed && m_window.ChangesMade)
            m_window.SetChangesMade(false);
    }
    ZoomOneScope(const ZoomOneScope&) = delete;
    ZoomOneScope& operator=(const ZoomOneScope&) = delete;

private:
    TMainScreen& m_window;
    bool m_changed;
    std::optional<TPanelAtZoomOne> m_atOne;   // the card the user saw stays on screen meanwhile
};

// The save dialog of an export kind, at zoom 1; nothing when the user cancels.
std::optional<QString> ChooseExportFile(TMainScreen& window, int kind)
{
    FileDialogOptions file;
    file.title = QString::fromLatin1(Kind(kind).title);
    file.filter = QString::fromLatin1(Kind(kind).filter);
    file.defaultSuffix = QString::fromLatin1(Kind(kind).defaultSuffix);
    file.initialDir = ProgramFolder::Path();
    file.fileName = window.ProposedPictureName(kind);
    file.overwritePrompt = true;
    return Dialogs::Get().SaveFile(&window, file);
}

// The vector commands: zoom 1, the save dialog, the file and a brief confirmation in the status bar.
void SaveAsVector(TMainScreen& window, int kind, const std::optional<CardVector::PrintShop>& shop)
{
    ZoomOneScope zoom(window);
    QApplication::processEvents();
    const auto chosen = ChooseExportFile(window, kind);
    if (chosen && window.SaveCardToVector(*chosen, kind, shop))
        window.ShowStatusMessage(QStringLiteral("Saved as ") + *chosen);
}

// The command shared by the picture menu items: the options, zoom 1, the save dialog, the picture and a
// brief confirmation in the status bar.
void SaveAsPicture(TMainScreen& window, int kind)
{
    TExportOptions options(&window);
    options.SetResolution(window.ExportResolution);
    options.SetBorder(window.ExportBorder);
    options.adjustSize();
    Placement::PlaceDialog(options);
    if (window.RunDialog(options) != QDialog::Accepted)
        return;
    window.ExportResolution = options.Resolution();
    window.ExportBorder = options.Border();

    ZoomOneScope zoom(window);
    QApplication::processEvents();
    const auto chosen = ChooseExportFile(window, kind);
    if (chosen && window.SaveCardToPicture(*chosen, kind, options.Border(), options.Resolution()))
        window.ShowStatusMessage(QStringLiteral("Saved as ") + *chosen);
}

} // namespace

void TMainScreen::mnuSaveAsBitmapClick() { SaveAsPicture(*this, kBitmap); }

void TMainScreen::mnuSaveAsJPGClick() { SaveAsPicture(*this, kJpeg); }

void TMainScreen::mnuSaveAsPNGClick() { SaveAsPicture(*this, kPng); }

void TMainScreen::mnuSaveAsPDFClick() { SaveAsVector(*this, kPdf, std::nullopt); }

void TMainScreen::mnuSaveAsSVGClick() { SaveAsVector(*this, kSvg, std::nullopt); }

void TMainScreen::mnuExportForPrintShopClick()
{
    TPrintShopOptions options(this);
    options.SetBleedMm(PrintShop.BleedMm);
    options.SetCropMarks(PrintShop.CropMarks);
    options.adjustSize();
    Placement::PlaceDialog(options);
    if (RunDialog(options) != QDialog::Accepted)
        return;
    PrintShop = CardVector::PrintShop{options.BleedMm(), options.CropMarks()};
    SaveAsVector(*this, kPrintShop, PrintShop);
}

bool TMainScreen::SaveCardToVector(const QString& path, int kind, const std::optional<CardVector::PrintShop>& shop)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        const auto format = kind == kSvg ? CardVector::Format::Svg : CardVector::Format::Pdf;
        CardVector::Write(*BusinessCardPanel, CardVector::CardInches(Layout, BusinessCardPanel->VerticalCard()), path,
                          format, shop);
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    QApplication::restoreOverrideCursor();
    Setbuttons();
    if (!failure.isEmpty())
        Dialogs::Error(failure, QString::fromLatin1(Kind(kind).title), this);
    return failure.isEmpty();
}

QString TMainScreen::ProposedPictureName(int kind) const
{
    // The commands export the side shown; a back is named as its document's back file is.
    const QString side = m_showingBack ? QStringLiteral(".back") : QString();
    if (CurrentFileName.isEmpty()) {
        const QFileInfo standard(ProgramFolder::Path() + QString::fromLatin1(Kind(kind).defaultName));
        return standard.path() + QLatin1Char('/') + standard.completeBaseName() + side + QLatin1Char('.') + standard.suffix();
    }
    return QFileInfo(CurrentFileName).completeBaseName() + side + QString::fromLatin1(Kind(kind).extension);
}

bool TMainScreen::SaveCardToPicture(const QString& path, int kind, bool border, int dpi)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BusinessCardPanel->update();
    QApplication::processEvents();
    QString failure;
    try {
        const QImage picture = CardPicture::RenderAtResolution(*BusinessCardPanel, border, dpi);
        CardPicture::Write(picture, path, Kind(kind).format);
        // A picture cannot be opened again as a card, so the card keeps counting as unsaved: the save
        // question on closing still protects its changes.
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    BusinessCardPanel->update();
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    Setbuttons();
    if (!failure.isEmpty())
        Dialogs::Error(failure, QString::fromLatin1(Kind(kind).title), this);
    return failure.isEmpty();
}
