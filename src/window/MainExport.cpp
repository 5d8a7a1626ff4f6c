// TMainScreen: picture export of the card ("Save As Bitmap", "Save As JPG", "Save As PNG") with its options.
#include "document/CardPicture.h"
#include "window/ExportOptionsDialog.h"
#include "window/MainWindow.h"
#include "window/PanelAtZoomOne.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QFileInfo>
#include <exception>

namespace {

// What differs between the export commands.
struct PictureKind {
    const char* title;
    const char* filter;
    const char* defaultSuffix;
    const char* defaultName;   // proposed for a card never saved
    const char* extension;     // replaces the document's extension
    CardPicture::Format format;
};
const PictureKind kKinds[] = {
    {"Save Card As Bitmap", "Bitmap File (*.BMP *.bmp)", "BMP", "BusinessCard.Bmp", ".BMP", CardPicture::Format::Bmp},
    {"Save Card As JPG", "JPG File (*.JPG *.jpg)", "JPG", "BusinessCard.JPG", ".JPG", CardPicture::Format::Jpeg},
    {"Save Card As PNG", "PNG File (*.png *.PNG)", "png", "BusinessCard.png", ".png", CardPicture::Format::Png},
};
enum { kBitmap, kJpeg, kPng };

const PictureKind& Kind(int kind) { return kKinds[kind]; }

// The command shared by the menu items: the options, zoom 1, the save dialog, the picture and a brief
// confirmation in the status bar.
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

    TPanelAtZoomOne zoom(*window.BusinessCardPanel);
    QApplication::processEvents();
    FileDialogOptions file;
    file.title = QString::fromLatin1(Kind(kind).title);
    file.filter = QString::fromLatin1(Kind(kind).filter);
    file.defaultSuffix = QString::fromLatin1(Kind(kind).defaultSuffix);
    file.initialDir = ProgramFolder::Path();
    file.fileName = window.ProposedPictureName(kind);
    file.overwritePrompt = true;
    const auto chosen = Dialogs::Get().SaveFile(&window, file);
    if (chosen && window.SaveCardToPicture(*chosen, kind, options.Border(), options.Resolution()))
        window.ShowStatusMessage(QStringLiteral("Saved as ") + *chosen);
}

} // namespace

void TMainScreen::mnuSaveAsBitmapClick() { SaveAsPicture(*this, kBitmap); }

void TMainScreen::mnuSaveAsJPGClick() { SaveAsPicture(*this, kJpeg); }

void TMainScreen::mnuSaveAsPNGClick() { SaveAsPicture(*this, kPng); }

QString TMainScreen::ProposedPictureName(int kind) const
{
    if (CurrentFileName.isEmpty())
        return ProgramFolder::Path() + QString::fromLatin1(Kind(kind).defaultName);
    return QFileInfo(CurrentFileName).completeBaseName() + QString::fromLatin1(Kind(kind).extension);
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
