// The companion settings file (".QLE") of a card document: layout record, background art file name and the back side's files.
#include "document/Companion.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

namespace {
// These section and key names are the stored format that both WriteCompanion and ReadCompanion
// use, so renaming one changes which files read back. kVersion is written as "Version" in "[Ini
// Data]", and ReadCompanion never reads it.
const QString kIniData = QStringLiteral("Ini Data");
const QString kBackground = QStringLiteral("Background");
const QString kLayout = QStringLiteral("Layout");
const QString kBack = QStringLiteral("Back");
const QString kFile = QStringLiteral("File");
constexpr int kVersion = 2;
} // namespace

bool IsDocumentPath(const QString& path)
{
    // suffix() is only the text after the last dot, so "card.back.QLF" also counts as a document,
    // and a name with no dot does not.
    return QFileInfo(path).suffix().compare(QLatin1String("QLF"), Qt::CaseInsensitive) == 0;
}

QString CompanionPath(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    // completeBaseName drops only the last extension: "a.b.QLF" looks for "a.b.QLE".
    const QString wanted = info.completeBaseName() + QStringLiteral(".QLE");
    return ProgramFolder::FindNoCase(info.absolutePath(), wanted);
}

QString BackFilePath(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    // A document path with no extension still gets a back file, ending ".QLF": "card" gives
    // "card.back.QLF". Because it uses path(), not absolutePath(), a relative document gives a
    // relative result.
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("QLF") : info.suffix();
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".back.") + suffix);
}

bool IsPlainFileName(const QString& name)
{
    // A name is refused when it could reach another folder or break a line: empty, "." or "..",
    // either slash, control characters below 0x20, or DEL.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString BackFileBeside(const QString& documentPath, const TBackSection& back)
{
    // The check runs before any lookup, so a stored "../x" or "sub/x" throws instead of being
    // searched for. An empty File also throws here.
    if (!IsPlainFileName(back.File)) {
        throw std::runtime_error(QStringLiteral("the companion of %1 names a back file that is not beside the card: \"%2\"")
                                     .arg(documentPath, back.File)
                                     .toStdString());
    }
    return ProgramFolder::FindNoCase(QFileInfo(documentPath).absolutePath(), back.File);
}

void WriteCompanion(const QString& companionPath, const QString& backgroundFile, const TCardLayout& layout,
                    const std::optional<TBackSection>& back)
{
    // Built as a new file beside the old one, then renamed over it.
    QTemporaryFile temp(companionPath + QStringLiteral(".XXXXXX"));
    // Only the unique name is kept. The reserved file is closed and deleted so that Profile starts
    // with no file at that path.
    temp.setAutoRemove(true);
    if (!temp.open())
        throw EProfileError(QStringLiteral("Cannot create file %1").arg(companionPath).toStdString());
    const QString tempPath = temp.fileName();
    temp.close();
    QFile::remove(tempPath);
    {
        Profile ini(tempPath);
        ini.BeginUpdate();
        ini.WriteBool(kIniData, QStringLiteral("ISINI"), true);
        ini.WriteInteger(kIniData, QStringLiteral("Version"), kVersion);
        ini.WriteString(kBackground, kFile, backgroundFile);
        WriteCardLayout(ini, kLayout, QStringLiteral("UsePortrait"), layout);
        // A one-sided card gets no "[Back]" section at all. ReadCompanion then returns no Back.
        if (back) {
            ini.WriteString(kBack, kFile, back->File);
            ini.WriteString(kBack, kBackground, back->Background);
        }
        ini.EndUpdate();
    }
    // std::rename replaces an existing companion in a single step. On failure the temporary is
    // removed and the previous companion stays as it was.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(companionPath).constData()) != 0) {
        QFile::remove(tempPath);
        throw EProfileError(QStringLiteral("Cannot create file %1").arg(companionPath).toStdString());
    }
}

TCompanion ReadCompanion(const QString& companionPath)
{
    TCompanion result;
    // A missing path, or one naming a folder, gives the default TCompanion: empty background, no
    // layout, no back.
    if (!QFileInfo(companionPath).isFile())
        return result;
    const Profile ini(companionPath);
    // When ISINI is absent or false, the file is taken as the old one-line format below.
    if (ini.ReadBool(kIniData, QStringLiteral("ISINI"), false)) {
        result.BackgroundFile = ini.ReadString(kBackground, kFile);
        result.Layout = ReadCardLayout(ini, kLayout, QStringLiteral("UsePortrait"), false);
        // The test is whether the section exists, not what its values are. So a "[Back]" with an
        // empty File still yields a Back, and BackFileBeside rejects it later.
        if (ini.SectionExists(kBack))
            result.Back = TBackSection{ini.ReadString(kBack, kFile), ini.ReadString(kBack, kBackground)};
        return result;
    }
    QFile f(companionPath);
    if (f.open(QIODevice::ReadOnly)) {
        // Only the first line is read, capped in length. trimmed() strips its line break and
        // surrounding spaces. Layout and Back stay empty for this format.
        const QByteArray first = f.readLine(4096);
        result.BackgroundFile = QString::fromLocal8Bit(first).trimmed();
    }
    return result;
}
