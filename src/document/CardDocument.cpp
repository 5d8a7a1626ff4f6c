// A card document on disk: reading it (object stream, companion and back side) onto card panels and writing its files as one step.
#include "document/CardDocument.h"
#include "document/DocumentPair.h"
#include "platform/Screen.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include "surface/ObjectStreamOps.h"
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <vector>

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

std::unique_ptr<QTemporaryDir> NewTemporaryFolder()
{
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        Fail(QStringLiteral("cannot create a temporary folder: %1").arg(folder->errorString()));
    return folder;
}

std::unique_ptr<TGBusinessCardPanel32> NewPanel(const QTemporaryDir& temporaries)
{
    auto panel = std::make_unique<TGBusinessCardPanel32>();
    panel->UseTemporaryFolder(temporaries.path());
    return panel;
}

void LoadArt(TGBusinessCardPanel32& panel, const QString& file)
{
    // Background art is decoration: a missing or unreadable file leaves the card without it.
    if (!file.isEmpty() && QFileInfo::exists(file))
        panel.LoadColorPicture(file);
}

// A side's objects, orientation, background art and size on a panel at zoom 1.
void FillSide(TGBusinessCardPanel32& panel, const TCardSide& side, const TCardLayout& layout, bool verticalCard)
{
    panel.SetVerticalCard(verticalCard);
    ReadSideOnto(panel, side.objects);
    LoadArt(panel, side.backgroundFile);
    panel.resize(CardPanelSize(layout, verticalCard, Screen::PixelsPerInch()));
}

// The back file of this document's own saves, when the companion names it (whatever the case of its name).
std::optional<QString> OwnBackFile(const QString& documentPath, const TCompanion& companion)
{
    if (!companion.Back || !IsPlainFileName(companion.Back->File))
        return std::nullopt;
    if (companion.Back->File.compare(QFileInfo(BackFilePath(documentPath)).fileName(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return BackFileBeside(documentPath, *companion.Back);
}

// A writer of an object stream held as bytes; a failure names the document's file, not the temporary.
std::function<void(const QString&)> BytesWriter(const QString& target, const QByteArray& bytes)
{
    return [target, bytes](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
            Fail(QStringLiteral("Cannot create file %1").arg(target));
    };
}

} // namespace

TCompanion ApplyCompanion(TGBusinessCardPanel32& panel, const QString& documentPath)
{
    const TCompanion companion = ReadCompanion(CompanionPath(documentPath));
    panel.SetVerticalCard(companion.Layout && companion.Layout->UsePortrait);
    LoadArt(panel, companion.BackgroundFile);
    return companion;
}

LoadedCard Load(const QString& path)
{
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("cannot read %1: no such file").arg(path));
    LoadedCard card;
    card.temporaries = NewTemporaryFolder();
    card.panel = NewPanel(*card.temporaries);
    TGBusinessCardPanel32& panel = *card.panel;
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
    if (const std::optional<TCardSide> back = ReadBack(path, companion)) {
        card.back = NewPanel(*card.temporaries);
        FillSide(*card.back, *back, card.layout, panel.VerticalCard());
        card.backBackgroundFileName = back->backgroundFile;
    }
    return card;
}

// ---- Sides ------------------------------------------------------------------------------------------------

TCardSide ReadSideFile(const QString& objectsFile, const QString& background)
{
    if (!QFileInfo(objectsFile).isFile())
        Fail(QStringLiteral("cannot read %1: no such file").arg(objectsFile));
    const std::unique_ptr<QTemporaryDir> temporaries = NewTemporaryFolder();
    const std::unique_ptr<TGBusinessCardPanel32> scratch = NewPanel(*temporaries);
    try {
        const std::optional<QByteArray> bytes = TGLabelObjectFiler::ReadFile(objectsFile);
        ReadSideOnto(*scratch, bytes.value_or(QByteArray()));
    } catch (const std::exception& e) {
        Fail(ReadFailure(objectsFile, e));
    }
    return TCardSide{SideBytes(*scratch), background};
}

std::optional<TCardSide> ReadBack(const QString& documentPath, const TCompanion& companion)
{
    if (!companion.Back)
        return std::nullopt;
    return ReadSideFile(BackFileBeside(documentPath, *companion.Back), companion.Back->Background);
}

void ReadSideOnto(TGBusinessCardPanel32& panel, const QByteArray& objects)
{
    // The filer brings every object it reads to the panel's zoom once it is whole, as opening and undo do.
    TGLabelObjectFiler(panel.ObjectOwner()).ReadObjects(objects, &panel);
    panel.WireAllObjects();
}

QByteArray SideBytes(TGBusinessCardPanel32& panel) { return TGLabelObjectFiler::WriteObjects(panel.Objects()); }

SidePanel MakeSidePanel(const TCardSide& side, const TCardLayout& layout, bool verticalCard)
{
    SidePanel result;
    result.temporaries = NewTemporaryFolder();
    result.panel = NewPanel(*result.temporaries);
    try {
        FillSide(*result.panel, side, layout, verticalCard);
    } catch (const std::exception& e) {
        Fail(QStringLiteral("cannot read the side's objects: %1").arg(QString::fromStdString(e.what())));
    }
    return result;
}

// ---- Writing ----------------------------------------------------------------------------------------------

void Save(const QString& path, const TCardFiles& files)
{
    const QString companionPath = CompanionPath(path);
    const std::optional<QString> previousBack = OwnBackFile(path, ReadCompanion(companionPath));
    const bool twoSided = files.back && !SideIsEmpty(*files.back);
    std::optional<TBackSection> section;
    std::vector<TDocumentFile> set;
    // The back goes first and the companion that names it last, so that the files in place never name a
    // back that is not there yet.
    if (twoSided) {
        const QString backPath = BackFilePath(path);
        section = TBackSection{QFileInfo(backPath).fileName(), files.back->backgroundFile};
        set.push_back({backPath, BytesWriter(backPath, files.back->objects)});
    }
    set.push_back({path, BytesWriter(path, files.front)});
    set.push_back({companionPath, [&](const QString& temporary) {
                       try {
                           WriteCompanion(temporary, files.frontBackground, files.layout, section);
                       } catch (const std::exception&) {
                           Fail(QStringLiteral("Cannot create file %1").arg(companionPath));
                       }
                   }});
    WriteDocumentFiles(set);
    // A back the companion no longer names is a stray file; one that cannot go does no harm.
    if (!twoSided && previousBack)
        QFile::remove(*previousBack);
}

QStringList DocumentFiles(const QString& path)
{
    QStringList files;
    const QString companionPath = CompanionPath(path);
    for (const QString& file : {path, companionPath}) {
        if (QFileInfo(file).isFile())
            files << file;
    }
    if (const std::optional<QString> back = OwnBackFile(path, ReadCompanion(companionPath))) {
        if (QFileInfo(*back).isFile() && !files.contains(*back))
            files << *back;
    }
    return files;
}

} // namespace CardDocument
