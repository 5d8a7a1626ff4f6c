// Recovery copies of unsaved cards: one folder per copy with the object streams, the companion and an information file naming them.
#include "document/RecoveryCopy.h"
#include "document/CardDocument.h"
#include "document/Companion.h"
#include "platform/FileRead.h"
#include "platform/Profile.h"
#include "surface/CardPanel.h"
#include "surface/ObjectFiler.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace RecoveryCopy {

namespace {

const QString kSection = QStringLiteral("Recovery");
const QString kVersionKey = QStringLiteral("Version");
const QString kDocumentKey = QStringLiteral("Document");
const QString kTimeKey = QStringLiteral("Time");
const QString kVerticalKey = QStringLiteral("VerticalCard");
const QString kObjectsKey = QStringLiteral("Objects");
const QString kCompanionKey = QStringLiteral("Companion");
const QString kBackKey = QStringLiteral("Back");
// The version is 1 for a one-sided copy and 2 only when a back is written. Read refuses anything
// above kVersion.
constexpr int kOneSidedVersion = 1;
constexpr int kVersion = 2;   // adds the back side (Back=)
// The information file is a few lines; anything larger is not ours.
constexpr qint64 kMaxInfoBytes = 64 * 1024;

[[noreturn]] void Fail(const QString& message) { throw ERecoveryError(message.toStdString()); }

// A path may hold any character but "/" and NUL, line breaks included: it is stored percent-encoded (UTF-8),
// so the information file keeps one line per key.
QString EncodedPath(const QString& path)
{
    // Unreserved characters, "/" and space stay as they are; everything else becomes %XX of its
    // UTF-8 bytes. "/cards/my card.QLF" is unchanged, and a line break becomes "%0A", "%" becomes
    // "%25".
    return QString::fromLatin1(path.toUtf8().toPercentEncoding("/ "));
}

QString DecodedPath(const QString& stored)
{
    // The stored text is ASCII after encoding, so toLatin1 loses nothing before decoding.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stored.toLatin1()));
}

// The names of one generation's files; `back` is empty for a one-sided card.
struct CopyFiles {
    QString objects, companion, back;
};

void WriteInfo(const QString& path, const TRecoveryInfo& info, const CopyFiles& files)
{
    ProfileText text;
    text.SetValue(kSection, kVersionKey, QString::number(files.back.isEmpty() ? kOneSidedVersion : kVersion));
    text.SetValue(kSection, kDocumentKey, EncodedPath(info.document));
    // The time is stored in UTC with milliseconds. Read parses the same ISO form back.
    text.SetValue(kSection, kTimeKey, info.time.toUTC().toString(Qt::ISODateWithMs));
    text.SetValue(kSection, kVerticalKey, info.verticalCard ? QStringLiteral("1") : QStringLiteral("0"));
    text.SetValue(kSection, kObjectsKey, files.objects);
    text.SetValue(kSection, kCompanionKey, files.companion);
    if (!files.back.isEmpty())
        text.SetValue(kSection, kBackKey, files.back);
    const QByteArray bytes = text.Serialize();
    QSaveFile file(path);
    // QSaveFile writes to a temporary and renames on commit. On any failure the previous
    // information file stays, still naming the previous generation.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Everything in the folder but the current copy's files: earlier generations and stray temporaries.
void RemoveOtherFiles(const QString& folder, const QStringList& keep)
{
    const QDir dir(folder);
    // Only files are listed, so subfolders in the copy folder are left alone.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!keep.contains(name))
            QFile::remove(dir.filePath(name));
    }
}

ProfileText ReadInfo(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("its information file %1 cannot be read").arg(path));
    // A file over 64 KiB is refused, not parsed.
    const QByteArray bytes = ReadCapped(file, kMaxInfoBytes);
    if (bytes.size() > kMaxInfoBytes)
        Fail(QStringLiteral("its information file %1 is too large").arg(path));
    return ProfileText::Parse(bytes);
}

// A file the information names: a plain name of an existing file in the copy's folder.
QString NamedFile(const ProfileText& text, const QString& key, const QDir& folder)
{
    const QString name = text.Value(kSection, key).value_or(QString());
    // The name must stay inside the copy folder: a missing name, one holding "/", or "." or ".."
    // fails before any path is built.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        Fail(QStringLiteral("its information file names no %1 file").arg(key.toLower()));
    const QString path = folder.filePath(name);
    // A name that points to a folder, not a file, also fails here.
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("its %1 file %2 is missing").arg(key.toLower(), path));
    return path;
}

} // namespace

QString InfoFileName() { return QStringLiteral("Recovery.ini"); }

void Write(const QString& folder, const TRecoveryCard& card, int generation)
{
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("cannot create the folder %1").arg(folder));
    const QDir dir(folder);
    CopyFiles files;
    // Each generation has its own file names, so writing the new files never touches the files the
    // current information file names.
    files.objects = QStringLiteral("Card-%1.QLF").arg(generation);
    files.companion = QStringLiteral("Card-%1.QLE").arg(generation);
    std::optional<TBackSection> back;
    // A back that SideIsEmpty reports empty is left out, and the copy is one-sided, version 1.
    if (card.back && !SideIsEmpty(*card.back)) {
        // BackFilePath("Card-3.QLF") gives "Card-3.back.QLF". fileName() keeps only the name,
        // which is what the companion and the information file store.
        files.back = QFileInfo(BackFilePath(files.objects)).fileName();
        back = TBackSection{files.back, card.back->backgroundFile};
    }
    try {
        card.writeObjects(dir.filePath(files.objects));
        if (back)
            TGLabelObjectFiler::WriteFile(dir.filePath(files.back), card.back->objects);
        WriteCompanion(dir.filePath(files.companion), card.backgroundFile, card.layout, back);
    } catch (const std::exception& e) {
        // Any writer's error is rethrown as ERecoveryError with the same message. The information
        // file has not changed yet, so the previous copy is still the one it names.
        Fail(QString::fromStdString(e.what()));
    }
    // writeObjects is the caller's function. A call that returns without producing the file is
    // caught before the information file points to it.
    if (!QFileInfo(dir.filePath(files.objects)).isFile())
        Fail(QStringLiteral("cannot write %1").arg(dir.filePath(files.objects)));
    // The information file is written last. Replacing it switches the folder from the previous
    // copy to this one.
    WriteInfo(dir.filePath(InfoFileName()), card.info, files);
    // Older generations go only after the switch. For a one-sided card files.back is empty and
    // matches no file name.
    RemoveOtherFiles(folder, {InfoFileName(), files.objects, files.companion, files.back});
}

TRecoveryCopy Read(const QString& folder)
{
    const QDir dir(folder);
    const ProfileText text = ReadInfo(dir.filePath(InfoFileName()));
    bool numeric = false;
    // A missing key gives an empty string, which is not numeric, so "no version" is reported.
    const int version = text.Value(kSection, kVersionKey).value_or(QString()).toInt(&numeric);
    if (!numeric || version < 1)
        Fail(QStringLiteral("its information file holds no version"));
    if (version > kVersion)
        Fail(QStringLiteral("it was written by a later version of the program (format %1)").arg(version));
    TRecoveryCopy copy;
    copy.folder = folder;
    copy.info.document = DecodedPath(text.Value(kSection, kDocumentKey).value_or(QString()));
    copy.info.time = QDateTime::fromString(text.Value(kSection, kTimeKey).value_or(QString()), Qt::ISODateWithMs);
    if (!copy.info.time.isValid())
        Fail(QStringLiteral("its information file holds no time"));
    // A missing or non-numeric VerticalCard reads as 0, that is, horizontal.
    copy.info.verticalCard = text.Value(kSection, kVerticalKey).value_or(QString()).toInt() != 0;
    copy.objectsFile = NamedFile(text, kObjectsKey, dir);
    copy.companionFile = NamedFile(text, kCompanionKey, dir);
    // Only the presence of the Back key decides whether the copy is two-sided. Its value is then
    // checked like the other file names.
    const bool twoSided = text.Value(kSection, kBackKey).has_value();
    const QString backFile = twoSided ? NamedFile(text, kBackKey, dir) : QString();
    try {
        const TCompanion companion = ReadCompanion(copy.companionFile);
        // The information file and the companion must agree: both name a back or neither does, and
        // with exactly the same file name, case included.
        if (twoSided != companion.Back.has_value()
            || (twoSided && companion.Back->File != QFileInfo(backFile).fileName()))
            Fail(QStringLiteral("its companion %1 does not name its back file").arg(copy.companionFile));
        CardDocument::Load(copy.objectsFile);   // the objects must read before the copy is offered
        copy.back = CardDocument::ReadBack(copy.objectsFile, companion);
    } catch (const std::exception& e) {
        Fail(QString::fromStdString(e.what()));
    }
    return copy;
}

QString DisplayName(const TRecoveryInfo& info)
{
    // For example, "/cards/Shop.QLF" is offered as "Shop.QLF", and an empty document path as
    // "untitled".
    return info.document.isEmpty() ? QStringLiteral("untitled") : QFileInfo(info.document).fileName();
}

} // namespace RecoveryCopy
