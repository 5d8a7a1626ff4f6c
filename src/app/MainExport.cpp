// TMainScreen: picture export of the card ("Save As Bitmap", "Save As JPG").
#include "app/BatchExport.h"
#include "app/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "surface/CardPanel.h"
#include <QApplication>
#include <QFileInfo>
#include <exception>

namespace {

// What differs between the two export commands.
struct PictureKind {
    const char* title;
    const char* filter;
    const char* defaultSuffix;
    const char* defaultName;   // proposed for a card never saved
    const char* extension;     // replaces the document's extension
    CardPicture::Format format;
};
const PictureKind kBitmap{"Save Card As Bitmap", "Bitmap File (*.BMP *.bmp)", "BMP", "BusinessCard.Bmp", ".BMP",
                          CardPicture::Format::Bmp};
const PictureKind kJpeg{"Save Card As JPG", "JPG File (*.JPG *.jpg)", "JPG", "BusinessCard.JPG", ".JPG",
                        CardPicture::Format::Jpeg};

const PictureKind& Kind(bool asJpeg) { return asJpeg ? kJpeg : kBitmap; }

// Sets the card panel to zoom 1 for the command's lifetime and restores the zoom it found.
class ZoomOneScope {
public:
    explicit ZoomOneScope(TGBusinessCardPanel32& panel) : m_panel(panel), m_zoom(panel.ZoomFactor())
    {
        m_panel.SetZoom(1.0f);
    }
    ~ZoomOneScope() { m_panel.SetZoom(m_zoom); }
    ZoomOneScope(const ZoomOneScope&) = delete;
    ZoomOneScope& operator=(const ZoomOneScope&) = delete;

private:
    TGBusinessCardPanel32& m_panel;
    float m_zoom;
};

// The command shared by both menu items: zoom 1, the save dialog, the picture and the confirmation.
void SaveAsPicture(TMainScreen& window, bool asJpeg)
{
    const PictureKind& kind = Kind(asJpeg);
    ZoomOneScope zoom(*window.BusinessCardPanel);
    if (asJpeg)
        QApplication::processEvents();
    FileDialogOptions options;
    options.title = QString::fromLatin1(kind.title);
    options.filter = QString::fromLatin1(kind.filter);
    options.defaultSuffix = QString::fromLatin1(kind.defaultSuffix);
    options.initialDir = ProgramFolder::Path();
    options.fileName = window.ProposedPictureName(asJpeg);
    options.overwritePrompt = true;
    const auto chosen = Dialogs::Get().SaveFile(&window, options);
    if (chosen && window.SaveCardToBitmap(*chosen, asJpeg))
        Dialogs::Information(QStringLiteral("Saved as ") + *chosen, &window);
}

} // namespace

void TMainScreen::mnuSaveAsBitmapClick() { SaveAsPicture(*this, false); }

void TMainScreen::mnuSaveAsJPGClick() { SaveAsPicture(*this, true); }

QString TMainScreen::ProposedPictureName(bool asJpeg) const
{
    const PictureKind& kind = Kind(asJpeg);
    if (CurrentFileName.isEmpty())
        return ProgramFolder::Path() + QString::fromLatin1(kind.defaultName);
    return QFileInfo(CurrentFileName).completeBaseName() + QString::fromLatin1(kind.extension);
}

bool TMainScreen::SaveCardToBitmap(const QString& path, bool asJpeg)
{
    const bool border = Dialogs::Question(QStringLiteral("Would you like to draw a border around the card?"),
                                          QStringLiteral("Save"), this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BusinessCardPanel->update();
    QApplication::processEvents();
    QString failure;
    try {
        CardPicture::Write(CardPicture::Render(*BusinessCardPanel, border), path, Kind(asJpeg).format);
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
        Dialogs::Error(failure, QString::fromLatin1(Kind(asJpeg).title), this);
    return failure.isEmpty();
}
