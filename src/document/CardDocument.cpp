// Reading a card document (object stream plus companion file) onto a card panel, shared by the main window and the batch modes.
#include "document/CardDocument.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include "surface/ObjectStreamOps.h"
#include <QFileInfo>
#include <stdexcept>

namespace CardDocument {

namespace {

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// The error text of a failed read: what failed and, for the object stream, where reading stopped.
QString ReadFailure(const QString& path, const std::exception& e)
{
    QString text = QStringLiteral("cannot read %1: %2").arg(path, QString::fromStdString(e.what()));
    const auto* stream = dynamic_cast<const EStreamError*>(&e);
    if (stream && stream->offset() >= 0)
        text += QStringLiteral(" at byte %1").arg(stream->offset());
    if (stream && !stream->cause().isEmpty())
        text += QStringLiteral(": ") + stream->cause();
    return text;
}

} // namespace

TCompanion ApplyCompanion(TGBusinessCardPanel32& panel, const QString& documentPath)
{
    const TCompanion companion = ReadCompanion(CompanionPath(documentPath));
    panel.SetVerticalCard(companion.Layout && companion.Layout->UsePortrait);
    // Background art is decoration: a missing or unreadable file leaves the card without it.
    if (!companion.BackgroundFile.isEmpty() && QFileInfo::exists(companion.BackgroundFile))
        panel.LoadColorPicture(companion.BackgroundFile);
    return companion;
}

LoadedCard Load(const QString& path)
{
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("cannot read %1: no such file").arg(path));
    LoadedCard card;
    card.temporaries = std::make_unique<QTemporaryDir>();
    if (!card.temporaries->isValid())
        Fail(QStringLiteral("cannot create a temporary folder: %1").arg(card.temporaries->errorString()));
    card.panel = std::make_unique<TGBusinessCardPanel32>();
    TGBusinessCardPanel32& panel = *card.panel;
    panel.UseTemporaryFolder(card.temporaries->path());
    try {
        panel.LoadFromFile(path);
    } catch (const std::exception& e) {
        Fail(ReadFailure(path, e));
    }
    const TCompanion companion = ApplyCompanion(panel, path);
    card.backgroundFileName = companion.BackgroundFile;
    if (companion.Layout)
        card.layout = *companion.Layout;
    panel.resize(CardPanelSize(card.layout, panel.VerticalCard(), Screen::PixelsPerInch()));
    return card;
}

} // namespace CardDocument
